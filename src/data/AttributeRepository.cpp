/*
 * Fills one numbered table per XML file by passing the table, its file name and log lines, and a
 * reader for one element to readDefinitionFile. Bullet and skill readers also get an icon lookup
 * that leads back to loadIcon and from there to iconLoader. shownGraphicEffect works on the loaded
 * effect table, so it finds nothing until readGraphicEffects has run.
 */
#include "data/AttributeRepository.h"

#include "common/LogSink.h"
#include "common/SafePath.h"
#include "data/DefinitionFile.h"
#include "data/DefinitionReaders.h"

namespace {

const TableLines kUnitLines = {"unit.xml", "<font color=white>装载单位属性</font>",
                               "<font color=red>无法打开单位属性文件</font>"};
const TableLines kPlugLines = {"plug.xml", "<font color=white>装载插件属性</font>",
                               "<font color=red>无法打开插件属性文件</font>"};
const TableLines kPilotLines = {"pilot.xml", "<font color=white>装载机师属性</font>",
                                "<font color=red>无法打开机师属性文件</font>"};
const TableLines kRaceLines = {"race.xml", nullptr, "<font color=red>无法打开种族属性文件</font>"};
const TableLines kEffectLines = {"geffect.xml", "<font color=white>装载图像效果属性</font>",
                                 "<font color=red>无法打开图像效果属性文件</font>"};
const TableLines kBulletLines = {"bullet.xml", "<font color=white>装载弹药属性</font>",
                                 "<font color=red>无法打开弹药属性文件</font>"};
const TableLines kSkillLines = {"skill.xml", "<font color=white>装载技能属性</font>",
                                "<font color=red>无法打开技能属性文件</font>"};

// A chain longer than the table must revisit an effect, so it can never end.
constexpr int kMaxReplaceSteps = AttributeRepository::GraphicEffectCapacity;

} // namespace

// Keeps a reference to the log, which must outlive the repository. Races can be read here because
// their reader takes no icon lookup; iconLoader is still unset at this point.
AttributeRepository::AttributeRepository(LogSink &log_, const QString &mod) : modDirectory(mod), log(log_)
{
    log.logMessage(QStringLiteral("<font color=lime>初始化属性仓库</font>"));
    release();
    readRaces();
}

bool AttributeRepository::readUnits()
{
    return readDefinitionFile(log, modDirectory, kUnitLines, units, readUnitDefinition);
}

bool AttributeRepository::readPlugs()
{
    return readDefinitionFile(log, modDirectory, kPlugLines, plugs, readPlugDefinition);
}

bool AttributeRepository::readPilots()
{
    return readDefinitionFile(
        log, modDirectory, kPilotLines, pilots,
        [](const QDomElement &e, int id, DefinitionFile &) { return readPilotDefinition(e, id); });
}

bool AttributeRepository::readBullets()
{
    // The lookup consults iconLoader when an icon is asked for, so the loader must be set before
    // this call. Setting it later does not fill in icons of bullets already read.
    const IconLookup icon = [this](const QString &file) { return loadIcon(file); };
    return readDefinitionFile(
        log, modDirectory, kBulletLines, bullets,
        [&](const QDomElement &e, int id, DefinitionFile &) { return readBulletDefinition(e, id, icon); });
}

bool AttributeRepository::readSkills()
{
    const IconLookup icon = [this](const QString &file) { return loadIcon(file); };
    return readDefinitionFile(
        log, modDirectory, kSkillLines, skills,
        [&](const QDomElement &e, int id, DefinitionFile &) { return readSkillDefinition(e, id, icon); });
}

bool AttributeRepository::readGraphicEffects()
{
    return readDefinitionFile(
        log, modDirectory, kEffectLines, graphicEffects,
        [](const QDomElement &e, int id, DefinitionFile &) { return readGraphicEffectDefinition(e, id); });
}

bool AttributeRepository::readRaces()
{
    return readDefinitionFile(log, modDirectory, kRaceLines, races, readRaceDefinition);
}

// Empties the races too, and apart from the constructor nothing in this class reads them again;
// whoever calls this must call readRaces afterwards if races are still needed.
void AttributeRepository::release()
{
    units.clear();
    plugs.clear();
    pilots.clear();
    races.clear();
    graphicEffects.clear();
    bullets.clear();
    skills.clear();
}

// Returns 0 for an empty or refused name and when no loader is set; calling an empty std::function
// would throw. The name "a.png" is looked up as "interface/a.png" under the mod directory.
unsigned AttributeRepository::loadIcon(const QString &iconFile) const
{
    // An icon name comes from the mod: it may only name a picture inside "interface".
    if (iconFile.isEmpty() || !iconLoader || !isSafeRelativeName(iconFile))
        return 0;
    return iconLoader(modFilePath(modDirectory, QStringLiteral("interface/") + iconFile));
}

// Follows `replace` until an effect's level fits. With effect 7 at level 2 replaced by effect 3 at
// level 0, a request for 7 at level 1 returns 3, and at level 2 returns 7. The loop looks at up to
// 513 effects, one more than the table can hold, so running out of steps proves a cycle.
int AttributeRepository::shownGraphicEffect(int n, unsigned level) const
{
    for (int step = 0; step <= kMaxReplaceSteps; ++step) {
        const GraphicEffectDefinition *effect = graphicEffects.at(n);
        if (!effect)
            return -1;
        if (effect->level <= level)
            return n;
        n = effect->replace;
    }
    return -1;
}

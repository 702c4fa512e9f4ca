/*
 * Follows the numbers and names by which the definition tables refer to one another and to models,
 * sounds, icons and textures, and reports those that lead nowhere. Entries come from repository
 * and their positions from lines, both indexed by the same definition number, so a finding can
 * point at its element in the XML. The tables must therefore be loaded and checkDefinitionFiles
 * finished beforehand; checkUnits also needs the motion counts from checkModelList. Much of the
 * work goes to shared helpers such as checkNumber, checkModel and checkEffect.
 */
#include "tools/ovtool/ModCheck.h"

#include <QStringList>

namespace {

// These strings are keys into lines and readableTables as well as file names in findings, so they
// must match the names in kDefinitionFiles letter for letter.
const QString kUnits = QStringLiteral("unit.xml");
const QString kPlugs = QStringLiteral("plug.xml");
const QString kBullets = QStringLiteral("bullet.xml");
const QString kSkills = QStringLiteral("skill.xml");
const QString kPilots = QStringLiteral("pilot.xml");
const QString kRaces = QStringLiteral("race.xml");
const QString kEffects = QStringLiteral("geffect.xml");

} // namespace

// A unit's capsule is itself a unit, so its limit is the size of the table being walked. Motion
// numbers cannot be judged from the XML alone and are compared with the count read from the model
// file.
void ModCheck::checkUnits()
{
    // A table that checkDefinitionFiles did not record gets an empty entry here, so the reference
    // is valid either way.
    const DefinitionLines &at = lines[kUnits];
    const int units = repository.unitCount();
    for (int n = 0; n < units; ++n) {
        const UnitDefinition &u = *repository.unit(n);
        const int line = at.of(n);
        const QString who = definitionName("unit", n, u.name) + u' ';
        checkModel(kUnits, line, who + QStringLiteral("model"), u.model, true);
        checkNumber(kUnits, line, who + QStringLiteral("capsule"), u.capsule, units, "unit.xml");
        checkNumber(kUnits, line, who + QStringLiteral("race"), int(u.race), repository.raceCount(), "race.xml", false);
        checkEffect(kUnits, line, who + QStringLiteral("explodegeffect"), u.explodegeffect);
        checkEffect(kUnits, line, who + QStringLiteral("resistgeffect"), u.resistgeffect);
        checkSound(kUnits, line, who + QStringLiteral("explodeaeffect"), u.explodeaeffect);
        checkSound(kUnits, line, who + QStringLiteral("aeffect"), u.aeffect);
        // Types 0 to 4 pass and 5 is the first to be reported. The arg call binds to the literal
        // alone, so a percent sign in the unit's name is not taken for a placeholder.
        if (u.buildingtype > 4)
            report.warning(kUnits, line, who + QStringLiteral("buildingtype %1 is none of 0-4").arg(u.buildingtype));

        // Motions live in the unit's model file; only a model that loaded can be asked.
        const int motions = u.model >= 0 && size_t(u.model) < modelMotions.size() ? modelMotions[size_t(u.model)] : -1;
        const std::pair<const char *, int> motionFields[] = {{"motionforward", u.motionforward},
                                                             {"motionback", u.motionback},
                                                             {"motionleft", u.motionleft},
                                                             {"motionright", u.motionright},
                                                             {"motionforwardleft", u.motionforwardleft},
                                                             {"motionforwardright", u.motionforwardright},
                                                             {"motionbackleft", u.motionbackleft},
                                                             {"motionbackright", u.motionbackright}};
        for (const auto &[name, motion] : motionFields) {
            // motions is -1 when the model did not load or its number is out of range, and then
            // nothing is reported here. With 3 motions, 0 to 2 pass, as does -1, while 3 and -2
            // are errors.
            if (motions >= 0 && motion != -1 && (motion < 0 || motion >= motions))
                report.error(kUnits, line,
                             who
                                 + QStringLiteral("%1 is motion %2, but model %3 has %4 motions")
                                       .arg(QLatin1String(name))
                                       .arg(motion)
                                       .arg(u.model)
                                       .arg(motions));
        }

        // The line is that of the slot child with index s, so the finding points at the slot and
        // not just at its unit.
        for (int s = 0; s < u.slotCount; ++s)
            checkNumber(kUnits, at.child(n, QStringLiteral("slot"), s), who + QStringLiteral("slot %1 initplug").arg(s),
                        u.slotEntries[size_t(s)]->initplug, repository.plugCount(), "plug.xml");
        for (int k = 0; k < u.skillCount; ++k)
            checkNumber(kUnits, at.child(n, QStringLiteral("skill"), k), who + QStringLiteral("skill"),
                        u.skills[size_t(k)], repository.skillCount(), "skill.xml");
    }
}

void ModCheck::checkPlugs()
{
    const DefinitionLines &at = lines[kPlugs];
    for (int n = 0; n < repository.plugCount(); ++n) {
        const PlugDefinition &p = *repository.plug(n);
        const int line = at.of(n);
        const QString who = definitionName("plug", n, p.name) + u' ';
        checkModel(kPlugs, line, who + QStringLiteral("model"), int(p.model), false);
        checkNumber(kPlugs, line, who + QStringLiteral("initbullet"), int(p.initbullet), repository.bulletCount(),
                    "bullet.xml", false);
        // bullets and changeplugs are read with one index, so changeplugs must be at least as long
        // as bullets.
        for (size_t i = 0; i < p.bullets.size(); ++i) {
            checkNumber(kPlugs, line, who + QStringLiteral("bullet"), p.bullets[i], repository.bulletCount(),
                        "bullet.xml");
            checkNumber(kPlugs, line, who + QStringLiteral("changeplug"), p.changeplugs[i], repository.plugCount(),
                        "plug.xml");
        }
    }
}

void ModCheck::checkBullets()
{
    const DefinitionLines &at = lines[kBullets];
    for (int n = 0; n < repository.bulletCount(); ++n) {
        const BulletDefinition &b = *repository.bullet(n);
        const int line = at.of(n);
        const QString who = definitionName("bullet", n, b.name) + u' ';
        checkModel(kBullets, line, who + QStringLiteral("model"), int(b.model), false);
        checkEffect(kBullets, line, who + QStringLiteral("firegeffect"), b.firegeffect);
        checkEffect(kBullets, line, who + QStringLiteral("bingogeffect"), b.bingogeffect);
        checkEffect(kBullets, line, who + QStringLiteral("guidegeffect"), b.guidegeffect);
        checkSound(kBullets, line, who + QStringLiteral("fireaeffect"), b.fireaeffect);
        checkSound(kBullets, line, who + QStringLiteral("bingoaeffect"), b.bingoaeffect);
        checkNumber(kBullets, line, who + QStringLiteral("skill"), b.skill, repository.skillCount(), "skill.xml");
        checkIcon(kBullets, line, who + QStringLiteral("icon"), b.iconFile);
        if (b.type > 3)
            report.warning(kBullets, line, who + QStringLiteral("type %1 meets no defence (0-3)").arg(b.type));
    }
}

// Only the icon of a skill is checked here; the script function it names is left to
// checkSkillScript. Pilots refer to other pilots through upgradeto and ancestor, so the limit for
// both is the size of their own table.
void ModCheck::checkSkillsAndPilots()
{
    const DefinitionLines &skillLines = lines[kSkills];
    for (int n = 0; n < repository.skillCount(); ++n) {
        const SkillDefinition &s = *repository.skill(n);
        checkIcon(kSkills, skillLines.of(n), definitionName("skill", n, s.name) + QStringLiteral(" icon"), s.iconFile);
    }

    const DefinitionLines &at = lines[kPilots];
    const int pilots = repository.pilotCount();
    for (int n = 0; n < pilots; ++n) {
        const PilotDefinition &p = *repository.pilot(n);
        const int line = at.of(n);
        const QString who = definitionName("pilot", n, p.name) + u' ';
        checkNumber(kPilots, line, who + QStringLiteral("upgradeto"), p.upgradeto, pilots, "pilot.xml");
        checkNumber(kPilots, line, who + QStringLiteral("ancestor"), p.ancestor, pilots, "pilot.xml");
        checkEffect(kPilots, line, who + QStringLiteral("upgradegeffect"), p.upgradegeffect);
        checkSound(kPilots, line, who + QStringLiteral("upgradeaeffect"), p.upgradeaeffect);
        checkNumber(kPilots, line, who + QStringLiteral("startunit"), int(p.startunit), repository.unitCount(),
                    "unit.xml", false);
        for (int unit : p.units)
            checkNumber(kPilots, line, who + QStringLiteral("unit"), unit, repository.unitCount(), "unit.xml");
    }
}

void ModCheck::checkRaces()
{
    // An empty table is an error only if the file could be read. Otherwise checkDefinitionFiles
    // has the real cause, and a message about missing races would point the reader to the wrong
    // place.
    if (readableTables.contains(kRaces) && repository.raceCount() == 0)
        report.error(kRaces, 0, QStringLiteral("defines no race: no side can be played"));
    const DefinitionLines &at = lines[kRaces];
    for (int n = 0; n < repository.raceCount(); ++n) {
        const RaceDefinition &r = *repository.race(n);
        const int line = at.of(n);
        const QString who = definitionName("race", n, r.name) + u' ';
        checkNumber(kRaces, line, who + QStringLiteral("capsule"), int(r.capsule), repository.unitCount(), "unit.xml",
                    false);
        // The buildings end at the first -1 or at BuildingCapacity. The capacity test stands first
        // so that a full list is not read past its end. The pilots below carry a count instead.
        for (int b = 0; b < RaceDefinition::BuildingCapacity && r.buildings[size_t(b)] != -1; ++b)
            checkNumber(kRaces, at.child(n, QStringLiteral("building"), b), who + QStringLiteral("building"),
                        r.buildings[size_t(b)], repository.unitCount(), "unit.xml", false);
        for (int p = 0; p < r.pilotCount; ++p)
            checkNumber(kRaces, at.child(n, QStringLiteral("pilot"), p), who + QStringLiteral("pilot"),
                        r.pilots[size_t(p)], repository.pilotCount(), "pilot.xml", false);
    }
}

void ModCheck::checkGraphicEffects()
{
    const DefinitionLines &at = lines[kEffects];
    const int effects = repository.graphicEffectCount();
    for (int n = 0; n < effects; ++n) {
        const GraphicEffectDefinition &g = *repository.graphicEffect(n);
        const int line = at.of(n);
        const QString who = definitionName("graphic effect", n) + u' ';
        checkEffect(kEffects, line, who + QStringLiteral("replace"), g.replace);
        checkEffect(kEffects, line, who + QStringLiteral("particle"), g.particle);
        checkEffect(kEffects, line, who + QStringLiteral("beginwith"), g.beginwith);
        checkEffect(kEffects, line, who + QStringLiteral("endwith"), g.endwith);
        const QString texture = QStringLiteral("geffect/%1.png").arg(g.texture);
        // The number is the file name, so texture 12 needs geffect/12.png. Numbers above 255 are
        // refused before the file is looked for, so adding a geffect/256.png does not help.
        if (g.texture > 255)
            report.error(kEffects, line,
                         who + QStringLiteral("texture %1: effect textures are numbered 0-255").arg(g.texture));
        else if (!exists(texture))
            report.error(kEffects, line,
                         who + QStringLiteral("texture %1: %2 does not exist").arg(g.texture).arg(texture));

        // A replace chain that comes back to where it started never ends in an effect; the
        // game cuts it and shows nothing. Reported once, at the chain's lowest number.
        QStringList chain{QString::number(n)};
        // The walk goes on while the numbers stay above n and inside the table. If 2 is replaced
        // by 5, 5 by 3 and 3 by 2, the walk from 2 collects 2, 5 and 3, returns to 2 and is
        // reported; the walks from 3 and 5 stop at a lower number and stay silent.
        int next = g.replace;
        // The step limit ends a walk caught in a loop that does not contain n: if 1 leads to 2, 2
        // to 3 and 3 back to 2, the walk from 1 would circle for ever. That loop is reported when
        // n is 2. Requiring next > n also rules out negative numbers, so the lookup below stays in
        // range.
        for (int step = 0; step < effects && next > n && next < effects; ++step) {
            chain << QString::number(next);
            next = repository.graphicEffect(next)->replace;
        }
        // An effect that replaces itself arrives here without taking a step, and for effect 4 the
        // message shows 4 -> 4.
        if (next == n)
            report.warning(kEffects, line,
                           who
                               + QStringLiteral("replace chain loops (%1 -> %2); below its levels nothing is shown")
                                     .arg(chain.join(QStringLiteral(" -> ")))
                                     .arg(n));
    }
}

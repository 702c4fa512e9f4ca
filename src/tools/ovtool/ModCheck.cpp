/*
 * Runs the checks of a mod in a fixed order and holds the helpers they share for testing
 * references to definitions, models, sounds and icons. Findings collect in the report member,
 * which run() returns at the end. The helpers rely on state gathered earlier, namely the
 * repository's tables, the set of readable tables and the model count, so the steps that read
 * these come before the checks that look things up.
 */
#include "tools/ovtool/ModCheck.h"

#include "common/SafePath.h"

#include <QFileInfo>

int DefinitionLines::of(int n) const
{
    return n >= 0 && size_t(n) < definitions.size() ? definitions[size_t(n)] : 0;
}

// An unknown tag or an index past the recorded lines falls back to the definition's own line: with
// two "slot" lines, index 2 returns the line of definition n.
int DefinitionLines::child(int n, const QString &tag, int index) const
{
    if (n < 0 || size_t(n) >= children.size())
        return of(n);
    const auto found = children[size_t(n)].constFind(tag);
    if (found == children[size_t(n)].constEnd() || index < 0 || size_t(index) >= found->size())
        return of(n);
    return (*found)[size_t(index)];
}

QString definitionName(const char *kind, int id, const QString &name)
{
    QString text = QLatin1String(kind) + u' ' + QString::number(id);
    if (!name.isEmpty())
        text += QStringLiteral(" \"%1\"").arg(name);
    return text;
}

// The repository receives this object as its log sink. The LogSink base is constructed before the
// members, so it is already usable here.
ModCheck::ModCheck(const QString &modDirectory) : dir(modDirectory), repository(*this, modDirectory)
{}

ModCheckReport ModCheck::run()
{
    checkXmlSyntax();
    checkDefinitionFiles();
    repository.readUnits();
    repository.readPlugs();
    repository.readPilots();
    repository.readBullets();
    repository.readSkills();
    repository.readGraphicEffects();
    // Has to precede the checks below: checkModel reports nothing while modelCount is still -1.
    checkModelList();
    checkUnits();
    checkPlugs();
    checkBullets();
    checkSkillsAndPilots();
    checkRaces();
    checkGraphicEffects();
    checkSkillScript();
    checkMaps();
    checkInterfaceFonts();
    return report;
}

bool ModCheck::exists(const QString &relative) const
{
    // A directory of that name does not count as the file.
    return QFileInfo(dir + u'/' + relative).isFile();
}

void ModCheck::checkNumber(const QString &file, int line, const QString &what, int value, int count, const char *table,
                           bool noneAllowed)
{
    if (value == -1 && noneAllowed)
        return;
    // A table whose file is broken has been reported already; every number into it would
    // repeat that one fault.
    if (!readableTables.contains(QLatin1String(table)))
        return;
    if (value >= 0 && value < count)
        return;
    // An empty table gets its own wording because the range would read "0--1"; with 40 entries it
    // reads "40 definitions (0-39)".
    const QString has = count == 0 ? QStringLiteral("no definitions")
                                   : QStringLiteral("%1 definitions (0-%2)").arg(count).arg(count - 1);
    report.error(file, line,
                 QStringLiteral("%1 is %2, but %3 has %4").arg(what).arg(value).arg(QLatin1String(table), has));
}

void ModCheck::checkModel(const QString &file, int line, const QString &what, int model, bool noneAllowed)
{
    if ((model == -1 && noneAllowed) || modelCount < 0)
        return;
    // With 12 models listed, 0 to 11 pass and 12 is reported. A negative number gets here unless
    // it is -1 and none is allowed.
    if (model < 0 || model >= modelCount)
        report.error(
            file, line,
            QStringLiteral("%1 is model %2, but model.xml lists %3 models").arg(what).arg(model).arg(modelCount));
}

void ModCheck::checkEffect(const QString &file, int line, const QString &what, int effect)
{
    // Relies on the default of checkNumber, so -1 passes as no effect.
    checkNumber(file, line, what, effect, repository.graphicEffectCount(), "geffect.xml");
}

void ModCheck::checkSound(const QString &file, int line, const QString &what, int sound)
{
    if (sound == -1)
        return;
    // The range is tested first and ends the check, so a number such as 300 gives one finding and
    // not a second one about a missing file.
    if (sound < 0 || sound > 255) {
        report.error(file, line, QStringLiteral("%1 is sound %2; sounds are numbered 0-255").arg(what).arg(sound));
        return;
    }
    const QString wav = QStringLiteral("aeffect/%1.wav").arg(sound);
    if (!exists(wav))
        report.error(file, line, QStringLiteral("%1 is sound %2, but %3 does not exist").arg(what).arg(sound).arg(wav));
}

void ModCheck::checkIcon(const QString &file, int line, const QString &what, const QString &icon)
{
    if (icon.isEmpty())
        return;
    // Tested before exists(), so a name that leaves the directory is never looked up on disk. It
    // is an error, whereas a missing picture is only a warning.
    if (!isSafeRelativeName(icon))
        report.error(
            file, line,
            QStringLiteral("%1 \"%2\" leaves the interface directory; the game will not load it").arg(what, icon));
    else if (!exists(QStringLiteral("interface/") + icon))
        report.warning(file, line,
                       QStringLiteral("%1 picture interface/%2 does not exist; no icon is shown").arg(what, icon));
}

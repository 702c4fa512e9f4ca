/*
 * Reads the mod's Lua scripts and checks them to three depths: syntax alone, syntax plus the
 * literal values of known fields in map scripts, and, for skill.lua, a run that shows which global
 * functions it defines. All three start with readScript, which reports its own failures, so the
 * callers just return on false. checkSkillScript also needs repository and the recorded lines of
 * skill.xml to be filled beforehand.
 */
#include "tools/ovtool/LuaLiteralScan.h"
#include "tools/ovtool/LuaScriptCheck.h"
#include "tools/ovtool/ModCheck.h"

#include <QFile>

namespace {

constexpr qint64 kLargestScript = 16 * 1024 * 1024;

// What the map script's records may name: operations 0–17, widget kinds 0–7, colour styles 0–5.
struct KnownRange {
    const char *field;
    int last;
    const char *what;
};
// checkMapScript builds its list of fields to scan from this table, so a row added here is both
// searched for and range-checked. The limit in each row is inclusive.
constexpr KnownRange kMapScriptRanges[] = {
    {"operation", 17, "operation"},
    {"widget", 7, "widget kind"},
    {"color", 5, "colour style"},
};

} // namespace

bool ModCheck::readScript(const QString &relative, QByteArray &source)
{
    QFile file(dir + u'/' + relative);
    if (!file.open(QIODevice::ReadOnly)) {
        report.error(relative, 0, QStringLiteral("missing or unreadable"));
        return false;
    }
    // The size is tested before readAll, so an oversized file is not loaded into memory. A script
    // of exactly 16 MiB still passes.
    if (file.size() > kLargestScript) {
        report.error(relative, 0, QStringLiteral("too large to be a script (%1 bytes)").arg(file.size()));
        return false;
    }
    source = file.readAll();
    return true;
}

void ModCheck::checkLuaSyntax(const QString &relative)
{
    QByteArray source;
    if (!readScript(relative, source))
        return;
    const LuaScriptCheck result = parseLuaScript(source, relative);
    if (!result.parsed)
        report.error(relative, result.syntaxLine, QStringLiteral("Lua syntax: ") + result.syntaxError);
}

void ModCheck::checkMapScript(const QString &relative)
{
    QByteArray source;
    if (!readScript(relative, source))
        return;
    const LuaScriptCheck result = parseLuaScript(source, relative);
    if (!result.parsed) {
        report.error(relative, result.syntaxLine, QStringLiteral("Lua syntax: ") + result.syntaxError);
        return;
    }
    std::vector<QString> fields;
    for (const KnownRange &r : kMapScriptRanges)
        fields.push_back(QLatin1String(r.field));
    for (const LuaFieldLiteral &literal : scanFieldLiterals(source, fields)) {
        for (const KnownRange &r : kMapScriptRanges) {
            const double v = literal.value;
            // Rows for other fields are skipped. The range test comes before the cast to int,
            // because converting a double that int cannot hold is undefined. For operation, 17
            // passes while 18, -1 and 2.5 are reported.
            if (literal.name != QLatin1String(r.field) || (v >= 0.0 && v <= double(r.last) && v == double(int(v))))
                continue;
            report.warning(relative, literal.line,
                           QStringLiteral("unknown %1 %2 (the game knows 0 to %3); the game ignores it")
                               .arg(QLatin1String(r.what))
                               .arg(v)
                               .arg(r.last));
        }
    }
}

void ModCheck::checkSkillScript()
{
    const QString script = QStringLiteral("skill.lua");
    // A mod without skills may leave out skill.lua. With skills, a missing script is reported by
    // readScript, and a script that exists is checked even if no skill uses it.
    if (repository.skillCount() == 0 && !exists(script))
        return;
    QByteArray source;
    if (!readScript(script, source))
        return;
    const LuaScriptCheck result = runLuaScriptSandboxed(source, script);
    if (!result.parsed) {
        report.error(script, result.syntaxLine, QStringLiteral("Lua syntax: ") + result.syntaxError);
        return;
    }
    if (!result.ran) {
        // The game drops a script whose top level fails, so no skill would work.
        report.error(script, result.runLine, QStringLiteral("fails while loading: ") + result.runError);
        return;
    }
    // This point is reached only after a complete run, since the script's global functions exist
    // only once its top level has executed. The finding goes to the skill's line in skill.xml,
    // where the function is named.
    const DefinitionLines &at = lines[QStringLiteral("skill.xml")];
    for (int n = 0; n < repository.skillCount(); ++n) {
        const SkillDefinition &skill = *repository.skill(n);
        if (!result.globalFunctions.contains(skill.fname))
            report.error(QStringLiteral("skill.xml"), at.of(n),
                         QStringLiteral("%1: skill.lua defines no global function \"%2\"")
                             .arg(definitionName("skill", n, skill.name), skill.fname));
    }
}

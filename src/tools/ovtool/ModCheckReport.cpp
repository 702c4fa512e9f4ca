/*
 * Collects the findings of a mod check in the order they are added and renders them as text lines
 * or as one JSON object. Errors and warnings share one list and differ only in a flag, and the
 * counts are worked out from that list on each call, so they cannot drift from it.
 */
#include "tools/ovtool/ModCheckReport.h"

#include "common/Json.h"

#include <algorithm>

void ModCheckReport::add(const QString &file, int line, bool isError, const QString &message)
{
    list.append(ModFinding{file, line, isError, message});
}

int ModCheckReport::errorCount() const
{
    return int(std::count_if(list.begin(), list.end(), [](const ModFinding &f) { return f.error; }));
}

// A finding that is not an error is a warning, so five findings with two errors give three
// warnings.
int ModCheckReport::warningCount() const
{
    return int(list.size()) - errorCount();
}

namespace {

QString located(const QString &dir, const ModFinding &f)
{
    return dir + u'/' + f.file + u':' + QString::number(f.line);
}

} // namespace

QByteArray ModCheckReport::text(const QString &dir) const
{
    QByteArray out;
    for (const ModFinding &f : list) {
        out += (located(dir, f) + (f.error ? QLatin1String(": error: ") : QLatin1String(": warning: ")) + f.message)
                   .toUtf8();
        out += '\n';
    }
    out += QStringLiteral("%1: %2 error(s), %3 warning(s)\n").arg(dir).arg(errorCount()).arg(warningCount()).toUtf8();
    return out;
}

QByteArray ModCheckReport::json(const QString &dir) const
{
    JsonWriter json(2);
    json.beginObject();
    json.member("mod", dir);
    json.member("errors", errorCount());
    json.member("warnings", warningCount());
    json.key("findings").beginArray();
    for (const ModFinding &f : list) {
        json.beginObject();
        // The path stays relative to the mod directory, which the mod member above already gives.
        json.member("file", f.file);
        json.member("line", f.line);
        json.member("severity", f.error ? "error" : "warning");
        json.member("message", f.message);
        json.endObject();
    }
    json.endArray();
    json.endObject();
    return json.toUtf8() + '\n';
}

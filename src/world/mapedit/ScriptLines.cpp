/*
 * Builds single lines of Lua text for the user to paste: names are quoted and escaped, numbers are
 * printed with a decimal point whatever the locale, and nothing is run or stored.
 */
#include "world/mapedit/ScriptLines.h"

namespace {

// A name with a quote or a backslash would end the Lua string early.
QString luaString(const QString &text)
{
    QString escaped = text;
    // Backslashes go first; otherwise those added before the quotes would be doubled again. The
    // name a"b comes out as "a\"b".
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'"', QStringLiteral("\\\""));
    return QStringLiteral("\"") + escaped + QStringLiteral("\"");
}

} // namespace

float editorUnitHeading(float yaw)
{
    // Yaw 0 gives 90 and a quarter turn gives about 180; the result is not wrapped at 360.
    return yaw * 180.0f / 3.1416f + 90.0f;
}

QString createUnitLine(const QString &name, const QString &group, int unitType, int side, float x, float y, float z,
                       float yaw)
{
    return QStringLiteral("newUnit( ") + luaString(name) + QStringLiteral(" , ") + luaString(group)
           + QStringLiteral(" , ") + QString::asprintf("%d", unitType) + QStringLiteral(" , ")
           + QString::asprintf("%d", side) + QStringLiteral(" , ")
           + QString::asprintf("%.1f , %.1f , %.1f , %.1f", double(x), double(y), double(z),
                               double(editorUnitHeading(yaw)))
           + QStringLiteral(" );");
}

QString moveUnitLine(const QString &name, const QString &group, float x, float y)
{
    return QStringLiteral("aiGoto( ") + luaString(name) + QStringLiteral(" , ") + luaString(group)
           + QStringLiteral(" , ") + QString::asprintf("%.1f , %.1f", double(x), double(y)) + QStringLiteral(" );");
}

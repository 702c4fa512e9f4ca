#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// A field set to a number literal in Lua source: `name = 12` (also inside table
// constructors), with the line it stands on.
struct LuaFieldLiteral {
    QString name;
    double value = 0.0;
    int line = 0;
};

// Every `name = number` of the fields in `names`, read with Lua's rules for comments, strings
// and long brackets, so that text inside them never counts. An optional minus sign belongs to
// the number. Nothing of the script runs.
std::vector<LuaFieldLiteral> scanFieldLiterals(const QByteArray &source, const std::vector<QString> &names);

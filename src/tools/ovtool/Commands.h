#pragma once

#include <QStringList>

// A command family of ovtool: gets the arguments after its own name and returns the exit
// status (0 success, 1 failure with a message on standard error, 2 usage error).
using OvtoolCommand = int (*)(const QStringList &args);

// The command families, one file each.
int modelCommand(const QStringList &args);  // ModelCommand.cpp
int defsCommand(const QStringList &args);   // DefsCommand.cpp
int modCommand(const QStringList &args);    // ModCommand.cpp
int mapCommand(const QStringList &args);    // MapCommand.cpp
int battleCommand(const QStringList &args); // BattleCommand.cpp

// For families that are not built yet: an honest message and status 1.
int commandNotAvailable(const char *what);

class JsonWriter;
// "ovtool FAMILY: message" on standard error; status 1.
int commandFailure(const char *family, const QString &message);
// The usage line on standard error; status 2.
int commandUsage(const char *usageLine);
// The document on standard output; status 0, or 1 when standard output cannot take it.
int printJson(const char *family, const JsonWriter &json);

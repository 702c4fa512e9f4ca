#pragma once

#include <QStringList>

// A command family of ovtool: gets the arguments after its own name and returns the exit
// status (0 success, 1 failure with a message on standard error, 2 usage error).
using OvtoolCommand = int (*)(const QStringList &args);

#pragma once

#include <QString>
#include <QStringList>

class LogSink;

// Shader support needs both the fragment- and the vertex-shader extension.
bool hasShaderExtensions(const char *extensions);
// The renderer list: the `shadername` of every child of the root, in document order, at
// most 64 (the program table's size). False, with the red line, when the file cannot be
// read; otherwise logs the white line.
bool readShaderList(const QString &path, QStringList *names, LogSink &log);

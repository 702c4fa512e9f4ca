#pragma once

#include <QFile>

// Reads the first `size` bytes of an open file into `into` and returns how many it read, as
// QFile::read does (fewer at the end of the file, −1 on an error, which the file then reports).
// A file of many megabytes is read in parts by several threads at once: copying a file from
// the system's cache is work for the processor, and a large map's file takes a good part of
// its load to copy on one thread alone.
qint64 readFileInParts(QFile &file, char *into, qint64 size);

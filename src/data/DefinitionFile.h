#pragma once

#include "common/ModPaths.h"
#include "data/DefinitionTable.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

#include <memory>

class LogSink;

// The log lines of one definition table.
struct TableLines {
    const char *fileName;
    const char *progress; // nullptr: the table reads silently
    const char *failure;
};

// One definition file while it is read: the parsed document and the count of entries that
// did not fit their tables, reported in one line when reading ends.
class DefinitionFile {
public:
    DefinitionFile(LogSink &log, const TableLines &lines);

    // Opens and parses the file. Its first node must be the root element: a declaration or a
    // comment in front of it is refused like a broken file rather than read as an empty
    // table. Logs the failure line and returns false on any of these.
    bool open(const QString &path);
    QDomElement root() const { return rootElement; }

    void drop(int entries = 1) { dropped += entries; }
    // The one red line about what was dropped; nothing when everything fitted.
    void reportDropped();

private:
    LogSink &log;
    const TableLines &lines;
    QDomDocument document;
    QDomElement rootElement;
    int dropped = 0;
};

// The shared algorithm of all seven files: every child element of the root, whatever its
// tag, becomes the definition with the next number. readOne(element, id, file) builds it.
template <class Record, int Capacity, class ReadOne>
bool readDefinitionFile(LogSink &log, const QString &modDirectory, const TableLines &lines,
                        DefinitionTable<Record, Capacity> &table, ReadOne readOne)
{
    table.clear();
    DefinitionFile file(log, lines);
    if (!file.open(modFilePath(modDirectory, QString::fromUtf8(lines.fileName))))
        return false;
    for (QDomElement e = file.root().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (table.count() >= Capacity) {
            file.drop();
            continue;
        }
        std::unique_ptr<Record> record = readOne(e, table.count(), file);
        table.append(std::move(record));
    }
    file.reportDropped();
    return true;
}

// Walks the child elements with one tag name, handing each to take() while fewer than
// capacity were taken and counting the rest as dropped. Returns how many were taken.
template <class Take>
int readChildren(const QDomElement &parent, const char *tag, int capacity, DefinitionFile &file, Take take)
{
    int taken = 0;
    const QString name = QLatin1String(tag);
    for (QDomElement e = parent.firstChildElement(name); !e.isNull(); e = e.nextSiblingElement(name)) {
        if (taken >= capacity) {
            file.drop();
            continue;
        }
        take(e, taken++);
    }
    return taken;
}

/*
 * Loads one definition file into a DOM document; root() stays null until open() succeeds, and
 * entries counted as dropped are summed up in one log line.
 */
#include "data/DefinitionFile.h"

#include "common/LogSink.h"

#include <QDir>
#include <QFile>

// Both arguments are kept as references, so they must outlive this object.
DefinitionFile::DefinitionFile(LogSink &log_, const TableLines &lines_) : log(log_), lines(lines_)
{}

bool DefinitionFile::open(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file) || !document.firstChild().isElement()) {
        log.logMessage(QString::fromUtf8(lines.failure));
        return false;
    }
    rootElement = document.firstChild().toElement();
    if (lines.progress)
        log.logMessage(QString::fromUtf8(lines.progress));
    return true;
}

void DefinitionFile::reportDropped()
{
    if (dropped == 0)
        return;
    log.logMessage(QStringLiteral("<font color=red>") + QString::fromUtf8(lines.fileName)
                   + QStringLiteral(":超出容量，忽略了%1项</font>").arg(dropped));
}

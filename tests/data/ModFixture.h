#pragma once

#include "support/RecordingLog.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A throw-away mod directory; files are written relative to it.
class TempMod {
public:
    TempMod();
    QString path() const { return dir.path(); }
    QString file(const QString &relative) const { return dir.path() + u'/' + relative; }
    void write(const QString &relative, const QByteArray &content) const;
    void remove(const QString &relative) const;

private:
    QTemporaryDir dir;
};

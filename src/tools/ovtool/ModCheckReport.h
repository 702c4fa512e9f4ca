#pragma once

#include <QList>
#include <QString>

// What `ovtool mod check` found, in the order found.
struct ModFinding {
    QString file; // relative to the mod directory
    int line = 0; // 0 when the finding is about the file as a whole
    bool error = true;
    QString message;
};

class ModCheckReport {
public:
    void error(const QString &file, int line, const QString &message) { add(file, line, true, message); }
    void warning(const QString &file, int line, const QString &message) { add(file, line, false, message); }

    int errorCount() const;
    int warningCount() const;
    const QList<ModFinding> &findings() const { return list; }

    // "DIR/FILE:LINE: error|warning: message" lines and a summary line.
    QByteArray text(const QString &modDirectory) const;
    QByteArray json(const QString &modDirectory) const;

private:
    void add(const QString &file, int line, bool isError, const QString &message);
    QList<ModFinding> list;
};

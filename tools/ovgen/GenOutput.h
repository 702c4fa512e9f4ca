#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Where the generator writes: every file goes in atomically under the mod directory, and
// a failure stops the build instead of leaving a half-made mod.
class GenOutput {
public:
    explicit GenOutput(const QString &modDirectory) : root(modDirectory) {}

    QString path(const QString &relative) const { return root + u'/' + relative; }
    void bytes(const QString &relative, const QByteArray &data);
    void png(const QString &relative, const QImage &image);
    void copy(const QString &source, const QString &relative);
    // Stops the program with the message; the build then reports the failed step.
    [[noreturn]] static void fail(const QString &message);
    void makeParent(const QString &relative);
    int written = 0;

private:
    QString root;
};

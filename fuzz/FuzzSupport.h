#pragma once

// What every fuzz target shares: a check that stops the run with the target's name, and
// the seed-writing mode that tools/fuzz.sh asks for through OV_FUZZ_SEEDS.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

inline void fuzzCheck(const char *target, bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "%s: %s\n", target, what);
        std::abort();
    }
}

// When OV_FUZZ_SEEDS names a directory, writes the seeds there and ends the process.
inline void writeSeedsWhenAsked(const std::vector<std::pair<QString, QByteArray>> &seeds)
{
    const char *dir = std::getenv("OV_FUZZ_SEEDS");
    if (!dir)
        return;
    const QDir target(QString::fromLocal8Bit(dir));
    QDir().mkpath(target.path());
    for (const auto &[name, bytes] : seeds) {
        QFile f(target.filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            std::exit(1);
    }
    std::exit(0);
}

/*
 * Handles the mod check command: it reads the arguments, runs ModCheck on the directory and writes
 * the report to standard output as text or JSON. The exit code is 0 without errors, 1 with errors
 * or when DIR is not a directory, and 2 for wrong usage; warnings alone leave it at 0.
 */
#include "tools/ovtool/Commands.h"

#include "tools/ovtool/ModCheck.h"

#include <QFileInfo>

#include <cstdio>

namespace {

int usage()
{
    std::fprintf(stderr, "Usage: ovtool mod check DIR [--json]\n");
    return 2;
}

} // namespace

int modCommand(const QStringList &args)
{
    if (args.isEmpty() || args.first() != QLatin1String("check"))
        return usage();
    QString dir;
    bool json = false;
    for (const QString &arg : args.mid(1)) {
        if (arg == QLatin1String("--json"))
            json = true;
        else if (dir.isEmpty() && !arg.startsWith(u'-'))
            dir = arg;
        else
            return usage();
    }
    if (dir.isEmpty())
        return usage();
    // Keeps double slashes out of the reported paths: mods/a// becomes mods/a. The size test
    // leaves a lone / intact.
    while (dir.size() > 1 && dir.endsWith(u'/'))
        dir.chop(1);
    if (!QFileInfo(dir).isDir()) {
        std::fprintf(stderr, "ovtool: %s is not a directory\n", dir.toLocal8Bit().constData());
        return 1;
    }

    const ModCheckReport report = ModCheck(dir).run();
    const QByteArray out = json ? report.json(dir) : report.text(dir);
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return report.errorCount() > 0 ? 1 : 0;
}

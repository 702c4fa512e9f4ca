/*
 * Shared endings for the tool's commands: messages go to stderr, JSON goes to stdout, and the
 * return value is an exit code, 1 for a failure, 2 for wrong usage and 0 for JSON written.
 */
#include "tools/ovtool/Commands.h"

#include "common/Json.h"

#include <cstdio>

int commandNotAvailable(const char *what)
{
    std::fprintf(stderr, "ovtool: '%s' is not available yet in this build.\n", what);
    return 1;
}

int commandFailure(const char *family, const QString &message)
{
    std::fprintf(stderr, "ovtool %s: %s\n", family, message.toLocal8Bit().constData());
    return 1;
}

int commandUsage(const char *usageLine)
{
    std::fprintf(stderr, "Usage: %s\n", usageLine);
    return 2;
}

int printJson(const char *family, const JsonWriter &json)
{
    const std::string &text = json.text();
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    // stdout is buffered, so a write error may show only at the flush.
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return commandFailure(family, QStringLiteral("cannot write to standard output"));
    return 0;
}

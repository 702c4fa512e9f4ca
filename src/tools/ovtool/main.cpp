// ovtool: inspect, convert and check the files of a mod.
#include "tools/ovtool/Commands.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

struct Entry {
    const char *name;
    OvtoolCommand run;
    const char *help;
};

// main takes the first row whose name equals the first argument, and usage prints the help texts
// in this order. A help text of several lines indents its own continuation lines.
const Entry kCommands[] = {
    {"model", modelCommand,
     "model dump FILE | model upgrade IN OUT | model markers FILE\n"
     "  model import IN OUT.mdr [--scale S] [--up y|z]   a model from another tool\n"
     "  model export IN.mdr OUT.(obj|gltf|glb|dae|ply|stl)"},
    {"defs", defsCommand, "defs DIR            every definition table of a mod as JSON"},
    {"mod", modCommand, "mod check DIR [--json]  check a whole mod before shipping it"},
    {"map", mapCommand, "map dump FILE.ovm | map new PICTURE.png OUT.ovm [--seed N]"},
    {"battle", battleCommand,
     "battle MAPFILE [--side R[:A[:C[:L]]]]... [--seed N] [--ticks T] [--json] ...  a "
     "battle without a window (battle --help)"},
};

void usage(FILE *out)
{
    std::fprintf(out, "Usage: ovtool COMMAND ...\n\nCommands:\n");
    for (const Entry &e : kCommands)
        std::fprintf(out, "  %s\n", e.help);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    // Help that was asked for goes to stdout with status 0; a bare call is an error, on stderr
    // with status 2. The isEmpty test must come first, as first() needs a non-empty list.
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        usage(args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    // Removes the command name, so "ovtool model dump a.mdr" hands modelCommand the two arguments
    // "dump" and "a.mdr".
    const QString name = args.takeFirst();
    for (const Entry &e : kCommands)
        if (name == QLatin1String(e.name))
            return e.run(args);
    std::fprintf(stderr, "ovtool: unknown command '%s'\n", name.toLocal8Bit().constData());
    usage(stderr);
    return 2;
}

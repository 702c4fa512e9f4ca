/*
 * Handles the model subcommands, which print a model or its markers as JSON or save it again.
 * modelCommand matches the subcommand and its exact argument count, then withModel reads the file
 * and passes the model to the function that does the work. dump and upgrade read by the editor's
 * rules, markers by the game's.
 */
#include "tools/ovtool/Commands.h"
#include "tools/ovtool/JsonOut.h"

#include <cstdio>
#include <functional>

namespace {

int failWith(const QString &message)
{
    return commandFailure("model", message);
}

int usage()
{
    return commandUsage("ovtool model dump FILE | model upgrade IN OUT | model markers FILE");
}

// Reads FILE with the given rules and hands the document (and its version) to `work`;
// a file that cannot be read or is refused ends the command with its reason.
int withModel(const QString &path, ModelReadMode mode, const std::function<int(CMyModel &, qint32)> &work)
{
    QByteArray bytes;
    QString error;
    if (!readModelFileBytes(path, bytes, &error))
        return failWith(error);
    CMyModel model;
    const ModelReadResult result = readModel(bytes, model, mode, true);
    if (!result.ok)
        return failWith(path + QStringLiteral(": ") + result.error);
    return work(model, result.magic);
}

int dump(CMyModel &model, qint32 magic)
{
    JsonWriter json;
    writeModelJson(json, model, magic);
    return printJson("model", json);
}

// The version is not needed here; the parameter lets the function fit the signature withModel
// expects.
int markers(CMyModel &model, qint32)
{
    JsonWriter json;
    writeMarkersJson(json, deriveMarkerPoints(model));
    return printJson("model", json);
}

} // namespace

int modelCommand(const QStringList &args)
{
    // value gives an empty string for an empty list, where args[0] would be out of range, so a
    // call without arguments ends in usage.
    const QString sub = args.value(0);
    if (sub == QLatin1String("dump") && args.size() == 2)
        return withModel(args[1], ModelReadMode::Editor, dump);
    if (sub == QLatin1String("markers") && args.size() == 2)
        return withModel(args[1], ModelReadMode::Game, markers);
    if (sub == QLatin1String("upgrade") && args.size() == 3) {
        // IN is read and accepted before the save starts, so a refused file leaves OUT untouched.
        return withModel(args[1], ModelReadMode::Editor, [&](CMyModel &model, qint32) {
            QString error;
            return saveModelFile(args[2], model, &error) ? 0 : failWith(error);
        });
    }
    return usage();
}

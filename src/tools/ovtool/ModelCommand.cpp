/*
 * Reads, prints, upgrades and converts model files, one subcommand per run. modelCommand chooses
 * by the first argument and the argument count, and what it does not recognise ends in the usage
 * text. dump, markers and upgrade go through withModel, which reads and parses the file and passes
 * the model to a callback whose return value becomes the exit status. import and export leave both
 * reading and writing to the exchange functions.
 */
#include "tools/ovtool/Commands.h"
#include "tools/ovtool/JsonOut.h"

#include "model/exchange/ModelExchange.h"

#include <QLoggingCategory>

#include <cstdio>
#include <functional>

namespace {

int failWith(const QString &message)
{
    return commandFailure("model", message);
}

int usage()
{
    return commandUsage("ovtool model dump FILE | model upgrade IN OUT | model markers FILE | model import IN OUT.mdr "
                        "[--scale S] [--up y|z] | model export IN.mdr OUT.(obj|gltf|glb|dae|ply|stl)");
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

int markers(CMyModel &model, qint32)
{
    JsonWriter json;
    writeMarkersJson(json, deriveMarkerPoints(model));
    return printJson("model", json);
}

// model import IN OUT.mdr [--scale S] [--up y|z]
int importCommand(const QStringList &args)
{
    ExchangeImportOptions options;
    QStringList files;
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        // The bound check makes an option with no value after it, as in "import a b.mdr --scale",
        // fall through to the "--" branch and end in the usage text.
        if (a == QLatin1String("--scale") && i + 1 < args.size()) {
            bool ok = false;
            options.scale = args[++i].toFloat(&ok);
            // Written as a negated comparison so that NaN is refused along with zero and negative
            // numbers; a test for "scale <= 0" would let NaN pass.
            if (!ok || !(options.scale > 0.0f))
                return failWith(QStringLiteral("--scale needs a positive number"));
        } else if (a == QLatin1String("--up") && i + 1 < args.size()) {
            const QString up = args[++i];
            if (up != QLatin1String("y") && up != QLatin1String("z"))
                return failWith(QStringLiteral("--up takes y or z"));
            options.yUp = up == QLatin1String("y");
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage();
        } else {
            files << a;
        }
    }
    if (files.size() != 2)
        return usage();
    if (!files[1].endsWith(QLatin1String(".mdr"), Qt::CaseInsensitive))
        return failWith(files[1] + QStringLiteral(": the output must be an .mdr file"));
    // libpng's remarks on colour profiles of the source pictures are no failure; a failure is
    // the one line below.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.warning=false"));
    QString error;
    return importModelFile(files[0], files[1], options, error) ? 0 : failWith(error);
}

} // namespace

int modelCommand(const QStringList &args)
{
    const QString sub = args.value(0);
    // The counts include the subcommand itself, so "dump FILE" is 2 and "upgrade IN OUT" is 3.
    // With no arguments value(0) gives an empty string, which matches no subcommand.
    if (sub == QLatin1String("dump") && args.size() == 2)
        return withModel(args[1], ModelReadMode::Editor, dump);
    if (sub == QLatin1String("markers") && args.size() == 2)
        return withModel(args[1], ModelReadMode::Game, markers);
    if (sub == QLatin1String("upgrade") && args.size() == 3) {
        // Capturing args by reference holds because withModel calls the lambda before it returns.
        // Saving starts only once the input has been read and accepted.
        return withModel(args[1], ModelReadMode::Editor, [&](CMyModel &model, qint32) {
            QString error;
            return saveModelFile(args[2], model, &error) ? 0 : failWith(error);
        });
    }
    if (sub == QLatin1String("import"))
        return importCommand(args);
    if (sub == QLatin1String("export") && args.size() == 3) {
        QString error;
        return exportModelFile(args[1], args[2], error) ? 0 : failWith(error);
    }
    return usage();
}

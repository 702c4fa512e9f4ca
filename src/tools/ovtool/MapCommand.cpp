/*
 * Implements the map commands: dump reads a terrain file and prints its contents as JSON, and new
 * builds a map from a picture and saves it. mapCommand checks the number of arguments and the seed
 * before either starts, so a usage error touches no file. Failures of both go through
 * commandFailure, which supplies the exit status.
 */
#include "tools/ovtool/Commands.h"

#include "common/Json.h"
#include "common/LogSink.h"
#include "common/LogText.h"
#include "math/Random.h"
#include "world/map/GameMap.h"
#include "world/map/TerrainFile.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

int failWith(const QString &message)
{
    return commandFailure("map", message);
}

int usage()
{
    return commandUsage("ovtool map dump FILE.ovm | map new PICTURE.png OUT.ovm [--seed N]");
}

// The map's progress and failure lines, as plain text.
class StderrLog : public LogSink {
public:
    void logMessage(const QString &text) override
    {
        std::fprintf(stderr, "%s\n", plainLogText(text).toLocal8Bit().constData());
    }
};

void gridJson(JsonWriter &json, const GridHeader &g)
{
    json.beginObject().member("columns", g.columns).member("rows", g.rows).member("cellSize", g.cellSize).endObject();
}

int dump(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failWith(path + QStringLiteral(": ") + file.errorString());
    const QByteArray bytes = file.readAll();
    TerrainFile map;
    QString why;
    // A read error can leave the bytes short, so it is tested before parsing. In that case the
    // parser is not called, its reason stays empty, and the file's own error text is reported
    // instead.
    if (file.error() != QFileDevice::NoError || !readTerrainFile(bytes, map, &why))
        return failWith(path + QStringLiteral(": ") + (why.isEmpty() ? file.errorString() : why));

    // The document is built completely before printJson is called, so a file that cannot be read
    // leaves standard output empty.
    JsonWriter json;
    json.beginObject();
    json.member("version", map.version);
    json.member("columns", map.terrain.columns).member("rows", map.terrain.rows);
    json.member("cellSize", map.terrain.cellSize);
    json.key("fine");
    gridJson(json, map.fine);
    json.key("coarse");
    gridJson(json, map.coarse);
    json.key("cells").beginArray();
    // Cells form one flat list in stored order, each an array of kTerrainChannels numbers; the
    // columns and rows written above are needed to place them.
    for (size_t i = 0; i < map.cells.cellCount(); ++i)
        json.floatArray(map.cells.cell(i).channel, kTerrainChannels);
    json.endArray();
    json.key("asteroids").beginArray();
    for (const Asteroid &s : map.asteroids) {
        json.beginObject().member("x", s.x).member("y", s.y).member("z", s.z);
        json.member("a", s.a).member("b", s.b).member("c", s.c);
        json.member("density", s.density).member("model", s.model).endObject();
    }
    json.endArray();
    json.key("waypoints").beginArray();
    for (const WayPoint &w : map.wayPoints) {
        json.beginObject().member("x", w.x).member("y", w.y).member("radius", w.radius);
        json.key("neighbours").beginArray();
        for (int n : w.neighbours)
            json.value(n);
        json.endArray().endObject();
    }
    json.endArray().endObject();

    return printJson("map", json);
}

int newMap(const QString &picture, const QString &out, unsigned seed)
{
    // The log and the random generator are declared before the map that is given them, so they are
    // destroyed after it.
    StderrLog log;
    Random random(seed);
    GameMap map(log, QStringLiteral("."), random);
    map.newFromPicture(picture, false);
    // Whether the picture could be used is judged by the terrain being there afterwards, so this
    // test has to come before saving.
    if (!map.hasTerrain())
        return failWith(picture + QStringLiteral(": not a picture that can be read"));
    if (!map.saveTerrainFile(out, false, 0.0f))
        return failWith(out + QStringLiteral(": cannot be written"));
    return 0;
}

} // namespace

int mapCommand(const QStringList &args)
{
    // value(0) gives an empty string when there are no arguments, which matches neither command
    // and ends in the usage line.
    const QString sub = args.value(0);
    if (sub == QLatin1String("dump") && args.size() == 2)
        return dump(args[1]);
    if (sub == QLatin1String("new") && (args.size() == 3 || args.size() == 5)) {
        // Without --seed the clock supplies the seed, so a run is repeatable only when the seed is
        // given.
        unsigned seed = unsigned(std::time(nullptr));
        if (args.size() == 5) {
            bool ok = false;
            // A value that is not an unsigned number, such as "-1" or "abc", clears ok and leads
            // to the usage line instead of a map with seed 0.
            seed = args[4].toUInt(&ok);
            if (args[3] != QLatin1String("--seed") || !ok)
                return usage();
        }
        return newMap(args[1], args[2], seed);
    }
    return usage();
}

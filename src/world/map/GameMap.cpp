/*
 * Reads a battle map from its terrain file, XML description and optional script, then keeps its
 * asteroids, their fixed copies and the two grids in step as they change. A load releases the old
 * map, reads the description, takes the terrain, completes the asteroids in order and finally
 * chains the grids; each step uses what the one before left behind. Mist clouds draw from the
 * shared battle generator, so the number and order of draws are part of the result. Saving turns
 * the same lists back into file bytes, and clearing empties them together.
 */
#include "world/map/GameMap.h"

#include "common/AtomicFile.h"
#include "common/LargeBlock.h"
#include "common/LogSink.h"
#include "common/ParallelRead.h"
#include "common/SafePath.h"
#include "common/TextValues.h"
#include "data/DefinitionFile.h"
#include "script/ScriptHost.h"
#include "world/map/MapRandom.h"
#include "world/map/TerrainFile.h"

#include <QDomDocument>
#include <QFile>

#include <algorithm>
#include <utility>

namespace {

// A picture that the description names by a file name inside the map's texture folder.
QImage mapPicture(const QString &base, const QString &name, QString &path)
{
    path.clear();
    if (!isSafeRelativeName(name))
        return QImage();
    path = base + QStringLiteral("-texture/") + name;
    return QImage(path);
}

// The whole file. A large terrain file's bytes go into a block that may get huge pages, as the
// grid does: in a fresh process, faulting in megabytes of small pages would cost more than
// decoding them.
QByteArray readWholeFile(QFile &file, LargeBlock &block)
{
    // The returned array only points into the block, so the block must outlive it. A file that
    // reports no size is read the ordinary way and leaves the block alone; a negative read result
    // becomes an empty array.
    const qint64 size = file.size();
    if (size <= 0)
        return file.readAll();
    block = LargeBlock(size_t(size), false);
    const qint64 got = readFileInParts(file, static_cast<char *>(block.data()), size);
    return QByteArray::fromRawData(static_cast<const char *>(block.data()), qsizetype(std::max<qint64>(got, 0)));
}

unsigned clampedIndex(double v, unsigned count)
{
    // Written as a negated comparison so that NaN also lands on 0, since converting it to unsigned
    // would be undefined. With a count of 10, -3 gives 0, 4.7 gives 4 and 12 gives 9. The count
    // must not be 0, or count - 1 would wrap around.
    if (!(v > 0.0))
        return 0;
    if (v >= double(count))
        return count - 1;
    return unsigned(v);
}

} // namespace

// The log and the generator are kept as references and must outlive the map. Both asteroid grids
// start with no cells but a valid cell size, until a terrain file brings its own headers.
GameMap::GameMap(LogSink &log_, const QString &mod, Random &random_) : modDirectory(mod), random(random_), log(log_)
{
    fineGrid.header = GridHeader{0, 0, kFineCellSize};
    coarseGrid.header = GridHeader{0, 0, kCoarseCellSize};
}

// Defined here, where ScriptHost is a complete type, because the header only declares it and the
// unique_ptr needs the full type to delete it.
GameMap::~GameMap() = default;

void GameMap::logMessage(const QString &text)
{
    log.logMessage(text);
}

QString GameMap::mapDirectory() const
{
    return modFilePath(modDirectory, QStringLiteral("map"));
}

std::optional<TerrainCell> GameMap::cellUnder(float x, float y) const
{
    if (columns == 0 || rows == 0)
        return std::nullopt;
    // x picks the column and y the row, so with a cell size of 10 the point (25, 7) falls in
    // column 2, row 0. Points beyond the edge take the nearest border cell.
    return cell(clampedIndex(double(x) / cellSize, columns), clampedIndex(double(y) / cellSize, rows));
}

bool GameMap::load(const QString &path, bool allowScript)
{
    // The old map goes first, so even a file that cannot be opened leaves no map behind.
    release();
    const QString base = path.left(path.size() - 4);
    QFile file(base + QStringLiteral(".ovm"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Declared before the bytes that point into it, so it is destroyed after them.
    LargeBlock block;
    const QByteArray bytes = readWholeFile(file, block);
    logMessage(QStringLiteral("<font color=lime>载入地图:") + base + QStringLiteral("</font>"));

    // The description comes before the terrain: its flags decide which channels are zeroed, and
    // its mist types must be listed before asteroids are completed.
    const ChannelFlags flags = readDescription(base, allowScript);
    TerrainFile terrainFile;
    QString why;
    // The file's own error state is checked as well as the decoding. The clean-up calls clearAll
    // directly because release would return early, as no terrain has been taken yet; it also drops
    // the lists and the script host the description has just filled.
    if (file.error() != QFileDevice::NoError || !readTerrainFile(bytes, terrainFile, &why)) {
        // Nothing of a damaged file is kept: a half map would mislead every later step.
        clearAll();
        logMessage(QStringLiteral("<font color=red>地图") + base + QStringLiteral("载入失败，文件已损坏</font>"));
        if (!why.isEmpty())
            logMessage(QStringLiteral("<font color=red>") + why.toHtmlEscaped() + QStringLiteral("</font>"));
        return false;
    }
    takeTerrain(terrainFile, flags);
    // The records read become the list itself, completed in place and in order.
    asteroids = std::move(terrainFile.asteroids);
    // Ascending order matters, because each asteroid names the latest fixed copy made so far.
    // Completing one grows only the fixed list, so the reference into this list stays valid.
    for (size_t i = 0; i < asteroids.size(); ++i)
        completeAsteroid(asteroids[i], int(i), false);
    // Chaining waits until every asteroid has its fixed index, which decides what enters the fine
    // grid.
    chainGrids();
    wayPoints = std::move(terrainFile.wayPoints);
    return true;
}

GameMap::ChannelFlags GameMap::readDescription(const QString &base, bool allowScript)
{
    ChannelFlags flags;
    const QString defaultSky = modFilePath(modDirectory, QStringLiteral("map/defaultsky.png"));
    QFile file(base + QStringLiteral(".xml"));
    QDomDocument document;
    // A missing or unreadable description does not fail the load. The map gets the default sky and
    // flags that are all off, so every terrain channel is kept.
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file) || document.documentElement().isNull()) {
        skyPicturePath = defaultSky;
        skyPicture = QImage(defaultSky);
        logMessage(QStringLiteral("<font color=red>该地图没有配置文件</font>"));
        return flags;
    }
    logMessage(QStringLiteral("<font color=white>载入地图配置文件</font>"));
    const QDomElement root = document.documentElement();
    auto text = [&](const char *name, const char *fallback) {
        return root.attribute(QLatin1String(name), QString::fromUtf8(fallback));
    };
    fullName = text("fullname", "");
    logMessage(QStringLiteral("<font color=white>地图名:") + fullName + QStringLiteral("</font>"));
    description = text("description", "description");
    logMessage(QStringLiteral("<font color=white>简介:") + description + QStringLiteral("</font>"));

    skyPicture = mapPicture(base, text("skytexture", "skytexture.png"), skyPicturePath);
    if (skyPicture.isNull()) {
        skyPicturePath = defaultSky;
        skyPicture = QImage(defaultSky);
        logMessage(QStringLiteral("<font color=red>无法装载天空球贴图，使用默认贴图</font>"));
    }
    fogColour[0] = parseFloat(text("fogr", "0.0"));
    fogColour[1] = parseFloat(text("fogg", "0.0"));
    fogColour[2] = parseFloat(text("fogb", "0.0"));
    lightColour[0] = parseFloat(text("lightningr", "0.0"));
    lightColour[1] = parseFloat(text("lightningg", "0.0"));
    lightColour[2] = parseFloat(text("lightningb", "0.0"));
    flags.noGap = parseFlag(text("nogap", "0"));
    flags.noAsteroid = parseFlag(text("noasteroid", "0"));
    flags.noResource = parseFlag(text("noresource", "0"));
    const unsigned useScript = parseUnsigned(text("usescript", "0"));

    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        auto attr = [&](const char *name, const char *fallback) {
            return e.attribute(QLatin1String(name), QString::fromUtf8(fallback));
        };
        const QString tag = e.tagName();
        if (tag == QLatin1String("halo")) {
            Halo h;
            h.a = parseFloat(attr("a", "a"));
            h.b = parseFloat(attr("b", "b"));
            h.radius = parseFloat(attr("radius", "radius"));
            h.sampleSize = parseInt(attr("samplesize", "samplesize"));
            h.picture = mapPicture(base, attr("texture", "halo.png"), h.picturePath);
            halos.push_back(std::move(h));
        } else if (tag == QLatin1String("mist")) {
            MistType m;
            m.radius = parseFloat(attr("radius", "1.0"));
            m.picture = mapPicture(base, attr("texture", "mist.png"), m.picturePath);
            mistTypes.push_back(std::move(m));
        } else if (tag == QLatin1String("asteroid")) {
            asteroidModels.push_back(int(parseUnsigned(attr("model", "0"))));
        } else if (tag == QLatin1String("startpoint")) {
            startPoints.push_back(parseUnsigned(attr("id", "0")));
        }
    }

    // The script needs both the description's request and the caller's permission. The generator
    // and texture directory are set before loading, so they are in place for anything that runs
    // then. A script that fails to load is logged, but the map still loads.
    if (useScript != 0 && allowScript) {
        scriptHost = std::make_unique<ScriptHost>(log);
        // The script's math.random draws from the battle's generator, as the map does.
        scriptHost->random = &random;
        scriptHost->textureDirectory = base + QStringLiteral("-texture");
        if (scriptHost->load(base + QStringLiteral(".lua"))) {
            logMessage(QStringLiteral("<font color=white>地图脚本装载成功!</font>"));
        } else {
            logMessage(QStringLiteral("<font color=red>地图脚本装载失败!</font>"));
            logMessage(QStringLiteral("<font color=red>") + scriptHost->lastError.toHtmlEscaped()
                       + QStringLiteral("</font>"));
        }
    }
    return flags;
}

void GameMap::resetGrids(unsigned width, unsigned height)
{
    columns = width;
    rows = height;
    terrain.reset(width, height);
    terrainAllocated = true;
}

void GameMap::takeTerrain(TerrainFile &file, const ChannelFlags &flags)
{
    // The cells are moved out of the file, while its asteroids and way-points stay for load to
    // take. Channels are zeroed here, before asteroids are completed, because mist cloud sizes
    // read channel 0.
    columns = unsigned(file.terrain.columns);
    rows = unsigned(file.terrain.rows);
    cellSize = file.terrain.cellSize;
    terrain = std::move(file.cells);
    terrainAllocated = true;
    if (flags.noAsteroid)
        terrain.zeroChannel(0);
    if (flags.noGap)
        terrain.zeroChannel(1);
    if (flags.noResource)
        terrain.zeroChannel(2);
    fineGrid.header = file.fine;
    coarseGrid.header = file.coarse;
}

void GameMap::addAsteroid(Asteroid s, bool cloudWithoutMist)
{
    // The index is the current list size, the place the asteroid takes when it is appended on the
    // next line.
    completeAsteroid(s, int(asteroids.size()), cloudWithoutMist);
    asteroids.push_back(s);
}

void GameMap::completeAsteroid(Asteroid &s, int index, bool cloudWithoutMist)
{
    s.durability = hooks.modelDurability ? hooks.modelDurability(s.model) : 99999.0f;
    s.selected = false;
    s.next = -1;
    // A level 0 asteroid adds a copy that points back to it, and then every asteroid names the
    // last copy. Levels 0, 3, 0 at indices 0 to 2 get fixed indices 0, 0, 1, and the two copies
    // point back to 0 and 2. An asteroid before the first copy gets -1.
    if (s.density == 0.0f) {
        Asteroid fixed = s;
        fixed.fixedIndex = index; // the fixed copy names its original
        fixedAsteroids.push_back(fixed);
    }
    s.fixedIndex = int(fixedAsteroids.size()) - 1;

    // The order of these tests fixes the random sequence: level 0 asteroids draw nothing, while
    // all others draw once even when no cloud can follow. Moving the mist test forward would
    // change every later draw for the same seed.
    if (s.density > 0.0f && random.below(100) < 10 && (cloudWithoutMist || !mistTypes.empty())) {
        MistCloud cloud;
        cloud.x = s.x;
        cloud.y = s.y;
        cloud.z = s.z;
        if (mistTypes.empty()) {
            cloud.type = -1;
            cloud.angle = float(random.below(360));
            cloud.size = 20.0f;
        } else {
            cloud.type = random.below(int(mistTypes.size()));
            cloud.angle = float(random.below(360));
            const float radius = mistTypes[size_t(cloud.type)].radius;
            const std::optional<TerrainCell> under = cellUnder(s.x, s.y);
            // A random part below the type's radius, plus the radius scaled by channel 0 under the
            // asteroid: radius 8, a draw of 3 and a channel value of 0.5 give 7.
            cloud.size = float(randomBelow(random, radius)) + radius * (under ? (*under)[0] : 0.0f);
        }
        // Squaring favours high alpha: a draw of 0 gives 1.0, 128 gives 0.75, and 255 still leaves
        // about 0.008, so alpha stays above zero.
        const double u = random.below(256) / 256.0;
        cloud.alpha = float(1.0 - u * u);
        mistClouds.push_back(cloud);
    }
}

void GameMap::chainGrids()
{
    chainAsteroidGrids(asteroids, fixedAsteroids, fineGrid, coarseGrid);
}

bool GameMap::moveAsteroid(int index, float x, float y, float z, float a, float b, float c)
{
    if (index < 0 || size_t(index) >= asteroids.size())
        return false;
    auto place = [&](Asteroid &s) {
        s.x = x;
        s.y = y;
        s.z = z;
        s.a = a;
        s.b = b;
        s.c = c;
    };
    place(asteroids[size_t(index)]);
    if (Asteroid *fixed = ownFixedCopy(index))
        place(*fixed);
    // A grid cell depends on position, so a move makes the old chains stale.
    chainGrids();
    return true;
}

Asteroid *GameMap::ownFixedCopy(int index)
{
    if (index < 0 || size_t(index) >= asteroids.size())
        return nullptr;
    const int f = asteroids[size_t(index)].fixedIndex;
    // The copy must point back to this asteroid. An asteroid of another level names an earlier
    // one's copy, and moving it must not drag that copy along.
    if (f < 0 || size_t(f) >= fixedAsteroids.size() || fixedAsteroids[size_t(f)].fixedIndex != index)
        return nullptr;
    return &fixedAsteroids[size_t(f)];
}

QByteArray GameMap::terrainBytes(bool cutAsteroids, float densityFactor) const
{
    const GridHeader grid{int(columns), int(rows), cellSize};
    std::vector<Asteroid> kept;
    // The cut works on a temporary list, so saving leaves the map in memory whole. An asteroid
    // exactly at the factor is kept.
    if (cutAsteroids) {
        for (const Asteroid &s : asteroids)
            if (s.density <= densityFactor)
                kept.push_back(s);
    }
    return terrainFileBytes(grid, fineGrid.header, coarseGrid.header, terrain, cutAsteroids ? kept : asteroids,
                            wayPoints);
}

bool GameMap::saveTerrainFile(const QString &path, bool cutAsteroids, float densityFactor)
{
    if (!writeFileAtomically(path, terrainBytes(cutAsteroids, densityFactor)))
        return false;
    logMessage(QStringLiteral("<font color=white>成功保存地图:") + path + QStringLiteral("</font>"));
    return true;
}

void GameMap::clearAll()
{
    terrain.clear();
    // Zero columns and rows make cellUnder answer nothing instead of reading the emptied grid.
    columns = rows = 0;
    terrainAllocated = false;
    fineGrid.clear();
    coarseGrid.clear();
    asteroids.clear();
    halos.clear();
    mistTypes.clear();
    mistClouds.clear();
    fixedAsteroids.clear();
    asteroidModels.clear();
    wayPoints.clear();
    startPoints.clear();
    currentAsteroid = currentWayPoint = currentHalo = -1;
    skyPicture = QImage();
    skyPicturePath.clear();
    // The script is closed while its host still exists, and only then is the host destroyed.
    if (scriptHost)
        scriptHost->close();
    scriptHost.reset();
}

bool GameMap::release()
{
    // Without terrain there is nothing to release, so a second call returns false and neither runs
    // the hook nor logs.
    if (!terrainAllocated)
        return false;
    if (hooks.releaseTextures)
        hooks.releaseTextures();
    clearAll();
    logMessage(QStringLiteral("<font color=white>释放地图成功</font>"));
    return true;
}

#pragma once

#include "world/map/AsteroidGrid.h"
#include "world/map/MapRecords.h"
#include "world/map/MapScenery.h"
#include "world/map/TerrainGrid.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class LogSink;
class Random;
class ScriptHost;
struct TerrainFile;

// What the map needs from the rest of the game. Both may be left empty (tools, tests).
struct MapHooks {
    // Durability of the model in a slot; without it asteroids get the substitute's 99999.
    std::function<float(int slot)> modelDurability;
    // Lets the game window delete the textures it made from the map's pictures (sky, halos,
    // mist) and its sky objects; called by release while the lists still hold them.
    std::function<void()> releaseTextures;
};

// What the single-play menu shows for a map before it is chosen.
struct MapPreview {
    bool described = false; // the description could be read
    QString picturePath;
    QImage picture;
    QString text;
    int teamRows = 0;      // one per start point, at most four; none for a scripted map
    bool scripted = false; // the description asks for the map script
    int startRows = 0;     // one per start point, at most four, scripted or not
};

// The battle's map: terrain grid, asteroids and their grids, halos, mist, way-points and
// start points, read from the map's files in the mod's "map" directory.
class GameMap {
public:
    // Everything the map draws at random (asteroids of a new map, mist clouds) comes from
    // `random`, the battle's generator, so that a seed reproduces the map.
    GameMap(LogSink &log, const QString &modDirectory, Random &random);
    ~GameMap();
    GameMap(const GameMap &) = delete;
    GameMap &operator=(const GameMap &) = delete;

    // `path` names the ".ovm" file or any file whose four-character extension is replaced.
    bool load(const QString &path, bool allowScript);
    // A map made from a PNG picture (one terrain cell per pixel); the map stays empty when the
    // picture cannot be read.
    void newFromPicture(const QString &path, bool allowScript);
    // Writes version 4096 atomically. With `cutAsteroids`, asteroids whose density level is
    // above `densityFactor` are left out.
    bool saveTerrainFile(const QString &path, bool cutAsteroids, float densityFactor);
    // The bytes saveTerrainFile writes.
    QByteArray terrainBytes(bool cutAsteroids, float densityFactor) const;
    bool release();

    // Names (without ".ovm") of the terrain files in the mod's map directory.
    bool listMaps(QStringList &names) const;
    // `path` is the map's path without extension.
    bool mapPreview(const QString &path, MapPreview &preview);

    void logMessage(const QString &text);

    bool hasTerrain() const { return terrainAllocated; }
    // The three channels of a cell; the cell must lie in the grid.
    TerrainCell cell(unsigned column, unsigned row) const { return terrain.cell(size_t(column) * rows + row); }
    void setCell(unsigned column, unsigned row, int channel, float value)
    {
        terrain.set(size_t(column) * rows + row, channel, value);
    }
    // The cell under a point, clamped into the grid; nothing when the grid has no cell.
    std::optional<TerrainCell> cellUnder(float x, float y) const;
    // Chains both asteroid grids again from the asteroid list (also the editor's rebuild).
    void chainGrids();
    // Puts asteroid `index` at a new place and orientation (degrees), its fixed copy with it,
    // and chains the grids again; false for an index the list does not have.
    bool moveAsteroid(int index, float x, float y, float z, float a, float b, float c);
    // The collision copy that belongs to asteroid `index`, or nullptr: only an asteroid of
    // level 0 has a copy of its own; the others name an earlier one's.
    Asteroid *ownFixedCopy(int index);

    QString fullName;
    QString description;
    float cellSize = 1.0f;
    unsigned columns = 0;
    unsigned rows = 0;
    TerrainGrid terrain;
    std::vector<Asteroid> asteroids;
    std::vector<Halo> halos;
    std::vector<MistType> mistTypes;
    std::vector<MistCloud> mistClouds;
    std::vector<int> asteroidModels;
    AsteroidGrid fineGrid;
    AsteroidGrid coarseGrid;
    float fogColour[3] = {0.0f, 0.0f, 0.0f};
    float lightColour[3] = {0.0f, 0.0f, 0.0f};
    // Copies of the asteroids of density level 0. Every asteroid names the last of them that
    // existed when it was read (−1 before the first), and the fine grid chains those named.
    std::vector<Asteroid> fixedAsteroids;
    std::unique_ptr<ScriptHost> scriptHost;
    std::vector<WayPoint> wayPoints;
    std::vector<unsigned> startPoints;
    // What the map editor works on (−1 for none); a released map has none.
    int currentAsteroid = -1;
    int currentWayPoint = -1;
    int currentHalo = -1;

    // The sky picture the description chose (or the default sky); the game window makes its
    // sky texture from it and samples it for fog colours.
    QString skyPicturePath;
    QImage skyPicture;

    MapHooks hooks;
    QString modDirectory;
    Random &random;

private:
    struct ChannelFlags {
        bool noGap = false;
        bool noAsteroid = false;
        bool noResource = false;
    };

    ChannelFlags readDescription(const QString &base, bool allowScript);
    void loadSky(const QString &picturePath);
    void takeTerrain(TerrainFile &file, const ChannelFlags &flags);
    void resetGrids(unsigned width, unsigned height);
    // Durability, fixed list and mist cloud of a new asteroid, which is then appended.
    void addAsteroid(Asteroid asteroid, bool cloudWithoutMist);
    // The same for the asteroid that stands at `index` of the list already.
    void completeAsteroid(Asteroid &asteroid, int index, bool cloudWithoutMist);
    void clearAll();
    QString mapDirectory() const;

    LogSink &log;
    bool terrainAllocated = false;
};

#pragma once

// The headless world on the built default mod, with a window that only records: what the
// battle tests start battles in.
#include "audio/SoundEngine.h"
#include "data/AttributeRepository.h"
#include "fx/EffectTable.h"
#include "input/KeyboardManager.h"
#include "input/MouseManager.h"
#include "math/Random.h"
#include "math/ScreenRay.h"
#include "support/RecordingLog.h"
#include "ui/InterfaceManager.h"
#include "world/GameWindow.h"
#include "world/GameWorld.h"
#include "world/map/GameMap.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

class RecordingWindow : public GameWindow {
public:
    void setEffectLevel(int level) override { effectLevel = level; }
    void setAsteroidDensity(float factor) override { density = factor; }
    void leaveFullScreen() override { fullScreen = false; }
    void enterFullScreen() override { fullScreen = true; }
    void setMultisampling(bool enabled) override { multisampling = enabled; }
    void resetFrameClock() override {}
    Random &presentationRandom() override { return random; }
    bool loadModels() override
    {
        ++modelLoads;
        return true;
    }
    void setSceneLoaded(bool loaded) override { sceneLoaded = loaded; }
    // With `topDown` the scene is seen from straight above in a 1000 × 1000 window: world x
    // and y are window pixels (y up), so that the cursor can be put on a unit.
    bool sceneMatrices(CameraMatrices &out) const override
    {
        if (!topDown)
            return false;
        out = CameraMatrices();
        const double ortho[16] = {1.0 / 500, 0, 0, 0, 0, 1.0 / 500, 0, 0, 0, 0, -1.0 / 10000, 0, -1, -1, 0, 1};
        std::copy(std::begin(ortho), std::end(ortho), out.projection);
        out.viewport[2] = out.viewport[3] = 1000;
        return true;
    }
    void redrawNow() override
    {
        if (progressBar)
            progress << progressBar->value;
    }
    bool queueModel(int model, int, int, float, float, float, float, float, float, float) override
    {
        queued << model;
        return true;
    }
    bool queueMountedModel(int model, int, int, float, float, float, const std::array<float, 12> &) override
    {
        mounted << model;
        return true;
    }

    // The effects, when a test gives the window a table; every model's frames then carry the
    // marker points in `markers`.
    EffectTable *effectTable() override { return effects; }
    const std::vector<ModelMarkerPoint> *markerPoints(int, int, int) const override
    {
        return effects ? &markers : nullptr;
    }
    int modelExplosionEffect(int model) const override { return model >= 0 ? explosionEffect : -1; }

    Random random{5};
    bool topDown = false;
    EffectTable *effects = nullptr;
    std::vector<ModelMarkerPoint> markers;
    int explosionEffect = -1;
    int effectLevel = -1;
    float density = -1;
    bool fullScreen = false;
    bool multisampling = false;
    bool sceneLoaded = false;
    int modelLoads = 0;
    Widget *progressBar = nullptr;
    QList<float> progress;
    QList<int> queued, mounted;
};

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The built default mod, linked entry by entry into a scratch directory (the working
// directory while the test runs), with a map directory of the test's own: the default
// maps and "two", a skirmish map with two start points.
struct Game {
    QTemporaryDir dir;
    QString oldCwd = QDir::currentPath();
    RecordingLog log;
    KeyboardManager keyboard;
    MouseManager mouse;
    std::unique_ptr<InterfaceManager> ui;
    RecordingWindow window;
    std::unique_ptr<SoundEngine> sound;
    std::unique_ptr<AttributeRepository> repository;
    std::unique_ptr<GameWorld> world;

    explicit Game(bool withMaps = true)
    {
        const QDir built(qEnvironmentVariable("OV_BUILD_DIR") + "/ov");
        QDir(dir.path()).mkpath("ov/map");
        for (const QFileInfo &entry : built.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (entry.fileName() != "config.xml" && entry.fileName() != "map")
                QFile::link(entry.absoluteFilePath(), dir.filePath("ov/" + entry.fileName()));
        if (withMaps)
            for (const QFileInfo &entry :
                 QDir(built.filePath("map")).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
                QFile::link(entry.absoluteFilePath(), dir.filePath("ov/map/" + entry.fileName()));
        QDir::setCurrent(dir.path());
        ui = std::make_unique<InterfaceManager>(log, mouse, keyboard);
        sound = std::make_unique<SoundEngine>(log, "ov");
        repository = std::make_unique<AttributeRepository>(log, "ov");
        world = std::make_unique<GameWorld>(log, "ov", window, *ui, *sound, *repository, keyboard, mouse, 1234);
        world->buildInterface();
        world->fillMapList();
        window.progressBar = world->refs.loadingmenu.progress;
    }
    ~Game()
    {
        world.reset();
        QDir::setCurrent(oldCwd);
    }
    InterfaceRefs &refs() { return world->refs; }
    void choose(const QString &map)
    {
        Widget *list = refs().singleplaymenu.maplist;
        list->currentline = int(list->line.indexOf(map));
        ASSERT_GE(list->currentline, 0) << map.toStdString();
        world->showChosenMap();
    }
    void setRows(std::initializer_list<bool> on)
    {
        int i = 0;
        for (bool b : on) {
            refs().singleplaymenu.faction[size_t(i)]->visible = true;
            refs().singleplaymenu.faction[size_t(i)]->checked = b;
            ++i;
        }
    }
    bool startSkirmish() { return world->newGame(GameWorld::Skirmish, world->chosenMapBase() + ".ovm"); }
    int count(const QString &line) const { return int(log.lines.count(line)); }
};

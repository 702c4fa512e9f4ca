#pragma once

#include "input/InputTap.h"
#include "world/GameWindow.h"
#include "world/ReplayFile.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

class GameWorld;
class InterfaceManager;
class KeyboardManager;
class LogSink;
class MouseManager;

// Records every skirmish and story the game plays into the mod's replay directory. It stands
// between the world and the game window (every call passes through; the answers that the tick
// reads are noted), listens to the input managers, and is told by the engine where each
// step begins and ends. Events that reach the managers between two steps are the player's;
// what the world itself feeds them during a step happens again when the replay runs.
class ReplayRecorder : public GameWindow, public InputTap {
public:
    static constexpr int kKeptReplays = 20;

    ReplayRecorder(GameWindow &window, LogSink &log, const QString &modDirectory, std::uint32_t seed);
    ~ReplayRecorder() override;

    // The world to record, once it exists; its console hook is wrapped, so set that first.
    void attach(GameWorld &world, KeyboardManager &keyboard, MouseManager &mouse, InterfaceManager &ui);
    void beforeStep(int elapsed, bool last);
    void afterStep();
    // The battle ends (or the game does): the replay is written.
    void finish();
    bool recording() const { return m_recording; }

    // InputTap
    void keyEvent(bool press, int key) override;
    void buttonEvent(bool press, int button) override;
    void moveEvent(int x, int y) override;

    // GameWindow: everything goes to the real window.
    void setEffectLevel(int level) override { m_window.setEffectLevel(level); }
    void setAsteroidDensity(float factor) override { m_window.setAsteroidDensity(factor); }
    void leaveFullScreen() override { m_window.leaveFullScreen(); }
    void enterFullScreen() override { m_window.enterFullScreen(); }
    void setMultisampling(bool enabled) override { m_window.setMultisampling(enabled); }
    void resetFrameClock() override { m_window.resetFrameClock(); }
    bool shaderSupport() const override { return m_window.shaderSupport(); }
    Random &presentationRandom() override { return m_window.presentationRandom(); }
    void loadEffectTextures() override { m_window.loadEffectTextures(); }
    bool loadModels() override { return m_window.loadModels(); }
    void loadMapPictures(GameMap &map) override { m_window.loadMapPictures(map); }
    void releaseTexture(unsigned texture) override { m_window.releaseTexture(texture); }
    QString modelName(int slot) const override { return m_window.modelName(slot); }
    void setSceneLoaded(bool loaded) override { m_window.setSceneLoaded(loaded); }
    void placeCamera(float cx, float cy, float cz, float yaw, float pitch, float distance) override
    {
        m_window.placeCamera(cx, cy, cz, yaw, pitch, distance);
    }
    void redrawNow() override { m_window.redrawNow(); }
    int modelFrameCount(int model, int motion) const override;
    bool queueModel(int model, int motion, int frame, float x, float y, float z, float rotZ, float rotX, float rotY,
                    float scale) override
    {
        return m_window.queueModel(model, motion, frame, x, y, z, rotZ, rotX, rotY, scale);
    }
    bool queueMarker(float x, float y, float z, float size, int relation, int kind, bool flag, int unit) override
    {
        return m_window.queueMarker(x, y, z, size, relation, kind, flag, unit);
    }
    void takeCameraInput(float *zoom, float *yaw, float *pitch) override;
    void windowSize(int *width, int *height) const override;
    void moveCursor(int x, int y) override { m_window.moveCursor(x, y); }
    bool sceneMatrices(CameraMatrices &out) const override;
    float modelRadius(int model) const override;
    bool queueMountedModel(int model, int motion, int frame, float x, float y, float z,
                           const std::array<float, 12> &parameters) override
    {
        return m_window.queueMountedModel(model, motion, frame, x, y, z, parameters);
    }
    EffectTable *effectTable() override { return m_window.effectTable(); }
    const std::vector<ModelMarkerPoint> *markerPoints(int model, int motion, int frame) const override
    {
        return m_window.markerPoints(model, motion, frame);
    }
    int modelExplosionEffect(int model) const override { return m_window.modelExplosionEffect(model); }

private:
    void battleStarting(int kind, const QString &mapPath);
    void startRecording();
    // A changed answer of this tick; a second one of the same channel in the tick replaces it.
    void note(const ReplayAnswer &answer) const;
    void event(std::uint8_t kind, int a, int b);
    void logHash();

    GameWindow &m_window;
    LogSink &m_log;
    QString m_mod;
    std::uint32_t m_seed;
    GameWorld *m_world = nullptr;
    KeyboardManager *m_keyboard = nullptr;
    MouseManager *m_mouse = nullptr;
    InterfaceManager *m_ui = nullptr;
    bool m_inStep = false;
    bool m_starting = false;
    bool m_recording = false;
    std::int64_t m_tick = 0;
    // The answers are noted from const calls of the window.
    mutable Replay m_replay;
    mutable ReplayAnswer m_lastSize, m_lastMatrices, m_lastCamera, m_lastConsole;
    ReplayMeasure m_lastMeasure;
    std::vector<ReplayEvent> m_pending;
    mutable std::map<int, float> m_radii;
    mutable std::map<std::pair<int, int>, int> m_frames;
};

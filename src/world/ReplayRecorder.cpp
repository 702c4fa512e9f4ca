/*
 * Records a battle while it is played and writes it out as a replay when it ends. The world's
 * start hook takes the state before the battle, the next `afterStep` takes the state after the
 * start and turns recording on, and from then on each `beforeStep` opens a tick that gathers the
 * input since the last step and the window answers that change during the step. `beforeStep` and
 * `afterStep` must alternate, since `m_inStep` decides which events and answers are kept. While
 * recording, `m_tick` equals the number of ticks held.
 */
#include "world/ReplayRecorder.h"

#include "common/AtomicFile.h"
#include "common/LogSink.h"
#include "common/ModPaths.h"
#include "input/KeyboardManager.h"
#include "input/MouseManager.h"
#include "math/ScreenRay.h"
#include "sim/BattleHash.h"
#include "ui/InterfaceManager.h"
#include "world/GameWorld.h"
#include "world/ReplayDirectory.h"
#include "world/ReplaySnapshot.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

ReplayRecorder::ReplayRecorder(GameWindow &window, LogSink &log, const QString &modDirectory, std::uint32_t seed)
    : m_window(window), m_log(log), m_mod(modDirectory), m_seed(seed)
{}

// The managers hold a bare pointer to this object, so the taps are cleared here; attached managers
// must still exist when the recorder goes.
ReplayRecorder::~ReplayRecorder()
{
    if (m_keyboard)
        m_keyboard->tap = nullptr;
    if (m_mouse)
        m_mouse->tap = nullptr;
}

void ReplayRecorder::attach(GameWorld &world, KeyboardManager &keyboard, MouseManager &mouse, InterfaceManager &ui)
{
    m_world = &world;
    m_keyboard = &keyboard;
    m_mouse = &mouse;
    m_ui = &ui;
    keyboard.tap = this;
    mouse.tap = this;
    world.battleStarting = [this](int kind, const QString &mapPath) { battleStarting(kind, mapPath); };
    // Whether the console shows decides what Escape does: the tick reads it like an input.
    std::function<bool()> shown = world.consoleVisible;
    // `shown` was copied before this assignment: calling `world.consoleVisible` from inside the
    // wrapper would call the wrapper again without end. An empty hook reads as a hidden console.
    world.consoleVisible = [this, shown] {
        const bool visible = shown && shown();
        ReplayAnswer a;
        a.channel = ReplayAnswer::ConsoleVisible;
        a.flag = visible;
        if (m_recording && m_inStep && visible != m_lastConsole.flag) {
            m_lastConsole = a;
            note(a);
        }
        return visible;
    };
}

void ReplayRecorder::battleStarting(int kind, const QString &mapPath)
{
    if (m_recording)
        finish();
    // The mod as the game opens its files: "./ov/" under the working directory, the full path
    // of an installed one.
    const QString prefix = modFilePath(m_mod, QString());
    // With the prefix "./ov/", "./ov/map/A.ovm" becomes "map/A.ovm"; a path that does not start
    // with the prefix becomes empty.
    const QString relative = mapPath.startsWith(prefix) ? mapPath.mid(prefix.size()) : QString();
    if (!replayMapPathValid(relative)) {
        m_log.logMessage(QStringLiteral("<font color=orange>回放不录制:地图不在mod的map目录中</font>"));
        return;
    }
    m_replay = Replay{};
    m_replay.definitionsHash = definitionsHash(prefix.chopped(1));
    m_replay.mapHash = mapFilesHash(mapPath.left(mapPath.size() - 4));
    m_replay.seed = m_seed;
    m_replay.randomState = m_world->battle.random.state();
    m_replay.mapPath = relative;
    m_replay.kind = kind == GameWorld::Story ? 1 : 0;
    m_replay.worldBefore = captureWorld(*m_world);
    m_replay.interfaceBefore = captureInterface(*m_ui);
    m_starting = true;
}

// The step that started the battle is not a tick: its effect lies in the difference between the
// before and after states. The hash logged here is that of tick 0, and the next step is tick 1.
void ReplayRecorder::startRecording()
{
    m_replay.worldAfter = captureWorld(*m_world);
    m_replay.interfaceAfter = captureInterface(*m_ui);
    m_replay.input = captureInput(*m_keyboard, *m_mouse);
    // Back to zero, so the first answer that differs from zero is noted: 800 by 600 at its first
    // query, then nothing until the size changes. The measure starts from the captured state
    // instead, which the replay already holds.
    m_lastSize = m_lastMatrices = m_lastCamera = m_lastConsole = ReplayAnswer{};
    m_lastSize.channel = ReplayAnswer::WindowSize;
    m_lastMatrices.channel = ReplayAnswer::SceneMatrices;
    m_lastCamera.channel = ReplayAnswer::CameraInput;
    m_lastConsole.channel = ReplayAnswer::ConsoleVisible;
    m_lastMeasure = m_replay.interfaceAfter.measure;
    m_pending.clear();
    m_tick = 0;
    m_recording = true;
    logHash();
}

void ReplayRecorder::beforeStep(int elapsed, bool last)
{
    m_inStep = true;
    if (!m_recording)
        return;
    ++m_tick;
    ReplayTick tick;
    tick.elapsed = std::clamp(elapsed, 0, Replay::kMaxStepMilliseconds);
    tick.last = last;
    tick.events.swap(m_pending);
    m_replay.ticks.push_back(std::move(tick));
    // This has to follow the push above, because `note` writes into the newest tick; earlier it
    // would land in the tick before.
    const ReplayMeasure measure = captureMeasure(*m_ui);
    if (!(measure == m_lastMeasure)) {
        m_lastMeasure = measure;
        ReplayAnswer a;
        a.channel = ReplayAnswer::Measure;
        a.measure = measure;
        note(a);
    }
}

void ReplayRecorder::afterStep()
{
    m_inStep = false;
    const bool inBattle = m_world && (m_world->state == GameWorld::Running || m_world->state == GameWorld::Paused);
    // The flag lasts until the end of one step: if the battle is neither running nor paused by
    // then, the start is forgotten and nothing is recorded.
    if (m_starting) {
        m_starting = false;
        if (inBattle)
            startRecording();
        return;
    }
    if (!m_recording)
        return;
    if (!inBattle) {
        // The tick that left the battle belongs to the menus: the replay ends with the battle's last.
        m_replay.ticks.pop_back();
        --m_tick;
        finish();
        return;
    }
    if (m_tick % Replay::kHashEvery == 0)
        logHash();
}

void ReplayRecorder::logHash()
{
    const std::uint64_t hash = battleHash(m_world->battle);
    m_replay.hashes.push_back({m_tick, hash});
    m_log.logMessage(QStringLiteral("<font color=white>battle tick %1 hash %2</font>")
                         .arg(m_tick)
                         .arg(QString::number(hash, 16).rightJustified(16, u'0')));
}

void ReplayRecorder::finish()
{
    if (!m_recording)
        return;
    m_recording = false;
    // Neither map is cleared between battles, so a replay also carries what was asked before its
    // own battle began.
    for (const auto &[model, radius] : m_radii)
        m_replay.radii.push_back({model, radius});
    for (const auto &[key, frames] : m_frames)
        m_replay.frameCounts.push_back({key.first, key.second, frames});
    const QString dir = replayDirectory(m_mod);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss"));
    QString path = dir + QStringLiteral("/") + stamp + QStringLiteral(".ovr");
    for (int n = 2; QFile::exists(path); ++n)
        path = dir + QStringLiteral("/%1_%2.ovr").arg(stamp).arg(n); // sorts after the first of its second
    // Without the directory no write is tried. The recording is dropped on the next line either
    // way, so a failed save cannot be repeated, and old replays are pruned only after a good one.
    const bool saved = QDir().mkpath(dir) && writeFileAtomically(path, writeReplay(m_replay));
    m_replay = Replay{};
    if (!saved) {
        m_log.logMessage(QStringLiteral("<font color=red>回放保存失败:") + path + QStringLiteral("</font>"));
        return;
    }
    m_log.logMessage(QStringLiteral("<font color=white>回放已保存:") + path + QStringLiteral("</font>"));
    pruneReplays(dir, kKeptReplays);
}

void ReplayRecorder::note(const ReplayAnswer &answer) const
{
    if (m_replay.ticks.empty())
        return;
    auto &answers = m_replay.ticks.back().answers;
    for (ReplayAnswer &a : answers)
        if (a.channel == answer.channel) {
            a = answer;
            return;
        }
    answers.push_back(answer);
}

void ReplayRecorder::event(std::uint8_t kind, int a, int b)
{
    if (m_recording && !m_inStep)
        m_pending.push_back({kind, a, b});
}

void ReplayRecorder::keyEvent(bool press, int key)
{
    event(press ? ReplayEvent::KeyPress : ReplayEvent::KeyRelease, key, 0);
}

void ReplayRecorder::buttonEvent(bool press, int button)
{
    event(press ? ReplayEvent::ButtonPress : ReplayEvent::ButtonRelease, button, 0);
}

void ReplayRecorder::moveEvent(int x, int y)
{
    event(ReplayEvent::MouseMove, x, y);
}

int ReplayRecorder::modelFrameCount(int model, int motion) const
{
    const int frames = m_window.modelFrameCount(model, motion);
    // Negative arguments and counts below 1 are passed on but not kept; the first count stored for
    // a pair stays.
    if (model >= 0 && motion >= 0 && frames >= 1)
        m_frames.try_emplace(std::pair{model, motion}, frames);
    return frames;
}

float ReplayRecorder::modelRadius(int model) const
{
    const float radius = m_window.modelRadius(model);
    m_radii.try_emplace(model, radius);
    return radius;
}

// The three results are read back here, so no pointer may be null. A return to zero is a change
// too: zoom 1 in one tick and 0 in the next are both noted, or the 1 would go on holding.
void ReplayRecorder::takeCameraInput(float *zoom, float *yaw, float *pitch)
{
    m_window.takeCameraInput(zoom, yaw, pitch);
    ReplayAnswer a;
    a.channel = ReplayAnswer::CameraInput;
    a.camera = {*zoom, *yaw, *pitch};
    if (m_recording && m_inStep && a.camera != m_lastCamera.camera) {
        m_lastCamera = a;
        note(a);
    }
}

void ReplayRecorder::windowSize(int *width, int *height) const
{
    m_window.windowSize(width, height);
    ReplayAnswer a;
    a.channel = ReplayAnswer::WindowSize;
    a.size = {*width, *height};
    if (m_recording && m_inStep && a.size != m_lastSize.size) {
        m_lastSize = a;
        note(a);
    }
}

bool ReplayRecorder::sceneMatrices(CameraMatrices &out) const
{
    const bool known = m_window.sceneMatrices(out);
    ReplayAnswer a;
    a.channel = ReplayAnswer::SceneMatrices;
    // Unknown matrices are stored as zeros with `known` false, so whatever an unsuccessful call
    // left in `out` does not count as a change.
    a.measure.matrices = known ? toReplay(true, out) : ReplayMatrices{};
    if (m_recording && m_inStep && !(a.measure.matrices == m_lastMatrices.measure.matrices)) {
        m_lastMatrices = a;
        note(a);
    }
    return known;
}

#pragma once

// A recorded battle as plain data: what the start needs (the mod's identity, the generator, the
// interface, the world's own fields and the input managers as they stood) and, per tick, its
// length, the input events that reached the keyboard and mouse managers before it and the
// window's answers that changed in it. The file is outside input: `readReplay` checks every
// count, range and name before anything is used.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

struct ReplayMatrices {
    bool known = false;
    std::array<double, 16> modelView{};
    std::array<double, 16> projection{};
    std::array<int, 4> viewport{};
    bool operator==(const ReplayMatrices &) const = default;
};

struct ReplayWidgetState {
    QString name;
    float x = 0, y = 0, z = 0, w = 0, h = 0;
    bool enabled = true, highlight = false, visible = true, pressed = false, clicked = false, changed = false;
    bool checked = false;
    QString caption;
    float captionHeight = 0, value = 0, maxvalue = 0;
    int currentline = 0, linecount = 0, startline = 0, lineperscreen = 1, drawunit = -1, drawmodel = -1;
    QStringList lines;
};

struct ReplayPanelState {
    QString name;
    float x = 0, y = 0, z = 0, rotX = 0, rotY = 0, rotZ = 0, width = 0, height = 0;
    bool interactive = true, visible = true;
    QString caption;
    std::vector<ReplayWidgetState> widgets;
};

// What the renderer's measuring draw leaves in the interface for hit testing.
struct ReplayMeasure {
    bool measured = false;
    ReplayMatrices matrices;
    double cursorDepth = 0, pixelRatio = 1;
    float screenWidth = 0, screenHeight = 0;
    bool operator==(const ReplayMeasure &) const = default;
};

struct ReplayInterfaceState {
    std::vector<ReplayPanelState> panels;
    // Panels and widgets by their positions in the lists; -1 for none.
    int capturedPanel = -1, capturedWidget = -1;
    int hidingPanel = -1, showingPanel = -1;
    ReplayMeasure measure;
    int cursorIndex = -1;
    bool cursorAtCentre = false, blending = true;
};

struct ReplayWorldState {
    bool advancedControls = false, displaySwitch = false, markerOverlay = false, playerControl = true;
    bool cockpit = false, lockWarning = false, revealAll = false, scriptLock = false, sortiePending = false;
    bool chosenMapScripted = false;
    int aimAssist = 0, buildSelection = -1, menuTransition = 0, configReturnPanel = -1, sortieCountdown = 0;
    int commandedUnit = -1, savedCameraMode = 0, savedTarget = -1, savedState = 2, chosenMapTeamRows = 0;
    int cameraMode = 0;
    // yaw, pitch, distance, yawRate, pitchRate, x, y, z
    std::array<float, 8> camera{};
    // The menu animation: the one running, its two panels (positions, -1 none) and their motions.
    int animation = 0, animationLeaving = -1, animationArriving = -1, leavingMotion = 0, arrivingMotion = 0;
};

struct ReplayKey {
    int key = 0, timer = 0;
    bool toggle = false, released = false, releaseDue = false;
};

struct ReplayButton {
    bool everPressed = false;
    int timer = 0;
    bool toggle = false, released = false, releaseDue = false;
};

struct ReplayInputState {
    std::vector<ReplayKey> keys;
    int pressX = 0, pressY = 0, x = 0, y = 0;
    std::array<ReplayButton, 3> buttons{};
};

// One event as the window fed it to the managers.
struct ReplayEvent {
    enum Kind : std::uint8_t {
        KeyPress = 1,
        KeyRelease = 2,
        ButtonPress = 3,
        ButtonRelease = 4,
        MouseMove = 5
    };
    std::uint8_t kind = KeyPress;
    int a = 0, b = 0; // the key, the button, or the position
    bool operator==(const ReplayEvent &) const = default;
};

// A window answer that differs from the one before it; it holds from its tick on.
struct ReplayAnswer {
    enum Channel : std::uint8_t {
        WindowSize = 1,
        SceneMatrices = 2,
        CameraInput = 3, // zoom, yaw, pitch since the last tick
        Measure = 4,
        ConsoleVisible = 5
    };
    std::uint8_t channel = WindowSize;
    std::array<int, 2> size{};
    std::array<float, 3> camera{};
    ReplayMeasure measure; // the scene's matrices are its `matrices`
    bool flag = false;
};

struct ReplayTick {
    int elapsed = 0;
    bool last = true;
    std::vector<ReplayEvent> events;
    std::vector<ReplayAnswer> answers;
};

struct Replay {
    static constexpr std::uint32_t kVersion = 1;
    // The game logs the state hash every so many ticks; the runner's default is the same.
    static constexpr int kHashEvery = 500;
    static constexpr int kMaxStepMilliseconds = 14;

    std::uint64_t definitionsHash = 0;
    std::uint64_t mapHash = 0;
    std::uint32_t seed = 0;        // what the world's generator was seeded with at start-up
    std::uint64_t randomState = 0; // the generator as the battle found it
    QString mapPath;               // "map/NAME.ovm", inside the mod
    int kind = 0;                  // 0 skirmish, 1 story
    ReplayWorldState worldBefore, worldAfter;
    ReplayInterfaceState interfaceBefore, interfaceAfter;
    ReplayInputState input;
    // What the window told of its models: bounding radii, frames per motion.
    std::vector<std::pair<int, float>> radii;
    std::vector<std::array<int, 3>> frameCounts;
    // The game's own hashes: tick and value.
    std::vector<std::pair<std::int64_t, std::uint64_t>> hashes;
    std::vector<ReplayTick> ticks;
};

QByteArray writeReplay(const Replay &replay);
// False with a one-line reason when the bytes are not a replay this build can play.
bool readReplay(const QByteArray &bytes, Replay &replay, QString &error);

// The mod's identity: FNV-1a over the definition files' names and bytes (the seven tables, the
// model list and the skill script), and over the map's terrain, description and script.
std::uint64_t definitionsHash(const QString &modPath);
std::uint64_t mapFilesHash(const QString &mapFileWithoutSuffix);
// A map path as a replay may name it: "map/NAME.ovm", one plain file name inside the mod's map folder.
bool replayMapPathValid(const QString &mapPath);

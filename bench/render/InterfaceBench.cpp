// Frames of the menus against the empty frame, on the built default mod, at the window size of
// the arguments (default 1280 x 1024; the X screen must be at least as large):
//   xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" build/interface_bench [WIDTH HEIGHT]
// Each figure three ways: the frame shown on the window (painted, composed by Qt, swapped), the
// window's frame alone up to glFinish (scene, glow when active, interface), and that frame read
// back as a picture.
#include "app/orvane/COvGraphic.h"
#include "app/orvane/GameEngine.h"
#include "bench/render/BenchSupport.h"
#include "input/MouseManager.h"
#include "render/scene/SceneRenderer.h"
#include "ui/InterfaceManager.h"
#include "world/GameWorld.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <map>

namespace {

constexpr qint64 kMeasureNanoseconds = 2'000'000'000;

struct Rate {
    double drawn = 0;
    double grabbed = 0;
    double shown = 0;
};

// Frames per second of `frame`, repeated for about two seconds after a few to warm up.
double rate(const std::function<void()> &frame)
{
    for (int i = 0; i < 5; ++i)
        frame();
    QElapsedTimer timer;
    timer.start();
    int frames = 0;
    while (timer.nsecsElapsed() < kMeasureNanoseconds) {
        frame();
        ++frames;
    }
    return frames * 1e9 / double(timer.nsecsElapsed());
}

Rate measure(COvGraphic &window, GameWorld &world)
{
    Rate r;
    r.drawn = rate([&] {
        window.makeCurrent();
        SceneState state;
        state.map = world.map.get();
        state.settings = &world.settings;
        window.scene->drawScene(state);
        glFinish();
    });
    r.grabbed = rate([&] { window.grabFramebuffer(); });
    // The game's own loop: its timer advances the engine and repaints, Qt composes and swaps.
    int swapped = 0;
    const auto counter = QObject::connect(&window, &QOpenGLWidget::frameSwapped, [&] { ++swapped; });
    QTest::qWait(200);
    swapped = 0;
    QElapsedTimer timer;
    timer.start();
    QTest::qWait(int(kMeasureNanoseconds / 1'000'000));
    r.shown = swapped * 1e9 / double(timer.nsecsElapsed());
    QObject::disconnect(counter);
    return r;
}

void show(InterfaceManager &ui, std::initializer_list<const char *> names)
{
    for (const auto &p : ui.panels) {
        p->visible = false;
        for (const char *name : names)
            if (p->name == QLatin1String(name))
                p->visible = true;
    }
}

// The start-up screen's two panels as the interface tables make them, for a build whose tables
// do not have them yet: the menu background with a picture of interface/background, and the
// start-up picture on a button as large as its panel.
bool addStartUpStandIns(InterfaceManager &ui)
{
    if (ui.findPanel("bg") && ui.findPanel("copyright"))
        return false;
    Panel *bg = ui.addPanel("bg", 0, 0, 0, 0, 0, 0, 13.44f, 8.4f, "");
    applyPreset(bg->palette, PalettePreset::Invisible);
    const QStringList pictures = QDir("ov/interface/background").entryList({"*.png"}, QDir::Files);
    if (!pictures.isEmpty())
        bg->setBackground("background/" + pictures.front(), 0, 0, 13.44f, 8.4f);
    Panel *copyright = ui.addPanel("copyright", 0, 0, 0, 0, 0, 0, 8, 6, "");
    applyPreset(copyright->palette, PalettePreset::Invisible);
    Widget *enter = copyright->addButton("enter", 0, 0, 0, 8, 6, "");
    applyPreset(enter->palette, PalettePreset::Invisible);
    enter->setIcon("copyright.png", 0, 0, 0, 0);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    useGameSurfaceFormat();
    QApplication app(argc, argv);
    const int width = argc > 1 ? std::atoi(argv[1]) : 1280;
    const int height = argc > 2 ? std::atoi(argv[2]) : 1024;

    // The built mod beside the program, linked entry by entry: the world writes its
    // configuration into the scratch directory, not into the build tree.
    const QDir built(QCoreApplication::applicationDirPath() + "/ov");
    if (!built.exists("interface")) {
        std::fprintf(stderr, "interface_bench: no built mod at %s\n", qPrintable(built.path()));
        return 1;
    }
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("ov");
    for (const QFileInfo &entry : built.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (entry.fileName() != "config.xml")
            QFile::link(entry.absoluteFilePath(), dir.filePath("ov/" + entry.fileName()));
    QDir::setCurrent(dir.path());

    GameEngine engine(&app, nullptr, QStringLiteral("ov"));
    COvGraphic &window = *engine.graphic;
    window.startFullScreen = false;
    window.resize(width, height);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "interface_bench: the window was never shown\n");
        return 1;
    }
    GameWorld &world = *engine.gameWorld;
    InterfaceManager &ui = *window.interface;
    // The mouse over the middle of the screen, where the menus are.
    engine.mouseManager->setPosition(width / 2, height / 2);

    std::map<const Panel *, bool> startUp;
    for (const auto &p : ui.panels)
        startUp[p.get()] = p->visible;
    const int cursor = ui.cursorIndex;

    show(ui, {});
    ui.cursorIndex = -1;
    const Rate empty = measure(window, world);
    ui.cursorIndex = cursor;

    const bool standIns = addStartUpStandIns(ui);
    for (const auto &p : ui.panels)
        p->visible = startUp.count(p.get()) ? startUp[p.get()] : true;
    const Rate startScreen = measure(window, world);
    QStringList visible;
    for (const auto &p : ui.panels)
        if (p->visible)
            visible << p->name;

    const char *menu = ui.findPanel("singleplaymenu") ? "singleplaymenu" : "configmenu";
    show(ui, {"bg", menu});
    const Rate menuFrame = measure(window, world);

    std::printf("renderer: %s\n", reinterpret_cast<const char *>(glGetString(GL_RENDERER)));
    std::printf("window %d x %d; bloom %s (the glow is skipped without a scene)\n", window.width(), window.height(),
                world.settings.bloom() ? "on" : "off");
    std::printf("frames/s: shown = painted, composed onto the window and swapped (what the player sees);\n"
                "          drawn = the window's frame alone up to glFinish; read = drawn and read back\n");
    std::printf("%-46s %8s %8s %8s %12s %12s\n", "frame", "shown", "drawn", "read", "shown cost", "drawn cost");
    const auto line = [&](const QString &name, const Rate &r) {
        std::printf("%-46s %8.1f %8.1f %8.1f %11.2fx %11.2fx\n", qPrintable(name), r.shown, r.drawn, r.grabbed,
                    empty.shown / r.shown, empty.drawn / r.drawn);
    };
    line("empty (no panel, no cursor)", empty);
    line(QStringLiteral("start-up screen%1: %2").arg(standIns ? " (stand-ins)" : "", visible.join(' ')), startScreen);
    line(QStringLiteral("menu: bg + %1").arg(menu), menuFrame);
    show(ui, {menu});
    line(QStringLiteral("menu alone: %1").arg(menu), measure(window, world));
    return 0;
}

// The interface the world builds from its tables, drawn by the real game on the default mod:
// every panel alone, and the start-up screen.
#include "InterfaceFixture.h"
#include "support/EngineFixture.h"

#include "app/orvane/GameEngine.h"
#include "render/GameRenderer.h"
#include "render/scene/SceneRenderer.h"
#include "support/GuiApp.h"
#include "world/GameWorld.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace {

bool anythingDrawn(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) != 0)
                return true;
    return false;
}

// Whether a panel has anything of its own to show: a body, an outline, a caption or a picture.
bool drawsItself(const Panel &p)
{
    return p.width > 0 && p.height > 0
           && (p.palette[0].a > 0 || p.palette[3].a > 0 || !p.caption.isEmpty() || !p.background.file.isEmpty());
}

} // namespace

TEST(InterfacePanels, EveryPanelAloneAndTheStartUpScreen)
{
    REQUIRE_DISPLAY();
    EngineFixture f;
    ASSERT_FALSE(f.ui().panels.empty());
    // The mouse in a corner, so that the cursor stays out of the panels' way.
    f.engine->mouseManager->setPosition(2, 2);

    InterfaceFixture::keepPicture(f.window->grabFramebuffer(), "startup");
    EXPECT_EQ(f.ui().cursorIndex, 0) << "the default mod has all three cursors";

    std::map<const Panel *, bool> shown;
    for (const auto &p : f.ui().panels)
        shown[p.get()] = p->visible;
    for (const auto &panel : f.ui().panels) {
        for (const auto &other : f.ui().panels)
            other->visible = other == panel;
        const QImage image = f.window->grabFramebuffer();
        InterfaceFixture::keepPicture(image, panel->name);
        if (drawsItself(*panel)) {
            EXPECT_TRUE(anythingDrawn(image)) << panel->name.toStdString();
        }
    }
    for (const auto &p : f.ui().panels)
        p->visible = shown[p.get()];
}

TEST(InterfacePanels, TheMenusSkipTheGlowOfTheEmptyScene)
{
    REQUIRE_DISPLAY();
    EngineFixture f;
    GameWorld &world = *f.engine->gameWorld;
    ASSERT_TRUE(f.window->renderer->glowAvailable());
    world.configmenu->findWidget("bloom")->checked = true;
    SceneState state;
    state.settings = &world.settings;
    EXPECT_FALSE(f.window->scene->glowActive(state));
    // The same picture either way: the glow of nothing is black. (The switch's own box is
    // hidden: it shows the setting.)
    world.configmenu->visible = true;
    world.configmenu->findWidget("bloom")->visible = false;
    const QImage withBloom = f.window->grabFramebuffer();
    world.configmenu->findWidget("bloom")->checked = false;
    EXPECT_EQ(f.window->grabFramebuffer(), withBloom);

    world.configmenu->findWidget("bloom")->checked = true;
    f.window->scene->queueModel(0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    EXPECT_TRUE(f.window->scene->glowActive(state)) << "something queued glows";
    f.window->scene->renderQueue.clear();
    f.window->markSceneLoaded();
    EXPECT_TRUE(f.window->scene->glowActive(state));
}

/*
 * Checks interfaceSignature by comparing freshly built copies of one small interface: after a
 * change to something drawn the value must differ from an untouched copy's, and after a change to
 * something hidden, to the mouse or below the starting panel it must match. The same interface
 * then serves to check when interfaceShowsLiveContent answers true. The tests write straight to
 * panel and widget fields, with no update step in between.
 */
#include "ui/InterfaceSignature.h"
#include "input/KeyboardManager.h"
#include "input/MouseManager.h"
#include "support/RecordingLog.h"
#include "ui/InterfaceManager.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Members initialise in declaration order, so the log and input managers stand before the manager
// built from them, and each panel before its widgets. The z values 0, 1 and 2 put bg at index 0,
// menu at 1 and hidden at 2.
struct Menu {
    RecordingLog log;
    KeyboardManager keyboard;
    MouseManager mouse;
    InterfaceManager ui{log, mouse, keyboard};
    Panel *bg = ui.addPanel("bg", 0, 0, 0, 0, 0, 0, 13.44f, 8.4f, "");
    Panel *menu = ui.addPanel("menu", 0, 0, 1, 0, 0, 0, 6, 5, "菜单");
    Widget *button = menu->addButton("go", 1, 1, 0, 2, 0.5f, "开始");
    Widget *list = menu->addTextList("list", 1, 2, 0, 4, 2, 4);
    Widget *slider = menu->addSlider("s", 1, 4, 0, 3, 0.3f, 100, 50);
    Panel *hidden = ui.addPanel("hidden", 0, 0, 2, 0, 0, 0, 6, 5, "");
    Menu() { hidden->visible = false; }
};

} // namespace

// Whatever changes a drawn pixel changes the signature; what is not drawn does not.
TEST(InterfaceSignature, FollowsEverythingDrawnAndNothingElse)
{
    const std::vector<std::pair<const char *, std::function<void(Menu &)>>> drawn = {
        {"panel moves", [](Menu &m) { m.menu->x += 0.01f; }},
        {"panel turns", [](Menu &m) { m.menu->rotY = 30; }},
        {"panel hides", [](Menu &m) { m.menu->visible = false; }},
        {"hidden panel shows", [](Menu &m) { m.hidden->visible = true; }},
        {"caption", [](Menu &m) { m.menu->caption = "菜单 "; }},
        {"palette", [](Menu &m) { m.menu->palette[3].a = 0.5f; }},
        {"background picture", [](Menu &m) { m.bg->setBackground("background/1.png", 0, 0, 13.44f, 8.4f); }},
        {"background picture loaded", [](Menu &m) { m.bg->background.texture = 7; }},
        {"hover", [](Menu &m) { m.button->highlight = true; }},
        {"press", [](Menu &m) { m.button->pressed = true; }},
        {"disable", [](Menu &m) { m.button->enabled = false; }},
        {"widget hides", [](Menu &m) { m.button->visible = false; }},
        {"button caption", [](Menu &m) { m.button->caption = "开始!"; }},
        {"icon", [](Menu &m) { m.button->setIcon("icon.png", 0, 0, 1, 1); }},
        {"new line", [](Menu &m) { m.list->addLine("第一行"); }},
        {"slider value", [](Menu &m) { m.slider->value = 51; }},
        {"blending", [](Menu &m) { m.ui.blending = false; }},
        {"screen size", [](Menu &m) { m.ui.screenWidth = 10; }},
    };
    // The temporary Menu lives until the full expression ends, so its ui outlasts the call. Unless
    // two separate builds give equal values, the EXPECT_NE checks below prove nothing.
    const uint64_t before = interfaceSignature(Menu().ui, 0);
    EXPECT_EQ(interfaceSignature(Menu().ui, 0), before) << "two equal interfaces";
    for (const auto &[what, change] : drawn) {
        // A new Menu for each entry keeps one change from hiding or causing another's difference.
        Menu m;
        change(m);
        EXPECT_NE(interfaceSignature(m.ui, 0), before) << what;
    }

    // Hidden things and the mouse are not drawn into the layer.
    const std::vector<std::pair<const char *, std::function<void(Menu &)>>> notDrawn = {
        {"hidden panel changes", [](Menu &m) { m.hidden->caption = "x"; }},
        {"hidden widget changes", [](Menu &m) { m.button->caption = "changed while hidden"; }},
        {"mouse moves", [](Menu &m) { m.ui.mouse.setPosition(100, 100); }},
    };
    Menu reference;
    // Hiding the button alters the signature by itself, as "widget hides" shows, so the reference
    // hides it too; `before` would not match here.
    reference.button->visible = false;
    for (const auto &[what, change] : notDrawn) {
        Menu m;
        m.button->visible = false;
        change(m);
        EXPECT_EQ(interfaceSignature(m.ui, 0), interfaceSignature(reference.ui, 0)) << what;
    }

    // Panels under the first one asked for are left out.
    Menu m;
    m.bg->caption = "下面";
    EXPECT_EQ(interfaceSignature(m.ui, 1), interfaceSignature(Menu().ui, 1));
}

TEST(InterfaceSignature, LiveContentIsModelsUnitsAndTheMinimapOnShownPanels)
{
    Menu m;
    EXPECT_FALSE(interfaceShowsLiveContent(m.ui, 0));
    m.hidden->addButton("model", 0, 0, 0, 1, 1, "")->drawmodel = 3;
    EXPECT_FALSE(interfaceShowsLiveContent(m.ui, 0)) << "on a hidden panel";
    m.button->drawunit = 0;
    EXPECT_TRUE(interfaceShowsLiveContent(m.ui, 0));
    // Back to -1, so the minimap alone has to turn the answer true.
    m.button->drawunit = -1;
    m.list->minimap = true;
    EXPECT_TRUE(interfaceShowsLiveContent(m.ui, 0));
}

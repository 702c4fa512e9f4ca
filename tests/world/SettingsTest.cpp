#include "world/Settings.h"

#include "input/KeyboardManager.h"
#include "input/MouseManager.h"
#include "support/RecordingLog.h"
#include "ui/InterfaceManager.h"

#include <gtest/gtest.h>

// The view reads the widgets themselves: what the menu, the configuration file or a script
// sets is what a frame sees next, with no copy to fall out of step.
TEST(Settings, ReadsTheMenuWidgetsLiveAndDefaultsBeforeTheMenuExists)
{
    Settings settings;
    EXPECT_FALSE(settings.resolved());
    EXPECT_FALSE(settings.bloom());
    EXPECT_EQ(settings.sightRange(), 0.0f);
    settings.shaderFallback = false;
    EXPECT_FALSE(settings.shader());
    settings.shaderFallback = true;
    EXPECT_TRUE(settings.shader());

    RecordingLog log;
    KeyboardManager keyboard;
    MouseManager mouse;
    InterfaceManager ui{log, mouse, keyboard};
    Panel *menu = ui.addPanel("configmenu", 0, 0, 0, 0, 0, 0, 5, 4, "");
    Widget *bloom = menu->addCheckBox("bloom", 0, 0, 0, 1, 1, "", true);
    Widget *sight = menu->addSlider("sightrange", 0, 0, 0, 1, 1, 30, 0);
    Widget *shader = menu->addCheckBox("shader", 0, 0, 0, 1, 1, "", false);
    settings.resolve(*menu);

    EXPECT_TRUE(settings.resolved());
    EXPECT_TRUE(settings.bloom());
    EXPECT_FALSE(settings.shader()); // the widget, not the fallback
    bloom->checked = false;
    sight->value = 12.5f;
    shader->checked = true;
    EXPECT_FALSE(settings.bloom());
    EXPECT_EQ(settings.sightRange(), 12.5f);
    EXPECT_TRUE(settings.shader());
    // A control the menu lacks reads as unset.
    EXPECT_FALSE(settings.unitFrame());
    EXPECT_EQ(settings.mouseSensitivity(), 0.0f);
}

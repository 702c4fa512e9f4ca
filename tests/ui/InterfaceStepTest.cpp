// The interface's simulation step without a window: matrices given as plain numbers, the mouse
// set on the manager directly.
#include "input/KeyboardManager.h"
#include "input/MouseManager.h"
#include "support/RecordingLog.h"
#include "ui/InterfaceManager.h"

#include <gtest/gtest.h>

namespace {

// A flat view of 100 pixels per interface unit: the origin at window pixel (500, 400) of a
// 1000 x 800 window.
struct Ui {
    RecordingLog log;
    KeyboardManager keyboard;
    MouseManager mouse;
    InterfaceManager ui{log, mouse, keyboard};

    void measure()
    {
        CameraMatrices &m = ui.savedMatrices;
        const double flat[16] = {0.2, 0, 0, 0, 0, 0.25, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        std::copy(std::begin(flat), std::end(flat), m.projection);
        m.viewport[2] = 1000;
        m.viewport[3] = 800;
        ui.measured = true;
    }
    // The mouse at an interface point.
    void pointAt(float x, float y) { mouse.setPosition(int(500 + 100 * x), int(400 - 100 * y)); }
    Widget *step(int ms = 7)
    {
        Widget *w = ui.update(ms);
        mouse.update(ms);
        return w;
    }
};

} // namespace

TEST(InterfaceStep, NothingHappensBeforeTheFirstMeasurement)
{
    Ui t;
    Panel *p = t.ui.addPanel("p", 0, 0, 0, 0, 0, 0, 4, 4, "");
    Widget *b = p->addButton("b", 0, 0, 0, 4, 4, "");
    t.pointAt(0, 0);
    t.mouse.press(0);
    EXPECT_EQ(t.step(), nullptr);
    EXPECT_FALSE(b->pressed || b->highlight);
    t.measure();
    t.mouse.press(0);
    EXPECT_EQ(t.step(), b);
    EXPECT_TRUE(b->pressed);
}

TEST(InterfaceStep, WidgetsLieFromTheirPanelsTopLeftWithYDownwards)
{
    Ui t;
    t.measure();
    Panel *p = t.ui.addPanel("p", 1, 1, 0, 0, 0, 0, 4, 2, "");
    Widget *w = p->addButton("w", 0.5f, 0.25f, 0, 1, 0.5f, "");
    WindowRect r;
    ASSERT_TRUE(t.ui.windowRect(*w, &r));
    // Panel top-left (-1, 2); the widget from (-0.5, 1.75) to (0.5, 1.25).
    EXPECT_NEAR(r.left, 450, 1e-6);
    EXPECT_NEAR(r.right, 550, 1e-6);
    EXPECT_NEAR(r.top, 225, 1e-6);
    EXPECT_NEAR(r.bottom, 275, 1e-6);
}

TEST(InterfaceStep, OneStepFlagsEndEvenWhenThePanelIsGone)
{
    Ui t;
    t.measure();
    Panel *p = t.ui.addPanel("p", 0, 0, 0, 0, 0, 0, 4, 4, "");
    Widget *radio = p->addRadioButton("r", 0, 0, 0, 1, 1, "", false, 0);
    Widget *other = p->addRadioButton("o", 2, 2, 0, 1, 1, "", true, 0);
    other->enabled = false;
    t.pointAt(-1.5f, 1.5f);
    t.mouse.press(0);
    t.step();
    t.mouse.release(0);
    t.step();
    ASSERT_TRUE(radio->clicked && radio->changed);
    ASSERT_TRUE(other->changed && !other->checked) << "disabled members of the group follow it";
    // The click's action hides the panel; its flags still last one step.
    p->visible = false;
    t.step();
    EXPECT_FALSE(radio->clicked || radio->changed);
    EXPECT_FALSE(other->changed);
    // A highlight where the mouse cannot reach is left as it was set.
    radio->highlight = true;
    p->visible = true;
    p->interactive = false;
    t.step();
    EXPECT_TRUE(radio->highlight);
    p->interactive = true;
    t.pointAt(1.5f, -1.5f);
    t.step();
    EXPECT_FALSE(radio->highlight);
}

TEST(InterfaceStep, TransitionsTurnHalfADegreePerMillisecond)
{
    // Hiding alone turns to -90 and hides; showing alone comes in from 90.
    Ui t;
    t.measure();
    Panel *a = t.ui.addPanel("a", 0, 0, 0, 0, 0, 0, 4, 4, "");
    Panel *b = t.ui.addPanel("b", 0, 0, 0, 0, 0, 0, 4, 4, "");
    b->visible = false;

    ASSERT_TRUE(t.ui.startTransition(a, nullptr));
    t.step(60);
    EXPECT_FLOAT_EQ(a->rotY, -30);
    EXPECT_FALSE(a->interactive);
    t.step(120);
    EXPECT_FALSE(a->visible);
    EXPECT_FLOAT_EQ(a->rotY, 0);
    EXPECT_TRUE(a->interactive);
    EXPECT_FALSE(t.ui.transitionRunning());

    ASSERT_TRUE(t.ui.startTransition(nullptr, b));
    EXPECT_TRUE(b->visible);
    EXPECT_FLOAT_EQ(b->rotY, 90);
    t.step(100);
    EXPECT_FLOAT_EQ(b->rotY, 40);
    EXPECT_FALSE(b->interactive);
    t.step(100);
    EXPECT_FLOAT_EQ(b->rotY, 0);
    EXPECT_TRUE(b->interactive);
    EXPECT_FALSE(t.ui.transitionRunning());
    EXPECT_TRUE(t.ui.startTransition(nullptr, nullptr));
}

TEST(InterfaceStep, ButtonCaptionsAreMeasuredWhenMade)
{
    Ui t;
    Panel *p = t.ui.addPanel("p", 0, 0, 0, 0, 0, 0, 4, 4, "");
    EXPECT_EQ(p->addButton("a", 0, 0, 0, 1, 1, "x")->captionHeight, 0) << "no fonts, no height";
    float seenWidth = 0, seenLine = 0;
    t.ui.measureTextHeight = [&](const QString &text, float maxWidth, float lineHeight) {
        seenWidth = maxWidth;
        seenLine = lineHeight;
        return text.size() * lineHeight;
    };
    EXPECT_FLOAT_EQ(p->addButton("b", 0, 0, 0, 1.5f, 1, "two")->captionHeight, 3 * 0.14f);
    EXPECT_FLOAT_EQ(seenWidth, 1.5f);
    EXPECT_FLOAT_EQ(seenLine, 0.14f);
}

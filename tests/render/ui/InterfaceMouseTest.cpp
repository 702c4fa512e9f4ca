// The interface under Qt's mouse events on the real game window: hit testing through the
// matrices of the measuring frame, capture, the kinds' own handling and the flip transition.
#include "InterfaceFixture.h"

#include "input/MouseManager.h"

#include <gtest/gtest.h>

namespace {

// A window with one panel in the middle of the screen, measured by a first frame.
struct MouseFixture : InterfaceFixture {
    Panel *panel = nullptr;
    MouseFixture()
    {
        panel = ui().addPanel("p", 0, 0, 0, 0, 0, 0, 6, 4, "p");
        // Widgets added later can still be aimed at, because the measurement belongs to the
        // interface and not to single widgets.
        frame();
    }
};

} // namespace

TEST(InterfaceMouse, TheTopWidgetTakesTheMouseAndDisabledOnesLetItThrough)
{
    REQUIRE_DISPLAY();
    MouseFixture f;
    ASSERT_TRUE(f.ui().measured);
    // Equal z: the later one is on top. A greater z wins even when added first.
    Widget *first = f.panel->addButton("first", 0.5f, 0.5f, 0, 2, 1, "1");
    // Overlaps first: the point (1.2, 0.6) of first is (1.7, 1.1) on the panel, inside both, while
    // (0.2, 0.2) is inside first alone.
    Widget *second = f.panel->addButton("second", 1.0f, 0.8f, 0, 2, 1, "2");
    Widget *high = f.panel->addButton("high", 3.5f, 0.5f, 1, 2, 1, "3");
    // Added after high but with a smaller z. Its point (0.5, 0.4) is (4.5, 1.2) on the panel and
    // belongs to high; (1.8, 0.8) is (5.8, 1.6), past high's edges at 5.5 and 1.5.
    Widget *low = f.panel->addButton("low", 4.0f, 0.8f, 0, 2, 1, "4");
    Widget *disabled = f.panel->addButton("disabled", 0.5f, 2.5f, 1, 2, 1, "5");
    // Exactly the rectangle of disabled, so the mouse can reach it only by passing through the
    // widget above.
    Widget *under = f.panel->addButton("under", 0.5f, 2.5f, 0, 2, 1, "6");
    disabled->enabled = false;

    const struct {
        Widget *aimAt;
        float lx, ly;
        Widget *expected;
    } cases[] = {
        {first, 1.2f, 0.6f, second}, {first, 0.2f, 0.2f, first}, {low, 0.5f, 0.4f, high},
        {low, 1.8f, 0.8f, low},      {disabled, 1, 0.5f, under},
    };
    for (const auto &c : cases) {
        const QPoint p = f.at(*c.aimAt, c.lx, c.ly);
        f.move(p);
        Widget *got = f.step();
        EXPECT_EQ(got, c.expected) << c.aimAt->name.toStdString() << " got "
                                   << (got ? got->name.toStdString() : "none");
        EXPECT_TRUE(c.expected->highlight);
        f.press(p);
        f.step();
        f.release(p);
        f.step();
        EXPECT_TRUE(c.expected->clicked) << c.aimAt->name.toStdString();
        // The click must reach one widget only, so a covered widget that also reported it would
        // fail here.
        for (const auto &w : f.panel->widgets) {
            if (w.get() != c.expected) {
                EXPECT_FALSE(w->clicked) << w->name.toStdString();
            }
        }
        f.step();
        EXPECT_FALSE(c.expected->clicked) << "clicked lasts one step";
    }
}

TEST(InterfaceMouse, ASliderKeepsTheMouseUntilReleaseAndAReleaseOffItIsNoClick)
{
    REQUIRE_DISPLAY();
    MouseFixture f;
    // Starts outside the slider's 0 to 40, so a later match with the value proves that the slider
    // wrote through the pointer.
    float bound = -1;
    Widget *s = f.panel->addSlider("s", 1, 1, 0, 2, 0.2f, 40, 20);
    s->boundValue = &bound;

    f.press(f.centre(*s));
    EXPECT_EQ(f.step(), s);
    EXPECT_EQ(f.ui().captured, s);
    // The thumb's centre follows the mouse: at lx = 0.5 the thumb's left is 0.4 of 1.8.
    f.move(f.at(*s, 0.5f, 0.1f));
    f.step();
    // The thumb is as wide as the slider is high, 0.2, which leaves 1.8 of travel. Centred on 0.5
    // its left edge is at 0.4, so the value is about 8.9; the tolerance allows for the mouse
    // standing on a whole pixel.
    EXPECT_NEAR(s->value, 0.4f / 1.8f * 40, 0.6f);
    EXPECT_TRUE(s->changed);
    EXPECT_EQ(bound, s->value);

    // Far off the right end, above the panel: still the slider's, two per 14 ms step.
    const QPoint away = f.at(*s, 3.5f, -2.0f);
    f.move(away);
    const float before = s->value;
    EXPECT_EQ(f.step(14), s);
    EXPECT_FLOAT_EQ(s->value, before + 2);
    // Up to two per step makes 80 over the loop, far more than the 29 or so left, so the value has
    // to run into the limit.
    for (int i = 0; i < 40; ++i)
        f.step(14);
    EXPECT_FLOAT_EQ(s->value, 40) << "stops at maxvalue";
    f.move(f.at(*s, -1.0f, 0.1f));
    f.step(20);
    EXPECT_FLOAT_EQ(s->value, 38) << "trunc(20 / 7) down off the left end";

    f.release(f.at(*s, -1.0f, 0.1f));
    f.step();
    EXPECT_FALSE(s->clicked);
    EXPECT_FALSE(s->pressed);
    EXPECT_EQ(f.ui().captured, nullptr);
    // Read after the release step, so that only movement from hovering could make a difference.
    const float released = s->value;
    f.move(f.centre(*s));
    f.step(14);
    EXPECT_FLOAT_EQ(s->value, released) << "a hovered slider does not move";
}

// On the other members of a group, changed means that they were told of a click, not that their
// checked state differs: clicking a, which is already checked, sets it on b and c but not on a
// itself.
TEST(InterfaceMouse, ARadioGroupTellsItsOtherMembersEvenWhenTheCheckedOneIsClicked)
{
    REQUIRE_DISPLAY();
    MouseFixture f;
    Widget *a = f.panel->addRadioButton("a", 0.5f, 0.5f, 0, 1.5f, 0.2f, "a", true, 1);
    Widget *b = f.panel->addRadioButton("b", 0.5f, 0.8f, 0, 1.5f, 0.2f, "b", false, 1);
    Widget *c = f.panel->addRadioButton("c", 0.5f, 1.1f, 0, 1.5f, 0.2f, "c", false, 1);
    // Group 2, the last argument, must stay untouched by clicks in group 1, so two radio buttons
    // on one panel can be checked at once.
    Widget *other = f.panel->addRadioButton("other", 3, 0.5f, 0, 1.5f, 0.2f, "other", true, 2);
    Widget *box = f.panel->addCheckBox("box", 3, 1.1f, 0, 1.5f, 0.2f, "box", false);

    f.click(f.centre(*a));
    EXPECT_TRUE(a->clicked);
    EXPECT_TRUE(a->checked);
    EXPECT_FALSE(a->changed);
    EXPECT_TRUE(b->changed);
    EXPECT_TRUE(c->changed);
    EXPECT_FALSE(b->checked);
    EXPECT_FALSE(other->changed);
    EXPECT_TRUE(other->checked);

    f.click(f.centre(*c));
    EXPECT_TRUE(c->checked && c->changed);
    EXPECT_TRUE(!a->checked && a->changed);
    EXPECT_TRUE(!b->checked && b->changed);
    EXPECT_TRUE(other->checked);

    f.click(f.centre(*box));
    EXPECT_TRUE(box->checked && box->changed);
    f.click(f.centre(*box));
    EXPECT_TRUE(!box->checked && box->changed);
}

// The turn runs at half a degree per millisecond: the old panel goes from 0 to 90 in 180 ms, then
// the new one from -90 to 0 in another 180.
TEST(InterfaceMouse, NeitherPanelOfATransitionReactsUntilItEnds)
{
    REQUIRE_DISPLAY();
    MouseFixture f;
    Panel *next = f.ui().addPanel("next", 0, 0, 0, 0, 0, 0, 6, 4, "next");
    next->visible = false;
    Widget *leaving = f.panel->addButton("leaving", 2, 1.5f, 0, 2, 1, "");
    Widget *coming = next->addButton("coming", 2, 1.5f, 0, 2, 1, "");
    // Both buttons have the same place on panels of the same size, so one point serves for either.
    // It is taken before the turn starts, while the panel still faces the screen.
    const QPoint p = f.centre(*leaving);

    ASSERT_TRUE(f.ui().startTransition(f.panel, next));
    EXPECT_FALSE(f.ui().startTransition(nullptr, f.panel)) << "one transition at a time";
    f.move(p);
    f.press(p);
    EXPECT_EQ(f.step(100), nullptr);
    EXPECT_FLOAT_EQ(f.panel->rotY, 50);
    EXPECT_FALSE(leaving->pressed || leaving->highlight);
    f.release(p);
    // 100 + 80 ms completes the first half exactly: the old panel is hidden with its angle and
    // interactive flag restored, ready to be shown again, and the new one starts edge-on.
    f.step(80);
    EXPECT_FALSE(f.panel->visible);
    EXPECT_TRUE(f.panel->interactive);
    EXPECT_FLOAT_EQ(f.panel->rotY, 0);
    EXPECT_TRUE(next->visible);
    EXPECT_FLOAT_EQ(next->rotY, -90);
    f.click(p);
    EXPECT_FALSE(coming->clicked || coming->pressed);
    EXPECT_FALSE(next->interactive);

    // The click above already spent two steps of 7 ms. With 13 x 14 = 182 more the second half is
    // over, and the angle ends at 0 instead of overshooting.
    for (int i = 0; i < 13; ++i)
        f.step(14);
    EXPECT_FLOAT_EQ(next->rotY, 0);
    EXPECT_TRUE(next->interactive);
    EXPECT_FALSE(f.ui().transitionRunning());
    f.click(p);
    EXPECT_TRUE(coming->clicked);
    EXPECT_FALSE(leaving->clicked);
}

TEST(InterfaceMouse, ADropDownSelectsTheRowUnderTheMouseWhileHeld)
{
    REQUIRE_DISPLAY();
    MouseFixture f;
    Widget *d = f.panel->addDropDownList("d", 1, 0.5f, 0, 2, 0.2f);
    for (const char *line : {"zero", "one", "two"})
        d->addLine(line);

    // Rows lie below the box: h < ly <= h * (linecount + 1) picks trunc(ly / h - 1).
    const struct {
        float ly;
        int currentline;
    } rows[] = {{0.1f, 0}, {0.25f, 0}, {0.5f, 1}, {0.7f, 2}, {0.95f, 2}, {-0.3f, 2}};
    // With h = 0.2 and three lines the rows span 0.2 to 0.8: 0.5 gives trunc(1.5) = 1 and 0.7
    // gives trunc(2.5) = 2. The points 0.95 and -0.3 lie outside and keep the 2 chosen before
    // them, so the order of the table matters.
    f.press(f.centre(*d));
    f.step();
    d->currentline = 0;
    for (const auto &r : rows) {
        f.move(f.at(*d, 1, r.ly));
        f.step();
        EXPECT_EQ(d->currentline, r.currentline) << r.ly;
        EXPECT_TRUE(d->changed) << "every held step, inside the rows or not";
    }
    f.move(f.at(*d, 1, 0.5f));
    f.step();
    f.release(f.at(*d, 1, 0.5f));
    f.step();
    EXPECT_EQ(d->currentline, 1);
    EXPECT_FALSE(d->clicked) << "released over the list, not the box";

    // An empty list has no rows to pick.
    Widget *empty = f.panel->addDropDownList("empty", 1, 2.5f, 0, 2, 0.2f);
    // With no lines the range h < ly <= h is empty, so the held step at 0.3 picks nothing, and
    // unlike in a filled list it does not set changed either.
    f.press(f.centre(*empty));
    f.step();
    f.move(f.at(*empty, 1, 0.3f));
    f.step();
    EXPECT_EQ(empty->currentline, 0);
    EXPECT_FALSE(empty->changed);
    f.release(f.centre(*empty));
    f.step();
}

TEST(InterfaceMouse, ATextListScrollsAtItsEndsAndSelectsInsideItsLines)
{
    REQUIRE_DISPLAY();
    MouseFixture f;
    Widget *list = f.panel->addTextList("list", 1, 0.5f, 0, 2, 0.8f, 4);
    // Rows of 0.2: row 0 scrolls up while startline > 0, row 3 down while lines follow.
    const struct {
        int lines, startline;
        float ly;
        int startAfter, currentAfter;
        bool changed;
    } cases[] = {
        {6, 0, 0.1f, 0, 0, true},   // nothing above: the top row selects
        {6, 1, 0.1f, 0, -5, false}, // scrolls up
        {6, 0, 0.7f, 1, -5, false}, // scrolls down
        {6, 2, 0.7f, 2, 5, true},   // at the end: the bottom row selects
        {6, 1, 0.45f, 1, 3, true},  // a middle row: startline + row
        {3, 0, 0.7f, 0, 2, true},   // three lines: row 3 is past the end, at most linecount - 1
        {0, 0, 0.3f, 0, -1, true},  // no lines at all
    };
    for (const auto &c : cases) {
        list->line.clear();
        // The count is kept apart from the lines, so clearing the lines alone would leave the old
        // number standing.
        list->linecount = 0;
        for (int i = 0; i < c.lines; ++i)
            list->addLine(QString::number(i));
        list->startline = c.startline;
        // No selection can produce -5, so finding it afterwards shows that the press only
        // scrolled.
        list->currentline = -5;
        const QPoint p = f.at(*list, 1, c.ly);
        f.move(p);
        f.press(p);
        // A single step, so a scrolling press moves startline by exactly one; the results are read
        // before the release.
        f.step();
        EXPECT_EQ(list->startline, c.startAfter) << c.lines << " " << c.ly;
        EXPECT_EQ(list->currentline, c.currentAfter) << c.lines << " " << c.ly;
        EXPECT_EQ(list->changed, c.changed) << c.lines << " " << c.ly;
        f.release(p);
        f.step();
        // Holds for the scrolling cases too: a press that selected nothing still ends as a click
        // when released over the list.
        EXPECT_TRUE(list->clicked);
    }
}

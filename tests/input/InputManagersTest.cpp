/*
 * Drives the keyboard and mouse managers with presses, releases and updates, and checks the flags
 * and timers that result. Time passes only through update(), so the calls decide where a step
 * ends: a fresh press or release is reported until the next update, and a release in the same step
 * as its press waits for that update. One timer per key or button tells both states apart, with
 * held times in a low range and released ones above it.
 */
#include "input/KeyboardManager.h"
#include "input/MouseManager.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

TEST(Keyboard, PressAndReleaseWithinOneStep)
{
    // A tap shorter than a step: pressed in this step, released in the next.
    KeyboardManager k;
    k.press(65);
    k.release(65);
    EXPECT_TRUE(k.justPressed(65));
    EXPECT_FALSE(k.justReleased(65));
    k.update(7);
    EXPECT_FALSE(k.justPressed(65));
    EXPECT_TRUE(k.justReleased(65));
    EXPECT_FALSE(k.isDown(65));
    k.update(7);
    EXPECT_FALSE(k.justReleased(65));

    KeyboardManager k2;
    k2.press(65);
    EXPECT_TRUE(k2.justPressed(65));
    EXPECT_TRUE(k2.isDown(65));
    k2.update(7);
    EXPECT_FALSE(k2.justPressed(65));
    EXPECT_TRUE(k2.isDown(65));
    k2.release(65);
    EXPECT_TRUE(k2.justReleased(65));
    k2.update(7);
    EXPECT_FALSE(k2.justReleased(65)); // the released flag lasts one step
}

TEST(Keyboard, LongHoldStopsAt4999AndReleaseRemovesNextUpdate)
{
    KeyboardManager k;
    k.press(1);
    // 1000 × 14 is 14000, well past the cap of 4999.
    for (int i = 0; i < 1000; ++i)
        k.update(14);
    EXPECT_EQ(k.entries[0].timer, 4999);
    k.release(1);
    // A release adds 5000 to the timer. The cap on held time keeps the ranges apart: below 5000 a
    // key is down, from 5000 on it is released. 9999 is already past the 5199 limit, so the next
    // update drops the entry.
    EXPECT_EQ(k.entries[0].timer, 9999);
    k.update(14);
    EXPECT_EQ(k.count, 0);
    EXPECT_FALSE(k.isDown(1));
}

TEST(Keyboard, ReleasedEntryAgesOutAfter200Milliseconds)
{
    KeyboardManager k;
    k.press(1);
    k.press(2);
    k.update(10);
    k.release(1);                // 5010
    for (int i = 0; i < 19; ++i) // reaches 5200 and stops there
        k.update(10);
    EXPECT_EQ(k.count, 2);
    EXPECT_EQ(k.entries[0].timer, 5200);
    k.update(10); // above 5199: removed
    EXPECT_EQ(k.count, 1);
    EXPECT_EQ(k.entries[0].key, 2); // later entries move down
}

TEST(Keyboard, SecondPressFlipsToggleAndFullTableIgnoresNewKeys)
{
    KeyboardManager k;
    // Starts as true so that the first press is seen to write false.
    bool toggle = true;
    k.press(5);
    EXPECT_TRUE(k.justPressed(5, &toggle));
    EXPECT_FALSE(toggle);
    k.release(5);
    k.update(10);
    // The released entry is still in the table at this point, and finding it there is what makes
    // this a second press.
    k.press(5);
    EXPECT_TRUE(k.justPressed(5, &toggle));
    EXPECT_TRUE(toggle);

    KeyboardManager full;
    for (int key = 0; key < KeyboardManager::kCapacity; ++key)
        full.press(key);
    full.press(100000);
    EXPECT_EQ(full.count, KeyboardManager::kCapacity);
    EXPECT_FALSE(full.isDown(100000));
}

TEST(Mouse, AClickShorterThanAStepIsAPressThenARelease)
{
    MouseManager m;
    m.press(0);
    m.release(0);
    EXPECT_TRUE(m.justPressed(0));
    // The release is held back until the update, so the button still counts as down.
    EXPECT_TRUE(m.isDown(0));
    EXPECT_FALSE(m.justReleased(0));
    m.update(7);
    EXPECT_FALSE(m.justPressed(0));
    EXPECT_FALSE(m.isDown(0));
    EXPECT_TRUE(m.justReleased(0));
    m.update(7);
    EXPECT_FALSE(m.justReleased(0));
}

TEST(Mouse, DoubleClickWithin200MillisecondsFlipsToggle)
{
    MouseManager m;
    bool toggle = true;
    m.press(0);
    EXPECT_TRUE(m.justPressed(0, &toggle));
    EXPECT_FALSE(toggle);
    m.update(14);
    // Held time stops at 199, and a release moves the timer above that range. The next press
    // counts as a double click while the timer is under 400, so a gap of 100 ms passes and one of
    // 250 does not.
    m.release(0);
    EXPECT_TRUE(m.justReleased(0));
    EXPECT_FALSE(m.isDown(0));
    m.update(100); // 300 < 400
    m.press(0);
    m.justPressed(0, &toggle);
    EXPECT_TRUE(toggle);

    // A slow second click clears it.
    m.update(14);
    m.release(0);
    m.update(250); // 400
    m.press(0);
    m.isDown(0, &toggle);
    EXPECT_FALSE(toggle);
}

TEST(Mouse, HeldTimerStopsAt199AndBadButtonsAreIgnored)
{
    MouseManager m;
    m.setPosition(30, 40);
    m.press(2);
    for (int i = 0; i < 50; ++i)
        m.update(14);
    EXPECT_EQ(m.buttons[2].timer, 199);
    EXPECT_TRUE(m.isDown(2));
    int px, py, x, y;
    m.setPosition(50, 60);
    // The first pair is the position before the latest setPosition call, the second pair the
    // current one.
    m.positions(&px, &py, &x, &y);
    EXPECT_EQ(px, 30);
    EXPECT_EQ(py, 40);
    EXPECT_EQ(x, 50);
    m.press(3);
    m.press(-1);
    EXPECT_FALSE(m.isDown(3));
    EXPECT_FALSE(m.justPressed(-1));
    EXPECT_FALSE(m.isDown(0)); // never pressed
}

TEST(InputManagers, LogTheirStartUp)
{
    RecordingLog log;
    KeyboardManager k(&log);
    MouseManager m(&log);
    ASSERT_EQ(log.lines.size(), 2);
    EXPECT_EQ(log.lines[0], QStringLiteral("<font color=lime>初始化键盘管理器</font>"));
    EXPECT_EQ(log.lines[1], QStringLiteral("<font color=lime>初始化鼠标管理器</font>"));
}

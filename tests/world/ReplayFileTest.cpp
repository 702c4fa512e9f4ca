// The replay file: what is written reads back field for field, and damaged or hostile files
// are refused with a reason before anything of them is used; the replay folder keeps the newest.
#include "world/ReplayFile.h"
#include "world/ReplayDirectory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

// Builds a valid recording with values unlike the defaults in many fields. The round trip compares
// against it, and the refusal cases each spoil one thing in it, so they depend on its shape: two
// ticks, one panel with one widget, and a list of two lines.
Replay sample()
{
    Replay r;
    // These 64-bit values use the upper half, and two have the top bit set. The random state would
    // lose its low bit in a double and shrink to 1 in 32 bits, so any narrowing on the way shows.
    r.definitionsHash = 0x0123456789abcdefull;
    r.mapHash = 0xfedcba9876543210ull;
    r.seed = 1234567;
    r.randomState = 0x8000000000000001ull;
    r.mapPath = QStringLiteral("map/skirmish4.ovm");
    r.kind = 1;
    r.worldBefore.aimAssist = 2;
    r.worldBefore.camera = {0.5f, -0.25f, 80.0f, 0, 0, 1, 2, 3};
    r.worldAfter.menuTransition = 7;
    r.worldAfter.animationLeaving = 0;
    ReplayPanelState p;
    p.name = QStringLiteral("singleplaymenu");
    p.x = -1.5f;
    p.visible = false;
    ReplayWidgetState w;
    w.name = QStringLiteral("maplist");
    // The second name is not ASCII, so its length in characters differs from its length in UTF-8
    // bytes.
    w.lines = {QStringLiteral("duel"), QStringLiteral("四方星域")};
    w.linecount = 2;
    // The last valid line of two, counted from 0; the refusal cases use 2, the first one beyond
    // the list.
    w.currentline = 1;
    w.caption = QStringLiteral("/6/地图");
    p.widgets.push_back(w);
    r.interfaceBefore.panels.push_back(p);
    // Copied once the panel is in place, because the captured indices set next must point at an
    // existing panel and widget.
    r.interfaceAfter = r.interfaceBefore;
    r.interfaceAfter.capturedPanel = 0;
    r.interfaceAfter.capturedWidget = 0;
    r.interfaceAfter.measure.measured = true;
    r.interfaceAfter.measure.matrices.projection[5] = 1.25;
    r.input.keys.push_back({Qt::Key_W, 30, true, false, true});
    r.input.buttons[2] = {true, 250, false, true, false};
    r.input.x = 512;
    r.radii.push_back({4, 3.5f});
    r.frameCounts.push_back({4, 1, 24});
    r.hashes.push_back({0, 0xabcull});
    ReplayTick t;
    // Accepted at 14, while the refusal cases expect 15 to be turned down.
    t.elapsed = 14;
    t.last = false;
    t.events.push_back({ReplayEvent::KeyPress, Qt::Key_W, 0});
    t.events.push_back({ReplayEvent::MouseMove, -3, 700});
    ReplayAnswer size;
    size.channel = ReplayAnswer::WindowSize;
    size.size = {1024, 768};
    ReplayAnswer matrices;
    matrices.channel = ReplayAnswer::SceneMatrices;
    matrices.measure.matrices.known = true;
    // Negative zero compares equal to zero, so an ordinary comparison would not notice a lost
    // sign; the round trip looks at the sign bit instead.
    matrices.measure.matrices.modelView[12] = -0.0;
    t.answers = {size, matrices};
    r.ticks.push_back(t);
    // The closing tick: marked as last, with no events and no answers.
    r.ticks.push_back(ReplayTick{2, true, {}, {}});
    return r;
}

} // namespace

TEST(ReplayFile, WhatIsWrittenReadsBack)
{
    const Replay r = sample();
    Replay back;
    QString error;
    ASSERT_TRUE(readReplay(writeReplay(r), back, error)) << error.toStdString();
    EXPECT_EQ(back.definitionsHash, r.definitionsHash);
    EXPECT_EQ(back.mapHash, r.mapHash);
    EXPECT_EQ(back.randomState, r.randomState);
    EXPECT_EQ(back.mapPath, r.mapPath);
    EXPECT_EQ(back.kind, 1);
    EXPECT_EQ(back.worldBefore.camera, r.worldBefore.camera);
    EXPECT_EQ(back.worldAfter.menuTransition, 7);
    ASSERT_EQ(back.interfaceAfter.panels.size(), 1u);
    EXPECT_EQ(back.interfaceAfter.panels[0].widgets[0].lines, r.interfaceAfter.panels[0].widgets[0].lines);
    EXPECT_EQ(back.interfaceAfter.panels[0].widgets[0].caption, QStringLiteral("/6/地图"));
    EXPECT_EQ(back.interfaceAfter.capturedWidget, 0);
    EXPECT_TRUE(back.interfaceAfter.measure == r.interfaceAfter.measure);
    EXPECT_EQ(back.input.keys[0].releaseDue, true);
    EXPECT_EQ(back.input.buttons[2].timer, 250);
    ASSERT_EQ(back.ticks.size(), 2u);
    EXPECT_EQ(back.ticks[0].elapsed, 14);
    EXPECT_FALSE(back.ticks[0].last);
    EXPECT_EQ(back.ticks[0].events, r.ticks[0].events);
    ASSERT_EQ(back.ticks[0].answers.size(), 2u);
    EXPECT_EQ(back.ticks[0].answers[0].size, (std::array<int, 2>{1024, 768}));
    // The bits, not the value: -0 stays -0.
    EXPECT_TRUE(std::signbit(back.ticks[0].answers[1].measure.matrices.modelView[12]));
    EXPECT_EQ(back.ticks[1].elapsed, 2);
    EXPECT_EQ(back.frameCounts, r.frameCounts);
    // Writing the copy again must give identical bytes, which also covers written fields not
    // compared one by one above, such as the seed and the radii.
    EXPECT_EQ(writeReplay(back), writeReplay(r));
}

TEST(ReplayFile, RefusesDamagedAndHostileFiles)
{
    // The undamaged bytes, which the cases that work below the level of fields copy and then cut
    // or patch.
    const QByteArray good = writeReplay(sample());
    struct Case {
        const char *what;
        // A function, so the bytes are made when the loop reaches the case. The lambdas hold
        // references to the locals above, which outlive the loop.
        std::function<QByteArray()> bytes;
        const char *reason;
    };
    // Spoils a field before writing, so the file is well formed and just one value is bad. The
    // writer does not object, which leaves the refusal to the reader's own checks.
    const auto changed = [](const std::function<void(Replay &)> &change) {
        Replay r = sample();
        change(r);
        return writeReplay(r);
    };
    const Case cases[] = {
        {"not a replay", [] { return QByteArray("hello world, this is not a replay file at all"); }, "not a replay"},
        {"another version",
         [&] {
             QByteArray b = good;
             // The byte at offset 8 carries the version, as the expected reason repeats the number
             // put there. This offset and the one patched below are tied to the file layout and
             // must follow it if it changes.
             b[8] = 9;
             return b;
         },
         "version 9"},
        {"truncated", [&] { return good.left(good.size() - 5); }, "damaged"},
        {"a body that claims to be huge",
         [&] {
             QByteArray b = good;
             b[40] = char(0x7f);
             return b;
         },
         "damaged"},
        {"a map outside the map folder", [&] { return changed([](Replay &r) { r.mapPath = "map/../../etc.ovm"; }); },
         "outside"},
        {"an absolute map", [&] { return changed([](Replay &r) { r.mapPath = "/tmp/x.ovm"; }); }, "outside"},
        {"a step longer than the engine's", [&] { return changed([](Replay &r) { r.ticks[1].elapsed = 15; }); },
         "tick 2"},
        {"a fourth mouse button",
         [&] { return changed([](Replay &r) {
                   // Buttons count from 0, so 3 is the fourth. The reason counts ticks from 1: a
                   // fault in ticks[0] is reported as tick 1, and one in ticks[1] as tick 2.
                   r.ticks[0].events.push_back({ReplayEvent::ButtonPress, 3, 0});
               }); },
         "tick 1"},
        {"an unknown event",
         [&] { return changed([](Replay &r) {
                   r.ticks[0].events.push_back({ReplayEvent::Kind(9), 0, 0});
               }); },
         "tick 1"},
        {"a captured widget that does not exist",
         [&] { return changed([](Replay &r) { r.interfaceAfter.capturedWidget = 5; }); }, "does not have"},
        {"a list line beyond the list",
         [&] { return changed([](Replay &r) { r.interfaceBefore.panels[0].widgets[0].currentline = 2; }); },
         "out of range"},
        {"a unit beyond the table", [&] { return changed([](Replay &r) { r.worldAfter.commandedUnit = 512; }); },
         "out of range"},
        {"a hash after the last tick", [&] { return changed([](Replay &r) {
                                                 // The sample has two ticks, so a hash for tick 3
                                                 // belongs to nothing recorded.
                                                 r.hashes.push_back({3, 1});
                                             }); },
         "beyond the recording"},
        {"a camera at no number",
         [&] { return changed([](Replay &r) { r.worldAfter.camera[5] = std::numeric_limits<float>::quiet_NaN(); }); },
         "damaged"},
        {"a key timer out of range", [&] { return changed([](Replay &r) { r.input.keys[0].timer = 6000; }); },
         "out of range"},
    };
    for (const Case &c : cases) {
        Replay r;
        QString error;
        EXPECT_FALSE(readReplay(c.bytes(), r, error)) << c.what;
        // Looks for a fragment of the message, so its wording may change around that fragment. The
        // check makes sure the file was refused for the intended reason and not by some earlier
        // test.
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.what << ": " << error.toStdString();
    }
}

TEST(ReplayFile, MapPathsStayInTheMapFolder)
{
    // A valid path is relative, sits directly in the map folder and has a name before the .ovm
    // extension; the name may be outside ASCII.
    for (const char *ok : {"map/duel.ovm", "map/四方星域.ovm"})
        EXPECT_TRUE(replayMapPathValid(QString::fromUtf8(ok))) << ok;
    // These break the rule in different ways: no folder, an empty name, a climb out of the folder,
    // a subfolder, another extension, a backslash, an absolute path and a name starting with a
    // dot.
    for (const char *bad : {"duel.ovm", "map/.ovm", "map/../duel.ovm", "map/a/b.ovm", "map/duel.xml", "map/a\\b.ovm",
                            "/map/duel.ovm", "map/..ovm"})
        EXPECT_FALSE(replayMapPathValid(QString::fromUtf8(bad))) << bad;
}

TEST(ReplayDirectory, KeepsTheNewestReplaysAndNothingElseGoes)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    QStringList names;
    // Minutes 00 to 22, padded to two digits so that sorting by name is also sorting by time.
    for (int i = 0; i < 23; ++i)
        names << QStringLiteral("2027-01-03-07-%1-00.ovr").arg(i, 2, 10, QLatin1Char('0'));
    // Shares its time with the last of the names above but sorts after it, because an underscore
    // comes after the dot of the extension. It therefore counts as the newest.
    names << QStringLiteral("2027-01-03-07-22-00_2.ovr");
    for (const QString &name : names + QStringList{QStringLiteral("notes.txt")}) {
        QFile f(d.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    pruneReplays(dir.path(), 20);
    const QStringList left = d.entryList({QStringLiteral("*.ovr")}, QDir::Files, QDir::Name);
    ASSERT_EQ(left.size(), 20);
    // 23 + 1 = 24 recordings pruned to 20 lose the four oldest, names[0] to names[3]. The text
    // file neither counts towards the 20 nor is removed.
    EXPECT_EQ(left.first(), names[4]);
    EXPECT_EQ(left.last(), QStringLiteral("2027-01-03-07-22-00_2.ovr"));
    EXPECT_TRUE(d.exists(QStringLiteral("notes.txt")));
    EXPECT_EQ(replayDirectory(QStringLiteral("ov")), QStringLiteral("./ov/replay"));
}

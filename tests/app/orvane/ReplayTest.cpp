// A battle played in the real game with real keys and mouse is recorded into the mod's replay
// folder; `ovtool battle --replay` plays it again headless and gives every hash the game
// logged, a changed input gives another battle, and another mod's definitions refuse it.
#include "GameDriver.h"
#include "support/InputSeen.h"
#include "support/ProgramRun.h"
#include "support/RequireDisplay.h"

#include "world/ReplayFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <map>

namespace {

// The hashes the game logged: "battle tick N hash H".
std::map<qint64, QString> loggedHashes(const QStringList &lines)
{
    static const QRegularExpression kLine(QStringLiteral("^battle tick (\\d+) hash ([0-9a-f]{16})$"));
    std::map<qint64, QString> hashes;
    for (const QString &line : lines)
        if (const QRegularExpressionMatch m = kLine.match(line); m.hasMatch())
            hashes[m.captured(1).toLongLong()] = m.captured(2);
    return hashes;
}

std::map<qint64, QString> printedHashes(const QByteArray &json)
{
    std::map<qint64, QString> hashes;
    for (const QJsonValue &v : QJsonDocument::fromJson(json).object().value("hashes").toArray())
        hashes[v.toObject().value("tick").toInteger()] = v.toObject().value("hash").toString();
    return hashes;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

void hold(Game &g, Qt::Key k, int ms)
{
    QTest::keyPress(g.window, k);
    QTest::qWait(ms);
    QTest::keyRelease(g.window, k);
    QTest::qWait(30);
}

void holdButton(Game &g, Qt::MouseButton button, QPoint at, int ms)
{
    QTest::mousePress(g.window->windowHandle(), button, Qt::NoModifier, at);
    QTest::qWait(ms);
    waitUntilPressSeen(g.world.mouse, button);
    QTest::mouseRelease(g.window->windowHandle(), button, Qt::NoModifier, at);
    QTest::qWait(30);
}

} // namespace

TEST(Replay, RecordedBattleReplaysHeadlessAndAChangedInputDiverges)
{
    REQUIRE_DISPLAY();
    Game g;
    g.flyOnDuel();
    QWindow *w = g.window->windowHandle();
    const QPoint middle(g.window->width() / 2, g.window->height() / 2);

    // Fly: forward, a strafe, a climb; aim about the screen and fire both weapons; pick a target.
    hold(g, Qt::Key_W, 900);
    hold(g, Qt::Key_D, 300);
    hold(g, Qt::Key_R, 200);
    for (int i = 0; i < 6; ++i) {
        QTest::mouseMove(w, middle + QPoint(40 * (i - 3), 25 * ((i % 3) - 1)));
        QTest::qWait(60);
    }
    // Control held aims freely: the guns fire at the empty space ahead. The camera looks down
    // on the ship, so ahead lies above the middle of the view.
    QTest::keyPress(g.window, Qt::Key_Control);
    QTest::qWait(30);
    for (const QPoint at : {middle + QPoint(0, -120), middle + QPoint(0, -200), middle + QPoint(0, -280)})
        holdButton(g, Qt::LeftButton, at, 700);
    QTest::keyRelease(g.window, Qt::Key_Control);
    QTest::qWait(30);
    holdButton(g, Qt::RightButton, middle + QPoint(30, 0), 300);
    g.key(Qt::Key_T);
    g.key(Qt::Key_1);
    // Build: F4 chooses a building of the race's list that the start resources pay for, F4 again puts it
    // down in front; when something stands in the way, the ship flies on and tries again.
    for (int attempt = 0; attempt < 5 && g.world.battle.teams[0].built == 0; ++attempt) {
        g.key(Qt::Key_F4);
        g.key(Qt::Key_F4);
        if (g.world.battle.teams[0].built == 0)
            hold(g, Qt::Key_W, 300);
    }
    // Order: Space opens the order menu for the nearest follower, Y tells it to act on its own.
    QTest::mouseMove(w, middle);
    QTest::qWait(50);
    g.key(Qt::Key_Space);
    EXPECT_TRUE(g.waitFor([&] { return g.refs.commandmenu.panel->visible; }, 3000));
    g.key(Qt::Key_Y);
    EXPECT_TRUE(g.waitFor([&] { return g.world.state == GameWorld::Running; }, 3000));
    hold(g, Qt::Key_W, 400);
    // Past the game's second logged hash.
    g.waitFor([&] { return loggedHashes(g.logLines()).size() >= 3; }, 60000);

    // Back to the main menu through the pause menu: the battle ends and its replay is written.
    g.key(Qt::Key_Escape);
    ASSERT_TRUE(g.ready(g.refs.pausemenu.panel));
    g.click(g.refs.pausemenu.exit);
    ASSERT_TRUE(g.refs.pausemenu.exitconfirm->visible);
    g.click(g.refs.pausemenu.exitconfirm);
    ASSERT_TRUE(g.waitFor([&] { return g.world.state == GameWorld::Menus; }));

    const std::map<qint64, QString> logged = loggedHashes(g.logLines());
    ASSERT_GE(logged.size(), 3u);
    ASSERT_EQ(logged.begin()->first, 0);
    const QDir replays(g.dir.filePath("ov/replay"));
    const QStringList files = replays.entryList({"*.ovr"}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QString file = replays.filePath(files[0]);
    Replay recorded;
    QString error;
    ASSERT_TRUE(readReplay(readAll(file), recorded, error)) << error.toStdString();
    int presses = 0, moves = 0;
    for (const ReplayTick &t : recorded.ticks)
        for (const ReplayEvent &e : t.events) {
            presses += e.kind == ReplayEvent::KeyPress || e.kind == ReplayEvent::ButtonPress;
            moves += e.kind == ReplayEvent::MouseMove;
        }
    EXPECT_GE(presses, 10);
    EXPECT_GE(moves, 6);

    // Played again headless: every hash the game logged, at its tick.
    const ProgramRun run = runOvtool({"battle", "--replay", file, "--json"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const std::map<qint64, QString> printed = printedHashes(run.out);
    for (const auto &[tick, hash] : logged) {
        ASSERT_TRUE(printed.count(tick)) << "tick " << tick;
        EXPECT_EQ(printed.at(tick), hash) << "tick " << tick;
    }
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    for (const char *key :
         {"map", "kind", "seed", "ticks", "seconds", "result", "hashEvery", "hashes", "finalHash", "teams"})
        EXPECT_TRUE(json.contains(key)) << key;
    EXPECT_EQ(json.value("map").toString(), "duel");
    // What the player did is in the replayed battle too: shots fired, the tower built.
    const QJsonObject own = json.value("teams").toArray().at(0).toObject();
    EXPECT_GT(own.value("shots").toInt(), 0);
    EXPECT_EQ(own.value("built").toInt(), 1);

    // One input changed: the first forward key becomes the brake. Another battle.
    Replay changed = recorded;
    bool pressChanged = false, releaseChanged = false;
    for (ReplayTick &t : changed.ticks)
        for (ReplayEvent &e : t.events)
            if (e.a == Qt::Key_W && e.kind == ReplayEvent::KeyPress && !pressChanged) {
                e.a = Qt::Key_S;
                pressChanged = true;
            } else if (e.a == Qt::Key_W && e.kind == ReplayEvent::KeyRelease && pressChanged && !releaseChanged) {
                e.a = Qt::Key_S;
                releaseChanged = true;
            }
    ASSERT_TRUE(pressChanged && releaseChanged);
    const QString changedFile = replays.filePath("changed.ovr");
    ASSERT_TRUE(writeAll(changedFile, writeReplay(changed)));
    const ProgramRun diverged = runOvtool({"battle", "--replay", changedFile, "--json"});
    EXPECT_EQ(diverged.status, 1);
    EXPECT_TRUE(diverged.err.contains("diverges from the recording at tick")) << diverged.err.toStdString();
    const std::map<qint64, QString> other = printedHashes(diverged.out);
    EXPECT_EQ(other.at(0), logged.at(0));
    EXPECT_NE(other.rbegin()->second, logged.rbegin()->second);

    // The same replay beside another version of the mod: one definition file differs.
    QDir(g.dir.path()).mkpath("other/ov");
    for (const QFileInfo &entry : QDir(g.dir.filePath("ov")).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (entry.fileName() != "unit.xml" && entry.fileName() != "replay")
            QFile::link(entry.symLinkTarget().isEmpty() ? entry.absoluteFilePath() : entry.symLinkTarget(),
                        g.dir.filePath("other/ov/" + entry.fileName()));
    ASSERT_TRUE(writeAll(g.dir.filePath("other/ov/unit.xml"), readAll(g.dir.filePath("ov/unit.xml")) + "\n"));
    const ProgramRun refused = runOvtool({"battle", "--replay", file, "--mod", g.dir.filePath("other/ov")});
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.err.contains("recorded with other definitions")) << refused.err.toStdString();
    EXPECT_TRUE(refused.out.isEmpty());

    // A second battle of the same run starts from where the first left the generator, the
    // definitions and the interface (the pause menu was raised over the others): its replay too.
    const qsizetype firstLines = g.logLines().size();
    g.startSkirmish(QStringLiteral("duel"), 2);
    g.click(g.refs.selectpilotpanel.pilot[1]);
    ASSERT_TRUE(g.waitFor([&] { return g.world.battle.playerUnit >= 0 && g.refs.hud.panel->visible; }));
    hold(g, Qt::Key_W, 500);
    g.key(Qt::Key_Return);
    g.key(Qt::Key_Return);
    holdButton(g, Qt::LeftButton, middle, 300);
    g.waitFor([&] { return loggedHashes(g.logLines().mid(firstLines)).size() >= 2; }, 60000);
    g.key(Qt::Key_Escape);
    ASSERT_TRUE(g.ready(g.refs.pausemenu.panel));
    g.click(g.refs.pausemenu.exit);
    g.click(g.refs.pausemenu.exitconfirm);
    ASSERT_TRUE(g.waitFor([&] { return g.world.state == GameWorld::Menus; }));
    const std::map<qint64, QString> second = loggedHashes(g.logLines().mid(firstLines));
    ASSERT_GE(second.size(), 2u);
    QStringList now = replays.entryList({"*.ovr"}, QDir::Files);
    now.removeAll(files[0]);
    now.removeAll("changed.ovr");
    ASSERT_EQ(now.size(), 1);
    const ProgramRun again = runOvtool({"battle", "--replay", replays.filePath(now[0]), "--json"});
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    const std::map<qint64, QString> replayed = printedHashes(again.out);
    for (const auto &[tick, hash] : second) {
        ASSERT_TRUE(replayed.count(tick)) << "tick " << tick;
        EXPECT_EQ(replayed.at(tick), hash) << "tick " << tick;
    }
}

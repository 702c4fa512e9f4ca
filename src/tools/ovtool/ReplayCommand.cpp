// `ovtool battle --replay FILE`: a battle that the game recorded, played again without a window,
// with the same hashes at the same ticks as the game logged them.
#include "tools/ovtool/ReplayCommand.h"

#include "common/Json.h"
#include "input/KeyboardManager.h"
#include "input/MouseManager.h"
#include "sim/BattleHash.h"
#include "sim/BattleResult.h"
#include "tools/ovtool/BattleReport.h"
#include "tools/ovtool/BattleRunner.h"
#include "tools/ovtool/BattleTimeline.h"
#include "tools/ovtool/Commands.h"
#include "ui/InterfaceManager.h"
#include "world/GameWorld.h"
#include "world/ReplayFile.h"
#include "world/ReplaySnapshot.h"
#include "world/ReplayWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <map>

namespace {

// A replay of a long battle is large, but not this large.
constexpr qint64 kMaxReplayBytes = qint64(512) << 20;

int refuse(const QString &message)
{
    std::fprintf(stderr, "ovtool battle: %s\n", message.toUtf8().constData());
    return 2;
}

void feed(KeyboardManager &keyboard, MouseManager &mouse, const ReplayEvent &e)
{
    switch (e.kind) {
    case ReplayEvent::KeyPress: keyboard.press(e.a); break;
    case ReplayEvent::KeyRelease: keyboard.release(e.a); break;
    case ReplayEvent::ButtonPress: mouse.press(e.a); break;
    case ReplayEvent::ButtonRelease: mouse.release(e.a); break;
    case ReplayEvent::MouseMove: mouse.setPosition(e.a, e.b); break;
    default: break;
    }
}

// A paused battle still counts, so a recorded pause does not end the playback loop.
bool inBattle(const GameWorld &world)
{
    return world.state == GameWorld::Running || world.state == GameWorld::Paused;
}

} // namespace

// Works in three stages: check that definitions and map are the recorded ones, rebuild the
// recorded starting state, then feed the recorded ticks and compare hashes. The file, definition
// and map checks come before the runner exists, so a replay that fails them starts no battle.
int replayCommand(BattleOptions &options)
{
    const QFileInfo file(options.replayFile);
    if (!file.isFile())
        return refuse(options.replayFile + QStringLiteral(": no such replay file"));
    // Tested before readAll, so that an oversized file is not loaded into memory; exactly 512 MiB
    // still passes.
    if (file.size() > kMaxReplayBytes)
        return refuse(options.replayFile + QStringLiteral(": too large for a replay"));
    QFile in(file.absoluteFilePath());
    if (!in.open(QIODevice::ReadOnly))
        return refuse(options.replayFile + QStringLiteral(": ") + in.errorString());
    Replay replay;
    QString error;
    if (!readReplay(in.readAll(), replay, error))
        return refuse(options.replayFile + QStringLiteral(": ") + error);

    // The game keeps its replays in the mod's "replay" folder: that mod is the default.
    QString modPath = options.modDirectory;
    if (modPath.isEmpty()) {
        if (file.absoluteDir().dirName() != QLatin1String("replay"))
            return refuse(options.replayFile
                          + QStringLiteral(": not in a mod's replay folder; name the mod with --mod DIR"));
        // Each absolutePath drops the last path component: /games/foo/replay/a gives
        // /games/foo/replay, then /games/foo.
        modPath = QFileInfo(file.absolutePath()).absolutePath();
    }
    const QFileInfo mod(QFileInfo(modPath).absoluteFilePath());
    if (!mod.isDir() || !QFileInfo::exists(mod.filePath() + QStringLiteral("/race.xml"))
        || !QFileInfo::exists(mod.filePath() + QStringLiteral("/unit.xml")))
        return refuse(modPath + QStringLiteral(": not a mod directory (race.xml and unit.xml are needed)"));
    const std::uint64_t defs = definitionsHash(mod.filePath());
    if (defs != replay.definitionsHash)
        return refuse(options.replayFile
                      + QStringLiteral(": recorded with other definitions than the mod %1 has (recorded %2, mod %3); a "
                                       "replay plays only with the mod version it was recorded with")
                            .arg(modPath, hashText(replay.definitionsHash), hashText(defs)));
    // Cuts the four characters of the ".ovm" ending, so "maps/a.ovm" becomes "maps/a" under the
    // mod directory. mapFilesHash takes this base name; the existence test adds the ending back.
    const QString mapBase = mod.filePath() + QLatin1Char('/') + replay.mapPath.left(replay.mapPath.size() - 4);
    if (!QFileInfo::exists(mapBase + QStringLiteral(".ovm")))
        return refuse(options.replayFile + QStringLiteral(": the mod has no map ") + replay.mapPath);
    if (mapFilesHash(mapBase) != replay.mapHash)
        return refuse(options.replayFile + QStringLiteral(": the map ") + replay.mapPath
                      + QStringLiteral(" differs from the one the replay was recorded on"));

    // Enters the parent of the mod directory, because the map path below is built as "./MOD/...".
    // Relative paths from the command line resolve elsewhere from here on, so the replay has to be
    // read and the mod path made absolute before this.
    if (!QDir::setCurrent(mod.absolutePath()))
        return refuse(mod.absolutePath() + QStringLiteral(": cannot be entered"));
    const QString modName = mod.fileName();
    StderrLog log;
    auto ownedWindow = std::make_unique<ReplayWindow>(replay);
    // Taken before the pointer is moved into the runner. The move leaves the window object where
    // it is, so this reference and the consoleVisible lambda stay valid while the runner keeps the
    // window.
    ReplayWindow &window = *ownedWindow;
    BattleRunner runner(log, modName, replay.seed, std::move(ownedWindow));
    GameWorld &world = runner.world();
    // The recording is a person's battle: slot 0 is theirs again.
    world.humanPlays = true;
    world.consoleVisible = [&window] { return window.consoleVisible(); };
    // newGame runs between two sets of snapshots. The interface, world and random state from
    // before the start go in first, so that it begins from the recorded conditions; the later
    // snapshots are then laid over what it produced, and the input state follows just ahead of the
    // first tick.
    if (!restoreInterface(runner.ui(), replay.interfaceBefore, error))
        return refuse(options.replayFile + QStringLiteral(": ") + error);
    restoreWorld(world, replay.worldBefore);
    world.battle.random.setState(replay.randomState);
    const QString mapPath = QStringLiteral("./") + modName + QLatin1Char('/') + replay.mapPath;
    if (!world.newGame(replay.kind == 1 ? GameWorld::Story : GameWorld::Skirmish, mapPath))
        return commandFailure("battle", QStringLiteral("the world did not start the battle"));
    if (!restoreInterface(runner.ui(), replay.interfaceAfter, error))
        return refuse(options.replayFile + QStringLiteral(": ") + error);
    restoreWorld(world, replay.worldAfter);
    restoreInput(runner.keyboard(), runner.mouse(), replay.input);

    const std::map<qint64, std::uint64_t> recorded(replay.hashes.begin(), replay.hashes.end());
    qint64 divergedAt = -1;
    std::uint64_t recordedHash = 0, replayedHash = 0;
    const auto compare = [&](qint64 tick, std::uint64_t hash) {
        const auto it = recorded.find(tick);
        // Keeps only the first mismatch, the one nearest the cause, since a difference in state
        // tends to carry into later hashes. Ticks without a recorded hash are ignored.
        if (it != recorded.end() && it->second != hash && divergedAt < 0) {
            divergedAt = tick;
            recordedHash = it->second;
            replayedHash = hash;
        }
    };

    BattleReport report;
    report.map = QFileInfo(replay.mapPath).completeBaseName();
    report.story = replay.kind == 1;
    report.seed = replay.seed;
    report.hashEvery = options.hashEvery;
    const Battle &battle = world.battle;
    report.hashes.push_back({0, battleHash(battle)});
    compare(0, report.hashes.back().hash);
    const qint64 available = qint64(replay.ticks.size());
    // A requested count can shorten the playback but not extend it: 500 asked of a 300-tick
    // recording plays 300.
    const qint64 limit = options.ticksGiven ? std::min(options.ticks, available) : available;
    qint64 tick = 0;
    while (tick < limit) {
        const ReplayTick &step = replay.ticks[size_t(tick)];
        // Counted before the step is played, so ticks[0] is tick 1 and the hash at tick 0 is the
        // state before any step.
        ++tick;
        window.enterTick(step);
        if (const ReplayMeasure *measure = window.measureChange())
            restoreMeasure(runner.ui(), *measure);
        // Events go in before the interface update, which reads the mouse position and button
        // presses; the widget it returns is what the world's tick then sees as hovered. The
        // keyboard and mouse managers advance after both. Another order could change the step's
        // outcome and with it the hashes.
        for (const ReplayEvent &e : step.events)
            feed(runner.keyboard(), runner.mouse(), e);
        world.hoveredWidget = runner.ui().update(step.elapsed);
        world.tick(step.elapsed, step.last);
        runner.keyboard().update(step.elapsed);
        runner.mouse().update(step.elapsed);
        // Leaves before the hashing, so the tick that ends the battle is counted in report.ticks
        // but its state is reported only as finalHash.
        if (!inBattle(world))
            break;
        // One hash serves two uses. With hashEvery 100 and a recorded hash at 150, tick 150 is
        // compared but not reported, while tick 200 is reported.
        if (recorded.count(tick) || tick % options.hashEvery == 0) {
            const std::uint64_t hash = battleHash(battle);
            compare(tick, hash);
            if (tick % options.hashEvery == 0)
                report.hashes.push_back({tick, hash});
        }
        // The test for > 0 comes first, so zero turns the timeline off without reaching the
        // modulo. The lines go to stderr to keep stdout for the report.
        if (options.timelineEvery > 0 && tick % options.timelineEvery == 0) {
            const QByteArray line = battleTimeline(battle, double(tick) * BattleOptions::kTickMilliseconds / 1000.0);
            std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        }
    }
    report.ticks = tick;
    report.seconds = double(tick) * BattleOptions::kTickMilliseconds / 1000.0;
    report.finalHash = battleHash(battle);
    if (report.story) {
        // A result of 0 leaves the story battle undecided; 4 is a win for slot 0 and every other
        // value a loss.
        if (world.scriptResult != 0) {
            report.winner = world.scriptResult == 4 ? 0 : -1;
            report.scriptResult = world.scriptResult == 4 ? QStringLiteral("won") : QStringLiteral("lost");
        }
    } else {
        int winner = -1;
        // With several sides still holding bases, as after a shortened playback, the report's
        // winner is left untouched.
        if (sidesWithBases(battle, &winner) <= 1)
            report.winner = winner;
    }
    report.takeTeams(battle, runner.repository());

    int status = 0;
    if (options.json) {
        JsonWriter json;
        report.writeJson(json);
        status = printJson("battle", json);
    } else {
        const QByteArray text = report.text();
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        if (std::fflush(stdout) != 0 || std::ferror(stdout))
            status = commandFailure("battle", QStringLiteral("cannot write to standard output"));
    }
    // Checked after the report is written, so a diverging run still prints it; the 1 replaces the
    // status of the output.
    if (divergedAt >= 0) {
        std::fprintf(stderr,
                     "ovtool battle: the replay diverges from the recording at tick %lld (recorded %s, replayed %s)\n",
                     static_cast<long long>(divergedAt), hashText(recordedHash).toUtf8().constData(),
                     hashText(replayedHash).toUtf8().constData());
        return 1;
    }
    std::fprintf(stderr, "ovtool battle: the replay matches the recording's %zu hashes\n", recorded.size());
    return status;
}

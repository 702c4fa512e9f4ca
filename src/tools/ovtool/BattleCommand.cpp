// `ovtool battle`: a battle of the game run without a window, for a number of ticks, with
// the state hashes that show whether two runs were the same battle.
#include "tools/ovtool/Commands.h"

#include "common/Json.h"
#include "data/AttributeRepository.h"
#include "math/Random.h"
#include "sim/BattleHash.h"
#include "sim/BattleResult.h"
#include "tools/ovtool/BattleOptions.h"
#include "tools/ovtool/BattleReport.h"
#include "tools/ovtool/BattleRunner.h"
#include "tools/ovtool/BattleTimeline.h"
#include "tools/ovtool/ReplayCommand.h"
#include "world/GameWorld.h"
#include "world/map/GameMap.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

// Refused input: one line, status 2.
int refuse(const QString &message)
{
    std::fprintf(stderr, "ovtool battle: %s\n", message.toUtf8().constData());
    return 2;
}

class SilentLog : public LogSink {
public:
    void logMessage(const QString &) override {}
};

// What the single-play menu knows of the map before the battle: whether its description
// asks for the map script.
bool mapAsksForScript(const QString &modName, const QString &mapFile)
{
    SilentLog log;
    Random unused; // a preview draws nothing
    GameMap probe(log, modName, unused);
    MapPreview preview;
    probe.mapPreview(mapFile.left(mapFile.size() - 4), preview);
    return preview.scripted;
}

// The races the mod's menu offers: line n of the race list is race n, up to the first race
// the mod lacks.
QString checkRaces(const QString &modName, const std::vector<BattleSide> &sides)
{
    SilentLog log;
    const AttributeRepository races(log, modName);
    int offered = 0;
    while (offered < BattleSide::kPlayableRaces && races.race(offered + 1))
        ++offered;
    for (const BattleSide &side : sides)
        if (side.race > offered)
            return QStringLiteral("unknown race %1: the mod has %2 race(s) to choose from").arg(side.race).arg(offered);
    return QString();
}

} // namespace

int battleCommand(const QStringList &args)
{
    if (args.size() == 1 && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        std::printf("Usage: %s\n", kBattleUsage);
        return 0;
    }
    BattleOptions options;
    QString error;
    bool usage = false;
    if (!parseBattleOptions(args, options, error, usage))
        return refuse(usage ? error + QStringLiteral(". Usage: ") + QLatin1String(kBattleUsage) : error);
    if (!options.replayFile.isEmpty())
        return replayCommand(options);
    if (!resolveBattleFiles(options, error))
        return refuse(error);

    // The game reads its mod as "./NAME/…" from the working directory; so does the runner,
    // from the mod's parent directory (every path of the options is absolute by now).
    const QFileInfo mod(options.modDirectory);
    if (!QDir::setCurrent(mod.absolutePath()))
        return refuse(mod.absolutePath() + QStringLiteral(": cannot be entered"));
    const QString modName = mod.fileName();
    if (const QString why = checkRaces(modName, options.sides); !why.isEmpty())
        return refuse(why);
    const bool story = !options.noScript && mapAsksForScript(modName, options.mapFile);
    if (story && options.sidesGiven)
        return refuse(
            options.mapFile
            + QStringLiteral(": the map's script brings its own sides; add --no-script to play it with --side"));

    StderrLog log;
    BattleRunner runner(log, modName, options.seed);
    if (!runner.start(options.mapFile, story, options.sides))
        return commandFailure("battle", QStringLiteral("the world did not start the battle"));

    BattleReport report;
    report.map = QFileInfo(options.mapFile).completeBaseName();
    report.story = story;
    report.seed = options.seed;
    report.hashEvery = options.hashEvery;
    const Battle &battle = runner.world().battle;
    report.hashes.push_back({0, battleHash(battle)});
    // A skirmish is over once at most one side still owns a base; otherwise the time runs out.
    // A story's script declares its own end (and may give the sides their bases later).
    qint64 tick = 0;
    bool decided = false;
    while (tick < options.ticks && !decided) {
        runner.tick();
        ++tick;
        if (tick % options.hashEvery == 0)
            report.hashes.push_back({tick, battleHash(battle)});
        if (options.timelineEvery > 0 && tick % options.timelineEvery == 0) {
            const QByteArray line = battleTimeline(battle, double(tick) * BattleOptions::kTickMilliseconds / 1000.0);
            std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        }
        if (!story) {
            int winner = -1;
            decided = sidesWithBases(battle, &winner) <= 1 && !options.fullTime;
            report.winner = winner;
        } else if (const int result = runner.world().scriptResult; result != 0) {
            // The script's `control` 4 (won: the player's team 0) or 5 (lost).
            decided = !options.fullTime;
            report.winner = result == 4 ? 0 : -1;
            report.scriptResult = result == 4 ? QStringLiteral("won") : QStringLiteral("lost");
        }
    }
    report.ticks = tick;
    report.seconds = double(tick) * BattleOptions::kTickMilliseconds / 1000.0;
    report.finalHash = battleHash(battle);
    report.takeTeams(battle, runner.repository());

    if (options.json) {
        JsonWriter json;
        report.writeJson(json);
        return printJson("battle", json);
    }
    const QByteArray text = report.text();
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        return commandFailure("battle", QStringLiteral("cannot write to standard output"));
    return 0;
}

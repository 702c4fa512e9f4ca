/*
 * Turns the arguments of the battle command into a BattleOptions in two passes. parseBattleOptions
 * looks at the words alone: it checks the numbers, rejects options that contradict each other and
 * fills in defaults. resolveBattleFiles then goes to the disk, tests that map and mod can be read
 * and makes their paths absolute, which must happen before the caller changes its working
 * directory. A failure returns false with one message in error, and the options may then be half
 * filled.
 */
#include "tools/ovtool/BattleOptions.h"

#include "world/map/TerrainFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

// Printed for --help and appended to errors that set usage. A new option belongs here, in the
// chain of branches and, if it has a value, in takesValue.
const char *const kBattleUsage =
    "ovtool battle MAPFILE [--mod DIR] [--side RACE[:ALLY[:COMMANDERS[:LEVEL]]]]... [--seed N] "
    "[--ticks T | --seconds S] [--hash-every K] [--timeline SECONDS] [--no-script] [--full-time] [--json] | "
    "ovtool battle --replay FILE [--mod DIR] [--ticks T | --seconds S] [--hash-every K] [--timeline SECONDS] "
    "[--json]";

namespace {

// Longer runs are mistakes, not battles (a day of simulated time is about six million).
constexpr qint64 kMaxTicks = 1000000000;
constexpr qint64 kMicrosecondsPerTick = qint64(BattleOptions::kTickMilliseconds) * 1000;

// A whole number from the command line: digits with an optional minus sign, nothing else.
bool wholeNumber(const QString &text, qint64 &value)
{
    // A number of twelve characters fits in a qint64, so callers can test the range on the real
    // value before they narrow it.
    if (text.isEmpty() || text.size() > 12)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!text[i].isDigit() && !(i == 0 && text[i] == u'-' && text.size() > 1))
            return false;
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok;
}

bool parseSide(const QString &text, BattleSide &side, QString &error)
{
    const QStringList parts = text.split(u':');
    // Defaults for parts left off the end: "2:1" gives race 2, alliance 1, one commander, level 0.
    // A part left empty in the middle, as in "2::3", is refused, since wholeNumber takes no empty
    // text.
    qint64 v[4] = {0, BattleSide::kNoAlliance, 1, 0};
    // Must precede the loop, which writes v[i] for each part and has room for four.
    if (parts.size() > 4) {
        error = QStringLiteral("--side %1: at most RACE:ALLY:COMMANDERS:LEVEL").arg(text);
        return false;
    }
    const char *const names[4] = {"race", "alliance", "number of commanders", "level"};
    for (qsizetype i = 0; i < parts.size(); ++i)
        if (!wholeNumber(parts[i], v[i])) {
            error = QStringLiteral("--side %1: the %2 '%3' is not a whole number")
                        .arg(text, QLatin1String(names[i]), parts[i]);
            return false;
        }
    if (v[0] < BattleSide::kRandomRace || v[0] > BattleSide::kPlayableRaces) {
        error = QStringLiteral("--side %1: unknown race %2 (0 random, 1, 2 or 3)").arg(text).arg(v[0]);
        return false;
    }
    if (v[1] != BattleSide::kNoAlliance && v[1] != 1 && v[1] != 2) {
        error = QStringLiteral("--side %1: unknown alliance %2 (-1 none, 1 or 2)").arg(text).arg(v[1]);
        return false;
    }
    if (v[2] < 1 || v[2] > BattleSide::kMaxCommanders) {
        error =
            QStringLiteral("--side %1: %2 commanders (1 to %3)").arg(text).arg(v[2]).arg(BattleSide::kMaxCommanders);
        return false;
    }
    if (v[3] < 0 || v[3] > BattleSide::kMaxLevel) {
        error = QStringLiteral("--side %1: unknown level %2 (0 to %3)").arg(text).arg(v[3]).arg(BattleSide::kMaxLevel);
        return false;
    }
    // Written after all the checks, so a refused text leaves side untouched.
    side.race = int(v[0]);
    side.ally = int(v[1]);
    side.commanders = int(v[2]);
    side.level = int(v[3]);
    return true;
}

// Seconds to ticks, rounded up, in whole microseconds so that 0.014 s is one tick and not
// two through the binary fraction's error.
bool secondsToTicks(double seconds, qint64 &ticks)
{
    // NaN would pass both comparisons, hence isfinite. The upper bound keeps the result within
    // kMaxTicks and the microseconds within a qint64.
    if (!std::isfinite(seconds) || seconds < 0.0
        || seconds > double(kMaxTicks) * BattleOptions::kTickMilliseconds / 1000.0)
        return false;
    const qint64 microseconds = std::llround(seconds * 1e6);
    // Adding one less than a tick makes the division round up: at 14000 microseconds a tick, 14000
    // gives 27999 / 14000 = 1, 15000 gives 28999 / 14000 = 2, and 0 stays 0.
    ticks = (microseconds + kMicrosecondsPerTick - 1) / kMicrosecondsPerTick;
    return true;
}

} // namespace

// Goes through the arguments once and then checks how they fit together, as they may come in any
// order. A repeated option overwrites its earlier value, except --side, which adds a side.
bool parseBattleOptions(const QStringList &args, BattleOptions &options, QString &error, bool &usage)
{
    usage = false;
    bool ticksGiven = false, secondsGiven = false, seedGiven = false;
    qint64 ticks = 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // An option with a value that is missing from this list would reach its branch with an
        // empty one. The next word is taken whatever it looks like: "--mod --json" names a
        // directory "--json".
        const bool takesValue = arg == QLatin1String("--mod") || arg == QLatin1String("--side")
                                || arg == QLatin1String("--seed") || arg == QLatin1String("--ticks")
                                || arg == QLatin1String("--seconds") || arg == QLatin1String("--hash-every")
                                || arg == QLatin1String("--timeline") || arg == QLatin1String("--replay");
        if (takesValue && i + 1 >= args.size()) {
            error = arg + QStringLiteral(" needs a value");
            usage = true;
            return false;
        }
        const QString value = takesValue ? args[++i] : QString();
        qint64 number = 0;
        if (arg == QLatin1String("--json")) {
            options.json = true;
        } else if (arg == QLatin1String("--full-time")) {
            options.fullTime = true;
        } else if (arg == QLatin1String("--no-script")) {
            options.noScript = true;
        } else if (arg == QLatin1String("--replay")) {
            options.replayFile = value;
        } else if (arg == QLatin1String("--mod")) {
            options.modDirectory = value;
        } else if (arg == QLatin1String("--side")) {
            if (options.sides.size() >= size_t(BattleOptions::kMaxSides)) {
                error = QStringLiteral("at most %1 sides").arg(BattleOptions::kMaxSides);
                return false;
            }
            BattleSide side;
            if (!parseSide(value, side, error))
                return false;
            options.sides.push_back(side);
            options.sidesGiven = true;
        } else if (arg == QLatin1String("--seed")) {
            if (!wholeNumber(value, number) || number < 0 || number > qint64(UINT32_MAX)) {
                error = QStringLiteral("--seed %1: not a whole number from 0 to %2").arg(value).arg(UINT32_MAX);
                return false;
            }
            options.seed = std::uint32_t(number);
            seedGiven = true;
        } else if (arg == QLatin1String("--ticks")) {
            if (!wholeNumber(value, ticks) || ticks < 0 || ticks > kMaxTicks) {
                error = QStringLiteral("--ticks %1: not a whole number from 0 to %2").arg(value).arg(kMaxTicks);
                return false;
            }
            ticksGiven = true;
        } else if (arg == QLatin1String("--seconds")) {
            bool ok = false;
            if (!secondsToTicks(value.toDouble(&ok), ticks) || !ok) {
                error = QStringLiteral("--seconds %1: not a number of seconds from 0 up").arg(value);
                return false;
            }
            secondsGiven = true;
        } else if (arg == QLatin1String("--hash-every")) {
            // battleCommand takes the tick modulo this number, so 0 must not get through.
            if (!wholeNumber(value, number) || number < 1 || number > kMaxTicks) {
                error = QStringLiteral("--hash-every %1: not a whole number of ticks from 1 up").arg(value);
                return false;
            }
            options.hashEvery = int(number);
        } else if (arg == QLatin1String("--timeline")) {
            bool ok = false;
            qint64 every = 0;
            // To battleCommand 0 means no timeline, so a time that comes to zero ticks is refused;
            // 0.001 s still becomes one tick.
            if (!secondsToTicks(value.toDouble(&ok), every) || !ok || every < 1) {
                error = QStringLiteral("--timeline %1: not a number of seconds above 0").arg(value);
                return false;
            }
            options.timelineEvery = int(std::min<qint64>(every, kMaxTicks));
        } else if (arg.startsWith(u'-') && arg.size() > 1) {
            error = QStringLiteral("unknown option ") + arg;
            usage = true;
            return false;
        } else if (options.mapFile.isEmpty()) {
            options.mapFile = arg;
        } else {
            error = QStringLiteral("one map only: ") + arg;
            usage = true;
            return false;
        }
    }
    const bool replay = !options.replayFile.isEmpty();
    // The recording brings its map, sides and seed.
    if (replay
        && (!options.mapFile.isEmpty() || options.sidesGiven || seedGiven || options.noScript || options.fullTime)) {
        error = QStringLiteral("--replay brings its own map, sides and seed");
        usage = true;
        return false;
    }
    if (!replay && options.mapFile.isEmpty()) {
        error = QStringLiteral("no map given");
        usage = true;
        return false;
    }
    if (ticksGiven && secondsGiven) {
        error = QStringLiteral("--ticks and --seconds both say how long; give one");
        usage = true;
        return false;
    }
    if (replay) {
        // A replay gets no default length: ticks stays 0, and ticksGiven tells that from a 0 asked
        // for.
        options.ticksGiven = ticksGiven || secondsGiven;
        options.ticks = ticks;
        return true;
    }
    if (!ticksGiven && !secondsGiven)
        secondsToTicks(BattleOptions::kDefaultSeconds, ticks);
    options.ticks = ticks;
    // sidesGiven stays false for these defaults, so battleCommand still accepts a map whose script
    // brings its own sides.
    if (!options.sidesGiven) {
        // Two computer sides of different races.
        options.sides = {BattleSide{1, BattleSide::kNoAlliance, 1, 0}, BattleSide{2, BattleSide::kNoAlliance, 1, 0}};
    }
    return true;
}

bool resolveBattleFiles(BattleOptions &options, QString &error)
{
    const QFileInfo map(options.mapFile);
    if (!map.exists()) {
        error = options.mapFile + QStringLiteral(": no such map file");
        return false;
    }
    // suffix() is the part after the last dot, and case counts: "a.b.ovm" passes, "a.OVM" does
    // not. battleCommand relies on this when it cuts four characters off the name.
    if (!map.isFile() || map.suffix() != QLatin1String("ovm")) {
        error = options.mapFile + QStringLiteral(": not a map file (NAME.ovm)");
        return false;
    }
    QFile file(map.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly)) {
        error = options.mapFile + QStringLiteral(": ") + file.errorString();
        return false;
    }
    // The game would start on an empty map; a runner that did so would report a battle
    // that nobody asked for.
    TerrainFile terrain;
    QString why;
    // The parsed terrain is dropped; reading it is the test. If the reader gives no reason, the
    // file's own error stands in.
    if (!readTerrainFile(file.readAll(), terrain, &why)) {
        error = options.mapFile + QStringLiteral(": ") + (why.isEmpty() ? file.errorString() : why);
        return false;
    }
    options.mapFile = QDir::cleanPath(map.absoluteFilePath());

    if (options.modDirectory.isEmpty()) {
        const QDir folder = map.absoluteDir();
        if (folder.dirName() != QLatin1String("map")) {
            error = options.mapFile + QStringLiteral(": not in a mod's map folder; name the mod with --mod");
            return false;
        }
        // cleanPath folds the ".." away: mods/foo/map/.. becomes mods/foo. battleCommand takes the
        // last part as the mod's name, which would otherwise be "..".
        options.modDirectory = QDir::cleanPath(folder.absoluteFilePath(QStringLiteral("..")));
    } else {
        const QString given = options.modDirectory;
        // This also removes a trailing slash, which would leave the mod's name empty.
        options.modDirectory = QDir::cleanPath(QFileInfo(given).absoluteFilePath());
        if (!QFileInfo(options.modDirectory).isDir()) {
            error = given + QStringLiteral(": no such mod directory");
            return false;
        }
    }
    const QFileInfo mod(options.modDirectory);
    // The root directory has no name, and battleCommand opens the mod by name from its parent. For
    // a directory, executable means that it may be entered.
    if (mod.fileName().isEmpty() || !mod.isReadable() || !mod.isExecutable()) {
        error = options.modDirectory + QStringLiteral(": not a mod directory that can be read");
        return false;
    }
    for (const char *definitions : {"race.xml", "unit.xml"}) {
        const QFileInfo f(QDir(options.modDirectory).filePath(QLatin1String(definitions)));
        if (!f.isFile() || !f.isReadable()) {
            error =
                options.modDirectory + QStringLiteral(": not a mod (no readable %1)").arg(QLatin1String(definitions));
            return false;
        }
    }
    return true;
}

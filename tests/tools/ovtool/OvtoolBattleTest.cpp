// `ovtool battle`, the headless battle runner, run as a program on the built default mod.
#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The build directory comes from the environment when the test runs, not when it is compiled. With
// OV_BUILD_DIR unset the path becomes plain "/ov", so the variable has to be set for these tests
// to find the mod.
QString builtMod()
{
    return qEnvironmentVariable("OV_BUILD_DIR") + QStringLiteral("/ov");
}

// Takes the map's name without its suffix: "duel" becomes <build>/ov/map/duel.ovm.
QString builtMap(const QString &name)
{
    return builtMod() + QStringLiteral("/map/") + name + QStringLiteral(".ovm");
}

// Puts the subcommand first, so callers pass only what follows `ovtool battle`. The exit status is
// left unchecked here because some tests expect a refusal.
ProgramRun battle(const QStringList &args)
{
    return runOvtool(QStringList{"battle"} + args);
}

// Uses EXPECT rather than ASSERT because gtest's fatal checks can't be used in a function that
// returns a value. Output that doesn't parse gives an empty object, in which a missing number
// later reads as 0 and a missing string as empty.
QJsonObject json(const ProgramRun &run)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(run.out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out.left(300).toStdString();
    EXPECT_TRUE(doc.isObject());
    return doc.object();
}

// A battle's JSON, with the run's log shown when it failed.
QJsonObject battleJson(const QStringList &args)
{
    const ProgramRun run = battle(args + QStringList{"--json"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    return json(run);
}

// Creates the missing parent folders and replaces the file's content. A failed ASSERT returns from
// this helper only, so the calling test goes on. Opening a symbolic link for writing would change
// the file it points to, so a linked entry must be removed before it is written here.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The built default mod, linked entry by entry into a scratch directory so that a test can
// see what a run leaves in the mod and add maps of its own.
struct ScratchMod {
    // Must stay declared before `path`, whose initialiser uses it. The directory and the links in
    // it are deleted with the struct; the linked originals stay.
    QTemporaryDir dir;
    QString path = dir.filePath("mine");

    ScratchMod()
    {
        const QDir built(builtMod());
        // "map" is a real folder rather than a link, so maps that a test adds land in the scratch
        // copy and not in the built mod. This call creates "mine" as well.
        QDir().mkpath(path + "/map");
        // config.xml is left out so that its later presence can only mean that a run wrote it.
        for (const QFileInfo &entry : built.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (entry.fileName() != "config.xml" && entry.fileName() != "map")
                QFile::link(entry.absoluteFilePath(), path + "/" + entry.fileName());
        for (const QFileInfo &entry :
             QDir(built.filePath("map")).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
            QFile::link(entry.absoluteFilePath(), path + "/map/" + entry.fileName());
    }
    // Names at the top level only: a new or missing entry beside "map" shows up, but a change
    // inside "map" or in a file's content does not.
    QStringList entries() const { return QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
};

} // namespace

// Runs one set of arguments four times: twice with seed 7 and once with seed 8 as JSON, then with
// seed 7 as text. Equality has to hold for the hashes along the way as well as the final one, so a
// divergence that later evens out is caught too.
TEST(OvtoolBattle, TheSameSeedGivesTheSameBattleAndAnotherSeedAnother)
{
    // Random races: the seed chooses them as well as the start points and the bases' yaws.
    const QStringList args{builtMap("skirmish4"), "--side", "0", "--side", "0:1", "--side", "2", "--ticks", "60",
                           "--hash-every",        "20"};
    const QJsonObject first = battleJson(args + QStringList{"--seed", "7"});
    const QJsonObject again = battleJson(args + QStringList{"--seed", "7"});
    const QJsonObject other = battleJson(args + QStringList{"--seed", "8"});

    const QJsonArray hashes = first["hashes"].toArray();
    ASSERT_EQ(hashes.size(), 4) << "ticks 0, 20, 40 and 60";
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(hashes[i]["tick"].toInt(), 20 * i);
        EXPECT_EQ(hashes[i]["hash"].toString().size(), 16);
    }
    // 60 is a multiple of 20, so the last periodic hash is taken at the closing tick and must
    // equal the final one. With --ticks 50 the last periodic hash would be from tick 40.
    EXPECT_EQ(hashes[3]["hash"], first["finalHash"]);
    EXPECT_EQ(again["hashes"], first["hashes"]);
    EXPECT_EQ(again["finalHash"], first["finalHash"]);
    EXPECT_EQ(again["teams"], first["teams"]);
    EXPECT_NE(other["finalHash"], first["finalHash"]);
    // Compares whole entries. Both hold tick 0, so the difference can only come from the hash.
    EXPECT_NE(other["hashes"].toArray()[0], hashes[0]) << "the seed shapes the battle from its start";

    // The readable summary is the same battle.
    const ProgramRun text = battle(args + QStringList{"--seed", "7"});
    ASSERT_EQ(text.status, 0) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains("final     " + first["finalHash"].toString().toUtf8())) << text.out.toStdString();
}

// The timeline goes to standard error and the report to standard output, which is why the two
// reports can be compared byte for byte.
TEST(OvtoolBattle, TheTimelineShowsEachTeamAtItsTimesWithoutChangingTheBattle)
{
    // Both times are whole numbers of 14 ms ticks: 2.8 s is 200 ticks and 1.4 s is 100, so the
    // second sample falls exactly on the end of the battle.
    const QStringList args{builtMap("skirmish4"), "--side", "1", "--side", "2", "--seed", "4", "--seconds", "2.8"};
    const ProgramRun plain = battle(args);
    const ProgramRun traced = battle(args + QStringList{"--timeline", "1.4"});
    ASSERT_EQ(traced.status, 0) << traced.err.toStdString();
    EXPECT_EQ(traced.out, plain.out) << "the same battle";
    QStringList lines;
    // Standard error carries other log lines too, so only the team rows are kept. simplified()
    // folds the column padding into single spaces, which lets the checks below ignore the widths.
    for (const QString &line : QString::fromUtf8(traced.err).split(u'\n'))
        if (line.contains(QLatin1String("  team ")))
            lines << line.simplified();
    ASSERT_EQ(lines.size(), 4) << traced.err.toStdString() << "two teams at 1.4 s and at 2.8 s";
    // Times are printed in whole seconds, so 1.4 shows as 1 and 2.8 as 3. Rows are ordered by time
    // and then by team: index 0 is team 0 at the first sample, index 3 is team 1 at the second.
    EXPECT_TRUE(lines[0].startsWith("1 s team 0 resources ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[3].startsWith("3 s team 1 resources ")) << lines[3].toStdString();
    for (const QString &line : lines) {
        EXPECT_TRUE(line.contains(" bases 1 (")) << line.toStdString();
        EXPECT_TRUE(line.contains(" commanders 1/1 (capsules 0)")) << line.toStdString();
    }
}

// A side reads race:alliance:commanders:level, and fields may be left off from the right.
// "3:2:2:1" is race 3, alliance 2, two commanders, level 1; a bare "1" gives race 1 with the
// defaults.
TEST(OvtoolBattle, TheSidesAreTheMenusRowsAndTheReportShowsThem)
{
    const QJsonObject o = battleJson({builtMap("skirmish4"), "--side", "1", "--side", "3:2:2:1", "--side", "2:2:6:3",
                                      "--seed", "3", "--seconds", "1"});
    EXPECT_EQ(o["seed"].toInt(), 3);
    EXPECT_EQ(o["kind"].toString(), "skirmish");
    EXPECT_EQ(o["map"].toString(), "skirmish4");
    EXPECT_EQ(o["ticks"].toInt(), 72) << "1000 / 14 ms, rounded up";
    EXPECT_DOUBLE_EQ(o["seconds"].toDouble(), 72 * 0.014);
    EXPECT_EQ(o["hashes"].toArray().size(), 1) << "only tick 0 within 500 ticks";

    const QJsonArray teams = o["teams"].toArray();
    ASSERT_EQ(teams.size(), 3);
    struct Row {
        int race, alliance, commanders, level;
    };
    // The expected rows in the order of the --side options. The first shows the defaults: no
    // alliance (-1), one commander, level 0.
    const Row rows[] = {{1, -1, 1, 0}, {3, 2, 2, 1}, {2, 2, 6, 3}};
    for (int t = 0; t < 3; ++t) {
        const QJsonObject team = teams[t].toObject();
        EXPECT_EQ(team["team"].toInt(), t);
        EXPECT_EQ(team["race"].toInt(), rows[t].race) << t;
        EXPECT_FALSE(team["raceName"].toString().isEmpty()) << t;
        EXPECT_EQ(team["alliance"].toInt(), rows[t].alliance) << t;
        EXPECT_EQ(team["commanders"].toInt(), rows[t].commanders) << t;
        EXPECT_EQ(team["level"].toInt(), rows[t].level) << t;
        // 500 to start with and a second of the base's income, less what its builder spent.
        EXPECT_GE(team["resources"].toDouble(), 0.0) << t;
        EXPECT_LT(team["resources"].toDouble(), 520.0) << t;
        // One base each to start with (and what the builder put up since); every commander
        // flies a flagship beside it, with its escort.
        EXPECT_EQ(team["buildings"].toInt() - team["built"].toInt(), 1) << t;
        // The default of -1 makes a missing key fail; a plain toInt() would turn it into a passing
        // 0. The same trick is used for other counters below.
        EXPECT_GE(team["skillsUsed"].toInt(-1), 0) << t;
        // Maps each unit type to how many the team has, so the total is the sum of the values.
        const QJsonObject units = team["units"].toObject();
        int count = 0;
        for (const QJsonValue v : units)
            count += v.toInt();
        EXPECT_GT(count, rows[t].commanders) << t;
        EXPECT_GT(team["durability"].toDouble(), 0.0) << t;
        // What the team's weapons did.
        for (const char *key : {"shots", "hits", "sshots", "damage"})
            EXPECT_TRUE(team.contains(key)) << t << " " << key;
        EXPECT_LE(team["hits"].toInt(), team["shots"].toInt()) << t;
        EXPECT_LE(team["sshots"].toInt(), team["hits"].toInt()) << t;
        EXPECT_GE(team["damage"].toDouble(), 0.0) << t;
    }
    EXPECT_NE(teams[0]["units"], teams[1]["units"]) << "each race has a base of its own";
}

// The same map is run with and without its script. The kind, the number of sides and the log must
// all change together.
TEST(OvtoolBattle, AStoryMapRunsItsScriptUnlessToldNotTo)
{
    const ProgramRun story = battle({builtMap("story1"), "--ticks", "5", "--json"});
    ASSERT_EQ(story.status, 0) << story.err.toStdString();
    EXPECT_TRUE(story.err.contains("地图脚本装载成功!")) << story.err.toStdString();
    const QJsonObject s = json(story);
    EXPECT_EQ(s["kind"].toString(), "story");
    EXPECT_EQ(s["teams"].toArray().size(), 4) << "a story brings its four sides";

    const ProgramRun skirmish = battle({builtMap("story1"), "--no-script", "--ticks", "5", "--json"});
    ASSERT_EQ(skirmish.status, 0) << skirmish.err.toStdString();
    // Searches for the words that begin the loading message, not the whole message, so a failed
    // attempt to load the script that logs the same words would be caught as well.
    EXPECT_FALSE(skirmish.err.contains("地图脚本")) << skirmish.err.toStdString();
    const QJsonObject k = json(skirmish);
    EXPECT_EQ(k["kind"].toString(), "skirmish");
    const QJsonArray teams = k["teams"].toArray();
    ASSERT_EQ(teams.size(), 2) << "the two default sides";
    EXPECT_EQ(teams[0]["race"].toInt(), 1);
    EXPECT_EQ(teams[1]["race"].toInt(), 2);
    // One start point: the second side joins without a base, as in the game.
    EXPECT_EQ(teams[0]["buildings"].toInt() - teams[0]["built"].toInt() + teams[1]["buildings"].toInt()
                  - teams[1]["built"].toInt(),
              1);
    // The log counts sides from 1 and the JSON from 0, so side 2 here is teams[1].
    EXPECT_TRUE(skirmish.err.contains("阵营2没有剩余的出生点")) << skirmish.err.toStdString();
}

TEST(OvtoolBattle, TheStoryMissionEndsAtItsScriptedResult)
{
    // The default mod's mission, the player's flagship flown by the computer: won or lost, as
    // the script declares it, well before ten minutes.
    const ProgramRun run = battle({builtMap("story1"), "--seconds", "600", "--json"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("执行地图脚本时失败")) << run.err.toStdString();
    const QJsonObject o = json(run);
    const QJsonObject result = o["result"].toObject();
    const QString scripted = result["script"].toString();
    ASSERT_TRUE(scripted == "won" || scripted == "lost") << run.out.left(400).toStdString();
    // The player is team 0. A lost mission reports -1, no winner, rather than the number of an
    // enemy team.
    EXPECT_EQ(result["winner"].toInt(), scripted == "won" ? 0 : -1);
    // 600000 / 14 is 42857 in whole numbers, and the time limit rounds up to 42858 ticks. A
    // smaller count proves that the script ended the battle and not the clock.
    EXPECT_LT(o["ticks"].toInteger(), 600 * 1000 / 14);
    EXPECT_TRUE(run.err.contains("第一章:残骸之谜")) << "the script's own log line";

    // Each result as the script declares it, in the tick it does; pictures are checked by name
    // only, and a name that leaves the map's folder is refused all the same.
    const struct {
        int control;
        const char *script;
        int winner;
    } cases[] = {{4, "won", 0}, {5, "lost", -1}};
    for (const auto &c : cases) {
        // Each case gets a mod of its own, so the script written for one result can't reach the
        // next.
        ScratchMod mod;
        // The entry is a link to the built mod's script. Without this removal the write below
        // would go through it and overwrite the original.
        QFile::remove(mod.path + "/map/story1.lua");
        // The script fills three entries and then sets the size to 3. Two name a picture, one
        // inside the map's folder and one outside it; the last declares the result through its
        // control number.
        writeFile(mod.path + "/map/story1.lua", "outbuffer = { size = 0 }\n"
                                                "function main()\n"
                                                "  outbuffer[0] = { operation = 15, texname = 'skytexture.png' }\n"
                                                "  outbuffer[1] = { operation = 15, texname = '../../race.xml' }\n"
                                                "  outbuffer[2] = { operation = 14, control = "
                                                    + QByteArray::number(c.control)
                                                    + " }\n"
                                                      "  outbuffer.size = 3\n"
                                                      "end\n");
        const ProgramRun quick = battle({mod.path + "/map/story1.ovm", "--seconds", "60", "--json"});
        ASSERT_EQ(quick.status, 0) << quick.err.toStdString();
        const QJsonObject q = json(quick);
        // Declaring the result in the first call of main() stops the battle after one tick, far
        // from the 60 second limit.
        EXPECT_EQ(q["ticks"].toInt(), 1) << c.script;
        EXPECT_EQ(q["result"]["script"].toString(), c.script);
        EXPECT_EQ(q["result"]["winner"].toInt(), c.winner);
        // Exactly one complaint: the picture inside the folder passes without a message, and only
        // the path that climbs out is reported.
        EXPECT_EQ(quick.err.count("无法载入贴图"), 1) << quick.err.toStdString();
        EXPECT_TRUE(quick.err.contains("无法载入贴图:../../race.xml")) << quick.err.toStdString();
    }
}

// A map outside the mod, played with the mod it names; the run leaves the mod as it was
// (the world would save the player's settings into it when it ends).
TEST(OvtoolBattle, AMapElsewhereWithTheModItNamesAndTheModLeftAlone)
{
    ScratchMod mod;
    const QStringList before = mod.entries();
    // The new name has a space and differs from the original. The description and the texture
    // folder copied below must carry the same base name, "duel copy", to belong to this map.
    const QString map = mod.dir.filePath("maps/duel copy.ovm");
    QDir().mkpath(QFileInfo(map).path());
    ASSERT_TRUE(QFile::copy(builtMap("duel"), map));
    ASSERT_TRUE(QFile::copy(builtMod() + "/map/duel.xml", mod.dir.filePath("maps/duel copy.xml")));
    ASSERT_TRUE(QFile::link(builtMod() + "/map/duel-texture", mod.dir.filePath("maps/duel copy-texture")));

    const QJsonObject o = battleJson({map, "--mod", mod.path, "--ticks", "3", "--seed", "11"});
    EXPECT_EQ(o["map"].toString(), "duel copy");
    EXPECT_EQ(o["teams"].toArray().size(), 2);
    for (const QJsonValue &team : o["teams"].toArray())
        EXPECT_EQ(team["buildings"].toInt() - team["built"].toInt(), 1)
            << "the map's description gives its start points";
    EXPECT_EQ(mod.entries(), before);
    EXPECT_FALSE(QFile::exists(mod.path + "/config.xml"));

    // The same battle from the mod's own copy of the map, found without --mod.
    const QJsonObject own = battleJson({mod.path + "/map/duel.ovm", "--ticks", "3", "--seed", "11"});
    // The hash must not depend on the map's name or folder, since those are all that differ
    // between the two runs.
    EXPECT_EQ(own["finalHash"].toString(), o["finalHash"].toString());
    EXPECT_EQ(mod.entries(), before);
}

// Each case is one command line and a piece of the message it must give. The files made first
// supply the inputs that exist but can't be used.
TEST(OvtoolBattle, RefusedInputIsOneLineAndStatusTwo)
{
    ScratchMod mod;
    writeFile(mod.path + "/map/broken.ovm", "not a terrain file");
    writeFile(mod.dir.filePath("loose.ovm"), QByteArray());
    QDir().mkpath(mod.dir.filePath("elsewhere"));
    // This copy has no mod around it, whereas the "nomod" one below sits in a "map" folder whose
    // parent lacks race.xml. The two get different messages.
    ASSERT_TRUE(QFile::copy(builtMap("duel"), mod.dir.filePath("elsewhere/duel.ovm")));
    QDir().mkpath(mod.dir.filePath("nomod/map"));
    ASSERT_TRUE(QFile::copy(builtMap("duel"), mod.dir.filePath("nomod/map/duel.ovm")));
    // A mod with one race to choose besides the neutral one.
    QDir().mkpath(mod.dir.filePath("onerace/map"));
    ASSERT_TRUE(QFile::copy(builtMap("duel"), mod.dir.filePath("onerace/map/duel.ovm")));
    ASSERT_TRUE(QFile::link(builtMod() + "/unit.xml", mod.dir.filePath("onerace/unit.xml")));
    // Races count from 0 with the neutral one first, so "one" is race 1 and race 2 is the first
    // number out of range.
    writeFile(mod.dir.filePath("onerace/race.xml"),
              "<races><race name=\"neutral\"/><race name=\"one\"><building id=\"0\"/></race></races>");

    const QString duel = builtMap("duel");
    struct Case {
        QStringList args;
        const char *says;
    };
    // Many values sit just past a limit: race 4, alliances 0 and 3, 0 and 7 commanders, level 4, a
    // fifth side, and seed 4294967296, which is 2^32. The last three replay cases name a file that
    // is no replay yet expect the complaint about the options, so that check has to come before
    // the file is read.
    const Case cases[] = {
        {{mod.path + "/map/missing.ovm"}, "no such map file"},
        {{duel, "--side", "4"}, "unknown race 4"},
        {{duel, "--side", "-1"}, "unknown race -1"},
        {{duel, "--side", "x"}, "not a whole number"},
        {{duel, "--side", "1.5"}, "not a whole number"},
        {{duel, "--side", "1:0"}, "unknown alliance 0"},
        {{duel, "--side", "1:3"}, "unknown alliance 3"},
        {{duel, "--side", "1:1:0"}, "0 commanders"},
        {{duel, "--side", "1:1:7"}, "7 commanders"},
        {{duel, "--side", "1:1:1:4"}, "unknown level 4"},
        {{duel, "--side", "1:1:1:1:1"}, "at most"},
        {{duel, "--side", "1", "--side", "1", "--side", "1", "--side", "1", "--side", "1"}, "at most 4 sides"},
        {{duel, "--seed", "-1"}, "--seed"},
        {{duel, "--seed", "4294967296"}, "--seed"},
        {{duel, "--ticks", "10", "--seconds", "1"}, "give one"},
        {{duel, "--seconds", "nan"}, "--seconds"},
        {{duel, "--hash-every", "0"}, "--hash-every"},
        {{duel, "--timeline", "0"}, "--timeline"},
        {{duel, "--ticks"}, "needs a value"},
        {{duel, "--fast"}, "unknown option --fast"},
        {{}, "no map given"},
        {{mod.path + "/map/broken.ovm"}, "broken.ovm:"},
        {{mod.dir.filePath("loose.ovm")}, "loose.ovm:"},
        {{mod.path + "/map"}, "not a map file"},
        {{mod.dir.filePath("elsewhere/duel.ovm")}, "name the mod with --mod"},
        {{duel, "--mod", mod.dir.filePath("none")}, "no such mod directory"},
        {{mod.dir.filePath("nomod/map/duel.ovm")}, "not a mod (no readable race.xml)"},
        {{mod.dir.filePath("onerace/map/duel.ovm"), "--side", "1", "--side", "2"}, "unknown race 2: the mod has 1"},
        {{builtMap("story1"), "--side", "1"}, "add --no-script"},
        {{"--replay", mod.dir.filePath("none.ovr")}, "no such replay file"},
        {{"--replay", mod.path + "/map/duel.xml"}, "not a replay file"},
        {{"--replay", mod.path + "/map/duel.xml", duel}, "brings its own map"},
        {{"--replay", mod.path + "/map/duel.xml", "--seed", "3"}, "brings its own map"},
        {{"--replay", mod.path + "/map/duel.xml", "--full-time"}, "brings its own map"},
    };
    for (const Case &c : cases) {
        const ProgramRun run = battle(c.args);
        const QString line = QString::fromUtf8(run.err);
        EXPECT_EQ(run.status, 2) << c.args.join(' ').toStdString() << "\n" << line.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << c.args.join(' ').toStdString();
        // One newline means a single message with its line ending; a second line, such as a usage
        // text or a stray log line, would fail.
        EXPECT_EQ(line.count(u'\n'), 1) << line.toStdString();
        EXPECT_TRUE(line.startsWith("ovtool battle: ")) << line.toStdString();
        EXPECT_TRUE(line.contains(QLatin1String(c.says))) << c.says << " in " << line.toStdString();
    }
    EXPECT_FALSE(QFile::exists(mod.path + "/config.xml"));
}

// The --seconds and --ticks values are upper limits: a battle with a winner stops early, one
// without runs to the limit.
TEST(OvtoolBattle, TheBattleEndsWhenOneSideAloneOwnsABase)
{
    // One start point: the second side never gets a base, so the first wins at the first tick.
    const QJsonObject won = battleJson({builtMap("story1"), "--no-script", "--seconds", "5"});
    EXPECT_EQ(won["ticks"].toInt(), 1);
    const QJsonObject result = won["result"].toObject();
    // The default of -2 tells a missing winner from -1, which is a real answer meaning that nobody
    // won.
    EXPECT_EQ(result["winner"].toInt(-2), 0);
    EXPECT_DOUBLE_EQ(result["seconds"].toDouble(), 0.014);

    // Two bases on two sides: the time runs out first.
    const QJsonObject open = battleJson({builtMap("duel"), "--ticks", "20"});
    // No --side is given, so the two default sides play, each with a start point on this map. All
    // 20 ticks run, and 20 * 0.014 gives 0.28 s.
    EXPECT_EQ(open["ticks"].toInt(), 20);
    EXPECT_EQ(open["result"].toObject()["winner"].toInt(-2), -1);
    EXPECT_DOUBLE_EQ(open["result"].toObject()["seconds"].toDouble(), 20 * 0.014);
    for (const QJsonValue &team : open["teams"].toArray())
        for (const char *key : {"built", "lost", "promotions", "capsules"})
            EXPECT_GE(team[key].toInt(-1), 0) << key;
}

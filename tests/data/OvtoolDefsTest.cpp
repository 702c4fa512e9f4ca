/*
 * Runs "ovtool defs" on a temporary mod and checks the JSON it prints. The first test uses the
 * clean mod from makeCleanMod() and samples each table, so its indices and values depend on that
 * fixture's contents and order. The second leaves out most files and checks that what could be
 * read is still printed while the exit status reports the failure.
 */
#include "TestMod.h"
#include "support/ProgramRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// A parse error is recorded but does not stop the test; the caller then gets an empty object, and
// its lookups fail in turn.
QJsonObject parseJson(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return doc.object();
}

// Turns a JSON array into a list that can be compared in one step. An element that is not a number
// becomes 0, and a value that is not an array gives an empty list.
QList<double> numbers(const QJsonValue &array)
{
    QList<double> list;
    for (const QJsonValue &v : array.toArray())
        list << v.toDouble();
    return list;
}

TEST(OvtoolDefs, PrintsEveryTableWithStoredValues)
{
    TempMod mod;
    makeCleanMod(mod);
    const ProgramRun run = runOvtool({"defs", mod.path()});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject all = parseJson(run.out);
    // QJsonObject returns its keys sorted, so this checks which tables exist, not the order in
    // which they are printed.
    EXPECT_EQ(all.keys(), (QStringList{"bullets", "geffects", "pilots", "plugs", "races", "skills", "units"}));

    const QJsonObject falcon = all["units"][0].toObject();
    EXPECT_EQ(falcon["id"].toInt(), 0);
    EXPECT_EQ(falcon["name"].toString(), "Falcon");
    // About 80 degrees.
    EXPECT_NEAR(falcon["sshotangle"].toDouble(), 1.39627, 1e-5); // radians, as stored
    // Compared as a JSON value, so the number 1 in place of true would fail.
    EXPECT_EQ(falcon["showaimguide"], QJsonValue(true));
    const QJsonArray slotList = falcon["slots"].toArray();
    ASSERT_EQ(slotList.size(), 2);
    EXPECT_EQ(slotList[0]["name"].toString(), "nose");
    EXPECT_EQ(slotList[0]["a"].toDouble(), -90.0); // 270 wrapped
    EXPECT_EQ(slotList[1]["a"].toDouble(), 180.0); // 540 wrapped once
    EXPECT_EQ(slotList[1]["adjust"], QJsonValue(true));
    EXPECT_EQ(numbers(falcon["skills"]), (QList<double>{0}));
    EXPECT_EQ(all["units"][2]["capsule"].toInt(), -1);

    const QJsonObject cannon = all["plugs"][0].toObject();
    EXPECT_EQ(numbers(cannon["bullets"]), (QList<double>{0, 1}));
    EXPECT_EQ(numbers(cannon["changeplugs"]), (QList<double>{-1, 1}));
    EXPECT_EQ(cannon["muzzles"].toArray().size(), 1);
    EXPECT_EQ(cannon["muzzles"][0]["y"].toDouble(), 1.5);

    const QJsonObject shell = all["bullets"][0].toObject();
    EXPECT_EQ(shell["icon"].toString(), "shell.png");
    EXPECT_EQ(shell["jittera"].toDouble(), 2.0);
    // Checked in the raw output, because 2 and 2.0 are the same once parsed.
    EXPECT_TRUE(run.out.contains("\"jittera\": 2,"));             // an integer, not 2.0
    // The float 0.01f widened to double is about 0.0099999998, which would not equal 0.01 here.
    EXPECT_EQ(all["bullets"][1]["accerlation"].toDouble(), 0.01); // the float's shortest form

    EXPECT_EQ(all["skills"][0]["fname"].toString(), "repair");
    EXPECT_EQ(all["skills"][1]["fname"].toString(), "1");
    EXPECT_EQ(numbers(all["pilots"][0]["units"]), (QList<double>{0}));
    // The building list has twelve fixed places; unused ones are printed as -1, not left out.
    EXPECT_EQ(numbers(all["races"][0]["buildings"]), (QList<double>{1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(numbers(all["races"][0]["pilots"]), (QList<double>{0, 1}));
    EXPECT_EQ(all["geffects"][0]["particlespraycount"].toInt(), 65536);
    EXPECT_EQ(all["geffects"][1]["replace"].toInt(), 0);
}

TEST(OvtoolDefs, MissingFilesLeaveEmptyTablesAndFail)
{
    TempMod mod;
    // The only file in this mod, so the other tables have nothing to read.
    mod.write("unit.xml", "<units><unit name=\"solo\"/></units>");
    const ProgramRun run = runOvtool({"defs", mod.path()});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("无法打开种族属性文件").toUtf8())) << run.err.toStdString();
    // The output must still be complete JSON although the program reports failure.
    const QJsonObject all = parseJson(run.out);
    EXPECT_EQ(all["units"][0]["name"].toString(), "solo");
    EXPECT_TRUE(all["races"].toArray().isEmpty());

    // Status 2 means the command line was wrong, here without a directory; status 1 means that the
    // directory given could not be read as a mod.
    EXPECT_EQ(runOvtool({"defs"}).status, 2);
    EXPECT_EQ(runOvtool({"defs", mod.file("nothing-here")}).status, 1);
}

} // namespace

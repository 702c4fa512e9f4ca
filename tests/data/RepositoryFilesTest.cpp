/*
 * Runs the seven attribute tables of AttributeRepository through shared checks of their log lines,
 * unreadable files and capacities, then checks rereading, release and default values. kTables
 * pairs each file name with its read and count methods, and readTable runs one entry on a fresh
 * repository over a temporary mod. The last test calls the single-record readers directly, without
 * a repository. The repository's constructor already reads race.xml, so a test that needs races
 * from construction must write that file first, and a test of log lines must allow for the lines
 * construction adds.
 */
#include "ModFixture.h"

#include "data/AttributeRepository.h"
#include "data/DefinitionFile.h"
#include "data/DefinitionReaders.h"

#include <QDomDocument>

#include <gtest/gtest.h>

namespace {

// Holds one table as data, with read and count as pointers to member functions, so that one loop
// can serve every table. A null progress means that a good read logs nothing, as with race.xml.
struct TableCase {
    const char *file;
    bool (AttributeRepository::*read)();
    int (AttributeRepository::*count)() const;
    const char *progress;
    const char *failure;
};

// The order matters: the capacity test walks this table and its own list of sizes with the same
// index, so a new table needs an entry at the same place in both.
const TableCase kTables[] = {
    {"unit.xml", &AttributeRepository::readUnits, &AttributeRepository::unitCount,
     "<font color=white>装载单位属性</font>", "<font color=red>无法打开单位属性文件</font>"},
    {"plug.xml", &AttributeRepository::readPlugs, &AttributeRepository::plugCount,
     "<font color=white>装载插件属性</font>", "<font color=red>无法打开插件属性文件</font>"},
    {"pilot.xml", &AttributeRepository::readPilots, &AttributeRepository::pilotCount,
     "<font color=white>装载机师属性</font>", "<font color=red>无法打开机师属性文件</font>"},
    {"race.xml", &AttributeRepository::readRaces, &AttributeRepository::raceCount, nullptr,
     "<font color=red>无法打开种族属性文件</font>"},
    {"geffect.xml", &AttributeRepository::readGraphicEffects, &AttributeRepository::graphicEffectCount,
     "<font color=white>装载图像效果属性</font>", "<font color=red>无法打开图像效果属性文件</font>"},
    {"bullet.xml", &AttributeRepository::readBullets, &AttributeRepository::bulletCount,
     "<font color=white>装载弹药属性</font>", "<font color=red>无法打开弹药属性文件</font>"},
    {"skill.xml", &AttributeRepository::readSkills, &AttributeRepository::skillCount,
     "<font color=white>装载技能属性</font>", "<font color=red>无法打开技能属性文件</font>"},
};

// Reads one table after construction and returns the lines that reading logged.
QStringList readTable(const TempMod &mod, const TableCase &t, bool expected, int expectedCount)
{
    RecordingLog log;
    AttributeRepository repo(log, mod.path());
    // Drops the lines of the constructor, among them its complaint about a missing race.xml, so
    // that only those of the read below remain. For race.xml that read is the second one, and the
    // expected count holds because it replaces the first.
    log.lines.clear();
    // EXPECT and not ASSERT, since the ASSERT macros cannot be used in a function that returns a
    // value. The file name in the message tells which table failed.
    EXPECT_EQ((repo.*t.read)(), expected) << t.file;
    EXPECT_EQ((repo.*t.count)(), expectedCount) << t.file;
    return log.lines;
}

// An empty mod gives exactly these two lines in this order, because race.xml is the one table read
// during construction. An index into the empty table gives null.
TEST(RepositoryFiles, ConstructionAnnouncesItselfAndReportsAMissingRaceFile)
{
    TempMod mod;
    RecordingLog log;
    AttributeRepository repo(log, mod.path());
    EXPECT_EQ(log.lines,
              (QStringList{"<font color=lime>初始化属性仓库</font>", "<font color=red>无法打开种族属性文件</font>"}));
    EXPECT_EQ(repo.raceCount(), 0);
    EXPECT_EQ(repo.race(0), nullptr);
}

// The root element has to come first: an XML declaration or a comment ahead of it fails the read
// just as a missing, malformed or empty file does. A failed read logs the failure line without the
// progress line and leaves the count at 0.
TEST(RepositoryFiles, EveryTableLogsItsLinesForGoodAndUnreadableFiles)
{
    const struct {
        const char *name;
        const char *content; // nullptr: no file at all
    } unreadable[] = {
        {"missing", nullptr},
        {"declaration first", "<?xml version=\"1.0\"?>\n<list><a/></list>"},
        {"comment first", "<!-- made by hand -->\n<list><a/></list>"},
        {"broken", "<list><a></list>"},
        {"empty", ""},
    };
    for (const TableCase &t : kTables) {
        for (const auto &u : unreadable) {
            TempMod mod;
            if (u.content)
                mod.write(t.file, u.content);
            const QStringList lines = readTable(mod, t, false, 0);
            EXPECT_EQ(lines, QStringList{t.failure}) << t.file << ": " << u.name;
        }
        TempMod mod;
        // Only child elements become records, so the three tags count as 3 while the text and the
        // comment between them are passed over.
        mod.write(t.file, "<list><a/><b/>text<!-- c --><c/></list>");
        const QStringList lines = readTable(mod, t, true, 3);
        EXPECT_EQ(lines, t.progress ? QStringList{t.progress} : QStringList{}) << t.file;
    }
}

// Each file holds five elements more than its table can take, for example 69 in unit.xml, of which
// 64 are kept. The read still returns true, and the surplus is reported once for the whole file,
// not once for each dropped element.
TEST(RepositoryFiles, DefinitionsBeyondCapacityAreDroppedWithOneLine)
{
    const struct {
        const char *file;
        int capacity;
    } sizes[] = {{"unit.xml", 64},     {"plug.xml", 64},    {"pilot.xml", 32}, {"race.xml", 8},
                 {"geffect.xml", 512}, {"bullet.xml", 128}, {"skill.xml", 256}};
    for (size_t i = 0; i < std::size(kTables); ++i) {
        // Stops the test if the two lists are out of step, as a capacity would then be tried
        // against the wrong file.
        ASSERT_STREQ(kTables[i].file, sizes[i].file);
        TempMod mod;
        mod.write(kTables[i].file, "<list>" + QByteArray("<a/>").repeated(sizes[i].capacity + 5) + "</list>");
        const QStringList red = readTable(mod, kTables[i], true, sizes[i].capacity).filter("color=red");
        ASSERT_EQ(red.size(), 1) << sizes[i].file;
        EXPECT_TRUE(red[0].contains(sizes[i].file) && red[0].contains("5")) << red[0].toStdString();
    }
}

// Each read starts afresh: three units followed by a file with one leave one, and after the file
// is removed the failed read leaves none instead of the old record. Indexes just outside the
// table, 1 and -1 here, give null.
TEST(RepositoryFiles, ReadingAgainReplacesTheTableAndReleaseEmptiesAll)
{
    TempMod mod;
    mod.write("unit.xml", "<u><a/><a/><a/></u>");
    // Has to exist before the repository is built, as no readRaces call follows. It puts one race
    // in the table, which release must then remove.
    mod.write("race.xml", "<r><a/></r>");
    RecordingLog log;
    AttributeRepository repo(log, mod.path());
    ASSERT_TRUE(repo.readUnits());
    EXPECT_EQ(repo.unitCount(), 3);
    mod.write("unit.xml", "<u><a name=\"only\"/></u>");
    ASSERT_TRUE(repo.readUnits());
    EXPECT_EQ(repo.unitCount(), 1);
    EXPECT_EQ(repo.unit(0)->name, "only");
    EXPECT_EQ(repo.unit(1), nullptr);
    EXPECT_EQ(repo.unit(-1), nullptr);
    mod.remove("unit.xml");
    EXPECT_FALSE(repo.readUnits());
    EXPECT_EQ(repo.unitCount(), 0);
    repo.release();
    EXPECT_EQ(repo.raceCount(), 0);
}

// The record's own initial values must be the file's defaults, or code that builds records
// by hand would disagree with what an empty element reads as.
template <class Record>
void expectSameFields(AttributeList<Record> fields, const Record &fromFile)
{
    const Record fresh;
    // Each entry carries a pointer to a member in a variant, and the generic lambda compares that
    // member in both records whatever its type. A member without an entry in the list is not
    // compared.
    for (const AttributeField<Record> &field : fields) {
        std::visit([&](auto member) { EXPECT_EQ(fromFile.*member, fresh.*member) << field.name; }, field.member);
    }
}

template <class Record, class Read>
void expectEmptyElementReadsAsNewRecord(AttributeList<Record> fields, Read read)
{
    QDomDocument doc;
    doc.setContent(QByteArray("<a/>"));
    // What read returns is a temporary that lives until this whole expression ends, so the
    // reference into it stays valid during the comparison.
    expectSameFields(fields, *read(doc.documentElement()));
}

TEST(RepositoryFiles, EmptyElementsReadAsNewRecords)
{
    RecordingLog log;
    TableLines lines{"x.xml", nullptr, "x"};
    DefinitionFile file(log, lines);
    const IconLookup noIcon = [](const QString &) { return 0u; };
    expectEmptyElementReadsAsNewRecord(unitAttributes(),
                                       [&](const QDomElement &e) { return readUnitDefinition(e, 0, file); });
    QDomDocument children;
    // One element serves two readers: the unit reader makes slotEntries[0] from the slot, the plug
    // reader makes muzzles[0] from the muzzle. Neither child has attributes, so the nested records
    // show their defaults too.
    children.setContent(QByteArray("<a><slot/><muzzle/></a>"));
    expectSameFields(slotAttributes(), *readUnitDefinition(children.documentElement(), 0, file)->slotEntries[0]);
    expectSameFields(muzzleAttributes(), *readPlugDefinition(children.documentElement(), 0, file)->muzzles[0]);
    expectEmptyElementReadsAsNewRecord(plugAttributes(),
                                       [&](const QDomElement &e) { return readPlugDefinition(e, 0, file); });
    expectEmptyElementReadsAsNewRecord(bulletAttributes(),
                                       [&](const QDomElement &e) { return readBulletDefinition(e, 0, noIcon); });
    expectEmptyElementReadsAsNewRecord(pilotAttributes(),
                                       [&](const QDomElement &e) { return readPilotDefinition(e, 0); });
    expectEmptyElementReadsAsNewRecord(raceAttributes(),
                                       [&](const QDomElement &e) { return readRaceDefinition(e, 0, file); });
    expectEmptyElementReadsAsNewRecord(graphicEffectAttributes(),
                                       [&](const QDomElement &e) { return readGraphicEffectDefinition(e, 0); });
    // A skill's function name depends on its number; its other fields are checked here.
    const std::unique_ptr<SkillDefinition> skill = readSkillDefinition(QDomDocument().createElement("a"), 0, noIcon);
    EXPECT_EQ(skill->fname, "0");
    // The reader fills fname with the number, "0" here, while a new record has no number to take
    // it from. Clearing it lets the remaining fields go through the same comparison.
    expectEmptyElementReadsAsNewRecord(skillAttributes(), [&](const QDomElement &e) {
        auto s = readSkillDefinition(e, 0, noIcon);
        s->fname = QString();
        return s;
    });
}

} // namespace

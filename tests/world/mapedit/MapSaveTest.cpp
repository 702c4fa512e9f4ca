/*
 * Saves edited maps with saveEditedMap and reads the results back from disk: the pictures in the
 * map's -texture directory, the XML description beside the terrain and, by loading the map again,
 * the terrain itself. New halos and mist types enter the editor state through newHalo and
 * loadMistType as picture paths, which the save turns into numbered files. The failure tests put
 * an old terrain file in place first, then check that its bytes survive and that the last log line
 * is red.
 */
#include "EditFixture.h"

#include "world/mapedit/MapSave.h"
#include "world/mapedit/SceneryEdit.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// An unopened file reads as empty, just like an empty one, so a comparison proves something only
// against non-empty text such as "old terrain".
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gives a null element when the file cannot be opened or parsed. QDom nodes are reference counted,
// so the returned root keeps its children after doc is gone.
QDomElement descriptionRoot(const QString &path)
{
    QDomDocument doc;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f))
        return QDomElement();
    return doc.documentElement();
}

// Lists direct child elements in document order; a null root gives an empty list, so a missing
// description fails the comparison instead of crashing.
QStringList childTags(const QDomElement &root)
{
    QStringList tags;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        tags << e.tagName();
    return tags;
}

struct SaveFixture : EditFixture {
    // One flat colour per picture lets a single pixel tell which source a saved file came from.
    // This hides MapFixture::picture, hence the qualified call, and returns the full path that the
    // editing functions take.
    QString picture(const QString &name, QRgb colour)
    {
        MapFixture::picture(name, 8, 8, [colour](int, int) { return colour; });
        return path(name);
    }
    // The save derives its other targets from this path: for the name "fresh", map/fresh.ovm goes
    // with map/fresh.xml and the directory map/fresh-texture.
    MapSaveRequest request(const QString &name)
    {
        MapSaveRequest r;
        r.path = path(QStringLiteral("map/") + name + QStringLiteral(".ovm"));
        // Chinese text makes the checks cover the encoding too: the first test decodes the
        // description as UTF-8 and expects this name in it.
        r.fullName = QStringLiteral("新地图");
        r.description = QStringLiteral("我只是一幅人畜无害的地图");
        r.minimap = QImage(256, 256, QImage::Format_RGB32);
        r.minimap.fill(Qt::darkBlue);
        return r;
    }
    // The emptiness test must come first, because last() needs a non-empty list.
    bool lastLineRed() const { return !log.lines.isEmpty() && log.lines.last().startsWith("<font color=red>"); }
};

} // namespace

// Pictures are numbered in the order the halos were added: red becomes halo0.png, green halo1.png,
// and each halo element names its own file.
TEST(MapSave, TwoNewHalosAreSavedAsHaloZeroAndOne)
{
    SaveFixture f;
    f.editor.skyPicture = f.picture(QStringLiteral("pics/sky.png"), qRgb(1, 2, 3));
    ASSERT_TRUE(newHalo(f.map, f.editor, f.picture(QStringLiteral("pics/a.png"), qRgb(255, 0, 0)), 0, 0));
    ASSERT_TRUE(newHalo(f.map, f.editor, f.picture(QStringLiteral("pics/b.png"), qRgb(0, 255, 0)), 1, 0.5f));
    // One start point and one asteroid model put an element of each kind into the description, so
    // its order can be checked: halos, then asteroid, then startpoint.
    f.map.startPoints = {0};
    f.map.asteroidModels = {3};
    ASSERT_TRUE(saveEditedMap(f.map, f.editor, f.request(QStringLiteral("fresh"))));

    const QString t = f.path(QStringLiteral("map/fresh-texture/"));
    EXPECT_EQ(QImage(t + "halo0.png").pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(QImage(t + "halo1.png").pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(QImage(t + "skytexture.png").pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(QImage(t + "minimap.png").size(), QSize(256, 256));
    const QDomElement root = descriptionRoot(f.path(QStringLiteral("map/fresh.xml")));
    ASSERT_FALSE(root.isNull());
    EXPECT_EQ(root.tagName(), QStringLiteral("map"));
    EXPECT_EQ(childTags(root), (QStringList{"halo", "halo", "asteroid", "startpoint"}));
    const QDomElement second = root.firstChildElement().nextSiblingElement();
    EXPECT_EQ(second.attribute("texture"), QStringLiteral("halo1.png"));
    EXPECT_EQ(second.attribute("samplesize"), QStringLiteral("30"));
    EXPECT_EQ(second.attribute("radius"), QStringLiteral("32.0"));
    EXPECT_EQ(root.firstChildElement().attribute("a"), QStringLiteral("180.0"));
    // The attributes in their order, and nothing of what the editor leaves to the defaults.
    const QString text = QString::fromUtf8(contents(f.path(QStringLiteral("map/fresh.xml"))));
    // Compares raw text because a parsed element would not show the order of the attributes.
    EXPECT_TRUE(text.startsWith(QStringLiteral("<map fullname=\"新地图\" description=\"我只是一幅人畜无害的地图\" "
                                               "skytexture=\"skytexture.png\" usescript=\"0\">")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("fogr")));
    EXPECT_FALSE(text.contains(QStringLiteral("<?xml")));
    EXPECT_EQ(f.log.lines.last(),
              QStringLiteral("<font color=white>成功保存地图:") + f.request("fresh").path + QStringLiteral("</font>"));
}

TEST(MapSave, AnOpenedMapsNewHaloIsNumberedAfterItsOwnAndNoPictureIsReplaced)
{
    SaveFixture f;
    f.picture(QStringLiteral("map/edit-texture/halo0.png"), qRgb(10, 10, 10));
    f.picture(QStringLiteral("map/edit-texture/halo1.png"), qRgb(20, 20, 20));
    // Two halos with pictures of their own, so the next free number is 2.
    f.write(QStringLiteral("map/edit.xml"), "<map><halo a=\"1\" b=\"2\" radius=\"9\" samplesize=\"4\" "
                                            "texture=\"halo0.png\"/><halo texture=\"halo1.png\"/></map>");
    // The fixture loaded edit.ovm before this description existed; without a second load the map
    // would have no halos.
    ASSERT_TRUE(f.map.load(f.path(QStringLiteral("map/edit.ovm")), false));
    ASSERT_EQ(f.map.halos.size(), 2u);
    newHalo(f.map, f.editor, f.picture(QStringLiteral("pics/new.png"), qRgb(0, 0, 255)), 0, 0);
    // A mist picture whose number is taken already stays as it was.
    f.picture(QStringLiteral("map/edit-texture/mist0.png"), qRgb(5, 5, 5));
    // This is the map's first mist type, so its number is 0 and its target mist0.png, which exists
    // by now. The file must keep (5, 5, 5) instead of taking (6, 6, 6), while the description
    // still gains its mist element.
    loadMistType(f.map, f.editor, f.picture(QStringLiteral("pics/mist.png"), qRgb(6, 6, 6)), 40.0f);
    // Saves over the opened map itself, so the pictures already there lie in the target directory.
    ASSERT_TRUE(saveEditedMap(f.map, f.editor, f.request(QStringLiteral("edit"))));
    const QString t = f.path(QStringLiteral("map/edit-texture/"));
    EXPECT_EQ(QImage(t + "halo0.png").pixel(0, 0), qRgb(10, 10, 10));
    EXPECT_EQ(QImage(t + "halo1.png").pixel(0, 0), qRgb(20, 20, 20));
    EXPECT_EQ(QImage(t + "halo2.png").pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(QImage(t + "mist0.png").pixel(0, 0), qRgb(5, 5, 5));
    const QDomElement root = descriptionRoot(f.path(QStringLiteral("map/edit.xml")));
    EXPECT_EQ(childTags(root), (QStringList{"halo", "halo", "halo", "mist"}));
    // The description gave this halo a samplesize of 4; after the save it reads 30, so a loaded
    // value does not survive saving.
    EXPECT_EQ(root.firstChildElement().attribute("samplesize"), QStringLiteral("30"));
}

// Loads a map with its own fog and light, saves it and loads it again: the colours come back as
// zero, while the cell values and the new name are kept.
TEST(MapSave, ASavedMapLoadsWithDefaultFogLightAndFlags)
{
    SaveFixture f;
    f.write(QStringLiteral("map/edit.xml"), "<map fullname=\"old\" fogr=\"0.5\" fogg=\"0.4\" fogb=\"0.3\" "
                                            "lightningr=\"1\" lightningg=\"1\" lightningb=\"1\" nogap=\"1\" "
                                            "noasteroid=\"1\" noresource=\"1\" usescript=\"1\"/>");
    ASSERT_TRUE(f.map.load(f.path(QStringLiteral("map/edit.ovm")), false));
    // Shows that the description was really read, so the zeros after the second load come from the
    // save and not from an ignored file.
    EXPECT_FLOAT_EQ(f.map.fogColour[0], 0.5f);
    f.map.setCell(3, 4, 0, 0.2f);
    f.map.setCell(3, 4, 1, 0.4f);
    f.map.setCell(3, 4, 2, 0.6f);
    MapSaveRequest r = f.request(QStringLiteral("edit"));
    r.useScript = true;
    ASSERT_TRUE(saveEditedMap(f.map, f.editor, r));
    ASSERT_TRUE(f.map.load(f.path(QStringLiteral("map/edit.ovm")), false));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(f.map.fogColour[i], 0.0f);
        EXPECT_FLOAT_EQ(f.map.lightColour[i], 0.0f);
    }
    const TerrainCell cell = f.map.cell(3, 4);
    // Only non-zero values are required, not the exact 0.2, 0.4 and 0.6.
    EXPECT_GT(cell[0], 0.0f);
    EXPECT_GT(cell[1], 0.0f);
    EXPECT_GT(cell[2], 0.0f);
    EXPECT_EQ(f.map.fullName, QStringLiteral("新地图"));
}

TEST(MapSave, AFailedSaveLogsRedAndLeavesThePreviousMapIntact)
{
    SaveFixture f;
    // A halo picture waiting to be saved gives the failing saves something that could wrongly
    // appear as halo0.png.
    newHalo(f.map, f.editor, f.picture(QStringLiteral("pics/a.png"), qRgb(255, 0, 0)), 0, 0);
    // One way to make a save fail: spoil runs after the old terrain is written and before the
    // save. The name is also the map's name, which keeps the cases apart in the one fixture they
    // share.
    struct Case {
        const char *name;
        std::function<void(SaveFixture &)> spoil;
    };
    const std::vector<Case> cases = {
        // The texture directory cannot be made: a file holds its name.
        {"blocked", [](SaveFixture &s) { s.write(QStringLiteral("map/blocked-texture"), "a file"); }},
        // The description cannot be written: a directory holds its name. The pictures and the
        // minimap were ready by then, and none of them may appear.
        {"nodesc", [](SaveFixture &s) { QDir().mkpath(s.path(QStringLiteral("map/nodesc.xml"))); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        f.write(QStringLiteral("map/") + name + QStringLiteral(".ovm"), "old terrain");
        c.spoil(f);
        EXPECT_FALSE(saveEditedMap(f.map, f.editor, f.request(name)));
        EXPECT_TRUE(f.lastLineRed()) << f.log.lines.last().toStdString();
        EXPECT_EQ(contents(f.path(QStringLiteral("map/") + name + QStringLiteral(".ovm"))), "old terrain");
        EXPECT_FALSE(QFileInfo::exists(f.path(QStringLiteral("map/") + name + QStringLiteral("-texture/halo0.png"))));
        EXPECT_FALSE(QFileInfo::exists(f.path(QStringLiteral("map/") + name + QStringLiteral("-texture/minimap.png"))));
    }
    // A path that is no terrain file of a name is refused before anything is touched.
    MapSaveRequest bad = f.request(QStringLiteral("x"));
    // The extension is right but the name before it is empty.
    bad.path = f.path(QStringLiteral("map/.ovm"));
    EXPECT_FALSE(saveEditedMap(f.map, f.editor, bad));
    EXPECT_TRUE(f.lastLineRed());
}

TEST(MapSave, AReadOnlyDirectoryKeepsItsMap)
{
    // Permission bits do not hold root back, so the save would not fail as the test expects.
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only directories";
    SaveFixture f;
    const QString dir = f.path(QStringLiteral("locked"));
    // Made before the directory is locked, so the save does not have to create it there.
    QDir().mkpath(dir + QStringLiteral("/m-texture"));
    f.write(QStringLiteral("locked/m.ovm"), "old terrain");
    // Without write permission no entry can be created, renamed or removed here. The existing
    // m.ovm could still be overwritten in place, and the comparison at the end would catch that.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    MapSaveRequest r = f.request(QStringLiteral("x"));
    r.path = dir + QStringLiteral("/m.ovm");
    EXPECT_FALSE(saveEditedMap(f.map, f.editor, r));
    // Comes before the remaining checks, and the check above is an EXPECT, which does not leave
    // the test: a directory left locked could not be emptied afterwards.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(f.lastLineRed());
    EXPECT_EQ(contents(dir + QStringLiteral("/m.ovm")), "old terrain");
}

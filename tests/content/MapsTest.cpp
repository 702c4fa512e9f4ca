/*
 * Loads the maps of the built mod and checks that they can be played. Each .ovm file found in the
 * map directory is read together with the .xml of the same name; the terrain supplies the
 * way-points, the XML the start points and the script flag. The way-point graph is then walked
 * from point 0, and each start point is looked up in it. Sides are counted per map and compared at
 * the end.
 */
#include "BuiltMod.h"

#include "common/TextValues.h"
#include "world/map/TerrainFile.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>

#include <gtest/gtest.h>

#include <set>

namespace {

struct BuiltMap {
    TerrainFile terrain;
    std::vector<int> startPoints;
    bool script = false;
};

// Reads the terrain and the description of one map. It returns a value, so it can use only EXPECT,
// not ASSERT: after a failed read the caller still gets a map, perhaps a partly filled one.
BuiltMap load(const QString &name)
{
    BuiltMap map;
    QFile ovm(builtMod() + QStringLiteral("/map/") + name + QStringLiteral(".ovm"));
    EXPECT_TRUE(ovm.open(QIODevice::ReadOnly));
    EXPECT_TRUE(readTerrainFile(ovm.readAll(), map.terrain));
    QFile xml(builtMod() + QStringLiteral("/map/") + name + QStringLiteral(".xml"));
    QDomDocument document;
    EXPECT_TRUE(xml.open(QIODevice::ReadOnly) && document.setContent(&xml));
    const QDomElement root = document.documentElement();
    map.script = parseUnsigned(root.attribute(QStringLiteral("usescript"))) != 0;
    for (QDomElement e = root.firstChildElement(QStringLiteral("startpoint")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("startpoint")))
        map.startPoints.push_back(int(parseUnsigned(e.attribute(QStringLiteral("id")))));
    return map;
}

// Every way-point reachable from the first one: the computer sides travel only along the graph.
bool connected(const std::vector<WayPoint> &points)
{
    // Point 0 is visited without a check, so the list must not be empty. Neighbour numbers are
    // used as indices into the same list.
    std::set<int> seen{0};
    std::vector<int> open{0};
    while (!open.empty()) {
        const int p = open.back();
        open.pop_back();
        // insert() reports true only for a number not seen before, so each point is opened once
        // and cycles in the graph come to an end.
        for (int n : points[size_t(p)].neighbours)
            if (seen.insert(n).second)
                open.push_back(n);
    }
    return seen.size() == points.size();
}

// The skirmish maps start every side on a way-point of a connected graph inside the map;
// the story map has its script.
TEST(DefaultMod, MapsHaveStartPointsOnAConnectedWayPointGraph)
{
    const QStringList names = QDir(builtMod() + QStringLiteral("/map")).entryList({QStringLiteral("*.ovm")});
    std::multiset<size_t> skirmishSides;
    int stories = 0;
    for (const QString &file : names) {
        // Cuts off the four characters of ".ovm".
        const QString name = file.chopped(4);
        SCOPED_TRACE(name.toStdString());
        const BuiltMap map = load(name);
        // Must stop the test here, since connected() reads the first point.
        ASSERT_FALSE(map.terrain.wayPoints.empty());
        EXPECT_TRUE(connected(map.terrain.wayPoints));
        EXPECT_GT(map.terrain.asteroids.size(), 50u);
        const float extent = float(map.terrain.terrain.columns) * map.terrain.terrain.cellSize;
        for (int s : map.startPoints) {
            // Guards the indexing below; a negative number would turn into a huge size_t and fail
            // too.
            ASSERT_LT(size_t(s), map.terrain.wayPoints.size());
            const WayPoint &w = map.terrain.wayPoints[size_t(s)];
            EXPECT_TRUE(w.x > 50 && w.y > 50 && w.x < extent - 50 && w.y < extent - 50);
        }
        if (map.script)
            ++stories;
        else
            skirmishSides.insert(map.startPoints.size());
    }
    EXPECT_EQ(stories, 1);
    // A multiset ignores the order in which the directory lists the maps: one has two sides, one
    // has four.
    EXPECT_EQ(skirmishSides, (std::multiset<size_t>{2, 4}));
}

} // namespace

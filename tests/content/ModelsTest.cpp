/*
 * Loads the built mod's models through the game's own loader and checks what they refer to.
 * model.xml gives the list, where an entry's position is the model number that units use and that
 * texture sharing points to. The first test follows surfaces to picture files and marker points to
 * graphic effects; the second goes from the unit definitions to the markers of their forward
 * motion.
 */
#include "BuiltMod.h"
#include "support/RecordingLog.h"

#include "common/TextValues.h"
#include "data/AttributeRepository.h"
#include "model/ModelFile.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <set>

namespace {

struct ListedModel {
    QString name;
    int externtexture = -1;
};

// Returns the entries in file order, because the position is the model number. If the file cannot
// be read or parsed the list is empty, which the size check in the first test turns into a
// failure.
std::vector<ListedModel> modelList()
{
    std::vector<ListedModel> list;
    QFile file(builtMod() + QStringLiteral("/model.xml"));
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return list;
    // Without an externtexture attribute the entry gets -1, meaning that it shares with no other
    // model.
    for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        list.push_back({e.attribute(QStringLiteral("modelname")),
                        parseInt(e.attribute(QStringLiteral("externtexture"), QStringLiteral("-1")))});
    return list;
}

// Looks for the picture in the model's own directory, then follows externtexture. If model 5 names
// 2, the directory of 5 is tried first and then that of 2.
bool pictureExists(const std::vector<ListedModel> &list, size_t slot, int texture)
{
    // A model sees its own pictures first, then those of the model it shares with.
    for (int hops = 0; hops < 8 && slot < list.size(); ++hops) {
        if (QFileInfo::exists(builtMod()
                              + QStringLiteral("/model/%1-texture/%2.png").arg(list[slot].name).arg(texture)))
            return true;
        // A model may share only with one listed before it. The slot therefore shrinks at each
        // hop, and the chain cannot loop.
        if (list[slot].externtexture < 0 || size_t(list[slot].externtexture) >= slot)
            return false;
        slot = size_t(list[slot].externtexture);
    }
    return false;
}

// Every listed model loads as the game reads it (so none becomes the substitute), every
// visible surface finds its picture, and every marker point carries an effect that exists.
TEST(DefaultMod, EveryListedModelLoadsInTheGameWithItsPicturesAndEffects)
{
    const std::vector<ListedModel> list = modelList();
    ASSERT_GE(list.size(), 50u);
    RecordingLog log;
    AttributeRepository repository(log, builtMod());
    // The effects must be read first: graphicEffectCount() is the limit for the marker numbers
    // below.
    ASSERT_TRUE(repository.readGraphicEffects());
    for (size_t slot = 0; slot < list.size(); ++slot) {
        SCOPED_TRACE(list[slot].name.toStdString());
        CMyModel model;
        ModelMarkerTable markers;
        QString error;
        ASSERT_TRUE(loadGameModel(builtMod() + QStringLiteral("/model/") + list[slot].name + QStringLiteral(".mdr"),
                                  model, markers, &error))
            << error.toStdString();
        EXPECT_GT(model.surfaceCount(), 12);
        EXPECT_GE(model.motionCount(), 1);
        // Many surfaces can share a texture, so the set has each picture looked up once. Hidden
        // surfaces need none.
        std::set<int> textures;
        for (const auto &s : model.surfaces)
            if (s->visible)
                textures.insert(s->textureNumber);
        for (int t : textures)
            EXPECT_TRUE(pictureExists(list, slot, t)) << "texture " << t;
        // Markers are nested by motion, then frame, then point.
        for (const auto &motion : markers)
            for (const auto &frame : motion)
                for (const ModelMarkerPoint &p : frame)
                    EXPECT_LT(p.number, repository.graphicEffectCount());
    }
}

// The craft's engines are what shows a unit's heading at play distance: the forward motion
// of every vehicle must light at least one, pointing backwards.
TEST(DefaultMod, VehiclesShowEngineFlamesWhenMovingForward)
{
    RecordingLog log;
    AttributeRepository repository(log, builtMod());
    ASSERT_TRUE(repository.readUnits());
    const std::vector<ListedModel> list = modelList();
    int vehicles = 0;
    for (int n = 0; n < repository.unitCount(); ++n) {
        const UnitDefinition &unit = *repository.unit(n);
        // Buildings have a non-zero buildingtype. A negative motionforward means there is no such
        // motion to look up.
        if (unit.buildingtype != 0 || unit.motionforward < 0)
            continue;
        ++vehicles;
        SCOPED_TRACE(unit.name.toStdString());
        CMyModel model;
        ModelMarkerTable markers;
        ASSERT_TRUE(loadGameModel(builtMod() + QStringLiteral("/model/") + list[size_t(unit.model)].name
                                      + QStringLiteral(".mdr"),
                                  model, markers));
        // The motion number comes from unit.xml and the table from the model file, so they can
        // disagree; check before indexing.
        ASSERT_LT(size_t(unit.motionforward), markers.size());
        int engines = 0;
        // Looks at the first frame only. The marker's second point lying at a smaller y than its
        // position is what counts as pointing backwards.
        for (const ModelMarkerPoint &p : markers[size_t(unit.motionforward)][0])
            if (p.number <= 2 && p.second.y < p.position.y)
                ++engines;
        EXPECT_GE(engines, 1);
    }
    // An exact count, so the test cannot pass by skipping units in the loop.
    EXPECT_EQ(vehicles, 18);
}

} // namespace

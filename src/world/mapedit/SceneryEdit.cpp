// Sky, halos and mist types of the map being edited.
#include "world/mapedit/SceneryEdit.h"

#include "math/Random.h"
#include "world/map/GameMap.h"
#include "world/map/MapRandom.h"
#include "world/mapedit/MapEditor.h"

#include <QImage>

namespace {

constexpr float kDegreesPerRadian = 180.0f / 3.1416f;
constexpr float kNewHaloRadius = 32.0f;
constexpr int kNewHaloSampleSize = 30;

// Hands a texture back to its owner and zeroes the caller's handle. Without a texture (0) or
// without a callback nothing is called, but the handle still ends as 0.
void release(const TextureRelease &releaseTexture, unsigned &texture)
{
    if (texture && releaseTexture)
        releaseTexture(texture);
    texture = 0;
}

// The size rule of a cloud's type: a random whole part of the radius plus the radius scaled
// by the asteroid field under the cloud.
void redrawClouds(GameMap &map)
{
    // With no types there is nothing to draw from, and the clouds keep the type and size they had.
    if (map.mistTypes.empty())
        return;
    // The type is drawn before the size, which needs that type's radius. Both draws come from the
    // map's own generator, so changing their order changes the clouds a given random state yields.
    for (MistCloud &cloud : map.mistClouds) {
        cloud.type = map.random.below(int(map.mistTypes.size()));
        const float radius = map.mistTypes[size_t(cloud.type)].radius;
        const std::optional<TerrainCell> under = map.cellUnder(cloud.x, cloud.y);
        // With radius 10 and a cell value of 0.5 the size is the random part plus 5. A cloud with
        // no terrain cell under it gets the random part alone.
        cloud.size = float(randomBelow(map.random, radius)) + radius * (under ? (*under)[0] : 0.0f);
    }
}

} // namespace

bool loadSkyPicture(GameMap &map, MapEditor &editor, const QString &path)
{
    map.skyPicture = QImage(path);
    if (map.skyPicture.isNull()) {
        // The old sky is gone already: the sphere is drawn without a picture.
        map.skyPicturePath.clear();
        return false;
    }
    map.skyPicturePath = path;
    // Kept for saveEditedMap, which copies the picture from this path.
    editor.skyPicture = path;
    return true;
}

bool newHalo(GameMap &map, MapEditor &editor, const QString &path, float yaw, float pitch)
{
    // Read before anything is changed, so an unreadable picture leaves the map and the editor as
    // they were.
    QImage picture(path);
    if (picture.isNull())
        return false;
    Halo halo;
    // Yaw 0 gives 180 and a quarter turn gives about 270; the sum is not wrapped at 360.
    halo.a = yaw * kDegreesPerRadian + 180.0f;
    halo.b = pitch * -kDegreesPerRadian;
    halo.radius = kNewHaloRadius;
    halo.sampleSize = kNewHaloSampleSize;
    halo.picturePath = path;
    halo.picture = std::move(picture);
    map.halos.push_back(std::move(halo));
    // Appended together with the halo: the new pictures must match the tail of the halo list one
    // for one.
    editor.newHaloPictures << path;
    return true;
}

bool deleteHalo(GameMap &map, MapEditor &editor, const TextureRelease &releaseTexture)
{
    const int h = map.currentHalo;
    if (h < 0 || size_t(h) >= map.halos.size())
        return false;
    // Both counts are taken before the erase, since the index test below needs the old length.
    const int count = int(map.halos.size()), fresh = int(editor.newHaloPictures.size());
    release(releaseTexture, map.halos[size_t(h)].texture);
    map.halos.erase(map.halos.begin() + h);
    // With 5 halos of which 2 are new, halo 4 drops picture 4 - 3 = 1, while halo 1 came with the
    // map and has no entry to drop.
    if (h >= count - fresh)
        editor.newHaloPictures.removeAt(h - (count - fresh));
    // The halos behind the removed one moved down, so the old number would now select a neighbour.
    map.currentHalo = -1;
    return true;
}

bool loadMistType(GameMap &map, MapEditor &editor, const QString &path, float radius)
{
    QImage picture(path);
    const bool loaded = !picture.isNull();
    if (loaded) {
        MistType type;
        type.radius = radius;
        type.picturePath = path;
        type.picture = std::move(picture);
        map.mistTypes.push_back(std::move(type));
        editor.newMistPictures << path;
    }
    // Runs even when the picture could not be read, so a failed load still gives the clouds new
    // types and sizes if the map has any types.
    redrawClouds(map);
    return loaded;
}

void clearMistTypes(GameMap &map, MapEditor &editor, const TextureRelease &releaseTexture)
{
    // The handles live in the types, so they must be released before the list is cleared.
    for (MistType &type : map.mistTypes)
        release(releaseTexture, type.texture);
    map.mistTypes.clear();
    for (MistCloud &cloud : map.mistClouds)
        cloud.type = -1;
    editor.newMistPictures.clear();
}

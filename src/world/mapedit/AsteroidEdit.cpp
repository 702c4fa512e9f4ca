// Asteroid editing: inserting, copying, deleting and turning the selection, and the types.
#include "world/mapedit/AsteroidEdit.h"

#include "math/Random.h"
#include "world/map/GameMap.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.1416;
constexpr float kSubstituteDurability = 99999.0f;

// Without a durability hook, as when nothing supplies models, each model gets the substitute
// value.
float durabilityOf(const GameMap &map, int model)
{
    return map.hooks.modelDurability ? map.hooks.modelDurability(model) : kSubstituteDurability;
}

// The collision copy stands where the asteroid is drawn.
void syncFixedCopy(GameMap &map, int index)
{
    // An asteroid for which no own copy is found is left as it is. The copy's selected mark and
    // fixedIndex are not overwritten, because fixedIndex points back at the asteroid and differs
    // between the two.
    if (Asteroid *fixed = map.ownFixedCopy(index)) {
        const Asteroid &s = map.asteroids[size_t(index)];
        fixed->x = s.x;
        fixed->y = s.y;
        fixed->z = s.z;
        fixed->a = s.a;
        fixed->b = s.b;
        fixed->c = s.c;
        fixed->model = s.model;
        fixed->durability = s.durability;
    }
}

// Appends `s` to the fixed list and the asteroid list, each copy naming the other.
int appendToBothLists(GameMap &map, Asteroid s)
{
    // Cleared before `fixed` is taken from `s`, so neither new entry carries over the link of the
    // asteroid it was copied from.
    s.next = -1;
    // Both indices come from the list sizes. With 10 asteroids and 12 fixed copies, the new copy
    // names asteroid 10 and the new asteroid names copy 12.
    const int index = int(map.asteroids.size());
    Asteroid fixed = s;
    fixed.selected = false;
    fixed.fixedIndex = index;
    map.fixedAsteroids.push_back(fixed);
    s.fixedIndex = int(map.fixedAsteroids.size()) - 1;
    map.asteroids.push_back(s);
    return index;
}

// Draws a type for every asteroid whose model is 0 or one of `eligible`.
void redrawTypes(GameMap &map, const std::vector<int> &eligible)
{
    // `eligible` decides who is redrawn, while map.asteroidModels decides what can be drawn. The
    // two differ after a type is deleted. Asteroids of a model outside `eligible` keep it.
    for (size_t i = 0; i < map.asteroids.size(); ++i) {
        Asteroid &s = map.asteroids[i];
        if (s.model != 0 && std::find(eligible.begin(), eligible.end(), s.model) == eligible.end())
            continue;
        const std::vector<int> &types = map.asteroidModels;
        // An empty list gives model 0 without asking the random generator, which would have no
        // range to draw from. Model 0 stays eligible, so such asteroids get a type once one is
        // added.
        s.model = types.empty() ? 0 : types[size_t(map.random.below(int(types.size())))];
        s.durability = durabilityOf(map, s.model);
        syncFixedCopy(map, int(i));
    }
}

} // namespace

float wrapEditorAngle(float degrees)
{
    // One correction only: −30 becomes 330 and 370 becomes 10, but 800 becomes 440.
    if (degrees < 0.0f)
        return degrees + 360.0f;
    if (degrees > 360.0f)
        return degrees - 360.0f;
    return degrees;
}

void rotateSelection(GameMap &map, float da, float db, float dc)
{
    double sx = 0.0, sy = 0.0, sz = 0.0;
    int count = 0;
    // The first pass turns the angles and sums the positions. The mean must be complete before a
    // position changes, or later asteroids would turn about a shifted centre.
    for (Asteroid &s : map.asteroids) {
        if (!s.selected)
            continue;
        s.a = wrapEditorAngle(s.a + da);
        s.b = wrapEditorAngle(s.b + db);
        s.c = wrapEditorAngle(s.c + dc);
        sx += s.x;
        sy += s.y;
        sz += s.z;
        ++count;
    }
    if (count == 0)
        return;
    const double mx = sx / count, my = sy / count, mz = sz / count;
    for (size_t i = 0; i < map.asteroids.size(); ++i) {
        Asteroid &s = map.asteroids[i];
        if (!s.selected)
            continue;
        // The three turns follow one another, each starting from the position the previous one
        // left, so their order affects the result. With da = 90, an asteroid 10 to the +x side of
        // the mean ends up about 10 to its +y side.
        if (da != 0.0f) {
            const double vx = s.x - mx, vy = s.y - my;
            const double r = std::sqrt(vx * vx + vy * vy), t = std::atan2(vy, vx) + da * kPi / 180.0;
            s.x = float(mx + r * std::cos(t));
            s.y = float(my + r * std::sin(t));
        }
        if (db != 0.0f) {
            const double vy = s.y - my, vz = s.z - mz;
            const double r = std::sqrt(vy * vy + vz * vz), t = std::atan2(vz, vy) + db * kPi / 180.0;
            s.y = float(my + r * std::cos(t));
            s.z = float(mz + r * std::sin(t));
        }
        if (dc != 0.0f) {
            const double vx = s.x - mx, vz = s.z - mz;
            // The angle is measured from z towards x, hence the swapped arguments and the sine on
            // x. A positive dc carries +z towards +x.
            const double r = std::sqrt(vx * vx + vz * vz), t = std::atan2(vx, vz) + dc * kPi / 180.0;
            s.x = float(mx + r * std::sin(t));
            s.z = float(mz + r * std::cos(t));
        }
        syncFixedCopy(map, int(i));
    }
}

int insertAsteroid(GameMap &map, int model, float x, float y, float z, float a, float b, float c)
{
    if (model < 0)
        return -1;
    Asteroid s;
    s.x = x;
    s.y = y;
    s.z = z;
    s.a = a;
    s.b = b;
    s.c = c;
    s.density = 0.0f;
    s.model = model;
    s.durability = durabilityOf(map, model);
    s.selected = false;
    const int index = appendToBothLists(map, s);
    rebuildCollision(map);
    return index;
}

void copySelection(GameMap &map)
{
    // The count is taken before appending. The copies are selected themselves, so a loop up to the
    // growing size would copy them again without end.
    const size_t before = map.asteroids.size();
    for (size_t i = 0; i < before; ++i) {
        if (!map.asteroids[i].selected)
            continue;
        map.asteroids[i].selected = false;
        Asteroid copy = map.asteroids[i]; // the vector may grow: copy before appending
        copy.selected = true;
        appendToBothLists(map, copy);
    }
    rebuildCollision(map);
}

void deleteSelection(GameMap &map)
{
    // Maps old indices to new ones, −1 for removed asteroids. With 1 and 3 of five selected it
    // reads 0, −1, 1, −1, 2.
    std::vector<int> newIndex(map.asteroids.size(), -1);
    std::vector<Asteroid> kept;
    kept.reserve(map.asteroids.size());
    for (size_t i = 0; i < map.asteroids.size(); ++i)
        if (!map.asteroids[i].selected) {
            newIndex[i] = int(kept.size());
            // The kept asteroid's own fixedIndex stays right, because the fixed list is not
            // shortened.
            kept.push_back(map.asteroids[i]);
        }
    // A fixed copy names its asteroid by index: those indices move with the removal.
    for (Asteroid &fixed : map.fixedAsteroids)
        if (fixed.fixedIndex >= 0 && size_t(fixed.fixedIndex) < newIndex.size())
            fixed.fixedIndex = newIndex[size_t(fixed.fixedIndex)];
    map.asteroids = std::move(kept);
    map.currentAsteroid = -1;
    // The asteroid indices have shifted, so the grids are chained anew from the shortened list.
    rebuildCollision(map);
}

void rebuildCollision(GameMap &map)
{
    map.chainGrids();
}

void addAsteroidType(GameMap &map, int model)
{
    if (model < 0)
        return;
    // Added before the redraw, so the new type is both eligible and drawable. A model already
    // listed is added again and takes one more place in the draw.
    map.asteroidModels.push_back(model);
    redrawTypes(map, map.asteroidModels);
}

void deleteAsteroidType(GameMap &map, int model)
{
    if (model < 0)
        return;
    // Copied before the removal so that asteroids of the deleted type still count as eligible and
    // are redrawn. Only the first match goes: deleting 4 from 4, 7, 4 leaves 7, 4. A model not in
    // the list still causes a redraw.
    const std::vector<int> before = map.asteroidModels;
    const auto it = std::find(map.asteroidModels.begin(), map.asteroidModels.end(), model);
    if (it != map.asteroidModels.end())
        map.asteroidModels.erase(it);
    redrawTypes(map, before);
}

void setSelectionAngle(GameMap &map, int which, float degrees)
{
    // The angle is stored as given, without wrapping, and a `which` other than 0 or 1 sets the
    // third angle.
    for (size_t i = 0; i < map.asteroids.size(); ++i) {
        Asteroid &s = map.asteroids[i];
        if (!s.selected)
            continue;
        (which == 0 ? s.a : which == 1 ? s.b : s.c) = degrees;
        syncFixedCopy(map, int(i));
    }
}

void moveSelection(GameMap &map, float dx, float dy, float dz)
{
    // The grids are not chained again here. After a middle-button drag, editorMouseStep asks its
    // caller for that through rebuildCollision.
    for (size_t i = 0; i < map.asteroids.size(); ++i) {
        Asteroid &s = map.asteroids[i];
        if (!s.selected)
            continue;
        s.x += dx;
        s.y += dy;
        s.z += dz;
        syncFixedCopy(map, int(i));
    }
}

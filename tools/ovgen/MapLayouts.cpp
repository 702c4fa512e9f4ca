/*
 * Holds the maps as fixed tables. mapLayouts() builds the list at its first call and returns the
 * same one from then on, so references into it stay valid while the program runs. Each builder
 * fills in name, size and seed first, then the way-points and the fields.
 */
#include "ovgen/MapLayouts.h"

namespace {

using F = MapLayout::Field;

MapLayout crossroads()
{
    // Four corners round a crowded centre: corners 0-3 are the start points.
    MapLayout m{QStringLiteral("skirmish4"), 800, 4, {}, {}};
    // The last list of each point holds its neighbours' positions in this table. Links are entered
    // at both ends: 0 names 4 and 7, and both name 0. Inserting a point in the middle would shift
    // all later numbers.
    m.wayPoints = {{120, 120, 30, {4, 7}},    {680, 120, 30, {4, 5}},    {680, 680, 30, {5, 6}},
                   {120, 680, 30, {6, 7}},    {400, 120, 30, {0, 1, 8}}, {680, 400, 30, {1, 2, 8}},
                   {400, 680, 30, {2, 3, 8}}, {120, 400, 30, {3, 0, 8}}, {400, 400, 40, {4, 5, 6, 7}}};
    // Fields of different kinds may overlap, as at the centre, where resources lie among the
    // rocks.
    m.fields = {
        {400, 400, 110, F::Asteroids, 0.35f}, {400, 400, 60, F::Resource, 0.9f}, {250, 250, 70, F::Asteroids, 0.4f},
        {550, 550, 70, F::Asteroids, 0.4f},   {550, 250, 80, F::Mist, 0.6f},     {250, 550, 80, F::Mist, 0.6f},
        {120, 120, 50, F::Resource, 0.6f},    {680, 120, 50, F::Resource, 0.6f}, {680, 680, 50, F::Resource, 0.6f},
        {120, 680, 50, F::Resource, 0.6f},    {400, 30, 60, F::Asteroids, 0.3f}, {400, 770, 60, F::Asteroids, 0.3f}};
    return m;
}

MapLayout duel()
{
    // Two sides across a canyon of rock with a resource-rich middle: start points 0 and 1.
    MapLayout m{QStringLiteral("duel"), 500, 2, {}, {}};
    // The two start points are not linked directly; a route between them passes through 2, 3 or 4.
    m.wayPoints = {{90, 250, 30, {2, 3, 4}},
                   {410, 250, 30, {2, 3, 4}},
                   {250, 110, 30, {0, 1, 4}},
                   {250, 390, 30, {0, 1, 4}},
                   {250, 250, 35, {0, 1, 2, 3}}};
    m.fields = {
        {250, 250, 45, F::Resource, 1.0f}, {250, 180, 40, F::Asteroids, 0.6f}, {250, 320, 40, F::Asteroids, 0.6f},
        {150, 60, 60, F::Asteroids, 0.5f}, {350, 440, 60, F::Asteroids, 0.5f}, {380, 90, 70, F::Mist, 0.7f},
        {120, 410, 70, F::Mist, 0.7f},     {90, 250, 40, F::Resource, 0.5f},   {410, 250, 40, F::Resource, 0.5f}};
    return m;
}

MapLayout wreck()
{
    // The story map: the player arrives in the west, the wreck lies in the east.
    MapLayout m{QStringLiteral("story1"), 600, 9, {}, {}};
    // Points 0 and 2 have no direct link: the way leads through 1, 3 or 4.
    m.wayPoints = {{100, 300, 30, {1, 3, 4}},
                   {300, 300, 30, {0, 2, 3, 4}},
                   {460, 300, 40, {1, 3, 4}},
                   {300, 150, 30, {0, 1, 2}},
                   {300, 450, 30, {0, 1, 2}}};
    m.fields = {{460, 300, 90, F::Mist, 0.5f},      {300, 300, 70, F::Asteroids, 0.5f},
                {200, 120, 60, F::Asteroids, 0.4f}, {420, 480, 70, F::Asteroids, 0.4f},
                {100, 300, 40, F::Resource, 0.5f},  {520, 150, 50, F::Resource, 0.8f}};
    return m;
}

} // namespace

const std::vector<MapLayout> &mapLayouts()
{
    static const std::vector<MapLayout> layouts = {crossroads(), duel(), wreck()};
    return layouts;
}

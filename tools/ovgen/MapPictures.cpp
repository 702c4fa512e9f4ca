/*
 * Draws the map layouts as pictures and later completes the terrain files made from them.
 * writeMapPictures() paints the terrain, sky, glow, mist, minimap and menu pictures of each map.
 * addWayPoints() is the second pass: it needs each map's .ovm file in place, reads it and writes
 * it back with the layout's way-points. Both passes walk mapLayouts(), so terrain and way-points
 * share one set of coordinates.
 */
#include "ovgen/GenOutput.h"
#include "ovgen/MapLayouts.h"
#include "ovgen/Noise.h"
#include "ovgen/Pictures.h"

#include "world/map/TerrainFile.h"

#include <QFile>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

// Terrain pictures (blue = asteroid field, red = mist, green = resource, one pixel per
// cell), the pictures of each map's texture folder and the default sky; and, after ovtool
// has made the terrain files, the way-points that a picture cannot hold.

namespace {

QImage terrain(const MapLayout &m)
{
    QImage image(m.size, m.size, QImage::Format_RGB32);
    for (int y = 0; y < m.size; ++y)
        for (int x = 0; x < m.size; ++x) {
            float channel[3] = {0, 0, 0};
            for (const MapLayout::Field &f : m.fields) {
                // Distance in units of the field's radius: 0 at the centre, 1 at the rim, where
                // the field ends.
                const float d = std::hypot(x - f.x, y - f.y) / f.radius;
                if (d >= 1.0f)
                    continue;
                // The kind shifts the seed, so rocks, mist and resources on the same spot follow
                // different patterns.
                const float n = 0.5f + 0.5f * fractalNoise2(x / 24.0f, y / 24.0f, 4096, 3, m.seed + uint32_t(f.kind));
                // Overlapping fields of one kind keep the stronger value instead of adding up.
                // Strength 0.35 at d = 0.5 with n = 0.5 gives 0.35 * 0.75 * 1.0 = 0.2625, which
                // becomes 66. High noise can lift the value above 1; byte() cuts it.
                channel[f.kind] = std::max(channel[f.kind], f.strength * (1.0f - d * d) * (0.5f + n));
            }
            // A way-point is open space: the units' routes lead through it, and a builder sent
            // there must be able to stop at it. Rocks thin out towards it and stop at its edge.
            for (const MapLayout::Point &w : m.wayPoints) {
                // For a radius of 30 there are no rocks within 30 cells, half of them at 45 and
                // the full amount from 60 on. Mist and resources are left alone. This must follow
                // the loop over the fields, which would otherwise put rocks back.
                const float d = std::hypot(x - w.x, y - w.y) / w.radius;
                if (d < 2.0f)
                    channel[MapLayout::Field::Asteroids] *= std::max(0.0f, d - 1.0f);
            }
            auto byte = [](float v) { return std::clamp(int(v * 255.0f), 0, 255); };
            // Asteroid fields stay below 255: only values 1-254 can make rocks.
            image.setPixel(x, y,
                           qRgb(byte(channel[MapLayout::Field::Mist]), byte(channel[MapLayout::Field::Resource]),
                                std::min(254, byte(channel[MapLayout::Field::Asteroids]))));
        }
    return image;
}

// An equirectangular sky: the game wraps it round a sphere and samples it for fog.
QImage sky(uint32_t seed, QColor nebula)
{
    QImage image(1024, 512, QImage::Format_RGB32);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 1024; ++x) {
            const float n = std::max(0.0f, fractalNoise2(x / 128.0f, y / 128.0f, 8, 5, seed) + 0.1f);
            image.setPixel(x, y,
                           qRgb(std::min(255, int(6 + nebula.red() * n)), std::min(255, int(6 + nebula.green() * n)),
                                std::min(255, int(16 + nebula.blue() * n))));
        }
    Random rnd(seed);
    for (int i = 0; i < 1400; ++i) {
        const int v = 150 + int(rnd.unit() * 105);
        // Scaling by 1023 and 511 rather than by the full size keeps a draw of exactly 1 inside
        // the picture.
        image.setPixel(int(rnd.unit() * 1023), int(rnd.unit() * 511), qRgb(v, v, std::min(255, v + 20)));
    }
    return image;
}

QImage glow(int size, QColor centre, QColor edge)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Past its radius the gradient keeps its last colour, which has alpha 0, so the corners stay
    // clear.
    QRadialGradient g(size / 2.0, size / 2.0, size / 2.0);
    g.setColorAt(0, centre);
    g.setColorAt(0.3, edge);
    g.setColorAt(1, QColor(edge.red(), edge.green(), edge.blue(), 0));
    p.fillRect(image.rect(), g);
    return image;
}

QImage mistCloud(uint32_t seed)
{
    QImage image(128, 128, QImage::Format_ARGB32);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const float d = std::hypot(x - 64.0f, y - 64.0f) / 64.0f;
            const float n = 0.5f + 0.5f * fractalNoise2(x / 16.0f, y / 16.0f, 8, 4, seed);
            // Beyond 64 pixels from the centre 1 - d is negative and the clamp makes the pixel
            // fully transparent, so the cloud never shows the square's corners.
            image.setPixelColor(x, y, QColor(180, 150, 230, std::clamp(int((1 - d) * n * 255), 0, 255)));
        }
    return image;
}

} // namespace

void writeMapPictures(GenOutput &out, const QString &terrainDirectory)
{
    // The terrain pictures go to a directory of their own through a second GenOutput, so they are
    // not included in out.written.
    GenOutput terrainOut(terrainDirectory);
    const QColor nebulae[] = {QColor(60, 100, 220), QColor(200, 80, 60), QColor(120, 60, 200)};
    out.png(QStringLiteral("map/defaultsky.png"), sky(1, QColor(70, 80, 160)));
    int k = 0;
    for (const MapLayout &m : mapLayouts()) {
        const QImage picture = terrain(m);
        terrainOut.png(m.name + QStringLiteral(".png"), picture);
        const QString folder = QStringLiteral("map/") + m.name + QStringLiteral("-texture/");
        out.png(folder + QStringLiteral("skytexture.png"), sky(m.seed + 10, nebulae[k % 3]));
        out.png(folder + QStringLiteral("halo0.png"), glow(128, QColor(255, 255, 240), QColor(255, 220, 150, 160)));
        out.png(folder + QStringLiteral("mist0.png"), mistCloud(m.seed + 20));
        // The minimap is 256 x 256 for all maps, so one pixel covers about three cells of an 800
        // map and two of a 500 one.
        out.png(folder + QStringLiteral("minimap.png"),
                picture.scaled(256, 256, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        // The same seed and colour as for skytexture.png give the same sky; the menu shows a 512 x
        // 256 piece from the middle of its height. The map goes in its centre, with 128 pixels of
        // sky on either side.
        QImage menu = sky(m.seed + 10, nebulae[k % 3]).copy(0, 128, 512, 256);
        // The temporary painter ends with this statement, before the picture is saved.
        QPainter(&menu).drawImage(QRect(128, 0, 256, 256), picture.scaled(256, 256));
        out.png(folder + QStringLiteral("menubg.png"), menu);
        ++k;
    }
}

void addWayPoints(GenOutput &out)
{
    for (const MapLayout &m : mapLayouts()) {
        const QString relative = QStringLiteral("map/") + m.name + QStringLiteral(".ovm");
        QFile file(out.path(relative));
        TerrainFile map;
        QString why;
        if (!file.open(QIODevice::ReadOnly) || !readTerrainFile(file.readAll(), map, &why))
            GenOutput::fail(relative + QStringLiteral(": ") + why);
        // Old way-points are dropped first, so a second run gives the same list instead of
        // doubling it.
        map.wayPoints.clear();
        for (const MapLayout::Point &p : m.wayPoints)
            map.wayPoints.push_back({p.x, p.y, p.radius, p.neighbours});
        // Everything but the way-points goes back as it was read.
        out.bytes(relative,
                  terrainFileBytes(map.terrain, map.fine, map.coarse, map.cells, map.asteroids, map.wayPoints));
    }
}

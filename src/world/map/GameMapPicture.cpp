// A new map from a picture: blue is the asteroid field, red the mist, green the resources.
#include "world/map/GameMap.h"

#include "world/map/MapRandom.h"
#include "world/map/TerrainFile.h"

#include <cmath>

namespace {

// One asteroid for a pixel of blue value B (1–254), at the pixel's centre with a height drawn
// from a normal distribution of deviation 30.
Asteroid pixelAsteroid(Random &random, int x, int y, int blue, float cellSize, const std::vector<int> &models)
{
    Asteroid s;
    s.x = float((x + 0.5) * cellSize);
    s.y = float((y + 0.5) * cellSize);
    // Kept above 0 so that the logarithm stays finite.
    const double u1 = double(random.below(Random::kMax) + 1) / double(Random::kMax);
    const double u2 = random.fraction();
    s.z = float(std::sqrt(-2.0 * std::log(u1)) * std::cos(6.2832 * u2) * 30.0);
    s.a = float(random.fraction() * 360.0);
    s.b = float(random.fraction() * 360.0);
    s.c = float(random.fraction() * 360.0);
    s.density = blue < 25 ? 0.0f : float(random.below(100) / 10.0);
    s.model = models.empty() ? 0 : models[size_t(random.below(int(models.size())))];
    return s;
}

} // namespace

void GameMap::newFromPicture(const QString &path, bool allowScript)
{
    release();
    const QString base = path.left(path.size() - 4);
    QImage picture(path);
    if (picture.isNull()) {
        logMessage(QStringLiteral("<font color=red>无法从") + base + QStringLiteral(".png文件读取地形信息</font>"));
        return;
    }
    picture = picture.convertToFormat(QImage::Format_RGB32);
    const ChannelFlags flags = readDescription(base, allowScript);

    const int width = picture.width();
    const int height = picture.height();
    cellSize = 1.0f;
    resetGrids(unsigned(width), unsigned(height));
    fineGrid.header =
        GridHeader{int(width * 1.0 / kFineCellSize) + 1, int(height * 1.0 / kFineCellSize) + 1, kFineCellSize};
    coarseGrid.header =
        GridHeader{int(width / kCoarseCellSize) + 1, int(height / kCoarseCellSize) + 1, kCoarseCellSize};

    // Every channel is a byte of the picture, which the grid keeps as it is.
    quint8 *const cells = terrain.bytes();
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const int blue = qBlue(line[x]);
            quint8 *c = cells + (size_t(x) * rows + size_t(y)) * kTerrainChannels;
            c[0] = flags.noAsteroid ? 0 : quint8(blue);
            c[1] = flags.noGap ? 0 : quint8(qRed(line[x]));
            c[2] = flags.noResource ? 0 : quint8(qGreen(line[x]));
            if (blue >= 1 && blue <= 254 && random.below(256 - blue) == 0)
                addAsteroid(pixelAsteroid(random, x, y, blue, cellSize, asteroidModels), true);
            if (blue < 25)
                c[0] = 0;
        }
    }
    chainGrids();
    logMessage(QStringLiteral("<font color=white>从") + path + QStringLiteral("文件读取地形信息</font>"));
    logMessage(QStringLiteral("<font color=white>新建地图成功</font>"));
}

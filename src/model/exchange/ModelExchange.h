#pragma once

#include "model/CMyModel.h"

#include <QByteArray>
#include <QString>

#include <limits>
#include <vector>

// Bringing models in from the 3-D tools modders use (through Assimp) and handing ours out to
// them. Every function returns false with one line of reason in `error` on failure and then
// leaves no output behind.

// What a model file and the game can hold: counts are 32-bit signed numbers in the file.
constexpr qint64 kExchangeMostVertices = std::numeric_limits<qint32>::max();
constexpr qint64 kExchangeMostSurfaces = std::numeric_limits<qint32>::max();
// Imported pictures take texture numbers from 1 on (0 is what untextured surfaces carry) up to
// the game's last texture slot.
constexpr int kExchangeFirstPicture = 1;
constexpr int kExchangeLastPicture = 255;
// Empty nodes (or meshes, in formats without nodes) named so carry marker points: the number
// after the prefix is the graphic effect, the marker surface's texture number minus 200.
inline const char kExchangeMarkerPrefix[] = "ov_marker_";
// Frame positions per second of a source's animation time.
constexpr double kExchangeFramesPerSecond = 25.0;

// Assimp's post-processing of every import: triangles only, identical vertices joined, points
// and lines dropped, the scene checked.
unsigned exchangeImportSteps();

struct ExchangeImportOptions {
    float scale = 1.0f;
    // The source's up axis is y (most tools); it is turned to the game's z.
    bool yUp = true;
    qint64 mostVertices = kExchangeMostVertices;
    qint64 mostSurfaces = kExchangeMostSurfaces;
};

// A picture for texture number `number`, already as the PNG the game reads.
struct ExchangePicture {
    int number = 0;
    QByteArray png;
};

struct ExchangeImport {
    std::vector<ExchangePicture> pictures;
};

// The source into `model` (emptied first) and its pictures into `result`.
bool importScene(const QString &source, const ExchangeImportOptions &options, CMyModel &model, ExchangeImport &result,
                 QString &error);

// Writes the model file and, when there are pictures, its texture folder (OUT-texture/ beside
// OUT.mdr, where the game looks): the folder is built under a temporary name and swapped in,
// then the file is written atomically; a failure puts the old folder back.
bool writeImportedModel(const QString &mdrPath, CMyModel &model, const ExchangeImport &imported, QString &error);

// importScene and writeImportedModel in one.
bool importModelFile(const QString &source, const QString &mdrPath, const ExchangeImportOptions &options,
                     QString &error);

// Writes the model in the format its extension names (obj, gltf, glb, dae, ply, stl). The
// pictures are taken from `textureFolder` (the model file's OUT-texture/; empty for none) and
// written beside the output as OUT-texture/<n>.png, inside the file for .glb. Every file is
// first written into a temporary folder beside the target and moved in only when all were.
// The document is left in the base pose of its first motion.
bool exportModel(CMyModel &model, const QString &textureFolder, const QString &target, QString &error);

// Reads an .mdr (with the editor's rules) and exports it with its texture folder.
bool exportModelFile(const QString &mdrPath, const QString &target, QString &error);

// The texture folder of a model file: "ship.mdr" -> "ship-texture".
QString textureFolderOf(const QString &modelPath);

// A picture name from a source file, resolved inside the source's folder. Backslashes (files
// made on Windows) count as separators; an absolute name, a drive, a URL or ".." is refused.
bool resolveSourcePicture(const QString &sourceFolder, const QString &name, QString &path, QString &error);

// File dialog filters from Assimp's own lists.
QString exchangeImportFilter();
QString exchangeExportFilter();
// The extensions exportModel takes.
QStringList exchangeExportExtensions();

#pragma once

#include "math/CVec3.h"
#include "model/CMyModel.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The model file (".mdr"): the one format the editor writes and the game and ovtool read.
// Five versions exist, told apart by the first number; only the newest is written.

constexpr qint32 kModelMagicOldest = 4086;
constexpr qint32 kModelMagicCurrent = 4090;

// Editor: every version, all groups and names. Game: only the current version, only the
// smoothing ("$") groups, material and motion names dropped.
enum class ModelReadMode {
    Editor,
    Game
};

struct ModelReadResult {
    bool ok = false;
    // The version number the data started with, 0 when it was too short to have one.
    qint32 magic = 0;
    QString error;
};

// A point the game attaches things to, taken from a hidden marker surface in one frame.
struct ModelMarkerPoint {
    int number = 0; // the surface's texture number - 200
    CVec3 position; // centroid of the triangle in that frame
    CVec3 second;   // centroid + the triangle's face normal in that frame
};
// markers[motion][frame] lists the points of that frame, in the order of the base keys.
using ModelMarkerTable = std::vector<std::vector<std::vector<ModelMarkerPoint>>>;

// The label the editor prints for a version ("VF6" ... "VF10"); null for an unknown one.
const char *modelFormatLabel(qint32 magic);

// Reads a model from memory. With `reset` the document is emptied first, otherwise the
// model is added to it (import), its numbers shifted past what is already there. An
// unknown (or, for the game, old) version changes nothing. An invalid or short file is
// refused: reading stops at the first fault; what was read before stays, always
// consistent, and nothing outside the lists is read or written.
ModelReadResult readModel(const QByteArray &bytes, CMyModel &model, ModelReadMode mode, bool reset);

// readModel for a file, which is read a window at a time rather than whole into memory first.
// A file that cannot be opened changes nothing; one that cannot be read to its end stops the
// read as a cut file does.
ModelReadResult readModelFile(const QString &path, CMyModel &model, ModelReadMode mode, bool reset);

// The whole file into memory; false (with a message) when it cannot be opened or read.
bool readModelFileBytes(const QString &path, QByteArray &bytes, QString *error = nullptr);

// Empties the document and reads the file into it.
bool loadModelFile(const QString &path, CMyModel &model, ModelReadMode mode, QString *error = nullptr);

// What the game's model loader does: the game's reading rules, then the marker points of
// every motion and frame. Which surfaces mark points is found while the base poses are read,
// instead of by another pass over all their keys as deriveMarkerPoints makes.
bool loadGameModel(const QString &path, CMyModel &model, ModelMarkerTable &markers, QString *error = nullptr);
// loadGameModel with what the read found: the version the file started with tells a file of
// another version from a damaged one. The markers are filled only when the read succeeded.
ModelReadResult readGameModelFile(const QString &path, CMyModel &model, ModelMarkerTable &markers);
ModelMarkerTable deriveMarkerPoints(const CMyModel &model);

// The current version's bytes of a document, as it stands.
QByteArray modelFileBytes(const CMyModel &model);
// Writes the file atomically (a failed save leaves the old file as it was); after a
// successful save the document is in the base pose of its first motion.
bool saveModelFile(const QString &path, CMyModel &model, QString *error = nullptr);

#pragma once

#include <QImage>
#include <QString>

class GameMap;
struct MapEditor;

// What the editor's save writes besides the map itself: the texts of the panel, the minimap
// shown and the terrain writer's asteroid cut.
struct MapSaveRequest {
    QString path; // the terrain file, ending in ".ovm"
    QString fullName;
    QString description;
    bool useScript = false;
    QImage minimap;
    bool cutAsteroids = false;
    float densityFactor = 5.0f;
};

// Saves the edited map: the terrain file, its "-texture" directory (the sky picture, the new
// halo and mist pictures under their numbers, never over an existing file, and minimap.png)
// and the description. Everything is prepared before anything is replaced, and every file is
// written atomically: when a file cannot be written, a red line is logged and no file of the
// map is changed. Returns true when all were written.
bool saveEditedMap(GameMap &map, const MapEditor &editor, const MapSaveRequest &request);

// The description the editor writes: the root `map` with its name, description, sky and
// script switch, then the halos, mist types, asteroid types and start points.
QByteArray mapDescriptionBytes(const GameMap &map, const QString &fullName, const QString &description, bool useScript);

#pragma once

#include <QString>

#include <functional>

class GameMap;
struct MapEditor;

// The map editor's sky, halo and mist operations. Pictures are read here; the game window
// makes textures of them afterwards (GameWindow::loadMapPictures) and deletes the textures
// that `releaseTexture` is given.
using TextureRelease = std::function<void(unsigned texture)>;

// The picture at `path` becomes the map's sky; false (and no sky picture) when it cannot be
// read. The editor remembers the path of a sky that loaded.
bool loadSkyPicture(GameMap &map, MapEditor &editor, const QString &path);

// A halo in the direction the camera looks (yaw and pitch in radians): a = yaw in degrees +
// 180, b = −pitch in degrees, radius 32, sample size 30. False when the picture cannot be read.
bool newHalo(GameMap &map, MapEditor &editor, const QString &path, float yaw, float pitch);
// Removes the current halo (and its new picture, when it has one); false without one.
bool deleteHalo(GameMap &map, MapEditor &editor, const TextureRelease &releaseTexture);

// A mist type of `radius` from the picture; then every mist cloud draws a type and a size
// again while some type exists. False when the picture cannot be read.
bool loadMistType(GameMap &map, MapEditor &editor, const QString &path, float radius);
// No mist types, every cloud without one.
void clearMistTypes(GameMap &map, MapEditor &editor, const TextureRelease &releaseTexture);

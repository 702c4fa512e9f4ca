#pragma once

#include <QColor>
#include <QString>

class GenOutput;

// Red, green, blue and alpha 0 ... 1 to a colour.
QColor colourOf(const float rgba[4]);

void writeEffectSheets(GenOutput &out);
void writeInterfacePictures(GenOutput &out);
void writeSounds(GenOutput &out);
void writeMusic(GenOutput &out);
// Map pictures; the terrain pictures go to `terrainDirectory`, from which ovtool makes the
// terrain files. `addWayPoints` then completes those files with the way-point graphs.
void writeMapPictures(GenOutput &out, const QString &terrainDirectory);
void addWayPoints(GenOutput &out);
// The model editor's texture pictures, into the editor's data folder.
void writeModrelTextures(GenOutput &out);
// The programs' desktop icons as an icon theme tree: hicolor/<size>x<size>/apps/<id>.png.
void writeAppIcons(GenOutput &out);

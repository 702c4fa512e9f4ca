#pragma once

#include "ModFixture.h"

#include <QByteArray>
#include <QStringList>

// The clean test mod: the text files of fixtures/cleanmod plus the binary files it needs
// (models, sounds, effect textures, a terrain file), made here, and links to the system's
// WenQuanYi Zen Hei as its two fonts.
void makeCleanMod(const TempMod &mod);

// A small valid model file: one triangle.
QByteArray triangleModelBytes();

#pragma once

#include <QString>

class Random;

// The picture behind the menus: an entry of `directory` (files and subdirectories alike)
// whose name ends with ".png", chosen at random, uniformly by its place among those
// entries. Empty when the directory is missing or holds no such entry.
QString pickMenuBackground(const QString &directory, Random &random);

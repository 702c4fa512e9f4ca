#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

// Small valid terrain files of every layout, named by version and shape: the starting
// points from which the fuzzer mutates.
std::vector<std::pair<QString, QByteArray>> terrainSeedFiles();

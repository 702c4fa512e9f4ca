#pragma once

#include <QString>

// The one place that says where the game keeps its replays: `replay/` in the mod directory, or
// in the player's copy of the mod when the mod cannot be written (ModPaths).
QString replayDirectory(const QString &modDirectory);
// Removes the oldest replays of the directory beyond the newest `keep`.
void pruneReplays(const QString &directory, int keep);

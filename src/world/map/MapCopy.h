#pragma once

#include <QString>

// A map is its terrain file with a description (base + ".xml") and pictures (base +
// "-texture/") beside it. When the player's edit of a read-only mod's map is written into the
// player's copy, the copy must open whole: the description and pictures are copied there from
// `fromBase` the first time (files already in the copy are kept). Nothing happens when both
// bases are the same. Returns false when a file could not be copied.
bool copyMapCompanions(const QString &fromBase, const QString &toBase);

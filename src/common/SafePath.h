#pragma once

#include <QString>

// Names that come from data files or scripts (textures, icons, music, maps) must stay
// inside the directory they are looked up in: no absolute path, no "..", no drive or
// backslash tricks. An empty name is not safe either.
bool isSafeRelativeName(const QString &name);

// A file a person chose in a file dialog (any directory): a name of its own before the
// extension, which `extension` (".ovm", ".png"; any case) ends, and no ".." or NUL anywhere.
bool isSafeChosenFile(const QString &path, const QString &extension);

#pragma once

#include <QString>

// Names that come from data files or scripts (textures, icons, music, maps) must stay
// inside the directory they are looked up in: no absolute path, no "..", no drive or
// backslash tricks. An empty name is not safe either.
bool isSafeRelativeName(const QString &name);

#pragma once

#include <QString>

class ScriptHost;

// Operation 15: the picture `name` of the host's texture folder (the map's "-texture" folder)
// joins the host's list, unless 512 are loaded. A name that could leave the folder (an
// absolute path, "..", a link that points outside) is refused without touching the file, and
// the log gets one red line quoting it; so does a picture that cannot be read. Either way the
// request takes its place in the list, empty, so that the script's count of its requests stays
// the index. Without `loadsPictures` the name is checked and nothing is decoded.
void loadScriptTexture(ScriptHost &host, const QString &name);

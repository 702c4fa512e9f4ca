#pragma once

#include "common/Json.h"
#include "model/ModelFile.h"

// The JSON shapes of `ovtool model`: the document as read, and the game's marker points.
void writeModelJson(JsonWriter &json, const CMyModel &model, qint32 magic);
void writeMarkersJson(JsonWriter &json, const ModelMarkerTable &markers);

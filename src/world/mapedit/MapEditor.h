#pragma once

#include <QString>
#include <QStringList>

// The map editor's own state beside the map: the open tool, the rubber band and drag flags of
// the mouse tools, the rotation sliders' last values and the pictures chosen since the last
// new or opened map. The current asteroid, way-point and halo live in the map, which forgets
// them with its lists.
struct MapEditor {
    // The open page of the panel's tool box, which is also the mouse tool (0–6).
    int currentTool = 0;

    // The selection rectangle of the asteroid tool: press and current point in window pixels,
    // y counted upwards. Cleared at the start of every editor step.
    struct RubberBand {
        bool active = false;
        float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    } rubberBand;

    // The left button turned the camera since it was pressed: its release then picks nothing.
    bool wayPointDrag = false;
    bool haloDrag = false;

    // Last values of the Z, X and Y rotation sliders: a slider turns by the difference.
    int lastRotation[3] = {0, 0, 0};

    // The last sky picture loaded; kept for the whole run.
    QString skyPicture;
    // One path per halo (mist type) made since the last new or opened map; those halos (types)
    // are always the last entries of the map's list.
    QStringList newHaloPictures;
    QStringList newMistPictures;
};

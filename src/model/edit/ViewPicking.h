#pragma once

#include "model/CMyModel.h"
#include "model/edit/ViewCamera.h"

#include <vector>

// What a click or a dragged rectangle in a view selects.

constexpr double kVertexPickPixels = 7.5;
// A press and release closer than this in both directions is a click, not a rectangle.
constexpr int kClickPixels = 2;
// A selection takes at most this many hits.
constexpr int kMaxSelectionHits = 2048;

// The vertex whose projection lies within `radius` pixels of the point and that is nearest to
// the eye; -1 when there is none.
int pickVertex(const CMyModel &model, const CameraMatrices &m, const CVec3 &eye, double x, double y,
               double radius = kVertexPickPixels);
// The surface under the point nearest to the eye; -1 when there is none.
int pickSurface(const CMyModel &model, const CameraMatrices &m, double x, double y);
// Vertices whose projection lies inside the rectangle between two widget points.
std::vector<int> verticesInRectangle(const CMyModel &model, const CameraMatrices &m, double x0, double y0, double x1,
                                     double y1);
// Surfaces whose three corners all project inside the rectangle.
std::vector<int> surfacesInRectangle(const CMyModel &model, const CameraMatrices &m, double x0, double y0, double x1,
                                     double y1);

// A finished rectangle selection from (x0, y0) to (x1, y1): a click takes the nearest element
// under the point, a rectangle everything inside. Without `toggle` the selection of that
// kind is replaced by the hits, with it each hit toggles. Then the edit-axis point is
// centred on the selection.
void completeSelection(CMyModel &model, GLSelection selection, const CameraMatrices &m, const CVec3 &eye, int x0,
                       int y0, int x1, int y1, bool toggle);

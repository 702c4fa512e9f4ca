#pragma once

#include "model/CMyModel.h"

// Edits applied once, on the press that grabs a handle.

// In surface mode the vertices of the selected surfaces become the selection (as the
// document's own move, rotate and scale take it).
void selectSurfaceVertices(CMyModel &model, GLSelection selection);
// Every selected vertex to 2c - value along the handle's axis, or both axes of a plane handle.
// A one-axis mirror in surface mode turns the selected surfaces so they keep facing outwards.
void mirrorSelection(CMyModel &model, GLEditAxis handle, GLSelection selection);
// Every selected vertex takes c's coordinate along the handle's axis or axes.
void alignSelection(CMyModel &model, GLEditAxis handle, GLSelection selection);

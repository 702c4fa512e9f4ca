#pragma once

#include "math/ScreenRay.h"
#include "model/CMyModel.h"

// The texture mapper's geometry, without OpenGL: the frame built from a view's picture of the
// selected surfaces, the texture coordinates written back, and the frame picture's line maths.
// Mapper coordinates: the square (-2, -2)..(2, 2) stands for the whole texture.

struct MapperPoint {
    double x = 0.0;
    double y = 0.0;
};

// A window point (y up from the bottom edge) of a width x height view in mapper coordinates:
// a square view's visible area fills the texture square.
MapperPoint windowToMapper(double wx, double wy, int width, int height);

// Texture coordinate of a mapper point: (-2, -2) is (0, 0) and (2, 2) is (1, 1).
inline float mapperU(float x)
{
    return (x + 2.0f) * 0.25f;
}
inline float mapperV(float y)
{
    return (y + 2.0f) * 0.25f;
}

// Rebuilds the mapper document from the model's selected surfaces as the camera shows them in
// a width x height view: one mapper vertex (z = 0.1) per vertex of a selected surface, linked
// from it; every other model vertex loses its link.
void buildMapFrame(CMyModel &model, CMyModel &mapper, const CameraMatrices &camera, int width, int height);

// Gives every model surface that is selected and was part of the frame the texture number and
// the texture coordinates of its linked mapper vertices. A surface counts as part of the frame
// when a mapper surface joins exactly its three linked vertices, so a surface selected later,
// even one sharing vertices, is left alone; links to vertices the mapper no longer has are
// never followed.
void applyMapFrame(CMyModel &model, const CMyModel &mapper, int textureNumber);

// The pixel of a mapper point in the 1000 x 1000 frame picture: (-2, 2) top-left.
struct FramePixel {
    int column = 0;
    int row = 0;
};
FramePixel framePixel(double x, double y);

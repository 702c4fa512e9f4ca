/*
 * Checks mirroring and aligning of the selection about the model's coordinate position, which acts
 * as the reference point. The axis argument chooses which coordinates change; unselected vertices
 * and the other coordinates stay as they are.
 */
#include "model/edit/EditActions.h"

#include <gtest/gtest.h>

TEST(EditActions, MirrorAboutTheEditAxisPoint)
{
    CMyModel model;
    model.addVertex(1.0f, 2.0f, 3.0f);
    model.addVertex(5.0f, 5.0f, 5.0f);
    model.vertices[0]->selected = true;
    model.coordinate.setPosition(CVec3(0.5f, 1.0f, 0.0f));
    mirrorSelection(model, AxisX, SelectVertices);
    // Mirroring maps x to 2 * 0.5 - 1 = 0. The next call maps x back to 1 and y to 2 * 1 - 2 = 0.
    EXPECT_FLOAT_EQ(model.vertices[0]->x, 0.0f);
    EXPECT_FLOAT_EQ(model.vertices[0]->y, 2.0f);
    mirrorSelection(model, AxisXY, SelectVertices);
    EXPECT_FLOAT_EQ(model.vertices[0]->x, 1.0f);
    EXPECT_FLOAT_EQ(model.vertices[0]->y, 0.0f);
    EXPECT_FLOAT_EQ(model.vertices[0]->z, 3.0f);
    EXPECT_FLOAT_EQ(model.vertices[1]->x, 5.0f);
}

// Mirroring one axis reverses the winding, which would turn this normal to -z, so the corner order
// has to be reversed as well.
TEST(EditActions, OneAxisMirrorOfSurfacesKeepsThemFacingOutwards)
{
    CMyModel model;
    model.addVertex(1.0f, 0.0f, 0.0f);
    model.addVertex(2.0f, 0.0f, 0.0f);
    model.addVertex(1.0f, 1.0f, 0.0f);
    model.addSurface(0, 1, 2); // faces +z
    model.surfaces[0]->selected = true;
    mirrorSelection(model, AxisX, SelectSurfaces);
    const CMySurface &s = *model.surfaces[0];
    EXPECT_FLOAT_EQ(s.vertex[0]->x, -1.0f);
    EXPECT_FLOAT_EQ(s.faceNormal.z, 1.0f);
    // Two axes: a half turn, nothing turned over.
    mirrorSelection(model, AxisXY, SelectSurfaces);
    EXPECT_FLOAT_EQ(model.surfaces[0]->faceNormal.z, 1.0f);
}

// Only the surface is selected, yet its three vertices move: x becomes 0 and z becomes -1, while y
// keeps its value.
TEST(EditActions, AlignTakesTheEditAxisPointsCoordinates)
{
    CMyModel model;
    model.addVertex(1.0f, 2.0f, 3.0f);
    model.addVertex(4.0f, 5.0f, 6.0f);
    model.addVertex(7.0f, 8.0f, 9.0f);
    model.addSurface(0, 1, 2);
    model.surfaces[0]->selected = true;
    model.coordinate.setPosition(CVec3(0.0f, 0.0f, -1.0f));
    alignSelection(model, AxisZX, SelectSurfaces);
    for (const auto &v : model.vertices) {
        EXPECT_FLOAT_EQ(v->x, 0.0f);
        EXPECT_FLOAT_EQ(v->z, -1.0f);
    }
    EXPECT_FLOAT_EQ(model.vertices[2]->y, 8.0f);
}

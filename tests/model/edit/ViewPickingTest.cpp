/*
 * Checks how a click or a dragged rectangle on the widget becomes a selection in the model. World
 * points are projected to whole pixels, handed to the picking functions as mouse positions, and
 * the result is read from the selected flags. The scene puts two vertices on the same pixel at
 * different heights, which tells a click, taking one, from a rectangle, taking both.
 */
#include "model/edit/ViewPicking.h"

#include <gtest/gtest.h>

namespace {

struct Scene {
    CMyModel model;
    ViewCamera camera;
    CameraMatrices m;
    Scene()
    {
        camera.reset(ViewTop);
        m = camera.matrices(400, 400, true);
        model.addVertex(0.0f, 0.0f, 0.0f);
        model.addVertex(0.0f, 0.0f, 1.0f); // straight above vertex 0, nearer to the eye
        model.addVertex(1.0f, 0.0f, 0.0f);
        model.addVertex(0.0f, 1.0f, 0.0f);
        model.addSurface(0, 2, 3);
    }
    // Rounds to whole pixels, as mouse positions are.
    void at(const CVec3 &p, int *x, int *y) const
    {
        double wx = 0, wy = 0;
        projectToWidget(m, p, &wx, &wy);
        *x = int(std::lround(wx));
        *y = int(std::lround(wy));
    }
};

} // namespace

TEST(ViewPicking, ClickTakesTheNearestVertexToTheEyeAndShiftToggles)
{
    Scene s;
    int x = 0, y = 0;
    s.at(CVec3(), &x, &y);
    // Vertices 0 and 1 both lie 5 pixels away; the one nearer to the eye wins. At 9 pixels neither
    // is hit.
    EXPECT_EQ(pickVertex(s.model, s.m, s.camera.eye, x + 5, y), 1);
    EXPECT_EQ(pickVertex(s.model, s.m, s.camera.eye, x + 9, y), -1);
    // A drag of one pixel still counts as a click: a rectangle would have taken vertex 0 too.
    completeSelection(s.model, SelectVertices, s.m, s.camera.eye, x, y, x + 1, y, false);
    EXPECT_TRUE(s.model.vertices[1]->selected);
    EXPECT_FALSE(s.model.vertices[0]->selected);
    // The click also copies the picked vertex's position into the model's coordinate.
    EXPECT_FLOAT_EQ(s.model.coordinate.z, 1.0f);
    completeSelection(s.model, SelectVertices, s.m, s.camera.eye, x, y, x, y, true);
    EXPECT_FALSE(s.model.vertices[1]->selected);
}

TEST(ViewPicking, RectangleSelectsInsideAndReplacesWithoutShift)
{
    Scene s;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    s.at(CVec3(-0.1f, 0.5f, 0.0f), &x0, &y0);
    s.at(CVec3(1.1f, -0.1f, 0.0f), &x1, &y1);
    // Selected beforehand and outside the rectangle, whose top is at y = 0.5, so it must be
    // cleared.
    s.model.vertices[3]->selected = true;
    completeSelection(s.model, SelectVertices, s.m, s.camera.eye, x0, y0, x1, y1, false);
    EXPECT_TRUE(s.model.vertices[0]->selected);
    EXPECT_TRUE(s.model.vertices[1]->selected);
    EXPECT_TRUE(s.model.vertices[2]->selected);
    EXPECT_FALSE(s.model.vertices[3]->selected);
}

TEST(ViewPicking, SurfacesByClickAndRectangle)
{
    Scene s;
    int x = 0, y = 0;
    s.at(CVec3(0.2f, 0.2f, 0.0f), &x, &y);
    completeSelection(s.model, SelectSurfaces, s.m, s.camera.eye, x, y, x, y, false);
    EXPECT_TRUE(s.model.surfaces[0]->selected);
    // 0.8 + 0.8 exceeds 1, so the point is beyond the slanted edge; a click on nothing clears the
    // selection.
    s.at(CVec3(0.8f, 0.8f, 0.0f), &x, &y);
    completeSelection(s.model, SelectSurfaces, s.m, s.camera.eye, x, y, x, y, false);
    EXPECT_FALSE(s.model.surfaces[0]->selected);
    int x0 = 0, y0 = 0;
    s.at(CVec3(-0.1f, 1.1f, 0.0f), &x0, &y0);
    s.at(CVec3(1.1f, -0.1f, 0.0f), &x, &y);
    completeSelection(s.model, SelectSurfaces, s.m, s.camera.eye, x0, y0, x, y, false);
    EXPECT_TRUE(s.model.surfaces[0]->selected);
}

TEST(ViewPicking, TakesAtMost2048Hits)
{
    CMyModel model;
    for (int i = 0; i < 3000; ++i)
        model.addVertex(0.0f, 0.0f, 0.0f);
    ViewCamera camera;
    camera.reset(ViewTop);
    const CameraMatrices m = camera.matrices(400, 400, true);
    // All the vertices project onto the centre, pixel (200, 200), well inside this rectangle.
    completeSelection(model, SelectVertices, m, camera.eye, 100, 100, 300, 300, false);
    int selected = 0;
    for (const auto &v : model.vertices)
        selected += v->selected;
    EXPECT_EQ(selected, kMaxSelectionHits);
}

/*
 * Works the view's mouse tools through real events and checks what they do to the model:
 * selecting, building surfaces and primitives, moving, scaling, mirroring and aligning. A test
 * sets up the camera first, picks a tool with setEditControl() or setStructControl(), and only
 * then turns world points into pixels, since a pixel holds for one camera only. Tests that grab an
 * axis also place model.coordinate beforehand, because the handles are found relative to it.
 */
#include "ViewFixture.h"

#include <QSignalSpy>

#include <algorithm>

namespace {

// A top view in ortho with a few vertices away from the edit axes (which sit at the origin).
struct TopWindow : ViewWindow {
    TopWindow()
    {
        view->setView(ViewTop, true);
        // Without perspective, vertices 0 and 4 fall on the same pixel in the top view, so depth
        // alone tells them apart.
        view->setOrtho(true);
        model.addVertex(-1.0f, -1.0f, 0.0f);
        model.addVertex(-0.5f, -1.0f, 0.0f);
        model.addVertex(-0.5f, -0.5f, 0.0f);
        model.addVertex(-1.0f, -0.5f, 0.0f);
        model.addVertex(-1.0f, -1.0f, 0.5f); // above vertex 0, nearer to the eye
    }
    CVec3 position(int i) const { return model.vertices[i]->position(); }
};

} // namespace

TEST(ModrelViewMouse, ClickSelectsTheNearestVertexAndShiftClickDeselects)
{
    REQUIRE_DISPLAY();
    TopWindow w;
    w.view->setEditControl(0);
    // Within 7.5 pixels of the vertices, more than 5 from the edit axes that will sit on them.
    const QPoint p = w.at(w.position(0)) + QPoint(-6, 3);
    // The offset is sqrt(36 + 9) = 6.7 pixels long, between the two limits. It matters most for
    // the second click, when the axes already sit on the picked vertex and would otherwise be hit
    // instead.
    w.click(p);
    int selected = 0;
    for (const auto &v : w.model.vertices)
        selected += v->selected;
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(w.model.vertices[4]->selected) << "the one nearer to the eye";
    // The edit axes have moved to the picked vertex; z = 0.5 belongs to vertex 4 alone.
    EXPECT_FLOAT_EQ(w.model.coordinate.z, 0.5f);
    w.click(p, Qt::ShiftModifier);
    EXPECT_FALSE(w.model.vertices[4]->selected);
    // A dragged rectangle takes everything inside; Shift adds to the selection.
    w.press(Qt::LeftButton, w.at(CVec3(-1.2f, -0.4f, 0.0f)));
    EXPECT_TRUE(w.view->rubberBand);
    w.move(w.at(CVec3(-0.7f, -1.2f, 0.0f)));
    w.release(w.at(CVec3(-0.7f, -1.2f, 0.0f)));
    EXPECT_FALSE(w.view->rubberBand);
    // The rectangle spans x from -1.2 to -0.7 and y from -1.2 to -0.4, which holds vertices 0, 3
    // and 4 but not 1 at x = -0.5. Unlike a click, it takes both vertices that share a pixel,
    // whatever their depth.
    EXPECT_TRUE(w.model.vertices[0]->selected);
    EXPECT_TRUE(w.model.vertices[3]->selected);
    EXPECT_TRUE(w.model.vertices[4]->selected);
    EXPECT_FALSE(w.model.vertices[1]->selected);
}

TEST(ModrelViewMouse, QuadBuildsTwoSurfacesSharingTheDiagonal)
{
    REQUIRE_DISPLAY();
    TopWindow w;
    QSignalSpy terminal(w.view.get(), &COpenGL::termOut);
    w.view->setStructControl(2);
    for (int i = 0; i < 4; ++i)
        w.click(w.at(w.position(i)));
    ASSERT_EQ(w.model.surfaceCount(), 2);
    // Picks a, b, c, d fit the triangles a-b-c and c-d-a: the shared edge runs in opposite
    // directions, so both sides face the same way. Comparing the surfaces with each other holds
    // whichever of vertices 0 and 4 the first click took.
    EXPECT_EQ(w.model.surfaces[0]->vertex[0], w.model.surfaces[1]->vertex[2]);
    EXPECT_EQ(w.model.surfaces[0]->vertex[2], w.model.surfaces[1]->vertex[0]);
    EXPECT_EQ(terminal.count(), 0);
    // A miss reports the wrong vertex and forgets the picks.
    w.click(w.at(w.position(1)));
    // An empty spot that is still inside the view, so the click arrives but finds no vertex after
    // one good pick.
    w.click(w.at(CVec3(1.5f, 1.5f, 0.0f)));
    ASSERT_EQ(terminal.count(), 1);
    EXPECT_EQ(terminal.at(0).at(0).toString(), QStringLiteral("<font color=red>选中错误的顶点</font>"));
    EXPECT_EQ(w.view->pending.count(), 0);
}

TEST(ModrelViewMouse, VertexToolAddsOnTheViewPlane)
{
    REQUIRE_DISPLAY();
    TopWindow w;
    w.view->setStructControl(0);
    w.click(w.at(CVec3(1.0f, 0.5f, 0.0f)));
    ASSERT_EQ(w.model.vertexCount(), 6);
    const CVec3 p = w.position(5);
    // A pixel covers about tan(0.3927) * 4 / 150 = 0.011 units here, so 0.02 leaves room for the
    // rounding in at(). The height needs no such room, as the new vertex lies in the plane z = 0.
    EXPECT_NEAR(p.x, 1.0f, 0.02f);
    EXPECT_NEAR(p.y, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(p.z, 0.0f);
}

TEST(ModrelViewMouse, PrimitivesAddTheirVerticesAndSurfaces)
{
    REQUIRE_DISPLAY();
    struct Case {
        int kind, vertices, surfaces;
    };
    // For kind 6 the vertex count is (objectY - 1) * objectX + 2, here 2 * 3 + 2 = 8.
    for (const Case c : {Case{5, 6, 6}, Case{6, 8, 12}, Case{7, 10, 18}}) {
        SCOPED_TRACE(c.kind);
        ViewWindow w;
        w.view->setView(ViewTop, true);
        w.view->setStructControl(c.kind); // objectX = objectY = 3 from the start
        const QPoint from = w.at(CVec3(0.5f, 0.5f, 0.0f));
        w.press(Qt::LeftButton, from);
        // The vertices exist from the press on; the drag only moves them, so the count is the same
        // after the release.
        EXPECT_EQ(w.model.vertexCount(), c.vertices);
        w.move(from + QPoint(20, 0));
        w.move(from + QPoint(40, -10));
        w.release(from + QPoint(40, -10));
        EXPECT_EQ(w.model.vertexCount(), c.vertices);
        EXPECT_EQ(w.model.surfaceCount(), c.surfaces);
        EXPECT_EQ(w.view->pending.count(), 0);
        float farthest = 0.0f;
        // The largest distance from the press point shows that the drag really spread the
        // vertices; without a drag it would stay near 0.
        for (const auto &v : w.model.vertices)
            farthest = std::max(farthest, v->position().minus(CVec3(0.5f, 0.5f, 0.0f)).length());
        EXPECT_GT(farthest, 0.1f);
    }
}

TEST(ModrelViewMouse, PrimitiveReleasedWithoutDragStaysAtThePress)
{
    REQUIRE_DISPLAY();
    ViewWindow w;
    w.view->setView(ViewFront, true);
    w.view->setObjectX(5);
    w.view->setObjectY(4);
    w.view->setStructControl(6);
    const QPoint p = w.at(CVec3(0.25f, 0.0f, 0.5f));
    w.press(Qt::LeftButton, p);
    w.release(p);
    // Here objectX is 5 and objectY is 4, which gives 3 * 5 + 2 = 17 vertices.
    ASSERT_EQ(w.model.vertexCount(), (4 - 1) * 5 + 2);
    const CVec3 first = w.model.vertices[0]->position();
    EXPECT_NEAR(first.x, 0.25f, 0.02f);
    EXPECT_FLOAT_EQ(first.y, 0.0f);
    // With no drag the primitive has no size, so its vertices all lie on one point.
    for (const auto &v : w.model.vertices) {
        EXPECT_FLOAT_EQ(v->x, first.x);
        EXPECT_FLOAT_EQ(v->y, first.y);
        EXPECT_FLOAT_EQ(v->z, first.z);
    }
}

TEST(ModrelViewMouse, MoveDragOnAnAxisMovesTheSelectionAlongItOnly)
{
    REQUIRE_DISPLAY();
    TopWindow w;
    w.model.vertices[0]->selected = true;
    w.model.vertices[2]->selected = true;
    // Vertices 0 and 2 have their centre at (-0.75, -0.75, 0), which is where the axes are grabbed
    // from below.
    w.model.centreCoordinate(SelectVertices);
    const CVec3 c = w.model.coordinate.position();
    const CVec3 before0 = w.position(0), before1 = w.position(1);
    w.view->setEditControl(0);
    QSignalSpy status(w.view.get(), &COpenGL::statusOut);
    const QPoint grab = w.at(c.plus(CVec3(0.7f, 0.0f, 0.0f)));
    // No button is down yet: merely hovering over an axis has to announce it through statusOut.
    w.move(grab);
    ASSERT_GE(status.count(), 1);
    EXPECT_EQ(status.last().at(0).toString(), QStringLiteral("选中了x轴"));
    w.press(Qt::LeftButton, grab);
    EXPECT_EQ(w.view->pickedAxis, AxisX);
    // The drag also wanders up and down, by 12 and -20 pixels, which must leave y untouched. The
    // 60 pixels sideways are about 0.66 units, well above the 0.3 asked for.
    w.move(grab + QPoint(30, 12));
    w.move(grab + QPoint(60, -20));
    w.release(grab + QPoint(60, -20));
    const CVec3 after0 = w.position(0);
    EXPECT_GT(after0.x - before0.x, 0.3f);
    EXPECT_FLOAT_EQ(after0.y, before0.y);
    EXPECT_FLOAT_EQ(after0.z, before0.z);
    // The axes travel with the selection by the same amount, so a further drag could start from
    // them.
    EXPECT_NEAR(w.model.coordinate.x - c.x, after0.x - before0.x, 1e-4f);
    EXPECT_FLOAT_EQ(w.model.coordinate.y, c.y);
    EXPECT_FLOAT_EQ(w.position(1).x, before1.x) << "not selected";
}

TEST(ModrelViewMouse, ScaleThroughAZeroOffsetStaysFinite)
{
    REQUIRE_DISPLAY();
    TopWindow w;
    for (const auto &v : w.model.vertices)
        v->selected = true;
    // On the view's middle column, so that a pixel there is exactly c's x.
    w.model.coordinate.setPosition(CVec3(0.0f, -0.75f, 0.0f));
    const CVec3 c = w.model.coordinate.position();
    w.view->setEditControl(2);
    const QPoint grab = w.at(c.plus(CVec3(0.6f, 0.0f, 0.0f)));
    w.press(Qt::LeftButton, grab);
    ASSERT_EQ(w.view->pickedAxis, AxisX);
    // To c itself (offset 0), then on from there.
    const QPoint centre = w.at(c);
    // The pointer is now level with c in x. A scale worked out as new offset over last offset
    // would divide by zero on the next move.
    w.move(QPoint(centre.x(), grab.y()));
    w.move(QPoint(centre.x() + 25, grab.y()));
    // Crosses to the other side of c, where the offset changes sign.
    w.move(QPoint(centre.x() - 25, grab.y()));
    w.release(QPoint(centre.x() - 25, grab.y()));
    for (const auto &v : w.model.vertices) {
        EXPECT_TRUE(std::isfinite(v->x));
        EXPECT_TRUE(std::isfinite(v->y));
        EXPECT_TRUE(std::isfinite(v->z));
        // Finite is not enough: the vertices start with x between -1 and -0.5, so a huge value
        // would also mean a broken scale.
        EXPECT_LT(std::fabs(v->x), 10.0f);
    }
    // Vertex 0 lies 0.25 below c, so any scaling in y would show here.
    EXPECT_FLOAT_EQ(w.position(0).y, -1.0f) << "only x scales";
}

TEST(ModrelViewMouse, MirrorAndAlignActOnThePress)
{
    REQUIRE_DISPLAY();
    TopWindow w;
    w.model.vertices[0]->selected = true;
    w.model.vertices[1]->selected = true;
    w.model.centreCoordinate(SelectVertices); // (-0.75, -1, 0)
    w.view->setEditControl(3);
    const QPoint grab = w.at(w.model.coordinate.position().plus(CVec3(0.0f, 0.7f, 0.0f)));
    w.press(Qt::LeftButton, grab);
    EXPECT_EQ(w.view->pickedAxis, AxisY);
    // This drag must add nothing to what the press did; the positions are checked after it.
    w.move(grab + QPoint(20, 20));
    w.release(grab + QPoint(20, 20));
    // The y axis flips y only. A mirror in x about c.x = -0.75 would have sent this vertex to
    // -0.5.
    EXPECT_FLOAT_EQ(w.position(0).x, -1.0f);
    EXPECT_FLOAT_EQ(w.position(0).y, -1.0f) << "mirrored about c.y = -1: in place";
    w.view->setEditControl(4);
    w.press(Qt::LeftButton, w.at(w.model.coordinate.position().plus(CVec3(0.7f, 0.0f, 0.0f))));
    w.release(w.at(w.model.coordinate.position().plus(CVec3(0.7f, 0.0f, 0.0f))));
    // Aligning on x moves both vertices, from -1 and -0.5, to the x of the axes, -0.75.
    EXPECT_FLOAT_EQ(w.position(0).x, -0.75f);
    EXPECT_FLOAT_EQ(w.position(1).x, -0.75f);
}

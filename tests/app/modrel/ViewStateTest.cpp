/*
 * Checks the state a view keeps apart from mouse editing: display switches, camera, label, zoom,
 * selection mode and texture slots. Much of it depends on whether the view is active, since an
 * inactive one ignores the switches until focus arrives and it announces its settings through
 * signals. The tests read the view's fields directly after each call.
 */
#include "ViewFixture.h"

#include <QStringList>

TEST(ModrelViewState, DisplaySwitchesWaitForFocusWhichAnnouncesTheView)
{
    REQUIRE_DISPLAY();
    ViewWindow w;
    COpenGL &v = *w.view;
    v.inactivate();
    v.setWireFrame(true);
    v.setOrtho(true);
    v.setCoordinateShow(false);
    EXPECT_FALSE(v.wireframe);
    EXPECT_FALSE(v.ortho);
    EXPECT_TRUE(v.coordinateShow);
    // The type of the argument picks the overload: a plain number takes the int form, a GLView
    // constant the other.
    v.setView(2);
    EXPECT_EQ(v.view, ViewUser) << "the int form acts only on the active view";
    v.setView(ViewSide);
    EXPECT_EQ(v.view, ViewSide) << "the GLView form acts on any view";

    // The lambdas run directly as each signal is emitted, so the list records the order of
    // emission.
    QStringList order;
    QObject::connect(&v, &COpenGL::activated, [&] { order << "activated"; });
    QObject::connect(&v, &COpenGL::currentView, [&](int n) { order << QStringLiteral("view %1").arg(n); });
    QObject::connect(&v, &COpenGL::currentWireFrame, [&](bool b) { order << QStringLiteral("wire %1").arg(b); });
    QObject::connect(&v, &COpenGL::currentOrtho, [&](bool b) { order << QStringLiteral("ortho %1").arg(b); });
    QObject::connect(&v, &COpenGL::currentCoordinateShow, [&](bool b) { order << QStringLiteral("axes %1").arg(b); });
    w.focusIn();
    EXPECT_TRUE(v.active);
    // View 2 comes from the GLView call above; the rest are the starting values, as the inactive
    // view dropped the switches.
    EXPECT_EQ(order, QStringList({"activated", "view 2", "wire 0", "ortho 0", "axes 1"}));
    v.setWireFrame(true);
    EXPECT_TRUE(v.wireframe);

    order.clear();
    v.setView(3, true);
    // Changing the view announces the wire and ortho states again, but not the axes.
    EXPECT_EQ(order, QStringList({"view 3", "wire 1", "ortho 0"}));
}

TEST(ModrelViewState, TopViewResetAndLabel)
{
    REQUIRE_DISPLAY();
    ViewWindow w;
    COpenGL &v = *w.view;
    // Moves the camera away first, so that the reset has something to undo.
    v.camera.pan(40, 17);
    v.setView(3, true);
    EXPECT_FLOAT_EQ(v.camera.eye.x, 0.0f);
    EXPECT_FLOAT_EQ(v.camera.eye.y, 0.0f);
    EXPECT_FLOAT_EQ(v.camera.eye.z, 4.0f);
    EXPECT_FLOAT_EQ(v.camera.up.y, 1.0f);
    EXPECT_EQ(viewLabel(v.view, v.ortho), QStringLiteral("Top"));
    v.setOrtho(true);
    EXPECT_EQ(viewLabel(v.view, v.ortho), QStringLiteral("Top(Ortho)"));
    // The ortho box of this 400 x 300 view, 4 units from the centre.
    const OrthoBox b = v.camera.orthoBox(v.width(), v.height());
    ASSERT_EQ(v.width(), 400);
    ASSERT_EQ(v.height(), 300);
    // Half the height is tan(0.3927) * 4 = 1.657; half the width is that times the 4:3 aspect
    // ratio, 2.209.
    EXPECT_NEAR(b.right, std::tan(0.3927) * 4.0 * 4.0 / 3.0, 1e-5);
    EXPECT_NEAR(b.top, std::tan(0.3927) * 4.0, 1e-5);
    // Without reset the camera stays where it is.
    v.camera.pan(100, 0);
    const CVec3 eye = v.camera.eye;
    v.setView(1, false);
    EXPECT_EQ(v.view, ViewFront);
    EXPECT_FLOAT_EQ(v.camera.eye.x, eye.x);
}

TEST(ModrelViewState, WheelZoomsWithinItsLimits)
{
    REQUIRE_DISPLAY();
    ViewWindow w;
    COpenGL &v = *w.view;
    v.camera.setDistance(0.1f);
    w.wheel(120);
    // One notch forward backs away by a tenth, from 0.1 to 0.11.
    EXPECT_NEAR(v.camera.distance(), 0.11f, 1e-5f);
    v.camera.setDistance(0.1f);
    w.wheel(-120);
    // The same notch backward changes nothing, because 0.1 is already the nearest distance
    // allowed.
    EXPECT_NEAR(v.camera.distance(), 0.1f, 1e-5f);
}

TEST(ModrelViewState, SelectionModeChangeClearsSelectionAndTexturesStopAtSlot255)
{
    REQUIRE_DISPLAY();
    ViewWindow w;
    COpenGL &v = *w.view;
    w.model.addVertex(1, 2, 3);
    w.model.addVertex(2, 2, 3);
    w.model.addVertex(1, 3, 3);
    w.model.addSurface(0, 1, 2);
    w.model.vertices[0]->selected = true;
    w.model.surfaces[0]->selected = true;
    w.model.coordinate.setPosition(CVec3(1, 2, 3));
    v.setSelectionMode(0);
    EXPECT_TRUE(w.model.vertices[0]->selected) << "the same mode changes nothing";
    v.setSelectionMode(1);
    EXPECT_FALSE(w.model.vertices[0]->selected);
    EXPECT_FALSE(w.model.surfaces[0]->selected);
    // The edit axes go back to the origin along with the cleared selection.
    EXPECT_FLOAT_EQ(w.model.coordinate.x, 0.0f);
    EXPECT_EQ(v.selection, SelectSurfaces);
    // The first index past the last slot; in OpenGL the name 0 stands for no texture.
    EXPECT_EQ(v.textureFor(256), 0u);
    EXPECT_EQ(v.textureFor(999), 0u);
    EXPECT_EQ(v.textureFor(-1), 0u);
}

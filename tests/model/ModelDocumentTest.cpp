/*
 * Exercises the editable model document: vertices, surfaces, groups, materials and motions that
 * refer to one another by pointer or by number. Most cases build a small mesh, set the selected
 * flags by hand, run one editing operation and then check the geometry and the references that had
 * to follow it. Motions hold a full base frame plus frames of differences, so tests record poses
 * in sequence and apply them again. The serialised bytes serve as a snapshot wherever a whole
 * document must be unchanged.
 */
#include "model/ModelFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void expectNear(const CMyVector &v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-6f);
    EXPECT_NEAR(v.y, y, 1e-6f);
    EXPECT_NEAR(v.z, z, 1e-6f);
}

// Checks that each element's stored index equals its place in the list and that surfaces point at
// vertices the model still owns. A fatal assertion here returns from this helper only, so the
// calling test goes on.
void expectIndicesMatch(const CMyModel &model)
{
    for (int i = 0; i < model.vertexCount(); ++i)
        ASSERT_EQ(model.vertices[i]->index, i);
    for (int i = 0; i < model.surfaceCount(); ++i) {
        ASSERT_EQ(model.surfaces[i]->index, i);
        for (const CMyVector *v : model.surfaces[i]->vertex)
            ASSERT_EQ(model.vertices[v->index].get(), v);
    }
}

} // namespace

TEST(ModelDocument, RotatesAndZoomsAboutTheCoordinatePoint)
{
    struct Case {
        GLEditAxis ax;
        float x, y, z;
        float ex, ey, ez;
    };
    const float quarter = 3.14159265f / 2;
    // AxisXY turns like AxisZ and AxisZX like AxisY. The sense is right-handed: a quarter turn
    // about z takes +x to +y, and about y it takes +z to +x. AxisNone leaves the point alone.
    const Case cases[] = {
        {AxisZ, 1, 0, 0, 0, 1, 0},  {AxisXY, 1, 0, 0, 0, 1, 0}, {AxisY, 0, 0, 1, 1, 0, 0},
        {AxisZX, 0, 0, 1, 1, 0, 0}, {AxisX, 0, 1, 0, 0, 0, 1},  {AxisNone, 1, 2, 3, 1, 2, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.ax));
        CMyModel model;
        model.addVertex(c.x, c.y, c.z);
        model.vertices[0]->selected = true;
        model.rotateAllSelection(c.ax, quarter, SelectVertices);
        expectNear(*model.vertices[0], c.ex, c.ey, c.ez);
    }

    CMyModel model;
    model.addVertex(3, 5, 5);
    model.addVertex(3, 5, 5);
    model.vertices[0]->selected = true;
    model.coordinate = CMyVector(1, 0, 0);
    // Scaling is relative to the coordinate point: x = 1 + (3 - 1) * 2 = 5. The second vertex has
    // the same position but is not selected, so it stays.
    model.zoomAllSelection(CMyVector(2, 1, 1), SelectVertices);
    expectNear(*model.vertices[0], 5, 5, 5);
    expectNear(*model.vertices[1], 3, 5, 5);
}

TEST(ModelDocument, SurfaceModeWorksOnTheVerticesOfSelectedSurfaces)
{
    CMyModel model;
    addTriangle(model);
    addTriangle(model, 1.0f);
    model.vertices[3]->selected = true; // a stray vertex selection is replaced by the rule
    model.surfaces[0]->selected = true;
    model.moveAllSelection(CMyVector(0, 0, 5), SelectSurfaces);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(model.vertices[i]->z, 5.0f);
    EXPECT_FLOAT_EQ(model.vertices[3]->z, 1.0f);
    EXPECT_FALSE(model.vertices[3]->selected);

    // Centring counts a vertex once per selected surface that uses it.
    CMyModel shared;
    addTriangle(shared);
    shared.addVertex(3, 3, 0);
    shared.addSurface(1, 3, 2);
    shared.surfaces[0]->selected = shared.surfaces[1]->selected = true;
    // Vertices 1 and 2 belong to both surfaces and count twice, giving 5 / 6 on each axis.
    // Averaging the four distinct vertices would give 1 instead.
    shared.centreCoordinate(SelectSurfaces);
    EXPECT_FLOAT_EQ(shared.coordinate.x, (0 + 1 + 0 + 1 + 3 + 0) / 6.0f);
    EXPECT_FLOAT_EQ(shared.coordinate.y, (0 + 0 + 1 + 0 + 3 + 1) / 6.0f);
    shared.surfaces[0]->selected = shared.surfaces[1]->selected = false;
    // With nothing selected there is no mean to take, and the point goes back to the origin
    // instead of dividing by zero.
    shared.centreCoordinate(SelectSurfaces);
    expectNear(shared.coordinate, 0, 0, 0);
}

TEST(ModelDocument, SmoothingGroupsAverageFaceNormals)
{
    // Two coplanar triangles: every corner gets the common normal.
    CMyModel flat;
    addTriangle(flat);
    flat.addVertex(1, 1, 0);
    flat.addSurface(1, 3, 2);
    for (const auto &s : flat.surfaces)
        s->selected = true;
    // The leading "$" is what makes a group smooth its members; the group takes the surfaces
    // selected at this moment.
    flat.newGroup(QStringLiteral("$flat"));
    for (const auto &s : flat.surfaces) {
        EXPECT_TRUE(s->smoothed);
        for (const CMyCorner &c : s->corner)
            expectNear(CMyVector(c.normal.x, c.normal.y, c.normal.z), 0, 0, 1);
    }

    // A fold: the shared vertices get the plain mean of the two face normals, not re-normalised.
    CMyModel fold;
    fold.addVertex(0, 0, 0);
    fold.addVertex(0, 1, 0);
    fold.addVertex(-1, 0, 0);
    fold.addVertex(0, 0, -1);
    fold.addSurface(0, 1, 2); // normal +z
    fold.addSurface(0, 3, 1); // normal +x
    for (const auto &s : fold.surfaces)
        s->selected = true;
    fold.newGroup(QStringLiteral("$fold"));
    const CVec3 shared = fold.surfaces[0]->corner[0].normal;
    // (0, 0, 1) and (1, 0, 0) average to (0.5, 0, 0.5), whose length is about 0.71. Code using
    // corner normals can't assume unit length.
    expectNear(CMyVector(shared.x, shared.y, shared.z), 0.5f, 0, 0.5f);
    // Corner 2 is vertex 2, which the other surface doesn't use, so its mean is just this face's
    // own normal.
    const CVec3 own = fold.surfaces[0]->corner[2].normal;
    expectNear(CMyVector(own.x, own.y, own.z), 0, 0, 1);

    // Without the "$" the group does not smooth; removing the smoothing group clears the flag.
    fold.newGroup(QStringLiteral("plain"));
    // Group 0 is the smoothing one; after its removal "plain" moves down to index 0, and index 1
    // is past the end and yields an empty name.
    fold.removeGroup(0);
    EXPECT_FALSE(fold.surfaces[0]->smoothed);
    EXPECT_EQ(fold.getGroupName(0), QStringLiteral("plain"));
    EXPECT_EQ(fold.getGroupName(1), QString());

    // An empty selection makes an empty group.
    for (const auto &s : fold.surfaces)
        s->selected = false;
    fold.newGroup(QStringLiteral("none"));
    EXPECT_TRUE(fold.groups.back()->members.empty());
}

TEST(ModelDocument, RemovingAMaterialRenumbersSurfacesAndKeys)
{
    CMyModel model;
    for (int i = 0; i < 3; ++i) {
        addTriangle(model, float(i));
        model.newMaterial(QString::number(i));
        model.surfaces[i]->material = i;
    }
    // The motion is made after the materials are assigned, so its base frame records 0, 1 and 2
    // and has to be renumbered along with the surfaces.
    model.newMotion(QStringLiteral("m"));
    // Users of the removed material drop to -1, numbers above it go down by one (2 becomes 1), and
    // lower ones stay.
    model.removeMaterial(1);
    EXPECT_EQ(model.surfaces[0]->material, 0);
    EXPECT_EQ(model.surfaces[1]->material, -1);
    EXPECT_EQ(model.surfaces[2]->material, 1);
    const auto &keys = model.motions[0]->frames[0]->surfaceKeys;
    EXPECT_EQ(keys[0].material, 0);
    EXPECT_EQ(keys[1].material, -1);
    EXPECT_EQ(keys[2].material, 1);
    EXPECT_EQ(model.materialCount(), 2);
    EXPECT_EQ(model.getMaterial(1)->name, QStringLiteral("2"));
    EXPECT_EQ(model.getMaterial(2), nullptr);

    // Binding names an existing material or none; anything else changes nothing.
    model.surfaces[0]->selected = true;
    // Two materials are left, so 5 names none of them and the binding stays at 0; -1 is the
    // accepted way to unbind.
    model.bindMaterial(5);
    EXPECT_EQ(model.surfaces[0]->material, 0);
    model.bindMaterial(-1);
    EXPECT_EQ(model.surfaces[0]->material, -1);
}

TEST(ModelDocument, DeletingASharedVertexRemovesItsSurfacesAndRenumbers)
{
    CMyModel model;
    // A fan of four triangles around vertex 0, plus a separate triangle at the end.
    model.addVertex(0, 0, 0);
    for (int i = 0; i < 5; ++i)
        model.addVertex(std::cos(i * 1.5f), std::sin(i * 1.5f), 0);
    for (int i = 1; i <= 4; ++i)
        model.addSurface(0, i, i + 1);
    // The separate triangle has z = 4, which later identifies it as the survivor once the four fan
    // surfaces are gone and it has moved from number 4 to 0.
    addTriangle(model, 4.0f); // vertices 6, 7, 8; surface 4
    for (const auto &s : model.surfaces)
        s->selected = true;
    model.newGroup(QStringLiteral("$all"));
    for (const auto &s : model.surfaces)
        s->selected = false;
    model.newMotion(QStringLiteral("m"));
    // The base frame already holds the old x, so the frame at position 3 records vertex 7 alone.
    // Its key must read 6 after vertex 0 is deleted.
    model.vertices[7]->x = 9.0f;
    model.newFrame(0, 3);

    model.vertices[0]->selected = true;
    model.removeAllSelection(SelectVertices);

    ASSERT_EQ(model.vertexCount(), 8);
    ASSERT_EQ(model.surfaceCount(), 1);
    expectIndicesMatch(model);
    EXPECT_FLOAT_EQ(model.surfaces[0]->vertex[0]->z, 4.0f);
    ASSERT_EQ(model.groups[0]->members.size(), 1u);
    EXPECT_EQ(model.groups[0]->members[0], model.surfaces[0].get());
    const CMyFrame &base = *model.motions[0]->frames[0];
    ASSERT_EQ(base.vertexKeys.size(), 8u);
    ASSERT_EQ(base.surfaceKeys.size(), 1u);
    // The key of the deleted vertex must go and the later ones close up, since a key left at its
    // old number would move a different vertex when the frame is applied.
    for (size_t k = 0; k < base.vertexKeys.size(); ++k)
        EXPECT_EQ(base.vertexKeys[k].vertexNumber, int(k));
    EXPECT_EQ(base.surfaceKeys[0].surfaceNumber, 0);
    const CMyFrame &moved = *model.motions[0]->frames[1];
    ASSERT_EQ(moved.vertexKeys.size(), 1u);
    EXPECT_EQ(moved.vertexKeys[0].vertexNumber, 6);

    // Surface mode removes surfaces only.
    model.surfaces[0]->selected = true;
    // The three vertices of the last surface remain although no surface uses them now; the group
    // member and the base key of that surface disappear with it.
    model.removeAllSelection(SelectSurfaces);
    EXPECT_EQ(model.surfaceCount(), 0);
    EXPECT_EQ(model.vertexCount(), 8);
    EXPECT_TRUE(model.groups[0]->members.empty());
    EXPECT_TRUE(model.motions[0]->frames[0]->surfaceKeys.empty());
}

TEST(ModelDocument, ElementsKeepTheirPlacesWhileOthersComeAndGo)
{
    // Built one at a time, over many blocks; then every other triangle goes and new ones take
    // the freed places: the survivors stay where they were, untouched.
    CMyModel model;
    for (int i = 0; i < 1500; ++i)
        addTriangle(model, float(i));
    std::vector<const CMySurface *> kept;
    for (int i = 0; i < model.surfaceCount(); ++i) {
        // The texture number remembers the original index, so survivor k, once surface 2k, can be
        // recognised after the renumbering.
        model.surfaces[i]->textureNumber = i;
        for (CMyVector *v : model.surfaces[i]->vertex)
            v->selected = i % 2 == 1;
        if (i % 2 == 0)
            kept.push_back(model.surfaces[i].get());
    }
    // Selecting all the vertices of the odd triangles removes those triangles too: 750 of 1500 go,
    // and 2250 of 4500 vertices.
    model.removeAllSelection(SelectVertices);
    ASSERT_EQ(model.vertexCount(), 2250);
    ASSERT_EQ(model.surfaceCount(), 750);
    for (int i = 0; i < 1000; ++i)
        addTriangle(model, -1.0f - float(i));
    // Addresses are compared, not only values: surfaces and groups hold raw pointers, so removing
    // or adding elements must not relocate the ones that stay. New triangles join the end of the
    // list and leave the first 750 numbers alone.
    for (size_t k = 0; k < kept.size(); ++k) {
        const CMySurface &s = *model.surfaces[k];
        ASSERT_EQ(&s, kept[k]);
        EXPECT_EQ(s.textureNumber, int(2 * k));
        EXPECT_EQ(s.vertex[0]->z, float(2 * k));
    }
    expectIndicesMatch(model);

    // Emptied and filled again from a file, the document is as the file says.
    const QByteArray bytes = modelFileBytes(model);
    model.emptyScene();
    ASSERT_TRUE(readModel(bytes, model, ModelReadMode::Editor, true).ok);
    EXPECT_EQ(modelFileBytes(model), bytes);
    expectIndicesMatch(model);
}

TEST(ModelDocument, CopyDuplicatesTheSelectionOverItself)
{
    CMyModel model;
    addTriangle(model);
    addTriangle(model, 2.0f);
    CMySurface &source = *model.surfaces[0];
    source.textureNumber = 7;
    source.corner[2].u = 0.5f;
    source.colour = CMyRgba{0.1f, 0.2f, 0.3f, 0.4f};
    source.selected = true;
    // The selection passes from the source to the copy, so that a following move would shift the
    // duplicate and leave the original in place.
    model.copyAllSelection(SelectSurfaces);

    ASSERT_EQ(model.vertexCount(), 9);
    ASSERT_EQ(model.surfaceCount(), 3);
    expectIndicesMatch(model);
    const CMySurface &copy = *model.surfaces[2];
    EXPECT_TRUE(copy.selected);
    EXPECT_FALSE(source.selected);
    EXPECT_EQ(copy.textureNumber, 7);
    EXPECT_FLOAT_EQ(copy.corner[2].u, 0.5f);
    EXPECT_EQ(copy.colour, source.colour);
    for (int c = 0; c < 3; ++c) {
        // Each source vertex keeps a link to its duplicate, through which the copied surface can
        // be tied to the new vertices instead of the old ones.
        EXPECT_EQ(source.vertex[c]->link, copy.vertex[c]);
        EXPECT_TRUE(copy.vertex[c]->selected);
        EXPECT_FALSE(source.vertex[c]->selected);
        EXPECT_EQ(copy.vertex[c]->position().x, source.vertex[c]->position().x);
    }

    // Vertex mode copies vertices only.
    model.copyAllSelection(SelectVertices);
    // The three vertices selected by the previous copy are duplicated once more: 9 + 3 = 12, with
    // no new surface between them.
    EXPECT_EQ(model.vertexCount(), 12);
    EXPECT_EQ(model.surfaceCount(), 3);
}

TEST(ModelDocument, TurnHidePaintAndList)
{
    CMyModel model;
    addTriangle(model);
    addTriangle(model, 1.0f);
    CMySurface &s = *model.surfaces[0];
    s.corner[0].u = 0.25f;
    s.selected = true;
    CMyVector *first = s.vertex[0];
    // Turning swaps the ends of the vertex order, which reverses the winding and flips the normal
    // from +z to -z. Texture coordinates have to travel with their vertices, or the image would be
    // mirrored on the surface.
    model.turnSurface();
    EXPECT_EQ(s.vertex[2], first);
    EXPECT_FLOAT_EQ(s.corner[2].u, 0.25f);
    EXPECT_FLOAT_EQ(s.faceNormal.z, -1.0f);
    model.hideSurface();
    EXPECT_FALSE(s.visible);

    const CMyRgba red{1, 0, 0, 1};
    model.paintSurface(red, SelectSurfaces);
    EXPECT_EQ(s.colour, red);
    EXPECT_EQ(model.surfaces[1]->colour, CMyRgba{});
    model.vertices[4]->selected = true;
    // Vertex 4 belongs to the second surface, and in vertex mode this one selected corner is
    // enough to get that surface painted.
    model.paintSurface(red, SelectVertices);
    EXPECT_EQ(model.surfaces[1]->colour, red);

    QStringList lines;
    QObject::connect(&model, &CMyModel::termOut, [&](const QString &line) { lines << line; });
    model.printList(SelectVertices);
    EXPECT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[5], QStringLiteral("5,5"));
    lines.clear();
    s.material = -1;
    model.printList(SelectSurfaces);
    // Three lines for each of the two surfaces. The 0.25 stands fifth in the second line because
    // turning moved it to corner 2, and the third line is the red painted above.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("0,0,0,-1"));
    EXPECT_EQ(lines[1], QStringLiteral("0.000000 0.000000 0.000000 0.000000 0.250000 0.000000"));
    EXPECT_EQ(lines[2], QStringLiteral("1.000000 0.000000 0.000000 1.000000"));
}

TEST(ModelDocument, FramesRecordDifferencesAndApplyOverTheBasePose)
{
    CMyModel model;
    addTriangle(model);
    model.newMotion(QStringLiteral("walk"));
    CMyMotion &motion = *model.motions[0];
    // A new motion starts with one frame that records everything, here three vertex keys and one
    // surface key. Later frames are compared with it.
    ASSERT_EQ(motion.frames.size(), 1u);
    EXPECT_EQ(motion.length, 1);
    EXPECT_EQ(motion.frames[0]->vertexKeys.size(), 3u);
    EXPECT_EQ(motion.frames[0]->surfaceKeys.size(), 1u);

    model.vertices[1]->x = 2.0f;
    model.vertices[1]->z = 2.0f;
    model.newFrame(0, 5);
    // Vertex 1 goes back to its base position before the next recording, so the frame at 9 holds
    // only the surface change. Differences are taken against the base, not against the frame
    // before.
    model.vertices[1]->x = 1.0f;
    model.vertices[1]->z = 0.0f;
    model.surfaces[0]->textureNumber = 9;
    model.surfaces[0]->colour = CMyRgba{0, 0, 0, 1};
    model.newFrame(0, 9);
    ASSERT_EQ(motion.frames.size(), 3u);
    EXPECT_EQ(motion.frames[1]->vertexKeys.size(), 1u);
    EXPECT_TRUE(motion.frames[1]->surfaceKeys.empty());
    EXPECT_TRUE(motion.frames[2]->vertexKeys.empty());
    EXPECT_EQ(motion.frames[2]->surfaceKeys.size(), 1u);

    // The frame in effect is the last one whose position isn't past the request: 8 still gives the
    // frame at 5. Requests beyond the end give the last frame, negative ones the first.
    const int expected[][2] = {{4, 0}, {5, 1}, {8, 1}, {9, 2}, {30, 2}, {-3, 0}};
    for (const auto &e : expected)
        EXPECT_EQ(model.seekFrame(0, e[0], false, SelectVertices), e[1]) << e[0];

    EXPECT_EQ(model.seekFrame(0, 6, SelectVertices), 1);
    EXPECT_FLOAT_EQ(model.vertices[1]->x, 2.0f);
    EXPECT_EQ(model.surfaces[0]->textureNumber, 0);
    EXPECT_EQ(model.surfaces[0]->colour, (CMyRgba{0, 0, 0, 1})); // frames never repaint
    // The face normal follows the pose even though nothing is selected.
    EXPECT_NEAR(model.surfaces[0]->faceNormal.x, -std::sqrt(0.5f), 1e-6f);
    // The posed corners (0, 0, 0), (2, 0, 2) and (0, 1, 0) give the cross product (-2, 0, 2),
    // which normalises to these components.
    EXPECT_NEAR(model.surfaces[0]->faceNormal.z, std::sqrt(0.5f), 1e-6f);
    // An edit that was never recorded is lost on the next apply, since the base pose is laid down
    // before the differences: z returns to 0.
    model.vertices[2]->z = 1.0f;
    model.applyFrame(0, 2);
    EXPECT_EQ(model.surfaces[0]->textureNumber, 9);
    EXPECT_FLOAT_EQ(model.vertices[1]->x, 1.0f);
    EXPECT_FLOAT_EQ(model.vertices[2]->z, 0.0f);

    // A position inside the time line rewrites the frame in effect, keeping its position;
    // frame 0 becomes a full recording.
    model.vertices[0]->y = -1.0f;
    model.newFrame(0, 3);
    ASSERT_EQ(motion.frames.size(), 3u);
    EXPECT_EQ(motion.frames[0]->position, 0);
    EXPECT_EQ(motion.frames[0]->vertexKeys.size(), 3u);
    EXPECT_FLOAT_EQ(motion.frames[0]->vertexKeys[0].y, -1.0f);
    // Position 7 falls to the frame at 5. The model now matches the rewritten base, so no vertex
    // differs and the frame ends up with no vertex keys.
    model.newFrame(0, 7);
    EXPECT_EQ(motion.frames[1]->position, 5);
    EXPECT_TRUE(motion.frames[1]->vertexKeys.empty());

    // Three removals on three frames leave one: the last frame of a motion can't be removed this
    // way.
    model.removeFrame(0);
    model.removeFrame(0);
    model.removeFrame(0);
    EXPECT_EQ(motion.frames.size(), 1u);
}

TEST(ModelDocument, FramesStayInsideTheListsWhenElementsChange)
{
    CMyModel model;
    addTriangle(model);
    model.newMotion(QStringLiteral("m"));
    model.vertices[2]->x = 5.0f;
    model.newFrame(0, 1);
    // Elements made after the base pose have no base key: they keep their state, and a
    // difference frame records them.
    addTriangle(model, 3.0f);
    model.vertices[4]->y = 7.0f;
    model.newFrame(0, 2);
    EXPECT_EQ(model.motions[0]->frames[2]->vertexKeys.size(), 4u); // vertex 2 and the three new ones
    model.vertices[4]->y = 0.0f;
    model.applyFrame(0, 1);
    EXPECT_FLOAT_EQ(model.vertices[2]->x, 5.0f);
    EXPECT_FLOAT_EQ(model.vertices[4]->y, 0.0f);
    model.applyFrame(0, 2);
    EXPECT_FLOAT_EQ(model.vertices[4]->y, 7.0f);

    // Keys naming elements that are gone: a hand-made frame pointing far past the lists.
    CMySurfaceKey &markerKey = model.motions[0]->frames[0]->surfaceKeys[0];
    markerKey.textureNumber = 200;
    markerKey.visible = false;
    model.motions[0]->frames[1]->vertexKeys.push_back(CMyVertexKey{1, 1, 1, 500});
    CMySurfaceKey stray;
    stray.surfaceNumber = -4;
    model.motions[0]->frames[1]->surfaceKeys.push_back(stray);
    model.applyFrame(0, 1);
    EXPECT_EQ(model.vertexCount(), 6);
    model.applyFrame(0, 99);
    model.applyFrame(7, 0);
    const ModelMarkerTable markers = deriveMarkerPoints(model);
    EXPECT_EQ(markers[0][0].size(), 1u);
    EXPECT_TRUE(markers[0][1].empty());
}

TEST(ModelDocument, IndicesOutsideTheListsChangeNothing)
{
    CMyModel model;
    buildRichModel(model);
    const QByteArray before = modelFileBytes(model);
    for (int bad : {-1, 2, 3, 1000, -1000}) {
        SCOPED_TRACE(bad);
        model.removeGroup(bad);
        model.selectGroup(bad, SelectSurfaces);
        model.removeMaterial(bad);
        model.setMaterial(bad, {}, {}, {}, {}, 1.0f);
        model.setMotionLength(bad, 3);
        model.removeMotion(bad);
        model.newFrame(bad, 3);
        model.removeFrame(bad);
        EXPECT_EQ(model.seekFrame(bad, 3, true, SelectVertices), 0);
        EXPECT_EQ(model.getMotion(bad), nullptr);
        EXPECT_EQ(model.getMaterial(bad), nullptr);
        // Unlike the other indices, 2 and 3 are valid vertex numbers here, so positive values are
        // raised by 10 to land past the seven vertices.
        EXPECT_EQ(model.addSurface(0, 1, bad > 0 ? bad + 10 : bad), -1);
    }
    EXPECT_EQ(modelFileBytes(model), before);
}

// Views keep their vertex buffers until the revision moves on: every edit that changes
// geometry or normals, emptying and reading a file must move it.
TEST(ModelDocument, RevisionMovesOnWithEveryChange)
{
    CMyModel model;
    model.addVertex(0, 0, 0);
    model.addVertex(1, 0, 0);
    model.addVertex(0, 1, 0);
    model.addSurface(0, 1, 2);
    model.vertices[1]->selected = true;
    quint64 seen = model.revision;
    // Reports whether the revision differs from the one last seen and then remembers the new one,
    // so each check covers only the edits since the previous check.
    auto movedOn = [&] {
        const bool moved = model.revision != seen;
        seen = model.revision;
        return moved;
    };
    model.moveAllSelection(CMyVector(0.5f, 0, 0), SelectVertices);
    EXPECT_TRUE(movedOn());
    model.rotateAllSelection(AxisZ, 0.3f, SelectVertices);
    EXPECT_TRUE(movedOn());
    model.copyAllSelection(SelectVertices);
    EXPECT_TRUE(movedOn());
    const QByteArray bytes = modelFileBytes(model);
    model.emptyScene();
    EXPECT_TRUE(movedOn());
    ASSERT_TRUE(readModel(bytes, model, ModelReadMode::Editor, true).ok);
    EXPECT_TRUE(movedOn());
    model.touch();
    EXPECT_TRUE(movedOn());
}

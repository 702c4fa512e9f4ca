#include "model/edit/MapperFrame.h"
#include "model/edit/ViewCamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A strip of two surfaces sharing the edge 1-2, seen by the Top camera in a square view.
struct Strip {
    CMyModel model, mapper;
    ViewCamera camera;
    Strip()
    {
        camera.reset(ViewTop);
        model.addVertex(0, 0, 0);
        model.addVertex(1, 0, 0);
        model.addVertex(0, 1, 0);
        model.addVertex(1, 1, 0);
        CMySurfaceValues values;
        values.textureNumber = 7;
        for (float &uv : values.uv)
            uv = 0.9f;
        model.addSurface(0, 1, 2, values);
        model.addSurface(1, 3, 2, values);
    }
    void build(int w = 400, int h = 400) { buildMapFrame(model, mapper, camera.matrices(w, h, true), w, h); }
};

TEST(MapperFrame, WindowPointsMapOntoTheTextureSquare)
{
    const struct {
        double wx, wy;
        int w, h;
        double x, y;
    } cases[] = {
        {300, 200, 400, 400, 1.0, 0.0},                       // right half-way in a square view
        {200, 150, 400, 300, 0.0, 0.0},                       // the centre of a wide view
        {0, 0, 400, 400, -2.0, -2.0},                         // the bottom-left corner is the texture's (0, 0)
        {401, 300, 401, 300, 201.0 / 87.625, 150.0 / 87.625}, // an odd width centres on floor(W / 2)
    };
    for (const auto &c : cases) {
        const MapperPoint p = windowToMapper(c.wx, c.wy, c.w, c.h);
        EXPECT_NEAR(p.x, c.x, 1e-9) << c.wx << "," << c.wy;
        EXPECT_NEAR(p.y, c.y, 1e-9) << c.wx << "," << c.wy;
    }
    EXPECT_FLOAT_EQ(mapperU(1.0f), 0.75f);
    EXPECT_FLOAT_EQ(mapperV(0.0f), 0.5f);
    const MapperPoint none = windowToMapper(3, 4, 0, 0);
    EXPECT_TRUE(std::isfinite(none.x) && std::isfinite(none.y));
}

TEST(MapperFrame, BuildsTheSelectedSurfacesAsTheViewShowsThemAndAppliesThem)
{
    Strip s;
    // The world point that the square Top view shows at window (300, 200): half the visible
    // half-width to the right of the centre.
    const double halfWidth = std::tan(0.3927) * 4.0;
    s.model.vertices[1]->x = float(halfWidth / 2);
    s.model.surfaces[0]->selected = true;
    s.build();
    ASSERT_EQ(s.mapper.vertexCount(), 3);
    ASSERT_EQ(s.mapper.surfaceCount(), 1);
    const CMyVector *m1 = s.model.vertices[1]->link;
    ASSERT_NE(m1, nullptr);
    EXPECT_NEAR(m1->x, 1.0, 1e-4);
    EXPECT_NEAR(m1->y, 0.0, 1e-4);
    EXPECT_FLOAT_EQ(m1->z, 0.1f);
    EXPECT_EQ(s.model.vertices[3]->link, nullptr);
    EXPECT_TRUE(s.model.surfaces[0]->selected) << "the selection stays";

    applyMapFrame(s.model, s.mapper, 203);
    const CMySurface &mapped = *s.model.surfaces[0];
    EXPECT_EQ(mapped.textureNumber, 203);
    EXPECT_NEAR(mapped.corner[1].u, 0.75, 1e-4);
    EXPECT_NEAR(mapped.corner[1].v, 0.5, 1e-4);
    EXPECT_NEAR(mapped.corner[0].u, 0.5, 1e-4) << "the world origin is the view's centre";
}

TEST(MapperFrame, OnlySurfacesOfTheFrameChange)
{
    Strip s;
    s.model.surfaces[0]->selected = true;
    s.build();
    // Surface 1 shares vertices 1 and 2 with the frame; selecting it after the build must not
    // give it coordinates from a frame it was never part of.
    s.model.surfaces[1]->selected = true;
    applyMapFrame(s.model, s.mapper, 5);
    EXPECT_EQ(s.model.surfaces[0]->textureNumber, 5);
    EXPECT_EQ(s.model.surfaces[1]->textureNumber, 7);
    for (const CMyCorner &c : s.model.surfaces[1]->corner)
        EXPECT_FLOAT_EQ(c.u, 0.9f);
}

TEST(MapperFrame, StaleLinksAreNeverFollowed)
{
    Strip s;
    s.model.surfaces[0]->selected = true;
    s.model.surfaces[1]->selected = true;
    s.build();
    // The frame's vertices are gone (the mapper document was emptied after the build).
    s.mapper.surfaces.clear();
    s.mapper.vertices.clear();
    applyMapFrame(s.model, s.mapper, 9);
    for (const auto &surface : s.model.surfaces) {
        EXPECT_EQ(surface->textureNumber, 7);
        EXPECT_FLOAT_EQ(surface->corner[0].u, 0.9f);
    }
    // An empty selection builds an empty frame, and applying it changes nothing.
    for (const auto &surface : s.model.surfaces)
        surface->selected = false;
    s.build();
    EXPECT_EQ(s.mapper.vertexCount(), 0);
    applyMapFrame(s.model, s.mapper, 9);
    EXPECT_EQ(s.model.surfaces[0]->textureNumber, 7);
}

TEST(MapperFrame, FramePictureLines)
{
    const struct {
        double x, y;
        int column, row;
    } cases[] = {{-2, 2, 0, 0},         {2, -2, 1000, 1000},  {0.001, 0, 500, 500},
                 {-0.001, 0, 500, 500}, {0.5, 0.5, 625, 375}, {1e30, -1e30, 500 + 1000000, 500 + 1000000}};
    for (const auto &c : cases) {
        const FramePixel p = framePixel(c.x, c.y);
        EXPECT_EQ(p.column, c.column) << c.x;
        EXPECT_EQ(p.row, c.row) << c.y;
    }
}

} // namespace

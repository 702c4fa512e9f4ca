/*
 * Lays the selected surfaces out flat as a camera shows them and later writes that layout back as
 * texture coordinates. buildMapFrame fills the mapper and links each used model vertex to its
 * copy; applyMapFrame follows those links after the mapper may have been edited. The links are
 * plain pointers into the mapper's vertices, so they are compared with the live ones before use.
 */
#include "model/edit/MapperFrame.h"

#include "model/edit/EditActions.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

MapperPoint windowToMapper(double wx, double wy, int width, int height)
{
    // An 800 x 800 view gives scale 200, so x = 800 maps to 2 and x = 0 to -2. A view of no size
    // gives the middle.
    const double scale = double(width + height) * 0.125;
    if (!(scale > 0.0))
        return {};
    return {(wx - double(width / 2)) / scale, (wy - double(height / 2)) / scale};
}

void buildMapFrame(CMyModel &model, CMyModel &mapper, const CameraMatrices &camera, int width, int height)
{
    // This makes the vertex selection exactly the corners of the selected surfaces, so each corner
    // has a link when the surfaces are added below.
    selectSurfaceVertices(model, SelectSurfaces);
    mapper.surfaces.clear();
    mapper.vertices.clear();
    for (const auto &v : model.vertices) {
        v->link = nullptr;
        if (!v->selected)
            continue;
        double wx = 0.0, wy = 0.0, wz = 0.0;
        MapperPoint p;
        // A point the camera cannot project (singular matrices) lands in the middle rather than
        // at a NaN position.
        if (projectPoint(camera, v->position(), &wx, &wy, &wz) && std::isfinite(wx) && std::isfinite(wy))
            p = windowToMapper(wx, wy, width, height);
        const int n = mapper.addVertex(float(p.x), float(p.y), 0.1f);
        v->link = mapper.vertices[n].get();
    }
    for (const auto &s : model.surfaces)
        if (s->selected)
            mapper.addSurface(s->vertex[0]->link->index, s->vertex[1]->link->index, s->vertex[2]->link->index);
    mapper.touch();
}

void applyMapFrame(CMyModel &model, const CMyModel &mapper, int textureNumber)
{
    // Links are looked up by address and not dereferenced until they are known to be live.
    std::set<const CMyVector *> live;
    for (const auto &v : mapper.vertices)
        live.insert(v.get());
    using Triple = std::tuple<const CMyVector *, const CMyVector *, const CMyVector *>;
    std::set<Triple> frameSurfaces;
    for (const auto &s : mapper.surfaces)
        frameSurfaces.insert({s->vertex[0], s->vertex[1], s->vertex[2]});
    for (const auto &s : model.surfaces) {
        if (!s->selected)
            continue;
        const CMyVector *links[3];
        for (int k = 0; k < 3; ++k) {
            const CMyVector *link = s->vertex[k]->link;
            links[k] = live.count(link) ? link : nullptr;
        }
        // The triple is ordered, so the corners must match in sequence as well as in identity.
        if (!frameSurfaces.count({links[0], links[1], links[2]}))
            continue;
        s->textureNumber = textureNumber;
        for (int k = 0; k < 3; ++k) {
            s->corner[k].u = mapperU(links[k]->x);
            s->corner[k].v = mapperV(links[k]->y);
        }
    }
    model.touch();
}

FramePixel framePixel(double x, double y)
{
    // Far outside points are clamped before the cast, which would be undefined past int.
    auto cut = [](double value) { return int(std::trunc(std::clamp(value * 250.0, -1.0e6, 1.0e6))); };
    // Row numbers grow downwards, hence the minus. The point (2, -2) gives 1000, 1000, one past
    // the last pixel, and points further out are not cut to the picture.
    return {500 + cut(x), 500 - cut(y)};
}

/*
 * Copies a document's triangles into flat arrays and OpenGL buffers, then works out which of them
 * a frame draws and how. update comes first, as the later steps read the corner, face and
 * vertex-number arrays it fills. sortSurfaces then splits the surfaces into three groups of runs.
 * For each camera, classify sets the facings that selectDoubtful and collectLines pick from. Edge
 * lists outlive a frame: edgesReady is cleared only when the connections or a group's runs change,
 * and collectLines rebuilds the list when next asked.
 */
#include "app/modrel/ModelArrays.h"

#include "app/modrel/FrameDigest.h"

#include <algorithm>
#include <cmath>

void ModelArrays::update(const CMyModel &model, QOpenGLFunctions &gl)
{
    // The buffer test matters after release: the document may be unchanged, but the data has to be
    // uploaded again.
    if (source == &model && revision == model.revision && surfaceCount == model.surfaceCount()
        && vertexCount == model.vertexCount() && cornerBuffer != 0)
        return;
    source = &model;
    revision = model.revision;
    surfaceCount = model.surfaceCount();
    vertexCount = model.vertexCount();

    corners.resize(size_t(surfaceCount) * 3);
    faces.resize(size_t(surfaceCount));
    // Moving vertices keeps the edges; only new connections lose them.
    connections.resize(size_t(surfaceCount) * 3);
    Corner *out = corners.data();
    for (int i = 0; i < surfaceCount; ++i) {
        const CMySurface &s = *model.surfaces[size_t(i)];
        for (int k = 0; k < 3; ++k, ++out) {
            const CMyVector &v = *s.vertex[k];
            out->position[0] = v.x;
            out->position[1] = v.y;
            out->position[2] = v.z;
            // Smoothed surfaces take a normal per corner, the others repeat the face normal at all
            // three.
            const CVec3 &n = s.smoothed ? s.corner[k].normal : s.faceNormal;
            out->normal[0] = n.x;
            out->normal[1] = n.y;
            out->normal[2] = n.z;
            out->uv[0] = s.corner[k].u;
            out->uv[1] = s.corner[k].v;
            out->colour[0] = s.colour.red;
            out->colour[1] = s.colour.green;
            out->colour[2] = s.colour.blue;
            connections[size_t(i) * 3 + size_t(k)] = v.index;
        }
        // `out` has moved past this surface, so its three corners are now at -3, -2 and -1. The
        // cross product of the two edges leaving `a` gives the face direction: (0,0,0), (1,0,0),
        // (0,1,0) yields (0,0,1). It is taken from the positions rather than from faceNormal, and
        // a surface without area gets length 0.
        const float *a = out[-3].position, *b = out[-2].position, *c = out[-1].position;
        const float ux = b[0] - a[0], uy = b[1] - a[1], uz = b[2] - a[2];
        const float vx = c[0] - a[0], vy = c[1] - a[1], vz = c[2] - a[2];
        Face &f = faces[size_t(i)];
        f.point[0] = a[0];
        f.point[1] = a[1];
        f.point[2] = a[2];
        f.normal[0] = uy * vz - uz * vy;
        f.normal[1] = uz * vx - ux * vz;
        f.normal[2] = ux * vy - uy * vx;
        f.normalLength = std::sqrt(f.normal[0] * f.normal[0] + f.normal[1] * f.normal[1] + f.normal[2] * f.normal[2]);
    }
    // Only a real difference in vertex numbers discards the edge lists. The swap hands the old
    // storage to `connections`, where the next update overwrites every entry.
    if (connections != cornerVertices) {
        cornerVertices.swap(connections);
        for (Group *g : {&normal, &selected, &translucent})
            g->edgesReady = false;
    }
    // Forgets the last sort, so that sortSurfaces does not go on using runs made for the earlier
    // contents.
    sortedKey = 0;
    positions.resize(size_t(vertexCount) * 3);
    float *p = positions.data();
    for (const auto &v : model.vertices) {
        *p++ = v->x;
        *p++ = v->y;
        *p++ = v->z;
    }
    if (!cornerBuffer)
        gl.glGenBuffers(1, &cornerBuffer);
    if (!vertexBuffer)
        gl.glGenBuffers(1, &vertexBuffer);
    gl.glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer);
    gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(corners.size() * sizeof(Corner)), corners.data(), GL_DYNAMIC_DRAW);
    gl.glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(positions.size() * sizeof(float)), positions.data(), GL_DYNAMIC_DRAW);
    // Unbinds the buffer, because while one is bound OpenGL reads attribute pointers as offsets
    // into it.
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Extends the last run when the surface follows it directly and shares material and texture;
// otherwise starts a new one. A run with first 6 and count 6 ends at corner 12, so surface 4 joins
// it, while surface 5 (corner 15) cannot. Surfaces must come in rising order.
void ModelArrays::append(std::vector<Run> &runs, int surface, int material, int texture)
{
    if (!runs.empty()) {
        Run &last = runs.back();
        if (last.material == material && last.texture == texture && last.first + last.count == surface * 3) {
            last.count += 3;
            return;
        }
    }
    runs.push_back({surface * 3, 3, material, texture});
}

quint64 ModelArrays::documentKey(const CMyModel &model, bool includeHidden)
{
    FrameDigest d;
    d.add(quint64(reinterpret_cast<quintptr>(&model)));
    d.add(model.revision);
    // Two counts share one word: 2 surfaces and 4 vertices give 0x200000004.
    d.add(quint64(model.surfaceCount()) << 32 | quint64(quint32(model.vertexCount())));
    d.add(includeHidden);
    d.add(model.coordinate.x);
    d.add(model.coordinate.y);
    d.add(model.coordinate.z);
    // Materials are read at every frame's drawing: a change written into one shows.
    for (const auto &m : model.materials)
        for (const CMyRgba *c : {&m->ambient, &m->diffuse, &m->specular, &m->emission}) {
            d.add(c->red);
            d.add(c->green);
            d.add(c->blue);
            d.add(c->alpha);
        }
    for (const auto &m : model.materials)
        d.add(m->shininess);
    for (const auto &handle : model.surfaces) {
        const CMySurface &s = *handle;
        // Bit 0 is the selection, bit 1 the visibility, the material starts at bit 2 and the
        // texture at bit 34. Going through quint32 keeps a material of -1 from spreading its sign
        // over the texture bits.
        d.add(quint64(s.selected) | quint64(s.visible) << 1 | quint64(quint32(s.material)) << 2
              | quint64(quint32(s.textureNumber)) << 34);
    }
    // Vertices 64 at a time, one bit each.
    quint64 bits = 0;
    int n = 0;
    for (const auto &v : model.vertices) {
        bits = bits << 1 | quint64(v->selected);
        if (++n == 64) {
            d.add(bits);
            bits = 0;
            n = 0;
        }
    }
    // Adds the bits left over after the last full word: with 70 vertices this word carries the
    // final 6.
    d.add(bits);
    return d.h;
}

void ModelArrays::sortSurfaces(const CMyModel &model, bool includeHidden)
{
    sortSurfaces(model, includeHidden, documentKey(model, includeHidden));
}

void ModelArrays::sortSurfaces(const CMyModel &model, bool includeHidden, quint64 key)
{
    if (key == sortedKey && source == &model)
        return;
    sortedKey = key;
    // The old runs are set aside for comparison below. A change that leaves a group's runs equal,
    // such as a new diffuse red, then keeps its edge list.
    std::vector<Run> before[3];
    Group *groups[3] = {&normal, &selected, &translucent};
    for (int g = 0; g < 3; ++g) {
        before[g].swap(groups[g]->runs);
        groups[g]->runs.clear();
    }
    std::vector<char> seeThrough(size_t(model.materialCount()), 0);
    for (int i = 0; i < model.materialCount(); ++i) {
        const CMyMaterial &m = *model.materials[i];
        // Opaque means that all four alphas are 1, which sums to 4. A single alpha of 0.5 brings
        // the sum to 3.5 and makes the material translucent.
        seeThrough[i] = m.ambient.alpha + m.diffuse.alpha + m.specular.alpha + m.emission.alpha < 4.0f;
    }
    const int materials = model.materialCount();
    for (int i = 0; i < model.surfaceCount(); ++i) {
        const CMySurface &s = *model.surfaces[i];
        if (!s.visible && !includeHidden)
            continue;
        // A material number outside the list becomes -1, so it never indexes seeThrough and the
        // surface counts as opaque.
        const int material = (s.material >= 0 && s.material < materials) ? s.material : -1;
        // Selection is tested first, so a selected translucent surface goes into the selected
        // group only.
        if (s.selected)
            append(selected.runs, i, material, s.textureNumber);
        else if (material >= 0 && seeThrough[material])
            append(translucent.runs, i, material, s.textureNumber);
        else
            append(normal.runs, i, material, s.textureNumber);
    }
    for (int g = 0; g < 3; ++g)
        if (groups[g]->runs != before[g])
            groups[g]->edgesReady = false;
    selectedVertices.clear();
    for (int i = 0; i < model.vertexCount(); ++i)
        if (model.vertices[i]->selected)
            selectedVertices.push_back(GLuint(i));
}

// An orthographic camera sees every face along the same direction; in perspective the direction
// runs from the face's first corner to the eye. The sign of its dot product with the face normal
// tells the side.
void ModelArrays::classify(const CVec3 &eye, const CVec3 &viewDirection, bool ortho)
{
    constexpr float kDoubt = 1e-3f;
    const float lx = -viewDirection.x, ly = -viewDirection.y, lz = -viewDirection.z;
    facing.resize(faces.size());
    faceIndices.clear();
    for (size_t i = 0; i < faces.size(); ++i) {
        const Face &f = faces[i];
        float dx = lx, dy = ly, dz = lz;
        if (!ortho) {
            dx = eye.x - f.point[0];
            dy = eye.y - f.point[1];
            dz = eye.z - f.point[2];
        }
        const float toward = f.normal[0] * dx + f.normal[1] * dy + f.normal[2] * dz;
        // Scaling the margin by both lengths makes it a limit on the angle, whatever the size or
        // distance of the face. With normal (0,0,1) and direction (0,0,5) the product is 5 against
        // a margin of 0.005, so the face is Toward. A face without area compares 0 with 0 and ends
        // up Doubtful.
        const float doubt = kDoubt * f.normalLength * std::sqrt(dx * dx + dy * dy + dz * dz);
        facing[i] = toward > doubt ? FacingEdges::Toward : toward < -doubt ? FacingEdges::Away : FacingEdges::Doubtful;
    }
}

void ModelArrays::selectDoubtful(Group &group)
{
    group.faces.clear();
    for (const Run &run : group.runs) {
        // The offset is wherever the shared faceIndices ends now, so groups can be handled one
        // after another within a frame. From a run covering surfaces 2 and 3 with only 3 doubtful,
        // corners 9, 10 and 11 are kept. Runs that keep nothing are dropped.
        IndexRun kept{faceIndices.size(), 0, run.material, run.texture};
        for (int corner = run.first; corner < run.first + run.count; corner += 3) {
            if (facing[size_t(corner / 3)] != FacingEdges::Doubtful)
                continue;
            faceIndices.push_back(GLuint(corner));
            faceIndices.push_back(GLuint(corner + 1));
            faceIndices.push_back(GLuint(corner + 2));
            kept.count += 3;
        }
        if (kept.count > 0)
            group.faces.push_back(kept);
    }
}

void ModelArrays::collectLines(Group &group, FacingEdges::Facing wanted, bool allFacing)
{
    if (!group.edgesReady) {
        std::vector<FacingEdges::Run> runs;
        runs.reserve(group.runs.size());
        for (const Run &run : group.runs)
            runs.push_back({run.first, run.count});
        group.edges.build(runs, cornerVertices);
        group.edgesReady = true;
    }
    // A null facing array stands for "take every surface", so in that case the result of classify
    // is not used.
    group.edges.collect(allFacing ? nullptr : facing.data(), wanted, group.lines);
}

void ModelArrays::release(QOpenGLFunctions &gl)
{
    if (cornerBuffer)
        gl.glDeleteBuffers(1, &cornerBuffer);
    if (vertexBuffer)
        gl.glDeleteBuffers(1, &vertexBuffer);
    cornerBuffer = vertexBuffer = 0;
    // Clearing the source also stops sortSurfaces from reusing its last result before the next
    // update.
    source = nullptr;
}

/*
 * Turns a model into vertex buffers and lists of draw runs. update copies surface corners and
 * vertex positions into two GL buffers and skips the work while model, revision and counts are
 * unchanged; sortSurfaces then walks the surfaces in index order and hands each one it keeps to
 * append, which extends the last run or starts a new one. Runs count in corners, three a surface,
 * so they index cornerBuffer directly and fit only the model last given to update.
 */
#include "app/modrel/ModelArrays.h"

void ModelArrays::update(const CMyModel &model, QOpenGLFunctions &gl)
{
    // cornerBuffer is part of the test because release sets it to 0: the next update then fills
    // new buffers even for an unchanged model.
    if (source == &model && revision == model.revision && surfaceCount == model.surfaceCount()
        && vertexCount == model.vertexCount() && cornerBuffer != 0)
        return;
    source = &model;
    revision = model.revision;
    surfaceCount = model.surfaceCount();
    vertexCount = model.vertexCount();

    corners.resize(size_t(surfaceCount) * 3);
    Corner *out = corners.data();
    for (const auto &handle : model.surfaces) {
        const CMySurface &s = *handle;
        for (int k = 0; k < 3; ++k, ++out) {
            const CMyVector &v = *s.vertex[k];
            out->position[0] = v.x;
            out->position[1] = v.y;
            out->position[2] = v.z;
            // Smoothed surfaces take a normal per corner, the others repeat the face normal on all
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
        }
    }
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
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void ModelArrays::append(std::vector<Run> &runs, int surface, int material, int texture)
{
    if (!runs.empty()) {
        Run &last = runs.back();
        // A run grows only if the surface starts where the run ends: first 6 with count 3 ends at
        // corner 9, so surface 3 joins and surface 4 starts a run of its own.
        if (last.material == material && last.texture == texture && last.first + last.count == surface * 3) {
            last.count += 3;
            return;
        }
    }
    runs.push_back({surface * 3, 3, material, texture});
}

void ModelArrays::sortSurfaces(const CMyModel &model, bool includeHidden)
{
    normalRuns.clear();
    selectedRuns.clear();
    translucentRuns.clear();
    std::vector<char> translucent(size_t(model.materialCount()), 0);
    for (int i = 0; i < model.materialCount(); ++i) {
        const CMyMaterial &m = *model.materials[i];
        // Four alphas of 1.0 add up to 4.0; a single one at 0.5 gives 3.5 and makes the material
        // translucent.
        translucent[i] = m.ambient.alpha + m.diffuse.alpha + m.specular.alpha + m.emission.alpha < 4.0f;
    }
    const int materials = model.materialCount();
    for (int i = 0; i < model.surfaceCount(); ++i) {
        const CMySurface &s = *model.surfaces[i];
        if (!s.visible && !includeHidden)
            continue;
        // A number outside the table becomes -1, which keeps the lookup in translucent within
        // bounds and sends the surface to normalRuns unless it is selected.
        const int material = (s.material >= 0 && s.material < materials) ? s.material : -1;
        if (s.selected)
            append(selectedRuns, i, material, s.textureNumber);
        else if (material >= 0 && translucent[material])
            append(translucentRuns, i, material, s.textureNumber);
        else
            append(normalRuns, i, material, s.textureNumber);
    }
    selectedVertices.clear();
    for (int i = 0; i < model.vertexCount(); ++i)
        if (model.vertices[i]->selected)
            selectedVertices.push_back(GLuint(i));
}

void ModelArrays::release(QOpenGLFunctions &gl)
{
    if (cornerBuffer)
        gl.glDeleteBuffers(1, &cornerBuffer);
    if (vertexBuffer)
        gl.glDeleteBuffers(1, &vertexBuffer);
    cornerBuffer = vertexBuffer = 0;
    source = nullptr;
}

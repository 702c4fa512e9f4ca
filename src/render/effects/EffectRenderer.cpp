// GLEW comes before any other OpenGL header, Qt's included.
#include <GL/glew.h>

#include "render/effects/EffectRenderer.h"

#include "fx/EffectTable.h"

#include <algorithm>
#include <cstddef>

namespace {

// The render states of the types: halos ignore depth; the others test it without writing
// it; discs and ribbons show both faces.
enum class QuadState {
    NoDepth,
    DepthTested,
    TwoSided,
    None
};

QuadState stateOf(int type)
{
    switch (type) {
    case 1: return QuadState::NoDepth;
    case 2:
    case 3:
    case 4: return QuadState::DepthTested;
    case 5:
    case 6: return QuadState::TwoSided;
    default: return QuadState::None;
    }
}

void applyState(QuadState state)
{
    if (state == QuadState::NoDepth)
        glDisable(GL_DEPTH_TEST);
    else
        glEnable(GL_DEPTH_TEST);
    glDepthMask(state == QuadState::NoDepth ? GL_TRUE : GL_FALSE);
    if (state == QuadState::TwoSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
}

} // namespace

EffectRenderer::EffectRenderer(EffectTable &table_, const std::array<unsigned, kTextures> &textures_)
    : table(table_), textures(textures_)
{}

void EffectRenderer::draw(const EffectView &view)
{
    haloDepth.beginFrame(view.modelView, view.projection, view.viewport);
    EffectFrameInput input;
    input.effectTime = view.effectTime;
    input.paused = view.paused;
    input.eye = view.eye;
    input.center = view.center;
    input.up = view.up;
    // Effects write no depth, so every halo can be sampled before anything is drawn: the
    // reads wait for the scene once, not once a halo.
    input.haloVisibility = [this](const CVec3 &point, int n) { return haloDepth.visibility(point, n); };
    quads.clear();
    table.framePass(input, quads);
    haloDepth.endFrame();
    if (!quads.empty())
        drawQuads();
}

void EffectRenderer::drawQuads()
{
    vertices.resize(quads.size() * 4);
    const auto byte = [](float c) { return (unsigned char)(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); };
    PackedVertex *out = vertices.data();
    for (const EffectQuad &q : quads)
        for (const EffectVertex &c : q.corners)
            *out++ = PackedVertex{c.x, c.y, c.z, c.u, c.v, {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}};

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT
                 | GL_TEXTURE_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glDisable(GL_FOG);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);
    // The scene draws back faces as lines for its outlines; a two-sided effect is filled on
    // both sides.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    const GLsizei stride = sizeof(PackedVertex);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, &vertices[0].x);
    glTexCoordPointer(2, GL_FLOAT, stride, &vertices[0].u);
    glColorPointer(4, GL_UNSIGNED_BYTE, stride, vertices[0].rgba);

    size_t first = 0;
    while (first < quads.size()) {
        const QuadState state = stateOf(quads[first].type);
        const unsigned texture = quads[first].texture < unsigned(kTextures) ? textures[quads[first].texture] : 0u;
        size_t last = first + 1;
        while (last < quads.size() && stateOf(quads[last].type) == state) {
            const unsigned t = quads[last].texture < unsigned(kTextures) ? textures[quads[last].texture] : 0u;
            if (t != texture)
                break;
            ++last;
        }
        if (state != QuadState::None) {
            applyState(state);
            // A missing picture leaves the quad in its colour alone.
            if (texture) {
                glEnable(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, texture);
            } else {
                glDisable(GL_TEXTURE_2D);
            }
            glDrawArrays(GL_QUADS, GLint(first * 4), GLsizei((last - first) * 4));
        }
        first = last;
    }
    glPopClientAttrib();
    glPopAttrib();
    glPopMatrix();
}

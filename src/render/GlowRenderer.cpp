// The full-screen glow: the scene, drawn into the 1024 buffer, is reduced step by step to
// 64 pixels and the five pictures are added onto the window with their tints.
#include "render/COvGraphic.h"

#include <GL/glu.h>

#include <QOpenGLFramebufferObject>

namespace {

void loadGlowMatrices(double aspect, float farPlane)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, aspect, 0.1, farPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, 10, 0, 0, 0, 0, 1, 0);
}

// The quad that exactly covers the viewport: its window corners un-projected at the depth
// of the projected origin.
void drawCoveringQuad(int width, int height)
{
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble ox, oy, depth;
    gluProject(0, 0, 0, model, projection, viewport, &ox, &oy, &depth);
    GLdouble x0, y0, z0, x1, y1, z1;
    gluUnProject(0, 0, depth, model, projection, viewport, &x0, &y0, &z0);
    gluUnProject(width, height, depth, model, projection, viewport, &x1, &y1, &z1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3d(x0, y0, z0);
    glTexCoord2f(1, 0);
    glVertex3d(x1, y0, z0);
    glTexCoord2f(1, 1);
    glVertex3d(x1, y1, z0);
    glTexCoord2f(0, 1);
    glVertex3d(x0, y1, z0);
    glEnd();
}

void useGapProgram(unsigned program, float gap, float alpha)
{
    const GLhandleARB handle = program;
    glUseProgramObjectARB(handle);
    glUniform1fARB(glGetUniformLocationARB(handle, "gap"), gap);
    glUniform1fARB(glGetUniformLocationARB(handle, "alpha"), alpha);
}

} // namespace

void COvGraphic::composeGlow(float gap)
{
    // A multisampled scene is resolved into the 1024 buffer's texture first.
    if (!dynamicTextureBound && glowSceneTarget)
        QOpenGLFramebufferObject::blitFramebuffer(glowBuffers[0], glowSceneTarget);

    const double aspect = height() > 0 ? double(width()) / double(height()) : 1.0;
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_VIEWPORT_BIT | GL_CURRENT_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    const bool withGap = gap > 0.0f && gapProgram != 0;

    for (int i = 1; i < kGlowBuffers; ++i) {
        const int size = kGlowSizes[i];
        glowBuffers[i]->bind();
        loadGlowMatrices(aspect, farPlane);
        glViewport(0, 0, size, size);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBindTexture(GL_TEXTURE_2D, glowTextures[i - 1]);
        glColor4f(1, 1, 1, 1);
        if (i == 1 && withGap)
            useGapProgram(gapProgram, gap, 1.0f);
        drawCoveringQuad(size, size);
        if (i == 1 && withGap)
            glUseProgramObjectARB(0);
    }

    bindWindowTarget();
    loadGlowMatrices(aspect, farPlane);
    const int w = width() * devicePixelRatio(), h = height() * devicePixelRatio();
    glViewport(0, 0, w, h);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBlendFunc(GL_ONE, GL_ONE);
    glEnable(GL_BLEND);
    static const GLfloat tints[kGlowBuffers][4] = {{0.75f, 0.75f, 0.75f, 0.75f},
                                                   {0.125f, 0.125f, 0.125f, 0.125f},
                                                   {0.25f, 0.25f, 0.5f, 0.125f},
                                                   {0.5f, 0.25f, 0.25f, 0.125f},
                                                   {0.25f, 0.5f, 0.25f, 0.125f}};
    for (int i = 0; i < kGlowBuffers; ++i) {
        glBindTexture(GL_TEXTURE_2D, glowTextures[i]);
        glColor4fv(tints[i]);
        if (i == 0 && withGap)
            useGapProgram(gapProgram, gap, 0.75f);
        drawCoveringQuad(w, h);
        if (i == 0 && withGap)
            glUseProgramObjectARB(0);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

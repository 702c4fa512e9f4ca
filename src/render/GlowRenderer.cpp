// The full-screen glow: the scene, drawn into the 1024 buffer, is reduced step by step to
// 64 pixels and the five pictures are added onto the window with their tints.
#include "render/GlowRenderer.h"

#include "render/RenderHost.h"
#include "render/ShaderLibrary.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <QOpenGLFramebufferObject>

#include <algorithm>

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

// The levels' tints, from the sharpest to the widest.
const GLfloat kTints[GlowRenderer::kGlowBuffers][4] = {{0.75f, 0.75f, 0.75f, 0.75f},
                                                       {0.125f, 0.125f, 0.125f, 0.125f},
                                                       {0.25f, 0.25f, 0.5f, 0.125f},
                                                       {0.5f, 0.25f, 0.25f, 0.125f},
                                                       {0.25f, 0.5f, 0.25f, 0.125f}};

void useGapProgram(unsigned program, float gap, float alpha)
{
    const GLhandleARB handle = program;
    glUseProgramObjectARB(handle);
    glUniform1fARB(glGetUniformLocationARB(handle, "gap"), gap);
    glUniform1fARB(glGetUniformLocationARB(handle, "alpha"), alpha);
}

} // namespace

GlowRenderer::GlowRenderer(RenderHost &host_) : host(host_)
{}

GlowRenderer::~GlowRenderer()
{
    if (composeProgram)
        glDeleteObjectARB(GLhandleARB(composeProgram));
}

void GlowRenderer::create()
{
    for (int i = 0; i < kGlowBuffers; ++i) {
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::Depth);
        buffers[size_t(i)] = std::make_unique<QOpenGLFramebufferObject>(kGlowSizes[i], kGlowSizes[i], format);
        textures[size_t(i)] = buffers[size_t(i)]->texture();
        glBindTexture(GL_TEXTURE_2D, textures[size_t(i)]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // The scene is drawn multisampled when the window is (the player's antialiasing, chosen
    // when the window was made) and the driver can resolve it; the resolve then takes the
    // place of the texture copy.
    GLint samples = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, host.windowFramebuffer());
    glGetIntegerv(GL_SAMPLES, &samples);
    multisample = samples > 1;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (multisample && QOpenGLFramebufferObject::hasOpenGLFramebufferBlit() && maxSamples > 1) {
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::Depth);
        format.setSamples(std::min(4, int(maxSamples)));
        sceneTarget = std::make_unique<QOpenGLFramebufferObject>(kGlowSizes[0], kGlowSizes[0], format);
        if (!sceneTarget->isValid())
            sceneTarget.reset();
    }
    dynamicTextureBound = sceneTarget == nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, host.windowFramebuffer());
    buildComposer();
}

void GlowRenderer::buildComposer()
{
    static const char vertex[] = "void main()\n"
                                 "{\n"
                                 "    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
                                 "    gl_Position = ftransform();\n"
                                 "}\n";
    // The sum of the tinted levels: what the five additive quads give, in one draw.
    static const char fragment[] = "uniform sampler2D level0, level1, level2, level3, level4;\n"
                                   "uniform vec4 tint0, tint1, tint2, tint3, tint4;\n"
                                   "void main()\n"
                                   "{\n"
                                   "    vec2 t = gl_TexCoord[0].st;\n"
                                   "    gl_FragColor = tint0 * texture2D(level0, t) + tint1 * texture2D(level1, t)\n"
                                   "                 + tint2 * texture2D(level2, t) + tint3 * texture2D(level3, t)\n"
                                   "                 + tint4 * texture2D(level4, t);\n"
                                   "}\n";
    if (!glCreateProgramObjectARB)
        return;
    QStringList errors;
    const unsigned program = ShaderLibrary::buildProgram(QByteArray(vertex), QByteArray(fragment), &errors);
    if (!errors.isEmpty()) {
        // Without it the levels are added one quad at a time, as before.
        glDeleteObjectARB(GLhandleARB(program));
        return;
    }
    composeProgram = program;
    glUseProgramObjectARB(GLhandleARB(program));
    for (int i = 0; i < kGlowBuffers; ++i) {
        const QByteArray level = "level" + QByteArray::number(i);
        glUniform1iARB(glGetUniformLocationARB(GLhandleARB(program), level.constData()), i);
        const QByteArray tint = "tint" + QByteArray::number(i);
        tintLocations[size_t(i)] = glGetUniformLocationARB(GLhandleARB(program), tint.constData());
    }
    glUseProgramObjectARB(0);
}

void GlowRenderer::bindScene()
{
    (sceneTarget ? sceneTarget.get() : buffers[0].get())->bind();
    glViewport(0, 0, kGlowSizes[0], kGlowSizes[0]);
}

void GlowRenderer::compose(float gap, unsigned gapProgram, float farPlane)
{
    // A multisampled scene is resolved into the 1024 buffer's texture first.
    if (!dynamicTextureBound && sceneTarget)
        QOpenGLFramebufferObject::blitFramebuffer(buffers[0].get(), sceneTarget.get());

    const double aspect = host.windowHeight() > 0 ? double(host.windowWidth()) / double(host.windowHeight()) : 1.0;
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_VIEWPORT_BIT | GL_CURRENT_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    // The window is cleared here, never the scene buffer, which still has to be reduced (with
    // pixel buffers making the widget current did this; with framebuffer objects it is a bind).
    glBindFramebuffer(GL_FRAMEBUFFER, host.windowFramebuffer());
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    const bool withGap = gap > 0.0f && gapProgram != 0;

    for (int i = 1; i < kGlowBuffers; ++i) {
        const int size = kGlowSizes[i];
        buffers[size_t(i)]->bind();
        loadGlowMatrices(aspect, farPlane);
        glViewport(0, 0, size, size);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBindTexture(GL_TEXTURE_2D, textures[size_t(i) - 1]);
        glColor4f(1, 1, 1, 1);
        if (i == 1 && withGap)
            useGapProgram(gapProgram, gap, 1.0f);
        drawCoveringQuad(size, size);
        if (i == 1 && withGap)
            glUseProgramObjectARB(0);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, host.windowFramebuffer());
    loadGlowMatrices(aspect, farPlane);
    const int w = host.framebufferWidth(), h = host.framebufferHeight();
    glViewport(0, 0, w, h);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBlendFunc(GL_ONE, GL_ONE);
    glEnable(GL_BLEND);
    int first = 0;
    if (withGap) {
        // The mist's own program draws the sharpest level.
        glBindTexture(GL_TEXTURE_2D, textures[0]);
        glColor4fv(kTints[0]);
        useGapProgram(gapProgram, gap, 0.75f);
        drawCoveringQuad(w, h);
        glUseProgramObjectARB(0);
        first = 1;
    }
    composeLayers(first, w, h);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

// Adds the levels from `first` on to the window (blending one-to-one is on).
void GlowRenderer::composeLayers(int first, int width, int height)
{
    if (composition == Composition::OnePass && composeProgram) {
        const GLhandleARB program = GLhandleARB(composeProgram);
        glUseProgramObjectARB(program);
        for (int i = 0; i < kGlowBuffers; ++i) {
            const GLfloat *t = kTints[i];
            const GLfloat scale = i < first ? 0.0f : 1.0f;
            glUniform4fARB(tintLocations[size_t(i)], t[0] * scale, t[1] * scale, t[2] * scale, t[3] * scale);
            glActiveTextureARB(GL_TEXTURE0_ARB + GLenum(i));
            glBindTexture(GL_TEXTURE_2D, textures[size_t(i)]);
        }
        drawCoveringQuad(width, height);
        for (int i = kGlowBuffers - 1; i >= 0; --i) {
            glActiveTextureARB(GL_TEXTURE0_ARB + GLenum(i));
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        glUseProgramObjectARB(0);
        return;
    }
    for (int i = first; i < kGlowBuffers; ++i) {
        glBindTexture(GL_TEXTURE_2D, textures[size_t(i)]);
        glColor4fv(kTints[i]);
        drawCoveringQuad(width, height);
    }
}

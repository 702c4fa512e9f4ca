/*
 * Sets the fixed OpenGL state and brings up the shaders and effect textures of the game window.
 * setupOpenGL goes through the shader library, the renderer list and framebuffer support in that
 * order and stops at the first that fails. The model table works with the same shader library as
 * the renderer. The destructor deletes the effect textures, so the context must still be current
 * then.
 */
#include "render/GameRenderer.h"

#include "render/RenderHost.h"
#include "render/TextureLoader.h"

#include <GL/glew.h>

#include <QOpenGLFramebufferObject>

GameRenderer::GameRenderer(RenderHost &host_, std::uint32_t seed)
    : host(host_), random(seed), shaders(host_), glow(host_), modelTable(host_, shaders)
{}

GameRenderer::~GameRenderer()
{
    for (unsigned &texture : effectTextures)
        if (texture) {
            glDeleteTextures(1, &texture);
            texture = 0;
        }
}

void GameRenderer::setBaseState()
{
    glShadeModel(GL_SMOOTH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_TEXTURE_2D);
    // Back faces as lines: the outline pass culls front faces and draws these thick and black.
    glPolygonMode(GL_BACK, GL_LINE);
    const GLfloat ambient[] = {0.5f, 0.5f, 0.5f, 1.0f};
    const GLfloat diffuse[] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat position[] = {2.0f, 1.0f, 0.0f, 1.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    // OpenGL transforms a light position by the modelview matrix in force at this call, so the
    // light depends on when the state is set.
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
}

bool GameRenderer::setupOpenGL()
{
    if (!shaders.initialise())
        return false;
    if (!shaders.loadList())
        return false;
    if (!QOpenGLFramebufferObject::hasOpenGLFramebufferObjects()) {
        pixelBuffersSupported = false;
        host.logMessage(QStringLiteral("<font color=red>OpenGL扩展不支持使用PBuffer</font>"));
        return false;
    }
    pixelBuffersSupported = true;
    host.logMessage(QStringLiteral("<font color=white>OpenGL扩展支持使用PBuffer</font>"));
    // The buffers themselves are made at the first frame that needs them.
    shaders.gapProgram = shaders.loadShaderProgram(QStringLiteral("gap"));
    return true;
}

void GameRenderer::loadEffectTextures()
{
    host.logMessage(QStringLiteral("<font color=white>装载图像效果贴图</font>"));
    host.makeContextCurrent();
    for (int i = 0; i < kEffectTextures; ++i) {
        unsigned name = 0;
        // The slot is written only on success; a picture that does not load leaves it as it was.
        if (loadTexture(host.modPath(QString::asprintf("geffect/%d.png", i)), &name))
            effectTextures[size_t(i)] = name;
    }
}

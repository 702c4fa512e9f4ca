// The fixed OpenGL state, the shader programs of the mod and the off-screen glow buffers.
#include "render/COvGraphic.h"

#include "engine/EngineLink.h"
#include "render/ShaderList.h"
#include "ui/InterfaceManager.h"
#include "render/TextureLoader.h"
#include "world/GameWorld.h"

#include <GL/glu.h>

#include <QFile>
#include <QOpenGLFramebufferObject>
#include <QTextStream>

namespace {

// A file that cannot be opened gives an empty string, the same as an empty file. Each line is
// given a newline again, as readLine strips it; without that, a // comment would swallow the rest
// of the shader.
QString readSource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    QString source;
    while (!in.atEnd())
        source += in.readLine() + u'\n';
    return source;
}

// The reported length includes the closing null, so 1 already means an empty log. The text is
// escaped because log messages are markup, where a < from the shader would be taken for a tag, and
// its line breaks become " / " to keep the message on one line.
QString infoLog(GLhandleARB object)
{
    GLint length = 0;
    glGetObjectParameterivARB(object, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
    if (length <= 1)
        return QString();
    QByteArray text(length, '\0');
    glGetInfoLogARB(object, length, nullptr, text.data());
    return QString::fromLocal8Bit(text.constData()).trimmed().toHtmlEscaped().replace(u'\n', QStringLiteral(" / "));
}

} // namespace

void COvGraphic::setBaseState()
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
    // The position passes through the current modelview matrix at this moment. Its last component
    // is 1, so this is a light at a point and not a direction.
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
}

// Needs a current context. The order matters: shadersSupported must be set before
// loadShaderProgram, which otherwise returns 0, and glewInit must run before any extension
// function is called.
bool COvGraphic::setupOpenGL()
{
    const char *extensions = reinterpret_cast<const char *>(glGetString(GL_EXTENSIONS));
    shadersSupported = hasShaderExtensions(extensions ? extensions : "");
    if (!shadersSupported) {
        logMessage(QStringLiteral("<font color=red>OpenGL扩展不支持使用Shader</font>"));
        // Loaded even without shaders, since other extension functions such as glBindFramebuffer
        // get their addresses from GLEW too.
        glewInit();
        return false;
    }
    logMessage(QStringLiteral("<font color=white>OpenGL扩展支持使用Shader</font>"));
    const GLenum glew = glewInit();
    if (glew != GLEW_OK || !glCreateProgramObjectARB) {
        // Without the entry points no program can be built; carry on as without shaders.
        logMessage(QStringLiteral("<font color=red>无法初始化GLEW</font>"));
        shadersSupported = false;
        return false;
    }

    QStringList names;
    if (!readShaderList(modPath(QStringLiteral("shader.xml")), &names, engine))
        return false;
    // An empty name keeps its place with program 0, so the numbering of the others does not shift:
    // "a", "", "b" fill slots 0 and 2. Names beyond kShaderSlots are ignored.
    for (int i = 0; i < names.size() && i < kShaderSlots; ++i)
        shaderPrograms[i] = names[i].isEmpty() ? 0 : loadShaderProgram(names[i]);

    if (!QOpenGLFramebufferObject::hasOpenGLFramebufferObjects()) {
        pixelBuffersSupported = false;
        logMessage(QStringLiteral("<font color=red>OpenGL扩展不支持使用PBuffer</font>"));
        return false;
    }
    pixelBuffersSupported = true;
    logMessage(QStringLiteral("<font color=white>OpenGL扩展支持使用PBuffer</font>"));
    createGlowBuffers();
    gapProgram = loadShaderProgram(QStringLiteral("gap"));
    return true;
}

// Makes the square glow buffers and, where possible, a multisampled target for the scene at the
// size of the first one.
void COvGraphic::createGlowBuffers()
{
    for (int i = 0; i < kGlowBuffers; ++i) {
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::Depth);
        glowBuffers[i] = new QOpenGLFramebufferObject(kGlowSizes[i], kGlowSizes[i], format);
        glowTextures[i] = glowBuffers[i]->texture();
        glBindTexture(GL_TEXTURE_2D, glowTextures[i]);
        // Linear filtering blends neighbouring pixels when a buffer is drawn at another size than
        // its own.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // The scene is drawn multisampled where the driver can resolve it; the resolve then
    // takes the place of the texture copy.
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (QOpenGLFramebufferObject::hasOpenGLFramebufferBlit() && maxSamples > 1) {
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::Depth);
        // At most 4 samples are asked for: a driver limit of 8 gives 4, a limit of 2 gives 2.
        format.setSamples(std::min(4, int(maxSamples)));
        glowSceneTarget = new QOpenGLFramebufferObject(kGlowSizes[0], kGlowSizes[0], format);
        // An unusable target is dropped and the pointer cleared, which makes bindGlowScene fall
        // back to the first glow buffer.
        if (!glowSceneTarget->isValid()) {
            delete glowSceneTarget;
            glowSceneTarget = nullptr;
        }
    }
    dynamicTextureBound = glowSceneTarget == nullptr;
    // Whatever was bound while the buffers were made, drawing goes back to the window.
    bindWindowTarget();
}

// Returns 0 without shader support. Compile and link failures are only logged, and the program's
// handle is returned all the same, so a nonzero result does not prove that the program linked.
unsigned COvGraphic::loadShaderProgram(const QString &name)
{
    if (!shadersSupported)
        return 0;
    GLhandleARB vertex = glCreateShaderObjectARB(GL_VERTEX_SHADER_ARB);
    GLhandleARB fragment = glCreateShaderObjectARB(GL_FRAGMENT_SHADER_ARB);
    const QByteArray vertexSource = readSource(modPath(QStringLiteral("shader/") + name + QStringLiteral(".vert"))).toLocal8Bit();
    const QByteArray fragmentSource =
        readSource(modPath(QStringLiteral("shader/") + name + QStringLiteral(".frag"))).toLocal8Bit();
    // These point into the two byte arrays, which must live until glShaderSourceARB has copied the
    // text.
    const GLcharARB *vs = vertexSource.constData();
    const GLcharARB *fs = fragmentSource.constData();
    glShaderSourceARB(vertex, 1, &vs, nullptr);
    glShaderSourceARB(fragment, 1, &fs, nullptr);
    glCompileShaderARB(vertex);
    glCompileShaderARB(fragment);
    // A modder needs to see why a shader does nothing: compile and link errors are logged.
    for (auto [object, suffix] : {std::pair{vertex, ".vert"}, std::pair{fragment, ".frag"}}) {
        GLint compiled = 0;
        glGetObjectParameterivARB(object, GL_OBJECT_COMPILE_STATUS_ARB, &compiled);
        if (!compiled)
            logMessage(QStringLiteral("<font color=red>渲染器") + name + QLatin1String(suffix)
                       + QStringLiteral("编译失败:") + infoLog(object) + QStringLiteral("</font>"));
    }
    GLhandleARB program = glCreateProgramObjectARB();
    glAttachObjectARB(program, vertex);
    glAttachObjectARB(program, fragment);
    glLinkProgramARB(program);
    GLint linked = 0;
    glGetObjectParameterivARB(program, GL_OBJECT_LINK_STATUS_ARB, &linked);
    if (!linked)
        logMessage(QStringLiteral("<font color=red>渲染器") + name + QStringLiteral("链接失败:") + infoLog(program)
                   + QStringLiteral("</font>"));
    return static_cast<unsigned>(program);
}

void COvGraphic::loadEffectTextures()
{
    logMessage(QStringLiteral("<font color=white>装载图像效果贴图</font>"));
    // Textures are created in whichever context is current, so the window's own is selected before
    // loading.
    makeCurrent();
    for (int i = 0; i < kEffectTextures; ++i) {
        unsigned name = 0;
        if (loadTexture(modPath(QString::asprintf("geffect/%d.png", i)), &name))
            effectTextures[i] = name;
    }
}

// Can be called repeatedly: the quadric is made the first time and kept.
void COvGraphic::markSceneLoaded()
{
    makeCurrent();
    if (!skyQuadric) {
        skyQuadric = gluNewQuadric();
        gluQuadricDrawStyle(skyQuadric, GLU_FILL);
        gluQuadricTexture(skyQuadric, GL_TRUE);
        // Turns the normals inwards, to suit a viewer standing inside the sky.
        gluQuadricOrientation(skyQuadric, GLU_INSIDE);
        gluQuadricNormals(skyQuadric, GLU_SMOOTH);
    }
    sceneLoaded = true;
    logMessage(QStringLiteral("<font color=white>载入场景完毕</font>"));
}

// The glow needs shaders, framebuffers and a first buffer that has been made, the editor inactive
// and the bloom box checked. Without a world, a configuration menu or that widget, the answer is
// false.
bool COvGraphic::glowActive() const
{
    if (!shadersSupported || !pixelBuffersSupported || !glowBuffers[0])
        return false;
    GameWorld *world = const_cast<EngineLink &>(engine).world();
    if (world && world->editorActive)
        return false;
    const Widget *bloom = world && world->configmenu ? world->configmenu->findWidget(QStringLiteral("bloom")) : nullptr;
    return bloom && bloom->checked;
}

void COvGraphic::bindWindowTarget()
{
    // Qt may draw the window through a framebuffer other than 0, so its number is asked for at
    // each call.
    glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
}

void COvGraphic::bindGlowScene()
{
    (glowSceneTarget ? glowSceneTarget : glowBuffers[0])->bind();
    // The viewport must match the square target. bindWindowTarget does not restore it, so the
    // caller has to set the window's viewport again afterwards.
    glViewport(0, 0, kGlowSizes[0], kGlowSizes[0]);
}

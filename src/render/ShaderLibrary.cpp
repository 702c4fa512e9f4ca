/*
 * Turns the mod's GLSL source files into linked OpenGL programs and keeps their handles in a slot
 * table. initialise() must run first with a context current: it sets shadersSupported, and without
 * that flag loadShaderProgram() returns 0 and reads no file. loadList() then takes the names from
 * the XML list and, name by name, has both sources read and handed to buildProgram(). Errors are
 * collected there as strings and logged by the caller, so buildProgram() needs no host and can
 * serve other code with sources of its own.
 */
#include "render/ShaderLibrary.h"

#include "render/RenderHost.h"
#include "render/ShaderList.h"

#include <GL/glew.h>

#include <QFile>
#include <QStringList>
#include <QTextStream>

namespace {

// Gives an empty string when the file cannot be opened. Reading by lines ends every line, the last
// included, with a newline.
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

QString infoLog(GLhandleARB object)
{
    GLint length = 0;
    glGetObjectParameterivARB(object, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
    // The reported length counts the terminating null, so 1 means an empty log.
    if (length <= 1)
        return QString();
    QByteArray text(length, '\0');
    glGetInfoLogARB(object, length, nullptr, text.data());
    // Escaped because the log lines carry HTML markup, and joined so that each error stays on one
    // line.
    return QString::fromLocal8Bit(text.constData()).trimmed().toHtmlEscaped().replace(u'\n', QStringLiteral(" / "));
}

} // namespace

bool ShaderLibrary::initialise()
{
    const char *extensions = reinterpret_cast<const char *>(glGetString(GL_EXTENSIONS));
    // glGetString can return null, for instance without a current context; that counts as having
    // no extensions.
    shadersSupported = hasShaderExtensions(extensions ? extensions : "");
    if (!shadersSupported) {
        host.logMessage(QStringLiteral("<font color=red>OpenGL扩展不支持使用Shader</font>"));
        glewInit();
        return false;
    }
    host.logMessage(QStringLiteral("<font color=white>OpenGL扩展支持使用Shader</font>"));
    const GLenum glew = glewInit();
    if (glew != GLEW_OK || !glCreateProgramObjectARB) {
        // Without the entry points no program can be built; carry on as without shaders.
        host.logMessage(QStringLiteral("<font color=red>无法初始化GLEW</font>"));
        shadersSupported = false;
        return false;
    }
    return true;
}

bool ShaderLibrary::loadList()
{
    QStringList names;
    if (!readShaderList(host.modPath(QStringLiteral("shader.xml")), &names, host))
        return false;
    // An empty name still uses up its slot, with 0, so later programs keep their numbers.
    for (int i = 0; i < names.size() && i < kShaderSlots; ++i)
        programs[size_t(i)] = names[i].isEmpty() ? 0 : loadShaderProgram(names[i]);
    return true;
}

unsigned ShaderLibrary::buildProgram(const QByteArray &vertexSource, const QByteArray &fragmentSource,
                                     QStringList *errors)
{
    GLhandleARB vertex = glCreateShaderObjectARB(GL_VERTEX_SHADER_ARB);
    GLhandleARB fragment = glCreateShaderObjectARB(GL_FRAGMENT_SHADER_ARB);
    const GLcharARB *vs = vertexSource.constData();
    const GLcharARB *fs = fragmentSource.constData();
    // The null length argument makes GL read each source up to its terminating null.
    glShaderSourceARB(vertex, 1, &vs, nullptr);
    glShaderSourceARB(fragment, 1, &fs, nullptr);
    glCompileShaderARB(vertex);
    glCompileShaderARB(fragment);
    for (auto [object, suffix] : {std::pair{vertex, ".vert"}, std::pair{fragment, ".frag"}}) {
        GLint compiled = 0;
        glGetObjectParameterivARB(object, GL_OBJECT_COMPILE_STATUS_ARB, &compiled);
        if (!compiled && errors)
            *errors << QLatin1String(suffix) + QStringLiteral("编译失败:") + infoLog(object);
    }
    GLhandleARB program = glCreateProgramObjectARB();
    glAttachObjectARB(program, vertex);
    glAttachObjectARB(program, fragment);
    // Linking runs even after a failed compile, so one broken stage yields its own entry and a
    // link entry.
    glLinkProgramARB(program);
    GLint linked = 0;
    glGetObjectParameterivARB(program, GL_OBJECT_LINK_STATUS_ARB, &linked);
    if (!linked && errors)
        *errors << QStringLiteral("链接失败:") + infoLog(program);
    return static_cast<unsigned>(program);
}

unsigned ShaderLibrary::loadShaderProgram(const QString &name)
{
    if (!shadersSupported)
        return 0;
    const QString base = QStringLiteral("shader/") + name;
    const QByteArray vertexSource = readSource(host.modPath(base + QStringLiteral(".vert"))).toLocal8Bit();
    const QByteArray fragmentSource = readSource(host.modPath(base + QStringLiteral(".frag"))).toLocal8Bit();
    // A modder needs to see why a shader does nothing: compile and link errors are logged.
    QStringList errors;
    const unsigned program = buildProgram(vertexSource, fragmentSource, &errors);
    for (const QString &error : errors)
        host.logMessage(QStringLiteral("<font color=red>渲染器") + name + error + QStringLiteral("</font>"));
    return program;
}

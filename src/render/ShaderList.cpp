#include "render/ShaderList.h"

#include "common/LogSink.h"

#include <QDomDocument>
#include <QFile>

#include <cstring>

bool hasShaderExtensions(const char *extensions)
{
    return std::strstr(extensions, "GL_ARB_fragment_shader") && std::strstr(extensions, "GL_ARB_vertex_shader");
}

bool readShaderList(const QString &path, QStringList *names, LogSink &log)
{
    QFile file(path);
    QDomDocument doc;
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file)) {
        log.logMessage(QStringLiteral("<font color=red>无法打开渲染器列表文件</font>"));
        return false;
    }
    log.logMessage(QStringLiteral("<font color=white>载入渲染器列表</font>"));
    int skipped = 0;
    for (QDomNode n = doc.documentElement().firstChild(); !n.isNull(); n = n.nextSibling()) {
        if (names->size() >= 64) {
            ++skipped;
            continue;
        }
        // Every child node takes the next slot, so the numbers the model list uses stay put;
        // a node that is not an element (a comment) names no program.
        names->append(n.toElement().attribute(QStringLiteral("shadername")));
    }
    if (skipped > 0)
        log.logMessage(QStringLiteral("<font color=red>渲染器列表超过64项，忽略了%1项</font>").arg(skipped));
    return true;
}

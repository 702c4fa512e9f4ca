#include "data/AttributeRepository.h"

#include "common/LogSink.h"

#include <QDomDocument>
#include <QFile>

AttributeRepository::AttributeRepository(LogSink &log_, const QString &mod) : log(log_), modDirectory(mod)
{
    log.logMessage(QStringLiteral("<font color=lime>初始化属性仓库</font>"));
    QFile races(QStringLiteral("./") + modDirectory + QStringLiteral("/race.xml"));
    QDomDocument doc;
    if (!races.open(QIODevice::ReadOnly) || !doc.setContent(&races))
        log.logMessage(QStringLiteral("<font color=red>无法打开种族属性文件</font>"));
}

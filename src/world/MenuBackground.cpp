#include "world/MenuBackground.h"

#include "math/Random.h"

#include <QDir>

QString pickMenuBackground(const QString &directory, Random &random)
{
    // Drawing among the pictures alone gives each picture the chance that drawing among all
    // entries until a picture turns up would give it, in one draw, and it cannot go on for
    // ever in a directory that holds no picture at all.
    QStringList pictures;
    const QDir dir(directory);
    for (const QString &entry :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
        if (entry.endsWith(QLatin1String(".png")))
            pictures.append(entry);
    if (pictures.isEmpty())
        return QString();
    return pictures.at(random.below(int(pictures.size())));
}

#include "ModFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

TempMod::TempMod()
{
    EXPECT_TRUE(dir.isValid());
}

void TempMod::write(const QString &relative, const QByteArray &content) const
{
    const QString target = file(relative);
    QDir().mkpath(QFileInfo(target).path());
    // A file linked from the system (the clean mod's fonts) is replaced, never written through.
    if (QFileInfo(target).isSymLink())
        QFile::remove(target);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << target.toStdString();
    f.write(content);
}

void TempMod::remove(const QString &relative) const
{
    QFile::remove(file(relative));
}

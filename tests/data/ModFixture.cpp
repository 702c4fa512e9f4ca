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
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << target.toStdString();
    f.write(content);
}

void TempMod::remove(const QString &relative) const
{
    QFile::remove(file(relative));
}

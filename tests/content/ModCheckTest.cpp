#include "BuiltMod.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

TEST(DefaultMod, ModCheckFindsNoError)
{
    QProcess ovtool;
    ovtool.start(QStringLiteral(OV_OVTOOL), {QStringLiteral("mod"), QStringLiteral("check"), builtMod()});
    ASSERT_TRUE(ovtool.waitForFinished(60000));
    const QString report = QString::fromUtf8(ovtool.readAllStandardOutput());
    EXPECT_EQ(ovtool.exitCode(), 0) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral(": 0 error(s)"))) << report.toStdString();
}

} // namespace

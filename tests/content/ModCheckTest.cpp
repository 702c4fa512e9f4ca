/*
 * Runs the ovtool program's "mod check" on the built mod and expects exit status 0 and a summary
 * with no errors; warnings are tolerated.
 */
#include "BuiltMod.h"

#include "support/ProgramRun.h"

#include <gtest/gtest.h>

namespace {

TEST(DefaultMod, ModCheckFindsNoError)
{
    const ProgramRun run = runOvtool({QStringLiteral("mod"), QStringLiteral("check"), builtMod()});
    const QString report = QString::fromUtf8(run.out);
    EXPECT_EQ(run.status, 0) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral(": 0 error(s)"))) << report.toStdString();
}

} // namespace

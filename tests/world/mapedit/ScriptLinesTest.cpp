/*
 * Compares generated Lua calls with their exact text, including spacing, one-decimal numbers and
 * escaped quotes and backslashes.
 */
#include "world/mapedit/ScriptLines.h"

#include <gtest/gtest.h>

TEST(ScriptLines, CreateUnitLineWithEmptyNameAndGroup)
{
    // The last argument is an angle: 0 is written as 90.0.
    EXPECT_EQ(createUnitLine(QString(), QString(), 2, 1, 10.0f, 20.0f, 0.0f, 0.0f),
              QStringLiteral("newUnit( \"\" , \"\" , 2 , 1 , 10.0 , 20.0 , 0.0 , 90.0 );"));
    EXPECT_EQ(moveUnitLine(QString(), QString(), 10.0f, 20.0f), QStringLiteral("aiGoto( \"\" , \"\" , 10.0 , 20.0 );"));
}

TEST(ScriptLines, NamesStayInsideTheirLuaStrings)
{
    EXPECT_EQ(moveUnitLine(QStringLiteral("a\"b"), QStringLiteral("c\\"), 1.0f, 2.0f),
              QStringLiteral("aiGoto( \"a\\\"b\" , \"c\\\\\" , 1.0 , 2.0 );"));
}

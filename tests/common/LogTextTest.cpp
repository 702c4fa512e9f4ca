/*
 * Pins down three small text helpers: markup reduced to one plain line, numbers read from
 * attribute text, and relative names checked before use. Inputs that do not fit give a fixed
 * result (zero, false or an empty string), not an error.
 */
#include "common/LogText.h"
#include "common/SafePath.h"
#include "common/TextValues.h"

#include <gtest/gtest.h>

TEST(LogText, TagsDroppedEntitiesDecodedOneLine)
{
    EXPECT_EQ(plainLogText("<font color=lime>初始化Orvane引擎</font>"), QStringLiteral("初始化Orvane引擎"));
    EXPECT_EQ(plainLogText("<font color=white>使用mod:my mod</font>"), QStringLiteral("使用mod:my mod"));
    EXPECT_EQ(plainLogText("a &lt;b&gt; &amp; c"), QStringLiteral("a <b> & c"));
    EXPECT_EQ(plainLogText("line one\nline two"), QStringLiteral("line one line two"));
    // A lone '<' followed by a space is text, not the start of a tag.
    EXPECT_EQ(plainLogText("3 < 4"), QStringLiteral("3 < 4"));
    EXPECT_EQ(plainLogText(""), QString());
}

TEST(TextValues, NonNumbersReadAsZero)
{
    EXPECT_EQ(parseUnsigned("1"), 1u);
    EXPECT_EQ(parseUnsigned("true"), 0u);
    // The whole text must be an integer: "1.0" gives 0, not the leading 1.
    EXPECT_EQ(parseUnsigned("1.0"), 0u);
    EXPECT_EQ(parseInt("-12"), -12);
    EXPECT_EQ(parseInt("1.0"), 0);
    EXPECT_FLOAT_EQ(parseFloat("44.9"), 44.9f);
    EXPECT_FLOAT_EQ(parseFloat("abc"), 0.0f);
    EXPECT_TRUE(parseFlag("2"));
    EXPECT_FALSE(parseFlag("yes"));
    EXPECT_EQ(formatFloat6(40.0), QStringLiteral("40.000000"));
}

TEST(SafePath, NamesStayInsideTheirDirectory)
{
    EXPECT_TRUE(isSafeRelativeName("menu.wav"));
    EXPECT_TRUE(isSafeRelativeName("battle/one.wav"));
    // "a/../../b" starts inside the directory but ends one level above it.
    for (const char *bad : {"", "/etc/passwd", "../config.xml", "a/../../b", "c:\\x", "a\\b"})
        EXPECT_FALSE(isSafeRelativeName(QString::fromUtf8(bad))) << bad;
}

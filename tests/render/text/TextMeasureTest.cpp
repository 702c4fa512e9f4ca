// Measuring with the real font: the expected sizes come from the font's own advances.
#include "TextFrame.h"

#include "render/text/InterfaceFont.h"
#include "support/RecordingLog.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr float kNoLimit = 1e6f;

// The width of a plain line (no markup) from the advances of its characters.
float lineWidth(InterfaceFont &font, const QString &line, float lineHeight)
{
    float width = 0;
    for (QChar c : line)
        width += font.glyphAdvance(c.unicode(), lineHeight);
    return width;
}

struct MeasureCase {
    const char *text;
    const char *fitsIn; // maxWidth is this plain text's width plus slack; nullptr: no limit
    float slack;
    std::vector<const char *> lines; // the expected layout, as plain lines
};

const MeasureCase kCases[] = {
    {"/4/1>/0/不3D会死星人", nullptr, 0, {"1>不3D会死星人"}},
    {"/6 普通", nullptr, 0, {"普通"}},
    {"不/n/A", nullptr, 0, {"不", "A"}},
    {"A/n/不", nullptr, 0, {"A", "不"}},
    {"A/n/", nullptr, 0, {"A", ""}},
    {"ABC", "ABC", 0, {"AB", "C"}}, // exactly as wide as maxWidth: the last character wraps
    {"ABC", "ABC", 0.01f, {"ABC"}},
    {"ABAB", "AB", 0.5f, {"AB", "AB"}},
    {"不不", "不", -1, {"不", "不"}}, // wider than maxWidth: alone on its line, no blank line
    {"AB/", nullptr, 0, {"AB"}},
    {"AB/n", nullptr, 0, {"AB"}},
    {"A😀B", nullptr, 0, {"A\uFFFDB"}},
    {"", nullptr, 0, {""}},
};

TEST(TextMeasure, FollowsTheMarkupAndWrapRules)
{
    RecordingLog log;
    InterfaceFont font(log, kZenHei, 24);
    for (const float lineHeight : {24.0f, 48.0f}) {
        for (const MeasureCase &c : kCases) {
            const float maxWidth =
                c.fitsIn ? lineWidth(font, QString::fromUtf8(c.fitsIn), lineHeight) + c.slack : kNoLimit;
            float widest = 0;
            for (const char *line : c.lines)
                widest = std::max(widest, lineWidth(font, QString::fromUtf8(line), lineHeight));
            const TextSize size = font.measureText(c.text, maxWidth, lineHeight);
            EXPECT_FLOAT_EQ(size.width, widest) << c.text << " at " << lineHeight;
            EXPECT_FLOAT_EQ(size.height, lineHeight * float(c.lines.size())) << c.text << " at " << lineHeight;
        }
    }
}

TEST(TextMeasure, AdvancesFollowTheLineHeight)
{
    RecordingLog log;
    InterfaceFont font(log, kZenHei, 24);
    EXPECT_EQ(log.lines, QStringList{QStringLiteral("<font color=white>初始化字体：") + kZenHei + "</font>"});
    // A CJK glyph is one em wide: 24 pixels at 24, scaled to each line height.
    EXPECT_FLOAT_EQ(font.glyphAdvance(u'不', 24), 24);
    EXPECT_FLOAT_EQ(font.glyphAdvance(u'不', 0.2f), 0.2f);
    EXPECT_FLOAT_EQ(font.glyphAdvance(u'不', 0.4f), 0.4f);
    const float w = font.glyphAdvance(u'W', 24);
    EXPECT_GT(w, 0);
    EXPECT_LT(w, 24); // Latin letters are narrower than an em
    EXPECT_FLOAT_EQ(font.glyphAdvance(u'W', 48), 2 * w);
    EXPECT_EQ(font.glyphSlots[u'W' % InterfaceFont::kGlyphSlots].code, u'W');
    EXPECT_FLOAT_EQ(font.glyphSlots[u'W' % InterfaceFont::kGlyphSlots].advance, w);
}

TEST(TextMeasure, MissingFontMeasuresNothingAndLogsOnce)
{
    RecordingLog log;
    InterfaceFont font(log, "/nonexistent/无字体/font.ttc", 24);
    EXPECT_EQ(log.lines,
              QStringList{QStringLiteral("<font color=white>初始化字体：/nonexistent/无字体/font.ttc</font>")});
    EXPECT_EQ(font.glyphAdvance(u'不', 24), 0);
    const TextSize size = font.measureText("不A/n/B", kNoLimit, 24);
    EXPECT_EQ(size.width, 0);
    EXPECT_EQ(size.height, 48);

    // A font file that is not a font is the same.
    QTemporaryDir dir;
    QFile junk(dir.filePath("font.ttc"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a font");
    junk.close();
    InterfaceFont broken(log, dir.filePath("font.ttc").toUtf8(), 24);
    EXPECT_EQ(broken.glyphAdvance(u'A', 24), 0);
}

TEST(TextMeasure, OpensAFontUnderAUtf8Path)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("字体.ttc");
    ASSERT_TRUE(QFile::link(kZenHei, path));
    RecordingLog log;
    InterfaceFont font(log, path.toUtf8(), 24);
    EXPECT_EQ(log.lines, QStringList{"<font color=white>初始化字体：" + path + "</font>"});
    EXPECT_FLOAT_EQ(font.glyphAdvance(u'不', 24), 24);
}

} // namespace

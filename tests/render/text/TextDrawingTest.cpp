// Texts drawn by the real font into a real OpenGL frame (Xvfb + Mesa) and read back.
#include <GL/glew.h>

#include "TextFrame.h"

#include "render/text/InterfaceFont.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr float kLeft = 8;
constexpr float kTop = 150;
constexpr float kNoLimit = 1e6f;

std::vector<unsigned char> textureAlpha(unsigned texture)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint w = 0;
    GLint h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    std::vector<unsigned char> alpha(size_t(w) * size_t(h));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
    return alpha;
}

// A text and a plain text that must cover exactly the same pixels.
struct SamePicture {
    const char *name;
    const char *text;
    const char *reference;
    const char *fitsIn; // maxWidth of `text` is the width of this plain text (+slack); nullptr: no limit
    float slack;
};

const SamePicture kSamePictures[] = {
    {"codes_not_drawn", "/4/1>/0/不3D会死星人", "1>不3D会死星人", nullptr, 0},
    {"space_after_code", "/6 普通", "普通", nullptr, 0},
    {"exact_width_wraps", "ABC", "AB/n/C", "ABC", 0},
    {"wide_glyph_alone", "不不", "不/n/不", "不", -1},
    {"surrogate_pair", "A😀B", "A\uFFFDB", nullptr, 0},
    {"trailing_slash", "AB/", "AB", nullptr, 0},
    {"trailing_code", "AB/n", "AB", nullptr, 0},
};

TEST(TextDrawing, MarkupDrawsTheSamePixelsAsItsPlainText)
{
    REQUIRE_DISPLAY();
    TextFrame frame;
    ASSERT_TRUE(frame.ready()) << "no OpenGL context";
    RecordingLog log;
    InterfaceFont font(log, kZenHei, 48);
    const float L = 48;
    for (const SamePicture &c : kSamePictures) {
        const float maxWidth = c.fitsIn ? font.measureText(c.fitsIn, kNoLimit, L).width + c.slack : kNoLimit;
        const QImage drawn = frame.render([&] { font.drawText(c.text, kLeft, kTop, maxWidth, L); });
        const QImage reference = frame.render([&] { font.drawText(c.reference, kLeft, kTop, kNoLimit, L); });
        TextFrame::keep(drawn, c.name);
        EXPECT_FALSE(litBounds(drawn).isEmpty()) << c.name;
        EXPECT_EQ(litMask(drawn), litMask(reference)) << c.name;
    }
}

TEST(TextDrawing, ColourCodesColourTheFollowingGlyphs)
{
    REQUIRE_DISPLAY();
    TextFrame frame;
    ASSERT_TRUE(frame.ready()) << "no OpenGL context";
    RecordingLog log;
    InterfaceFont font(log, kZenHei, 48);
    const float L = 48;

    // "1>" red, the rest white; a couple of pixels either side of the border are left out, where
    // the glyphs' bearings may reach over it.
    const QImage marked = frame.render([&] { font.drawText("/4/1>/0/不3D会死星人", kLeft, kTop, kNoLimit, L); });
    const int border = int(kLeft + font.glyphAdvance(u'1', L) + font.glyphAdvance(u'>', L));
    int red = 0;
    int white = 0;
    forEachLitPixel(marked, [&](int x, int y, QRgb p) {
        if (x < border - 2) {
            ++red;
            EXPECT_TRUE(qGreen(p) == 0 && qBlue(p) == 0 && qRed(p) > 0) << x << "," << y;
        } else if (x > border + 2) {
            ++white;
            EXPECT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << x << "," << y;
        }
    });
    EXPECT_GT(red, 100);
    EXPECT_GT(white, 1000);

    const QImage yellow = frame.render([&] { font.drawText("/6 普通", kLeft, kTop, kNoLimit, L); });
    TextFrame::keep(yellow, "yellow");
    int lit = 0;
    forEachLitPixel(yellow, [&](int x, int y, QRgb p) {
        ++lit;
        EXPECT_TRUE(qRed(p) == qGreen(p) && qBlue(p) == 0) << x << "," << y;
    });
    EXPECT_GT(lit, 200);
}

TEST(TextDrawing, UnderlineAndStrikeThroughInTheTextColour)
{
    REQUIRE_DISPLAY();
    TextFrame frame;
    ASSERT_TRUE(frame.ready()) << "no OpenGL context";
    RecordingLog log;
    InterfaceFont font(log, kZenHei, 48);
    const float L = 48;
    // Blanks have no ink: what is lit is the two lines alone, orange over the first two blanks
    // and blue over the last two.
    const QImage image = frame.render([&] { font.drawText("/5//u//d/  /c/  ", kLeft, kTop, kNoLimit, L); });
    TextFrame::keep(image, "underline_strike");
    const float blank = font.glyphAdvance(u' ', L);
    const int baseline = int(kTop - L);
    const int strike = int(kTop - L + L / 3);
    const QRgb orange = TextFrame::at(image, int(kLeft + blank), baseline);
    EXPECT_EQ(qRed(orange), 255);
    EXPECT_NEAR(qGreen(orange), 128, 1);
    EXPECT_EQ(qBlue(orange), 0);
    EXPECT_EQ(TextFrame::at(image, int(kLeft + blank), strike), orange);
    EXPECT_EQ(TextFrame::at(image, int(kLeft + 3 * blank), baseline), qRgb(0, 0, 255));
    EXPECT_EQ(TextFrame::at(image, int(kLeft + 3 * blank), strike), qRgb(0, 0, 255));
    // Nothing between the lines, nor beyond the four blanks.
    EXPECT_EQ(TextFrame::at(image, int(kLeft + blank), (baseline + strike) / 2), qRgb(0, 0, 0));
    EXPECT_EQ(TextFrame::at(image, int(kLeft + 4 * blank + 4), baseline), qRgb(0, 0, 0));
    // The lines are L/10 thick (4.8, drawn 4 to 6 pixels).
    int thickness = 0;
    for (int y = baseline - 8; y <= baseline + 8; ++y)
        thickness += TextFrame::at(image, int(kLeft + blank), y) != qRgb(0, 0, 0);
    EXPECT_GE(thickness, 4);
    EXPECT_LE(thickness, 6);
}

TEST(TextDrawing, GlyphSizeFollowsTheLineHeight)
{
    REQUIRE_DISPLAY();
    TextFrame frame;
    ASSERT_TRUE(frame.ready()) << "no OpenGL context";
    RecordingLog log;
    InterfaceFont font(log, kZenHei, 24);
    // Rendered once at 24 pixels, drawn at line heights 24 and 48.
    const QImage small = frame.render([&] { font.drawText("W不", kLeft, kTop, kNoLimit, 24); });
    const QImage large = frame.render([&] { font.drawText("W不", kLeft, kTop, kNoLimit, 48); });
    TextFrame::keep(small, "line_height_24");
    TextFrame::keep(large, "line_height_48");
    const QRect s = litBounds(small);
    const QRect l = litBounds(large);
    ASSERT_FALSE(s.isEmpty());
    EXPECT_NEAR(l.width(), 2 * s.width(), 2);
    EXPECT_NEAR(l.height(), 2 * s.height(), 2);
    // Both hang from the same top: the glyphs sit below it, not above.
    EXPECT_GE(s.top(), int(frame.height - kTop));
    EXPECT_GE(l.top(), int(frame.height - kTop));
}

struct ClipCase {
    const char *text;
    float maxHeight;
    const char *reference; // what must be drawn
};

TEST(TextDrawing, ClippedTextStopsWhenTheHeightIsUsedUp)
{
    REQUIRE_DISPLAY();
    TextFrame frame;
    ASSERT_TRUE(frame.ready()) << "no OpenGL context";
    RecordingLog log;
    InterfaceFont font(log, kZenHei, 48);
    const float L = 48;
    const float maxWidth = font.measureText("AB", kNoLimit, L).width + 0.5f; // "ABAB" wraps once
    const ClipCase cases[] = {
        {"ABAB", L, "AB"}, // the wrapped line would not fit: none of it is drawn
        {"ABAB", 2 * L - 0.1f, "AB"},
        {"ABAB", 2 * L, "AB/n/AB"},
        {"ABAB", L - 0.1f, ""},    // not even the first line fits
        {"AB/n/AB", L, "AB/n/AB"}, // an explicit break uses no height
    };
    int n = 0;
    for (const ClipCase &c : cases) {
        const QImage drawn = frame.render([&] { font.drawTextClipped(c.text, kLeft, kTop, maxWidth, c.maxHeight, L); });
        const QImage reference = frame.render([&] { font.drawText(c.reference, kLeft, kTop, kNoLimit, L); });
        TextFrame::keep(drawn, QStringLiteral("clipped_%1").arg(n++));
        EXPECT_EQ(litMask(drawn), litMask(reference)) << c.text << " in " << c.maxHeight;
    }
}

TEST(TextDrawing, CharactersSharingASlotEvictEachOther)
{
    REQUIRE_DISPLAY();
    TextFrame frame;
    ASSERT_TRUE(frame.ready()) << "no OpenGL context";
    RecordingLog log;
    InterfaceFont font(log, kZenHei, 24);
    // U+0057 'W' and U+0446 'ц' differ by 1007: both live in slot 87.
    const char16_t latin = u'W';
    const char16_t cyrillic = u'ц';
    static_assert(cyrillic - latin == InterfaceFont::kGlyphSlots);
    const GlyphSlot &slot = font.glyphSlots[latin];
    EXPECT_EQ(slot.code, -1);

    frame.render([&] { font.drawText("W", kLeft, kTop, kNoLimit, 24); });
    EXPECT_EQ(slot.code, latin);
    const float latinAdvance = slot.advance;
    const std::vector<unsigned char> latinTexture = textureAlpha(font.glyphTextures[latin]);

    const QImage second = frame.render([&] { font.drawText("ц", kLeft, kTop, kNoLimit, 24); });
    TextFrame::keep(second, "slot_shared_second");
    EXPECT_EQ(slot.code, cyrillic);
    EXPECT_NE(slot.advance, latinAdvance);
    EXPECT_NE(textureAlpha(font.glyphTextures[latin]), latinTexture);

    // Back again: rendered anew, the same as the first time.
    const QImage third = frame.render([&] { font.drawText("W", kLeft, kTop, kNoLimit, 24); });
    TextFrame::keep(third, "slot_shared_third");
    EXPECT_EQ(slot.code, latin);
    EXPECT_EQ(slot.advance, latinAdvance);
    EXPECT_EQ(textureAlpha(font.glyphTextures[latin]), latinTexture);

    // Measuring takes the slot too; the next draw of the other character renders it again.
    font.measureText("ц", kNoLimit, 24);
    EXPECT_EQ(slot.code, cyrillic);
    const QImage fourth = frame.render([&] { font.drawText("W", kLeft, kTop, kNoLimit, 24); });
    EXPECT_EQ(litMask(fourth), litMask(third));
}

TEST(TextDrawing, MissingFontDrawsNothing)
{
    REQUIRE_DISPLAY();
    TextFrame frame;
    ASSERT_TRUE(frame.ready()) << "no OpenGL context";
    RecordingLog log;
    InterfaceFont font(log, "/nonexistent/font.ttc", 48);
    const QImage image = frame.render([&] {
        font.drawText("/4//u//d/不A B/n/C", kLeft, kTop, kNoLimit, 48);
        font.drawTextClipped("不A B", kLeft, kTop, 10, 200, 48);
    });
    EXPECT_TRUE(litBounds(image).isEmpty());
    EXPECT_EQ(log.lines.size(), 1);
}

} // namespace

// The slash markup as the scanner reads it: no font and no OpenGL needed.
#include "render/text/TextMarkup.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

// The steps of a text written out: glyphs as themselves, codes in brackets ("[4]" a colour,
// "[n]" a line break, "[u]" underline, "[d]" strike-through).
QString steps(const char *utf8)
{
    const QString text = QString::fromUtf8(utf8);
    MarkupScanner scanner(text);
    QString out;
    TextToken token;
    while (scanner.next(token)) {
        switch (token.kind) {
        case TextToken::Kind::Glyph: out += QChar(token.character); break;
        case TextToken::Kind::LineBreak: out += "[n]"; break;
        case TextToken::Kind::Underline: out += "[u]"; break;
        case TextToken::Kind::StrikeThrough: out += "[d]"; break;
        case TextToken::Kind::Colour: out += QStringLiteral("[%1]").arg(token.colour); break;
        }
    }
    return out;
}

struct MarkupCase {
    const char *text;
    const char *expected;
};

const MarkupCase kCases[] = {
    {"/4/1>/0/不3D会死星人", "[4]1>[0]不3D会死星人"},
    {"/6 普通", "[6]普通"}, // the space after the code character is skipped
    {"A/n/B/N/C", "A[n]B[n]C"},
    {"/u/x/U/y/d/z/D/", "[u]x[u]y[d]z[d]"},
    {"/a/x/B/x/c/x/E/x/f/x/9/", "[10]x[11]x[12]x[14]x[15]x[9]"},
    {"/g/x/Z/x/?/x/普/x", "[0]x[0]x[0]x[0]x"}, // no colour of their own: colour 0
    {"AB/", "AB"},                             // a slash among the last two characters ends the text
    {"AB/n", "AB"},
    {"/", ""},
    {"//6/x", "[0]"},    // every slash starts a code, a slash as code character too
    {"A😀B", "A\uFFFDB"}, // a pair outside the BMP is one replacement glyph
    {"/😀 x", "[0]x"},    // ... and one character in a code
    {"x/😀", "x"},        // ... so this slash is second-to-last
};

TEST(TextMarkup, ReadsCodesAndCharacters)
{
    for (const MarkupCase &c : kCases)
        EXPECT_EQ(steps(c.text), QString::fromUtf8(c.expected)) << c.text;
}

} // namespace

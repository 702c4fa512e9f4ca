/*
 * Splits interface text into glyphs and markup steps in one forward pass. MarkupScanner::next
 * reads through characterAt, which also reports the code units a character took, and moves
 * position past them before acting on it, so each token consumes text. Codes that are not line
 * breaks or style toggles become colours through markupColour.
 */
#include "render/text/TextMarkup.h"

#include <QChar>

namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kSlash = u'/';
// Index 13 of the colour table has no code: "d" toggles strike-through instead.
constexpr int kLetterColours[6] = {10, 11, 12, -1, 14, 15}; // a b c d e f

} // namespace

int markupColour(char16_t code)
{
    if (code >= u'0' && code <= u'9')
        return code - u'0';
    const char16_t lower = (code >= u'A' && code <= u'Z') ? char16_t(code - u'A' + u'a') : code;
    // The -1 entry fails this test, so "d" falls through to colour 0, as "z" does.
    if (lower >= u'a' && lower <= u'f' && kLetterColours[lower - u'a'] >= 0)
        return kLetterColours[lower - u'a'];
    return 0;
}

char16_t MarkupScanner::characterAt(qsizetype at, qsizetype &units) const
{
    const char16_t unit = text[at].unicode();
    units = 1;
    if (QChar::isHighSurrogate(unit) && at + 1 < text.size() && QChar::isLowSurrogate(text[at + 1].unicode())) {
        units = 2;
        return kReplacement;
    }
    return QChar::isSurrogate(unit) ? kReplacement : unit;
}

bool MarkupScanner::next(TextToken &token)
{
    if (position >= text.size())
        return false;
    qsizetype units = 0;
    const char16_t c = characterAt(position, units);
    position += units;
    if (c != kSlash) {
        token = {TextToken::Kind::Glyph, c, 0};
        return true;
    }
    if (position >= text.size()) // a slash as the last character
        return false;
    const char16_t code = characterAt(position, units);
    position += units;
    // "ab/n" gives two glyphs and then ends, while "ab/n/" also gives the line break.
    if (position >= text.size()) { // a slash as the second-to-last character
        position = text.size();
        return false;
    }
    // Only units matters here: a skipped surrogate pair must move position by 2, or its second
    // half would show as a glyph.
    characterAt(position, units);
    position += units;
    switch (code) {
    case u'n':
    case u'N': token = {TextToken::Kind::LineBreak, 0, 0}; break;
    case u'u':
    case u'U': token = {TextToken::Kind::Underline, 0, 0}; break;
    case u'd':
    case u'D': token = {TextToken::Kind::StrikeThrough, 0, 0}; break;
    default: token = {TextToken::Kind::Colour, 0, markupColour(code)}; break;
    }
    return true;
}

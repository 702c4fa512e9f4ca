#pragma once

#include <QStringView>

// The slash markup of interface texts, read one step at a time. A slash starts a code of three
// characters: the slash, the code character and one more that is skipped whatever it is (usually
// the closing slash; "/6 text" skips the space the same way). There is no escape.
//
// Texts hold characters of the Basic Multilingual Plane. A surrogate pair (or a lone surrogate)
// counts as one character everywhere, code positions included, and reads as U+FFFD: one
// replacement glyph rather than two broken halves.
struct TextToken {
    enum class Kind {
        Glyph,
        LineBreak,
        Underline,
        StrikeThrough,
        Colour
    };
    Kind kind = Kind::Glyph;
    char16_t character = 0; // Glyph
    int colour = 0;         // Colour: index into the font's 16-colour table
};

class MarkupScanner {
public:
    explicit MarkupScanner(QStringView text) : text(text) {}
    // The next step; false at the end. A slash among the last two characters ends the text: its
    // code is incomplete.
    bool next(TextToken &token);

private:
    // The character at `position` and the code units it takes.
    char16_t characterAt(qsizetype position, qsizetype &units) const;

    QStringView text;
    qsizetype position = 0;
};

// The colour a code character selects: 0-9 and a, b, c, e, f in either case; every other
// character selects colour 0 (the letters n, u, d are taken before this is asked).
int markupColour(char16_t code);

/*
 * Finds number literals assigned to given field names in Lua source without running it. A small
 * scanner cuts the text into tokens, dropping comments and reducing strings to a single token, and
 * scanFieldLiterals matches the sequence name, '=', optional minus, number over them. The scanner
 * keeps one position and one line counter, so any step that can cross a line break has to go
 * through advance().
 */
#include "tools/ovtool/LuaLiteralScan.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace {

class Scanner {
public:
    explicit Scanner(const QByteArray &text) : s(text) {}

    enum Kind {
        End,
        Name,
        Number,
        Assign, // a single '='
        Minus,
        Other
    };
    struct Token {
        // Text is filled in for Name and Number only; the other kinds say all the matcher needs.
        // At the end of the source next() keeps returning End.
        Kind kind = End;
        QByteArray text;
        int line = 1;
    };

    Token next()
    {
        skipSpaceAndComments();
        Token t;
        t.line = line;
        if (at >= s.size())
            return t;
        const char c = s[at];
        if (std::isalpha(uchar(c)) || c == '_') {
            const qsizetype start = at;
            while (at < s.size() && (std::isalnum(uchar(s[at])) || s[at] == '_'))
                ++at;
            t.kind = Name;
            t.text = s.mid(start, at - start);
        } else if (std::isdigit(uchar(c)) || (c == '.' && at + 1 < s.size() && std::isdigit(uchar(s[at + 1])))) {
            const qsizetype start = at;
            // Letters are taken along so that 0x1F stays one token, and a sign only directly after
            // e or E: 1e-5 is one token, while 3-2 gives 3, Minus, 2. Malformed text such as 1..2
            // is also taken whole and is rejected later by the conversion.
            while (at < s.size()
                   && (std::isalnum(uchar(s[at])) || s[at] == '.'
                       || ((s[at] == '+' || s[at] == '-') && (s[at - 1] == 'e' || s[at - 1] == 'E'))))
                ++at;
            t.kind = Number;
            t.text = s.mid(start, at - start);
        } else if (c == '"' || c == '\'') {
            skipQuoted(c);
            t.kind = Other;
        } else if (c == '[' && longBracketLevel() >= 0) {
            skipLongBracket(longBracketLevel());
            t.kind = Other;
        } else if (c == '=') {
            ++at;
            t.kind = Assign;
            // A second '=' makes this a comparison, which must not look like an assignment to the
            // matcher.
            if (at < s.size() && s[at] == '=') {
                ++at;
                t.kind = Other;
            }
        } else if (c == '-') {
            ++at;
            t.kind = Minus;
        } else {
            // '~=', '<=' and '>=' are comparisons, not assignments.
            ++at;
            if ((c == '~' || c == '<' || c == '>') && at < s.size() && s[at] == '=')
                ++at;
            t.kind = Other;
        }
        return t;
    }

private:
    void advance()
    {
        if (s[at] == '\n')
            ++line;
        ++at;
    }

    // The level of a long bracket opening at `at` ("[[" is 0, "[==[" is 2), −1 when none.
    int longBracketLevel() const
    {
        qsizetype i = at + 1;
        int level = 0;
        while (i < s.size() && s[i] == '=') {
            ++level;
            ++i;
        }
        return i < s.size() && s[i] == '[' ? level : -1;
    }

    void skipLongBracket(int level)
    {
        // Steps over both opening brackets and the equals signs between them: "[==[" is level 2,
        // so four characters.
        at += level + 2;
        const QByteArray close = ']' + QByteArray(level, '=') + ']';
        // Only a closing bracket of the same level ends the text, so "]]" inside "[==[" is passed
        // over. Without one the loop runs to the end of the source, and the min() below keeps the
        // position from going past it.
        while (at < s.size() && !s.mid(at, close.size()).startsWith(close))
            advance();
        at = std::min(s.size(), at + close.size());
    }

    void skipQuoted(char quote)
    {
        ++at;
        // A line break ends an unfinished string and is left unread, so the rest of the source is
        // still scanned and the break is counted as white space.
        while (at < s.size() && s[at] != quote && s[at] != '\n') {
            // The character after a backslash is skipped unseen, so an escaped quote does not end
            // the string; advance() still counts an escaped line break.
            if (s[at] == '\\' && at + 1 < s.size())
                advance();
            advance();
        }
        if (at < s.size() && s[at] == quote)
            ++at;
    }

    void skipSpaceAndComments()
    {
        while (at < s.size()) {
            if (std::isspace(uchar(s[at]))) {
                advance();
            } else if (s[at] == '-' && at + 1 < s.size() && s[at + 1] == '-') {
                at += 2;
                if (at < s.size() && s[at] == '[' && longBracketLevel() >= 0) {
                    skipLongBracket(longBracketLevel());
                } else {
                    // The line break stays unread here, so the white space branch counts it.
                    while (at < s.size() && s[at] != '\n')
                        ++at;
                }
            } else {
                return;
            }
        }
    }

    const QByteArray &s;
    qsizetype at = 0;
    int line = 1;
};

} // namespace

std::vector<LuaFieldLiteral> scanFieldLiterals(const QByteArray &source, const std::vector<QString> &names)
{
    std::vector<LuaFieldLiteral> found;
    Scanner scanner(source);
    Scanner::Token current = scanner.next();
    // name, '=', [ '-' ], number
    while (current.kind != Scanner::End) {
        if (current.kind == Scanner::Name) {
            const QString name = QString::fromLatin1(current.text);
            Scanner::Token t = scanner.next();
            // The token after a name becomes the current one instead of being dropped, since it
            // may be a name itself: in "local speed = 5" the word after "local" starts the match.
            if (std::find(names.begin(), names.end(), name) == names.end() || t.kind != Scanner::Assign) {
                current = t;
                continue;
            }
            t = scanner.next();
            double sign = 1.0;
            if (t.kind == Scanner::Minus) {
                sign = -1.0;
                t = scanner.next();
            }
            if (t.kind == Scanner::Number) {
                const std::string digits = t.text.toStdString();
                char *end = nullptr;
                const double value = std::strtod(digits.c_str(), &end);
                // The conversion must use up the whole token, otherwise nothing is recorded.
                // "speed = -2.5" gives sign -1 and 2.5, stored as -2.5 with the line of the
                // number.
                if (end && *end == '\0')
                    found.push_back({name, sign * value, t.line});
            }
            // The token that ended the attempt is examined again, so in "a = b c = 3" the b is not
            // lost and c is still reached.
            current = t;
            continue;
        }
        current = scanner.next();
    }
    return found;
}

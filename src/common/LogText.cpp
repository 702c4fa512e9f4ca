/*
 * Turns a rich-text log line into plain text in a single pass, with one flag for being inside a
 * tag. Text within a tag is dropped before entities are looked at.
 */
#include "common/LogText.h"

QString plainLogText(const QString &html)
{
    QString out;
    out.reserve(html.size());
    bool inTag = false;
    for (qsizetype i = 0; i < html.size(); ++i) {
        const QChar c = html.at(i);
        if (inTag) {
            if (c == u'>')
                inTag = false;
            continue;
        }
        if (c == u'<') {
            // A lone '<' that never closes is text, not a tag.
            if (html.indexOf(u'>', i + 1) < 0) {
                out += c;
                continue;
            }
            inTag = true;
            continue;
        }
        // Decoded characters go straight to the output and are not scanned again: "&amp;lt;" gives
        // "&lt;", and "&lt;" never opens a tag. An unknown entity keeps its ampersand.
        if (c == u'&') {
            static const struct {
                const char16_t *name;
                char16_t ch;
            } entities[] = {
                {u"&lt;", u'<'},   {u"&gt;", u'>'},   {u"&amp;", u'&'},
                {u"&quot;", u'"'}, {u"&#39;", u'\''}, {u"&nbsp;", u' '},
            };
            bool matched = false;
            for (const auto &e : entities) {
                const QString name = QString::fromUtf16(e.name);
                if (html.mid(i, name.size()) == name) {
                    out += QChar(e.ch);
                    // The loop's own increment skips the last character: for "&lt;" three here and
                    // one there.
                    i += name.size() - 1;
                    matched = true;
                    break;
                }
            }
            if (!matched)
                out += c;
            continue;
        }
        if (c == u'\n' || c == u'\r' || c == u'\t')
            out += u' ';
        else
            out += c;
    }
    return out;
}

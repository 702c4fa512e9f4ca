/*
 * Turns rich-text log lines into plain text in a single pass and picks out their colour.
 * stderrLogText() joins the two, putting the result of logColour() before that of plainLogText()
 * when the environment asks for it. This is no HTML parser: a tag is whatever lies between '<' and
 * the next '>'.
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
                    // The loop's own ++i takes the last step. Decoded text is not scanned again,
                    // so "&amp;lt;" comes out as "&lt;".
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

QString logColour(const QString &html)
{
    static const QString kTag = QStringLiteral("color=");
    const qsizetype at = html.indexOf(kTag, 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    qsizetype begin = at + kTag.size();
    if (begin < html.size() && (html.at(begin) == u'"' || html.at(begin) == u'\''))
        ++begin;
    // The value ends at the first character that is not a letter, digit or '#', which also drops a
    // closing quote: color="#FF0000" gives "#ff0000".
    qsizetype end = begin;
    while (end < html.size() && (html.at(end).isLetterOrNumber() || html.at(end) == u'#'))
        ++end;
    return html.mid(begin, end - begin).toLower();
}

QString stderrLogText(const QString &html)
{
    // Read once, at the first call; later changes to the variable have no effect.
    static const bool colours = qEnvironmentVariable("OV_LOG_COLOURS") == QLatin1String("1");
    if (!colours)
        return plainLogText(html);
    const QString colour = logColour(html);
    return QLatin1Char('[') + (colour.isEmpty() ? QStringLiteral("none") : colour) + QStringLiteral("] ")
           + plainLogText(html);
}

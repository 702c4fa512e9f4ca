/*
 * Builds JSON text in one growing string. Every value and opening bracket passes through
 * beforeValue, which places the comma and line break from two pieces of state: the stack of open
 * levels and the flag that a key was just written. Closing brackets go through close, which pops a
 * level. The levels do not record their bracket kind, so callers must pair begin and end calls
 * themselves.
 */
#include "common/Json.h"

#include <charconv>
#include <cmath>

JsonWriter::JsonWriter(int indent) : m_indent(indent)
{}

// Indents by the current depth, so callers push or pop a level before or after this call depending
// on which depth the line belongs to.
void JsonWriter::newline()
{
    if (m_indent <= 0)
        return;
    m_out.push_back('\n');
    m_out.append(m_levels.size() * static_cast<size_t>(m_indent), ' ');
}

// A value right after its key only uses up the flag, since key already placed the separator. At
// the top level nothing is separated. For {"a":1,"b":2} the comma comes from the call made by
// key("b"), not from the value 2.
void JsonWriter::beforeValue()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (m_levels.empty())
        return;
    Level &level = m_levels.back();
    if (!level.first)
        m_out.push_back(',');
    level.first = false;
    newline();
}

void JsonWriter::open(char bracket)
{
    beforeValue();
    m_out.push_back(bracket);
    m_levels.push_back(Level{});
}

void JsonWriter::close(char bracket)
{
    if (m_levels.empty())
        return;
    const bool empty = m_levels.back().first;
    // Popped before the line break, so the bracket lines up with the line that opened it. An empty
    // level gets no break and stays {} or [].
    m_levels.pop_back();
    if (!empty)
        newline();
    m_out.push_back(bracket);
}

JsonWriter &JsonWriter::beginObject()
{
    open('{');
    return *this;
}
JsonWriter &JsonWriter::endObject()
{
    close('}');
    return *this;
}
JsonWriter &JsonWriter::beginArray()
{
    open('[');
    return *this;
}
JsonWriter &JsonWriter::endArray()
{
    close(']');
    return *this;
}

JsonWriter &JsonWriter::key(std::string_view name)
{
    beforeValue();
    m_out.append(jsonQuote(name));
    m_out.append(m_indent > 0 ? ": " : ":");
    // Set only after beforeValue has run for the key itself; the next value or opening bracket
    // then follows the colon directly.
    m_afterKey = true;
    return *this;
}

JsonWriter &JsonWriter::value(std::string_view text)
{
    beforeValue();
    m_out.append(jsonQuote(text));
    return *this;
}

JsonWriter &JsonWriter::value(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return value(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

JsonWriter &JsonWriter::value(bool flag)
{
    beforeValue();
    raw(flag ? "true" : "false");
    return *this;
}

JsonWriter &JsonWriter::value(long long number)
{
    beforeValue();
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, number);
    m_out.append(buf, r.ptr);
    return *this;
}

JsonWriter &JsonWriter::value(unsigned long long number)
{
    beforeValue();
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, number);
    m_out.append(buf, r.ptr);
    return *this;
}

namespace {

template <typename F>
void appendFloat(std::string &out, F number)
{
    if (!std::isfinite(number)) {
        out.append("null");
        return;
    }
    char buf[64];
    // Without a precision to_chars picks the shortest text that reads back exactly.
    const auto r = std::to_chars(buf, buf + sizeof buf, number);
    out.append(buf, r.ptr);
}

} // namespace

JsonWriter &JsonWriter::value(float number)
{
    beforeValue();
    appendFloat(m_out, number);
    return *this;
}

JsonWriter &JsonWriter::value(double number)
{
    beforeValue();
    appendFloat(m_out, number);
    return *this;
}

JsonWriter &JsonWriter::null()
{
    beforeValue();
    raw("null");
    return *this;
}

JsonWriter &JsonWriter::floatArray(const float *values, int count)
{
    beginArray();
    for (int i = 0; i < count; ++i)
        value(values[i]);
    return endArray();
}

// Escapes byte by byte. Bytes from 0x80 up are copied unchanged, so UTF-8 sequences survive.
std::string jsonQuote(std::string_view text)
{
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        default:
            if (u < 0x20) {
                out.append("\\u00");
                out.push_back(kHex[u >> 4]);
                out.push_back(kHex[u & 0xf]);
            } else {
                out.push_back(c);
            }
        }
    }
    out.push_back('"');
    return out;
}

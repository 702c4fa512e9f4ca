#pragma once

#include <QByteArray>
#include <QString>

#include <string>
#include <string_view>
#include <vector>

// A streaming JSON writer for the tools' machine-readable output. Commas and nesting are
// tracked here so callers only say what comes next. Floats are printed in their shortest
// form that reads back to the same value; NaN and infinities, which JSON cannot express,
// are written as null.
class JsonWriter {
public:
    // indent 0 writes everything on one line; otherwise each member gets its own line.
    explicit JsonWriter(int indent = 0);

    JsonWriter &beginObject();
    JsonWriter &endObject();
    JsonWriter &beginArray();
    JsonWriter &endArray();
    // Inside an object every value is preceded by its key.
    JsonWriter &key(std::string_view name);

    JsonWriter &value(std::string_view text);
    JsonWriter &value(const char *text) { return value(std::string_view(text)); }
    JsonWriter &value(const QString &text);
    JsonWriter &value(bool flag);
    JsonWriter &value(int number) { return value(static_cast<long long>(number)); }
    JsonWriter &value(unsigned number) { return value(static_cast<unsigned long long>(number)); }
    JsonWriter &value(long number) { return value(static_cast<long long>(number)); }
    JsonWriter &value(long long number);
    JsonWriter &value(unsigned long long number);
    JsonWriter &value(float number);
    JsonWriter &value(double number);
    JsonWriter &null();

    // Shorthands for the many "key": value members and number lists.
    template <typename T>
    JsonWriter &member(std::string_view name, const T &v)
    {
        key(name);
        return value(v);
    }
    JsonWriter &floatArray(const float *values, int count);

    const std::string &text() const { return m_out; }
    QByteArray toUtf8() const { return QByteArray(m_out.data(), static_cast<qsizetype>(m_out.size())); }

private:
    void beforeValue();
    void open(char bracket);
    void close(char bracket);
    void newline();
    void raw(std::string_view s) { m_out.append(s); }

    struct Level {
        bool first = true;
    };
    std::string m_out;
    std::vector<Level> m_levels;
    int m_indent;
    bool m_afterKey = false;
};

// The JSON string literal (with quotes) for a UTF-8 text.
std::string jsonQuote(std::string_view text);

/*
 * Compares JsonWriter output with exact text, so separators, indentation, escapes and number forms
 * are all fixed by these tests. Calls are chained on one writer, and text() is read once the
 * outermost value is closed. Floats are also parsed back, which proves that no precision is lost.
 */
#include "common/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

TEST(JsonWriter, NestsAndSeparates)
{
    JsonWriter json;
    // No call passes a comma: the writer has to work out from its nesting whether one is due.
    // After key() the next value, here a whole array, belongs to that key.
    json.beginObject().member("a", 1).key("b").beginArray().value(true).null().beginObject().endObject();
    json.beginArray().endArray().endArray().member("c", "x").endObject();
    EXPECT_EQ(json.text(), R"({"a":1,"b":[true,null,{},[]],"c":"x"})");

    JsonWriter pretty(2);
    pretty.beginObject().member("a", 1).key("b").beginArray().value(2).endArray().endObject();
    EXPECT_EQ(pretty.text(), "{\n  \"a\": 1,\n  \"b\": [\n    2\n  ]\n}");
}

TEST(JsonWriter, EscapesStrings)
{
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "\"plain\""},
        {"q\"b\\", R"("q\"b\\")"},
        {"\n\r\t\b\f", R"("\n\r\t\b\f")"},
        {std::string("\x01\x1f", 2), R"("\u0001\u001f")"},
        {"中文", "\"中文\""},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(jsonQuote(in), out);
    JsonWriter json;
    json.value(QStringLiteral("ü\""));
    EXPECT_EQ(json.text(), "\"ü\\\"\"");
}

TEST(JsonWriter, FloatsReadBackExactly)
{
    // The fixed seed gives the same bit patterns in each run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) {
        const quint32 bits = rng();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        // NaN is unequal even to itself, so the comparison below could not hold for it.
        if (!std::isfinite(f))
            continue;
        JsonWriter json;
        json.value(f);
        ASSERT_EQ(std::strtof(json.text().c_str(), nullptr), f) << json.text();
    }
    const std::pair<double, const char *> fixed[] = {
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {1e300, "1e+300"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
    };
    for (const auto &[v, text] : fixed) {
        JsonWriter json;
        json.value(v);
        EXPECT_EQ(json.text(), text);
    }
    JsonWriter json;
    // 0.1f must not show its widened double value, 0.10000000149. The last number is -(2^53 + 1),
    // which a double cannot hold, so it must be written as an integer.
    json.beginArray().value(0.1f).value(-7).value(4294967295u).value(-9007199254740993LL).endArray();
    EXPECT_EQ(json.text(), "[0.1,-7,4294967295,-9007199254740993]");
}

/*
 * Turns text into numbers and flags without reporting errors: Qt's ok flag decides between the
 * parsed value and zero.
 */
#include "common/TextValues.h"

#include <limits>

unsigned parseUnsigned(const QString &text)
{
    bool ok = false;
    const uint v = text.toUInt(&ok, 10);
    return ok ? v : 0u;
}

int parseInt(const QString &text)
{
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    return ok ? v : 0;
}

float parseFloat(const QString &text)
{
    bool ok = false;
    const float v = text.toFloat(&ok);
    return ok ? v : 0.0f;
}

bool parseFlag(const QString &text)
{
    // The text "2" gives true, while "true" is not a number and so gives false.
    return parseUnsigned(text) != 0;
}

QString formatFloat6(double value)
{
    return QString::asprintf("%f", value);
}

int integerPart(float value)
{
    // Only NaN differs from itself; it would fail both range tests below and reach the cast.
    if (!(value == value))
        return 0;
    // The largest float below 2^31 and the lowest int are both exact as floats.
    constexpr float kAbove = 2147483648.0f;
    if (value >= kAbove)
        return std::numeric_limits<int>::max();
    if (value <= -kAbove)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

/*
 * Converts between text and numbers, with Qt's ok flag deciding when a parse falls back to zero.
 */
#include "common/TextValues.h"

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

// Any nonzero unsigned number is true; "true" and "-1" do not parse as one and give false.
bool parseFlag(const QString &text)
{
    return parseUnsigned(text) != 0;
}

QString formatFloat6(double value)
{
    return QString::asprintf("%f", value);
}

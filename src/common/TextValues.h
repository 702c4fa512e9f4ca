#pragma once

#include <QString>

// The reading rules of every data file: numbers are base 10, and a text that is not a
// number (a word, or a decimal point in an integer) reads as 0.
unsigned parseUnsigned(const QString &text);
int parseInt(const QString &text);
float parseFloat(const QString &text);
bool parseFlag(const QString &text);

// The integer part of a value read from a file, held within the range of int (a value beyond
// it, which a plain conversion leaves undefined, becomes the nearest end; NaN becomes 0).
int integerPart(float value);

// "%f" and "%d" as the written files use them.
QString formatFloat6(double value);

#pragma once

#include <QString>

// The reading rules of every data file: numbers are base 10, and a text that is not a
// number (a word, or a decimal point in an integer) reads as 0.
unsigned parseUnsigned(const QString &text);
int parseInt(const QString &text);
float parseFloat(const QString &text);
bool parseFlag(const QString &text);

// "%f" and "%d" as the written files use them.
QString formatFloat6(double value);

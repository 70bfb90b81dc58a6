#pragma once

#include <QString>

// Numbers read from page and table texts.

inline bool IsAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The system's whole-number parse: optional leading blanks, sign, decimal
// digits or a hexadecimal form ("$", "x", "X", "0x", "0X"); nothing may follow.
// The value, hexadecimal ones included, must lie in the 32-bit signed range.
bool ParseWholeNumber(const QString &text, int *value);
// The same parse for 64-bit values.
bool ParseWholeNumber64(const QString &text, qint64 *value);
// kind is "integer" or "float".
bool IsValidNumber(const QString &text, const QString &kind);
// The value of the digits and points left once tags are stripped; -1 when
// they do not form a number.
double NumberValue(const QString &text);
// The digits and points of a text, "0" when it has none.
QString KeepDigits(const QString &text);
// Texts compared by NumberValue (a text without one first), texts without
// numbers by character code: -1, 0 or 1.
int CompareNumeric(const QString &a, const QString &b);

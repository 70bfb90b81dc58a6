#pragma once

#include <QString>
#include <QStringView>

#include <limits>

// Numbers read from page and table texts.

inline bool IsAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The one reader of whole numbers: the digits of the base (10 or 16) from
// `at` on. Every whole-number rule of the program reads its digits here.
struct DigitsRead {
    quint64 magnitude = 0; // saturates at `limit` + 1
    qsizetype end = 0;     // just after the last digit read
    qsizetype digits = 0;
    bool overLimit = false; // the digits' value passed `limit`
};
DigitsRead ReadDigits(QStringView text, qsizetype at, int base = 10,
                      quint64 limit = quint64(std::numeric_limits<qint64>::max()));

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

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
// An amount as eBay's sites write it, from the digit at `at` on: groups of
// three set apart by ",", ".", blanks (also no-break and narrow ones) or "'",
// and a decimal "," or ".": "1,234.56", "1.234,56", "1 234,56", "1'234.50".
// A lone "." is a decimal point ("1.234"), a lone "," before three digits a
// thousands mark ("1,234"). Not read (end -1) when the marks mix up.
struct AmountRead {
    double value = 0;
    QString digits;     // the amount as plain digits and an optional "." ("1234.56")
    qsizetype end = -1; // just after the amount
};
AmountRead ReadAmountText(QStringView text, qsizetype at);

// A price of any eBay site: an amount with its currency before or after it
// ("EUR 1.234,56", "1 234,56 €", "12,50 zł", "HK$ 1,234.00", "$5.99"), or a
// range of two in one currency ("$5 to $9", "EUR 10,00 bis EUR 20,00",
// "da EUR 10,00 a EUR 20,00"), which counts as its low end. Plain text only.
struct PriceText {
    bool ok = false;
    bool range = false;
    QString currency; // blanks made single spaces; empty for a bare number
    double value = 0;
    double high = 0; // a range's high end; `value` otherwise
    QString digits;  // as AmountRead::digits
};
PriceText ReadPriceText(QStringView text);

// kind is "integer" or "float".
bool IsValidNumber(const QString &text, const QString &kind);
// The price a text holds once tags are stripped (a range's low end); for an
// end date in any site's language ("15. Dez. 14:30") its minutes since 1970;
// the one amount of a text with no other digits ("+ EUR 4,99 Versand");
// for other texts the value of the digits and points left, -1 when they do not
// form a number.
double NumberValue(const QString &text);
// The digits of the price a text holds ("1234.56" for "EUR 1.234,56") or of
// its one amount; for other texts its digits and points, "0" when it has none.
QString KeepDigits(const QString &text);
// Texts compared by NumberValue (a text without one first), texts without
// numbers by character code: -1, 0 or 1.
int CompareNumeric(const QString &a, const QString &b);

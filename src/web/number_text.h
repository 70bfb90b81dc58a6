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

// Prices as eBay's sites write them: the one reader of an amount, its
// currency and a range, for the tables' sorting and filtering here and for
// the summary and the filter (analysis/price_text.h, which reads table cells
// through it).
//
// An amount, from the digit at `at` on: groups of three set apart by ",",
// ".", blanks (also no-break, narrow and thin ones) or an apostrophe, and a
// decimal "," or ".": "1,234.56", "1.234,56", "1 234,56", "1'234.50". A lone
// "." or "," parts thousands when three digits follow it and at most three
// stand before it ("1.234", "1,234": the sites write no price with three
// decimals, German cards count "1.040 Beobachter"); otherwise it is the
// decimal point ("12,50", "1234,567"), as is a last mark unlike the thousands
// marks before it ("1.234,5"). Groups that do not fit end the amount before
// them ("1.2.3" is the amount "1.2").
struct AmountRead {
    double value = 0;
    QString digits;     // the amount as plain digits and an optional "." ("1234.56")
    qsizetype end = -1; // just after the amount
};
// `digits` is given only when asked for, as the value alone needs no copy.
AmountRead ReadAmountText(QStringView text, qsizetype at, bool withDigits = true);

// A price of any eBay site: an amount with its currency before or after it
// ("EUR 1.234,56", "1 234,56 €", "12,50 zł", "HK$ 1,234.00", "$5.99"), or a
// range of two in one currency ("$5 to $9", "EUR 10,00 bis EUR 20,00",
// "da EUR 10,00 a EUR 20,00", "10,00 zł do 20,00 zł"), which counts as its low
// end. A currency before the amount is a short word or sign (letters,
// currency signs, blanks, dots; at most 8 characters); one after it is a sign
// or a code in capitals ("€", "EUR", "CHF") or one of the few written in
// small letters ("zł", "Kč", "kr", "Ft"), so "25,00 each" is no price. No
// other text may stand around it. Plain text only.
struct PriceText {
    bool ok = false;
    bool range = false;
    QString currency; // blanks made single spaces; empty for a bare number
    double value = 0;
    double high = 0; // a range's high end; `value` otherwise
    QString digits;  // as AmountRead::digits, of `value`; only when asked for
};
PriceText ReadPriceText(QStringView text, bool withDigits = true);

// The first amount of a text with words around it ("+$4.99 shipping",
// "+EUR 5,00 Versand", "+4,99 € Versand", "+AU $5.00 postage") with the
// currency beside it: the last word before it when that is a sign or holds a
// capital, else a currency after it as ReadPriceText takes one. Never a
// range; `digits` always given.
PriceText AmountInWords(QStringView text);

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

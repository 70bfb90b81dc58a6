#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <stdexcept>

// The string toolbox of the page parsers, tables and tools. Positions are
// 1-based and 0 means "not found". Markers are searched as plain substrings,
// case-insensitively on an ASCII-lower-cased copy of the same length.

// Raised by TimeToMinutes when an end date cannot be converted.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Copy with only A-Z turned into a-z; same length as the input.
QString AsciiLower(QStringView text);
// 1-based position of the first occurrence of `pattern` in `text`, 0 when
// absent or when the pattern is empty.
int Pos(const QString &pattern, const QString &text);

int LastPos(const QString &pattern, const QString &text);
QString ExtractElement(const QString &html, const QString &tag);
QString ExtractElementContent(const QString &html, const QString &tag);
QString CleanTrim(const QString &text);
QString TagText(const QString &text);
QString StripTags(const QString &text);
QString DecodeEntities(const QString &text);
QString ReplaceAll(const QString &text, const QString &pattern, const QString &replacement);
QString RemoveAllText(const QString &pattern, const QString &text);
QString StripLineBreaks(const QString &text);

// The system's whole-number parse: optional leading blanks, sign, decimal
// digits or a hexadecimal form ("$", "x", "X", "0x", "0X"); nothing may follow.
// The value, hexadecimal ones included, must lie in the 32-bit signed range.
bool ParseWholeNumber(const QString &text, int *value);
// The same parse for 64-bit values.
bool ParseWholeNumber64(const QString &text, qint64 *value);
// kind is "integer" or "float".
bool IsValidNumber(const QString &text, const QString &kind);
double NumberValue(const QString &text);
QString KeepDigits(const QString &text);
int CompareNumeric(const QString &a, const QString &b);
int CompareStripped(const QString &a, const QString &b);

QString MonthNumber(const QString &abbreviation);
// Throws ConversionError for an end-date text that cannot be converted.
QString TimeToMinutes(const QString &text, const QDateTime &now = QDateTime::currentDateTime());
QString FormatElapsed(const QDateTime &start, const QDateTime &now = QDateTime::currentDateTime());
// `average` is the caller's running average in seconds; it is updated.
QString EstimateTimeLeft(int total, int done, double &average, const QDateTime &stepStart,
                         const QDateTime &now = QDateTime::currentDateTime());

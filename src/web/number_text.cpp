#include "web/number_text.h"

#include "web/text_helpers.h"

#include <QLocale>

#include <climits>
#include <cmath>
#include <limits>

namespace {

int HexDigitValue(QChar c) {
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

int Sign(int compareResult) {
    return compareResult > 0 ? 1 : (compareResult < 0 ? -1 : 0);
}

// Digits with an optional "." and fraction digits, an optional exponent.
// Returns false for anything else, including a lone "." and trailing text.
bool ParseDecimal(QStringView text, double *value) {
    int i = 0;
    const int n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    const int numberStart = i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    int mantissaDigits = 0;
    while (i < n && IsAsciiDigit(text[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && IsAsciiDigit(text[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            ++i;
        int exponentDigits = 0;
        while (i < n && IsAsciiDigit(text[i])) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    bool ok = false;
    const double parsed = QLocale::c().toDouble(text.mid(numberStart), &ok);
    if (!ok || !std::isfinite(parsed))
        return false;
    if (value)
        *value = parsed;
    return true;
}

} // namespace

DigitsRead ReadDigits(QStringView text, qsizetype at, int base, quint64 limit) {
    DigitsRead read;
    read.end = at;
    for (; read.end < text.size(); ++read.end) {
        const int digit = HexDigitValue(text[read.end]);
        if (digit < 0 || digit >= base)
            break;
        ++read.digits;
        if (read.overLimit)
            continue;
        if (read.magnitude > (limit - quint64(digit)) / quint64(base)) {
            read.overLimit = true;
            read.magnitude = limit + 1;
            continue;
        }
        read.magnitude = read.magnitude * quint64(base) + quint64(digit);
    }
    return read;
}

bool ParseWholeNumber64(const QString &text, qint64 *value) {
    int i = 0;
    const int n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && (text[i] == QLatin1Char('$') || text[i] == QLatin1Char('x') ||
                  text[i] == QLatin1Char('X'))) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0') &&
               (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    if (i == n)
        return false;
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    const DigitsRead read = ReadDigits(text, i, base, limit);
    if (read.end != n || read.overLimit)
        return false;
    const quint64 magnitude = read.magnitude;
    if (value)
        *value = negative ? qint64(0 - magnitude) : qint64(magnitude);
    return true;
}

bool ParseWholeNumber(const QString &text, int *value) {
    qint64 wide = 0;
    if (!ParseWholeNumber64(text, &wide) || wide < INT_MIN || wide > INT_MAX)
        return false;
    if (value)
        *value = static_cast<int>(wide);
    return true;
}

bool IsValidNumber(const QString &text, const QString &kind) {
    if (kind == QLatin1String("integer"))
        return ParseWholeNumber(text, nullptr);
    if (kind == QLatin1String("float"))
        return ParseDecimal(text, nullptr);
    return false;
}

double NumberValue(const QString &text) {
    const QString stripped = StripTags(text);
    QString kept;
    for (const QChar c : stripped) {
        if (IsAsciiDigit(c) || c == QLatin1Char('.'))
            kept.append(c);
    }
    double value = -1;
    if (!ParseDecimal(kept, &value))
        return -1;
    return value;
}

QString KeepDigits(const QString &text) {
    QString kept;
    for (const QChar c : text) {
        if (IsAsciiDigit(c) || c == QLatin1Char('.'))
            kept.append(c);
    }
    return kept.isEmpty() ? QStringLiteral("0") : kept;
}

int CompareNumeric(const QString &a, const QString &b) {
    const double x = NumberValue(a);
    const double y = NumberValue(b);
    if (x >= 0 && y >= 0)
        return x > y ? 1 : (x < y ? -1 : 0);
    if (x < 0 && y >= 0)
        return -1;
    if (x >= 0 && y < 0)
        return 1;
    return Sign(QString::compare(a, b, Qt::CaseSensitive));
}

#include "web/number_text.h"

#include "web/date_time_text.h"
#include "web/text_helpers.h"

#include <QList>
#include <QLocale>

#include <algorithm>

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

bool IsBlankMark(QChar c) {
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009);
}

bool IsAmountMark(QChar c) {
    return c == u'.' || c == u',' || c == u'\'' || c == QChar(0x2019) || IsBlankMark(c);
}

// Blanks of every width are one kind of thousands mark.
bool SameMark(QChar a, QChar b) {
    return a == b || (IsBlankMark(a) && IsBlankMark(b));
}

struct DigitGroup {
    qsizetype begin = 0;
    qsizetype end = 0;
    QChar markBefore;
    qsizetype size() const { return end - begin; }
};

// The digits from `at` on, and the groups of digits that follow a mark.
QList<DigitGroup> DigitGroups(QStringView text, qsizetype at) {
    QList<DigitGroup> groups;
    qsizetype i = at;
    QChar mark;
    while (i < text.size() && IsAsciiDigit(text[i])) {
        DigitGroup group{i, i, mark};
        while (group.end < text.size() && IsAsciiDigit(text[group.end]))
            ++group.end;
        groups.append(group);
        i = group.end;
        if (i + 1 >= text.size() || !IsAmountMark(text[i]) || !IsAsciiDigit(text[i + 1]))
            break;
        mark = text[i];
        ++i;
    }
    return groups;
}

// Whether the first `count` groups form one amount, and where its decimal
// part starts (the index of the group after the decimal mark; `count` for
// none).
bool AmountOfGroups(const QList<DigitGroup> &groups, qsizetype count, qsizetype *fraction) {
    *fraction = count;
    if (count > 1) {
        const QChar last = groups[count - 1].markBefore;
        const bool pointOrComma = last == u'.' || last == u',';
        const bool lastDiffers = count > 2 && !SameMark(groups[count - 2].markBefore, last);
        const bool loneComma = count == 2 && last == u',' && groups[1].size() == 3;
        if (pointOrComma && (lastDiffers || (count == 2 && !loneComma)))
            *fraction = count - 1;
    }
    if (*fraction > 1 && groups[0].size() > 3)
        return false;
    for (qsizetype g = 1; g < *fraction; ++g) {
        if (groups[g].size() != 3 || !SameMark(groups[g].markBefore, groups[1].markBefore))
            return false;
    }
    return true;
}

const QStringList &RangeWords() {
    static const QStringList words = {QStringLiteral("to"),    QStringLiteral("bis"),
                                      QString::fromUtf8("à"),  QStringLiteral("a"),
                                      QStringLiteral("tot"),   QStringLiteral("do"),
                                      QStringLiteral("-"),     QString::fromUtf8("–"),
                                      QString::fromUtf8("至"), QStringLiteral("~")};
    return words;
}

// Words that may open a range ("da EUR 10,00 a EUR 20,00").
const QStringList &RangeLeadWords() {
    static const QStringList words = {QStringLiteral("da"),  QStringLiteral("von"),
                                      QStringLiteral("de"),  QStringLiteral("from"),
                                      QStringLiteral("van"), QStringLiteral("od")};
    return words;
}

// A currency is a short word or sign ("$", "AU $", "EUR", "zł", "HK$"):
// letters, currency signs, blanks and dots only.
constexpr qsizetype MaxCurrencyChars = 8;
bool IsCurrencyText(QStringView text) {
    if (text.size() > MaxCurrencyChars)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.isLetter() || c.isSpace() || c == u'.' || c.category() == QChar::Symbol_Currency;
    });
}

qsizetype SkipBlanks(QStringView text, qsizetype at) {
    while (at < text.size() && text[at].isSpace())
        ++at;
    return at;
}

// The word from `at` to the next blank.
QStringView WordAt(QStringView text, qsizetype at) {
    qsizetype end = at;
    while (end < text.size() && !text[end].isSpace())
        ++end;
    return text.mid(at, end - at);
}

struct OnePrice {
    QString currency;
    AmountRead amount;
};

// One price from `from` on: the currency before its amount, or else a
// currency word right after it.
OnePrice ReadOnePrice(QStringView text, qsizetype from) {
    OnePrice price;
    qsizetype digit = from;
    while (digit < text.size() && !IsAsciiDigit(text[digit]))
        ++digit;
    const QStringView before = text.mid(from, digit - from).trimmed();
    if (digit >= text.size() || !IsCurrencyText(before))
        return price;
    price.amount = ReadAmountText(text, digit);
    price.currency = before.toString().simplified();
    if (!price.currency.isEmpty() || price.amount.end < 0)
        return price;
    const qsizetype wordAt = SkipBlanks(text, price.amount.end);
    const QStringView after = WordAt(text, wordAt);
    if (!after.isEmpty() && IsCurrencyText(after) && !RangeWords().contains(after)) {
        price.currency = after.toString();
        price.amount.end = wordAt + after.size();
    }
    return price;
}

// The one amount of a text with no other digit ("+ EUR 4,99 Versand");
// unread (end -1) for a text with none or with more.
AmountRead SoleAmount(QStringView text) {
    const auto isDigit = [](QChar c) { return IsAsciiDigit(c); };
    const qsizetype first = std::find_if(text.begin(), text.end(), isDigit) - text.begin();
    if (first >= text.size())
        return {};
    const AmountRead amount = ReadAmountText(text, first);
    if (amount.end < 0 || std::any_of(text.begin() + amount.end, text.end(), isDigit))
        return {};
    return amount;
}

} // namespace

AmountRead ReadAmountText(QStringView text, qsizetype at) {
    AmountRead read;
    const QList<DigitGroup> groups = DigitGroups(text, at);
    for (qsizetype count = groups.size(); count > 0; --count) {
        qsizetype fraction = 0;
        if (!AmountOfGroups(groups, count, &fraction))
            continue;
        for (qsizetype g = 0; g < count; ++g) {
            if (g == fraction)
                read.digits += u'.';
            read.digits += text.mid(groups[g].begin, groups[g].size());
        }
        read.value = QLocale::c().toDouble(read.digits);
        read.end = groups[count - 1].end;
        return read;
    }
    return read;
}

PriceText ReadPriceText(QStringView text) {
    PriceText price;
    text = text.trimmed();
    const QStringView lead = WordAt(text, 0);
    const bool opensRange = RangeLeadWords().contains(lead.toString().toLower());
    const OnePrice first = ReadOnePrice(text, opensRange ? lead.size() : 0);
    if (first.amount.end < 0)
        return price;
    qsizetype at = SkipBlanks(text, first.amount.end);
    if (at < text.size()) {
        const QStringView word = WordAt(text, at);
        if (!RangeWords().contains(word.toString().toLower()))
            return price;
        const OnePrice second = ReadOnePrice(text, at + word.size());
        if (second.amount.end < 0 || SkipBlanks(text, second.amount.end) != text.size() ||
            second.currency != first.currency)
            return price;
        price.range = true;
        price.high = second.amount.value;
    } else if (opensRange) {
        return price;
    }
    price.ok = true;
    price.currency = first.currency;
    price.value = first.amount.value;
    if (!price.range)
        price.high = price.value;
    price.digits = first.amount.digits;
    return price;
}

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
    // An end date in any site's language counts by its time, after every
    // time left of a running listing.
    if (stripped.contains(u':')) {
        const QDateTime end = EndDateInText(stripped, QDate::currentDate());
        if (end.isValid())
            return double(end.toSecsSinceEpoch() / 60);
    }
    const PriceText price = ReadPriceText(stripped);
    if (price.ok)
        return price.value;
    if (const AmountRead sole = SoleAmount(stripped); sole.end >= 0)
        return sole.value;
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
    const PriceText price = ReadPriceText(text);
    if (price.ok)
        return price.digits;
    if (const AmountRead sole = SoleAmount(text); sole.end >= 0)
        return sole.digits;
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

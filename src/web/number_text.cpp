#include "web/number_text.h"

#include "web/date_time_text.h"
#include "web/text_helpers.h"

#include <QByteArray>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <iterator>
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

qsizetype DigitsEnd(QStringView text, qsizetype at) {
    while (at < text.size() && IsAsciiDigit(text[at]))
        ++at;
    return at;
}

// Where an amount that starts with the digit at `at` ends, and its decimal
// mark (-1 for none). Read group by group, so that no list of groups is made
// for the hundred thousand cells of a summary.
struct AmountShape {
    qsizetype begin = -1;
    qsizetype end = -1;
    qsizetype point = -1;
};

AmountShape ShapeOfAmount(QStringView text, qsizetype at) {
    AmountShape shape;
    shape.begin = at;
    shape.end = DigitsEnd(text, at);
    const qsizetype leading = shape.end - at; // digits before the first mark
    qsizetype groups = 1;
    QChar thousands;
    while (shape.end + 1 < text.size() && IsAmountMark(text[shape.end]) &&
           IsAsciiDigit(text[shape.end + 1])) {
        const QChar mark = text[shape.end];
        const qsizetype groupEnd = DigitsEnd(text, shape.end + 1);
        const qsizetype size = groupEnd - shape.end - 1;
        if (size == 3 && leading <= 3 && (groups == 1 || SameMark(mark, thousands))) {
            thousands = mark;
            ++groups;
            shape.end = groupEnd;
            continue;
        }
        // A "." or "," that cannot part thousands here, or a last mark unlike
        // the thousands marks before it, is the decimal point.
        const bool pointOrComma = mark == u'.' || mark == u',';
        if (pointOrComma && (groups == 1 || !SameMark(mark, thousands))) {
            shape.point = shape.end;
            shape.end = groupEnd;
        }
        break;
    }
    return shape;
}

// The amount as plain digits and an optional ".".
QString AmountDigits(QStringView text, const AmountShape &shape) {
    QString digits;
    digits.reserve(shape.end - shape.begin);
    for (qsizetype i = shape.begin; i < shape.end; ++i) {
        if (i == shape.point)
            digits.append(u'.');
        else if (IsAsciiDigit(text[i]))
            digits.append(text[i]);
    }
    return digits;
}

// The value of an amount of many digits, rounded as the C library reads it;
// too large a one is endless, too small a one 0.
double LongAmountValue(QStringView text, const AmountShape &shape) {
    const QByteArray digits = AmountDigits(text, shape).toLatin1();
    double value = 0;
    const auto [end, error] = std::from_chars(digits.begin(), digits.end(), value);
    if (error == std::errc::result_out_of_range) {
        const bool whole = std::any_of(digits.begin(), std::find(digits.begin(), digits.end(), '.'),
                                       [](char c) { return c != '0'; });
        return whole ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return value;
}

double AmountValue(QStringView text, const AmountShape &shape) {
    // Up to 2^53 the digits are exact in a double, and so are the powers of
    // ten up to 10^22: one division of the two is the correctly rounded value.
    static constexpr double tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr quint64 exactLimit = quint64(1) << 53;
    quint64 whole = 0;
    int decimals = 0;
    for (qsizetype i = shape.begin; i < shape.end; ++i) {
        if (!IsAsciiDigit(text[i]))
            continue;
        const quint64 digit = text[i].unicode() - u'0';
        if (whole > (exactLimit - digit) / 10)
            return LongAmountValue(text, shape);
        whole = whole * 10 + digit;
        decimals += shape.point >= 0 && i > shape.point;
    }
    if (decimals >= int(std::size(tens)))
        return LongAmountValue(text, shape);
    return double(whole) / tens[decimals];
}

// Whether `word` is one of `words` (written in small letters), whatever its
// case.
template <size_t N> bool IsOneOf(QStringView word, const QStringView (&words)[N]) {
    if (word.isEmpty())
        return false;
    const QChar first = word.front().toLower();
    return std::any_of(std::begin(words), std::end(words), [word, first](QStringView w) {
        return w.size() == word.size() && w.front() == first &&
               w.compare(word, Qt::CaseInsensitive) == 0;
    });
}

// Words between the ends of a range.
constexpr QStringView RangeWords[] = {u"to", u"bis", u"à",      u"a",  u"tot",
                                      u"do", u"-",   u"\u2013", u"至", u"~"};
// Words that may open a range ("da EUR 10,00 a EUR 20,00").
constexpr QStringView RangeLeadWords[] = {u"da", u"von", u"de", u"from", u"van", u"od"};

// A currency before an amount is a short word or sign ("$", "AU $", "EUR",
// "HK$"): letters, currency signs, blanks and dots only.
constexpr qsizetype MaxCurrencyChars = 8;
bool IsCurrencyText(QStringView text) {
    if (text.size() > MaxCurrencyChars)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.isLetter() || c.isSpace() || c == u'.' || c.category() == QChar::Symbol_Currency;
    });
}

// A currency after an amount: a sign ("€") or a code in capitals ("CHF"),
// or one of the few written in small letters; words such as "each" are none.
bool IsTrailingCurrency(QStringView text) {
    static constexpr QStringView smallLetters[] = {u"zł", u"Kč", u"kr", u"Ft"};
    if (text.isEmpty() || text.size() > 4)
        return false;
    if (std::find(std::begin(smallLetters), std::end(smallLetters), text) != std::end(smallLetters))
        return true;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.category() == QChar::Symbol_Currency || (c >= u'A' && c <= u'Z');
    });
}

// The currency text, its blanks made single spaces. The sites' own
// currencies are shared texts, not one copy per price.
QString CurrencyText(QStringView text) {
    static const QString known[] = {
        QStringLiteral("$"),    QStringLiteral("EUR"),  QStringLiteral("£"),
        QStringLiteral("€"),    QStringLiteral("AU $"), QStringLiteral("C $"),
        QStringLiteral("US $"), QStringLiteral("CHF"),  QStringLiteral("zł"),
        QStringLiteral("HK$"),  QStringLiteral("S$"),   QStringLiteral("RM"),
        QStringLiteral("PHP"),  QStringLiteral("GBP"),  QStringLiteral("USD")};
    const QStringView trimmed = text.trimmed();
    for (const QString &currency : known) {
        if (trimmed == currency)
            return currency;
    }
    return trimmed.toString().simplified();
}

// Whether two currency texts are one: blanks of any kind and number alike.
bool SameCurrency(QStringView a, QStringView b) {
    const auto next = [](QStringView text, qsizetype &at) -> QChar {
        if (at >= text.size())
            return QChar();
        if (!text[at].isSpace())
            return text[at++];
        while (at < text.size() && text[at].isSpace())
            ++at;
        return u' ';
    };
    qsizetype i = 0;
    qsizetype j = 0;
    for (;;) {
        const QChar x = next(a, i);
        if (x != next(b, j))
            return false;
        if (i >= a.size() && j >= b.size())
            return true;
    }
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

qsizetype FirstDigit(QStringView text, qsizetype from) {
    while (from < text.size() && !IsAsciiDigit(text[from]))
        ++from;
    return from < text.size() ? from : -1;
}

// The currency written just after an amount that ends at `end`, and where
// it ends; an empty view for none.
QStringView CurrencyAfter(QStringView text, qsizetype end, qsizetype *after) {
    const qsizetype wordAt = SkipBlanks(text, end);
    const QStringView word = WordAt(text, wordAt);
    if (!IsTrailingCurrency(word))
        return {};
    *after = wordAt + word.size();
    return word;
}

// One price from `from` on: the currency before its amount, or else one
// right after it (ending at `end`, -1 for no price).
struct OnePrice {
    QStringView currency;
    AmountShape amount;
    qsizetype end = -1;
};

OnePrice ReadOnePrice(QStringView text, qsizetype from) {
    OnePrice price;
    const qsizetype digit = FirstDigit(text, from);
    if (digit < 0)
        return price;
    price.currency = text.mid(from, digit - from).trimmed();
    if (!IsCurrencyText(price.currency))
        return price;
    price.amount = ShapeOfAmount(text, digit);
    price.end = price.amount.end;
    if (price.currency.isEmpty())
        price.currency = CurrencyAfter(text, price.amount.end, &price.end);
    return price;
}

// The currency of the words just before the amount at `digit`: the last
// word ("+EUR 5,00" gives "EUR", "+$4.99" "$") when it is a sign or holds a
// capital, with a short country mark before a dollar ("AU $").
QString CurrencyBefore(QStringView text, qsizetype digit) {
    QStringView before = text.left(digit);
    while (!before.isEmpty() && before.back().isSpace())
        before.chop(1);
    qsizetype start = before.size();
    while (start > 0 && !before[start - 1].isSpace() && before[start - 1] != u'+')
        --start;
    const QStringView word = before.mid(start);
    if (word == u"$" && start > 1) {
        QStringView mark = before.left(start).trimmed();
        qsizetype markStart = mark.size();
        while (markStart > 0 && !mark[markStart - 1].isSpace() && mark[markStart - 1] != u'+')
            --markStart;
        mark = mark.mid(markStart);
        if (mark == u"AU" || mark == u"C" || mark == u"US")
            return mark.toString() + QStringLiteral(" $");
    }
    if (word.isEmpty() || !IsCurrencyText(word) ||
        !std::any_of(word.begin(), word.end(),
                     [](QChar c) { return c.category() == QChar::Symbol_Currency || c.isUpper(); }))
        return QString();
    return CurrencyText(word);
}

// The one amount of a text with no other digit ("+ EUR 4,99 Versand");
// none (end -1) for a text with none or with more.
AmountShape SoleAmount(QStringView text) {
    const qsizetype first = FirstDigit(text, 0);
    if (first < 0)
        return {};
    const AmountShape amount = ShapeOfAmount(text, first);
    if (FirstDigit(text, amount.end) >= 0)
        return {};
    return amount;
}

} // namespace

AmountRead ReadAmountText(QStringView text, qsizetype at, bool withDigits) {
    AmountRead read;
    if (at < 0 || at >= text.size() || !IsAsciiDigit(text[at]))
        return read;
    const AmountShape shape = ShapeOfAmount(text, at);
    read.value = AmountValue(text, shape);
    if (withDigits)
        read.digits = AmountDigits(text, shape);
    read.end = shape.end;
    return read;
}

PriceText ReadPriceText(QStringView text, bool withDigits) {
    PriceText price;
    text = text.trimmed();
    // Most prices start with their currency sign or amount: no word to read.
    const QStringView lead =
        !text.isEmpty() && text.front().isLetter() ? WordAt(text, 0) : QStringView();
    const bool opensRange = IsOneOf(lead, RangeLeadWords);
    const OnePrice first = ReadOnePrice(text, opensRange ? lead.size() : 0);
    if (first.end < 0)
        return price;
    OnePrice second;
    const qsizetype at = SkipBlanks(text, first.end);
    if (at < text.size()) {
        const QStringView word = WordAt(text, at);
        if (!IsOneOf(word, RangeWords))
            return price;
        second = ReadOnePrice(text, at + word.size());
        if (second.end < 0 || SkipBlanks(text, second.end) != text.size() ||
            !SameCurrency(first.currency, second.currency))
            return price;
    } else if (opensRange) {
        return price;
    }
    price.ok = true;
    price.range = second.end >= 0;
    price.currency = CurrencyText(first.currency);
    price.value = AmountValue(text, first.amount);
    price.high = price.range ? AmountValue(text, second.amount) : price.value;
    if (withDigits)
        price.digits = AmountDigits(text, first.amount);
    return price;
}

PriceText AmountInWords(QStringView text) {
    PriceText read;
    const qsizetype digit = FirstDigit(text, 0);
    if (digit < 0)
        return read;
    const AmountShape amount = ShapeOfAmount(text, digit);
    read.ok = true;
    read.value = AmountValue(text, amount);
    read.high = read.value;
    read.digits = AmountDigits(text, amount);
    read.currency = CurrencyBefore(text, digit);
    if (read.currency.isEmpty()) {
        qsizetype after = 0;
        read.currency = CurrencyText(CurrencyAfter(text, amount.end, &after));
    }
    return read;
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
    const PriceText price = ReadPriceText(stripped, false);
    if (price.ok)
        return price.value;
    if (const AmountShape sole = SoleAmount(stripped); sole.end >= 0)
        return AmountValue(stripped, sole);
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
    if (const AmountShape sole = SoleAmount(text); sole.end >= 0)
        return AmountDigits(text, sole);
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

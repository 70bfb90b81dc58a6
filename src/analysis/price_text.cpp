#include "analysis/price_text.h"

#include "web/number_text.h"
#include "web/text_helpers.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Prices above this are no listing's: a damaged or edited cell.
constexpr double MaxAmount = 1e12;

bool IsGroupBlank(QChar c) {
    return c == u' ' || c == QChar(0x00A0) || c == QChar(0x202F) || c == u'\'';
}

bool IsSeparator(QChar c) {
    return c == u',' || c == u'.' || IsGroupBlank(c);
}

// An amount from `at` on (see the header); the position after it, -1 when no
// digit is there. `digits`, when given, gets its digits in the plain form.
qsizetype ReadAmount(QStringView text, qsizetype at, double *value, QString *digits = nullptr) {
    qsizetype end = at;
    qsizetype last = -1; // the last separator
    bool mixed = false;  // separators of more than one kind
    while (end < text.size()) {
        const QChar c = text[end];
        if (IsAsciiDigit(c)) {
            ++end;
        } else if (IsSeparator(c) && end > at && end + 1 < text.size() &&
                   IsAsciiDigit(text[end + 1])) {
            mixed = mixed || (last >= 0 && text[last] != c);
            last = end++;
        } else {
            break;
        }
    }
    if (end == at)
        return -1;
    qsizetype point = -1;
    if (last >= 0 && !IsGroupBlank(text[last]) && (end - last - 1 != 3 || mixed))
        point = last;
    double whole = 0;
    double scale = 0;
    if (digits != nullptr)
        digits->reserve(end - at);
    for (qsizetype i = at; i < end; ++i) {
        const QChar c = text[i];
        if (digits != nullptr && (i == point || IsAsciiDigit(c)))
            digits->append(i == point ? QChar(u'.') : c);
        if (i == point) {
            scale = 1;
        } else if (IsAsciiDigit(c)) {
            if (scale > 0) {
                scale /= 10;
                whole += (c.unicode() - '0') * scale;
            } else {
                whole = whole * 10 + (c.unicode() - '0');
            }
        }
    }
    *value = whole;
    return end;
}

qsizetype FirstDigit(QStringView text, qsizetype from) {
    for (qsizetype i = from; i < text.size(); ++i) {
        if (IsAsciiDigit(text[i]))
            return i;
    }
    return -1;
}

// A currency is a short word or sign ("$", "AU $", "EUR", "zł", "HK$"):
// letters, currency signs, blanks and dots only. Any other text before an
// amount (markup a cell or a file holds) makes it no price.
constexpr qsizetype MaxCurrencyChars = 8;
bool IsCurrencyText(QStringView text) {
    if (text.size() > MaxCurrencyChars)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.isLetter() || c == u' ' || c == u'.' || c.category() == QChar::Symbol_Currency;
    });
}

// A currency written after an amount: a sign ("€") or a code in capitals
// ("CHF"), or one of the few lower-case ones ("zł", "Kč", "kr"); words such
// as "each" are none.
bool IsTrailingCurrency(QStringView text) {
    static const QStringList lowerCase = {QString::fromUtf8("zł"), QString::fromUtf8("Kč"),
                                          QStringLiteral("kr"), QStringLiteral("Ft")};
    if (text.isEmpty() || text.size() > 4)
        return false;
    if (lowerCase.contains(text.toString()))
        return true;
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.category() == QChar::Symbol_Currency || (c >= u'A' && c <= u'Z');
    });
}

// The currency text, its blanks made single spaces. The sites' own
// currencies are shared texts, not one copy per price.
QString CurrencyText(QStringView text) {
    static const QStringList known = {QStringLiteral("$"),    QString::fromUtf8("£"),
                                      QStringLiteral("AU $"), QStringLiteral("C $"),
                                      QStringLiteral("US $"), QStringLiteral("EUR"),
                                      QString::fromUtf8("€")};
    const QStringView trimmed = text.trimmed();
    for (const QString &currency : known) {
        if (trimmed == currency)
            return currency;
    }
    QString simple = trimmed.toString();
    simple.replace(QChar(0x00A0), u' ');
    return simple.simplified();
}

// One price ("AU $5.99", "5,99 €"): its currency, its value and the
// position after it; no price (end -1) for an amount above MaxAmount.
struct OnePrice {
    QString currency;
    QString digits;
    double value = 0;
    qsizetype end = -1;
    bool currencyAfter = false;
};
OnePrice ReadOnePrice(QStringView text, qsizetype from, bool withDigits) {
    OnePrice price;
    const qsizetype digit = FirstDigit(text, from);
    if (digit < 0)
        return price;
    price.currency = CurrencyText(text.mid(from, digit - from));
    price.end = ReadAmount(text, digit, &price.value, withDigits ? &price.digits : nullptr);
    if (price.value > MaxAmount || !IsCurrencyText(price.currency)) {
        price.end = -1;
        return price;
    }
    if (price.currency.isEmpty()) {
        // "25,00 €": the sign after the amount, up to the next blank.
        qsizetype start = price.end;
        while (start < text.size() && IsGroupBlank(text[start]))
            ++start;
        qsizetype stop = start;
        while (stop < text.size() && !IsGroupBlank(text[stop]))
            ++stop;
        const QStringView after = text.mid(start, stop - start);
        if (IsTrailingCurrency(after)) {
            price.currency = CurrencyText(after);
            price.currencyAfter = true;
            price.end = stop;
        }
    }
    return price;
}

// Whether `text` starts with the ASCII `prefix`, compared in place.
bool StartsWithAscii(QStringView text, QLatin1StringView prefix) {
    if (text.size() < prefix.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        if (text[i] != QChar(prefix[i]))
            return false;
    }
    return true;
}

bool EndsWithAscii(QStringView text, QLatin1StringView suffix) {
    return text.size() >= suffix.size() && StartsWithAscii(text.last(suffix.size()), suffix);
}

QStringView ShownPriceText(const QString &cell, QString &shown) {
    // Most cells are a price in the one font tag of its colour: read inside it.
    QStringView text = TrimView(cell);
    static constexpr QLatin1StringView fontEnd("</font>");
    if (StartsWithAscii(text, QLatin1StringView("<font")) && EndsWithAscii(text, fontEnd)) {
        qsizetype inside = 0;
        while (text[inside] != u'>')
            ++inside;
        ++inside;
        text = text.mid(inside, text.size() - inside - fontEnd.size());
    }
    if (MayHoldMarkup(text)) {
        shown = ShownText(cell);
        text = TrimView(shown);
    }
    return text;
}

// The currency of words just before position `digit`: the last word
// ("+EUR 5,00" gives "EUR", "+$4.99" "$"), with a short country mark before
// a dollar ("AU $").
QString CurrencyBefore(QStringView text, qsizetype digit) {
    QStringView before = text.left(digit);
    while (!before.isEmpty() && IsGroupBlank(before.back()))
        before.chop(1);
    qsizetype start = before.size();
    while (start > 0 && !IsGroupBlank(before[start - 1]) && before[start - 1] != u'+')
        --start;
    QStringView word = before.mid(start);
    if (word == u"$" && start > 1) {
        QStringView mark = before.left(start).trimmed();
        const qsizetype blank = mark.lastIndexOf(u' ');
        mark = mark.mid(blank + 1);
        if (mark.startsWith(u'+'))
            mark = mark.mid(1);
        if (mark == u"AU" || mark == u"C" || mark == u"US")
            return mark.toString() + QStringLiteral(" $");
    }
    if (!word.isEmpty() && !IsCurrencyText(word))
        return QString();
    if (!word.isEmpty() && !std::any_of(word.begin(), word.end(), [](QChar c) {
            return c.category() == QChar::Symbol_Currency || c.isUpper();
        }))
        return QString();
    return CurrencyText(word);
}
} // namespace

PriceRead ReadPrice(const QString &cell, bool withDigits) {
    QString shown;
    const QStringView text = ShownPriceText(cell, shown);
    PriceRead read;
    const OnePrice first = ReadOnePrice(text, 0, withDigits);
    if (first.end < 0)
        return read;
    if (!text.mid(first.end).trimmed().isEmpty()) {
        // A range in any site's words ("$5.99 to $14.99", "EUR 10,00 bis EUR
        // 20,00", "da EUR 10,00 a EUR 20,00"), both ends in the same currency:
        // read as every site's amounts are, by its low end.
        const PriceText range = ReadPriceText(text);
        if (!range.ok || !range.range || range.high > MaxAmount || !IsCurrencyText(range.currency))
            return read;
        read.ok = true;
        read.range = true;
        read.currency = CurrencyText(range.currency);
        read.value = range.value;
        if (withDigits)
            read.digits = range.digits;
        return read;
    }
    read.ok = true;
    read.currency = first.currency;
    read.value = first.value;
    read.digits = first.digits;
    return read;
}

PriceRead AmountInText(const QString &text) {
    QString shown;
    const QStringView view = ShownPriceText(text, shown);
    PriceRead read;
    const qsizetype digit = FirstDigit(view, 0);
    if (digit < 0)
        return read;
    const qsizetype end = ReadAmount(view, digit, &read.value, &read.digits);
    if (read.value > MaxAmount)
        return read;
    read.currency = CurrencyBefore(view, digit);
    if (read.currency.isEmpty()) {
        qsizetype start = end;
        while (start < view.size() && IsGroupBlank(view[start]))
            ++start;
        qsizetype stop = start;
        while (stop < view.size() && !IsGroupBlank(view[stop]))
            ++stop;
        const QStringView after = view.mid(start, stop - start);
        if (IsTrailingCurrency(after))
            read.currency = CurrencyText(after);
    }
    read.ok = true;
    return read;
}

QString FigureText(double value, int decimals) {
    static const QLocale figures(QLocale::English, QLocale::UnitedStates);
    // A summary writes thousands of figures; the locale's general writer is
    // slow for them. With a 64-bit mantissa the scaled value below is exact
    // (53 bits times at most 7), so the rounding is the locale's; elsewhere,
    // and for figures out of the usual range, the locale writes them.
    constexpr bool exact = std::numeric_limits<long double>::digits >= 64;
    if (!exact || !(value >= 0) || std::signbit(value) || value >= 1e15 || decimals < 0 ||
        decimals > 2)
        return figures.toString(value, 'f', decimals);
    const long double scaled = value * (decimals == 2 ? 100.0L : decimals == 1 ? 10.0L : 1.0L);
    long double whole = std::floor(scaled);
    if (scaled - whole >= 0.5L)
        whole += 1;
    quint64 units = quint64(whole);
    char16_t text[32];
    int at = 32;
    for (int place = 0; place < decimals; ++place) {
        text[--at] = char16_t(u'0' + units % 10);
        units /= 10;
    }
    if (decimals > 0)
        text[--at] = u'.';
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0)
            text[--at] = u',';
        text[--at] = char16_t(u'0' + units % 10);
        units /= 10;
        ++digits;
    } while (units > 0);
    return QString(reinterpret_cast<const QChar *>(text + at), 32 - at);
}

QString MoneyText(const QString &currency, double amount) {
    const QString number = FigureText(amount, 2);
    // A sign or code the site writes after its amounts stays there.
    const bool after = currency == QString::fromUtf8("€") || currency == QString::fromUtf8("zł") ||
                       currency == QString::fromUtf8("Kč");
    if (after)
        return number + u' ' + currency;
    // A code of letters ("EUR", "CHF") stands apart from the amount.
    const bool word = !currency.isEmpty() && currency.back().isLetter();
    return word ? currency + u' ' + number : currency + number;
}

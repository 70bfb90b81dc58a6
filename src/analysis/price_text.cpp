#include "analysis/price_text.h"

#include "web/text_helpers.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {
// Prices above this are no listing's: a damaged or edited cell.
constexpr double MaxAmount = 1e12;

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

// The text a cell shows: `shown` holds it when the cell has markup to read.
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
} // namespace

PriceRead ReadPrice(const QString &cell, bool withDigits) {
    QString shown;
    PriceRead read = ReadPriceText(ShownPriceText(cell, shown), withDigits);
    if (read.ok && (read.value > MaxAmount || read.high > MaxAmount))
        return PriceRead();
    return read;
}

PriceRead AmountInText(const QString &text) {
    QString shown;
    PriceRead read = AmountInWords(ShownPriceText(text, shown));
    if (read.ok && read.value > MaxAmount)
        return PriceRead();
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

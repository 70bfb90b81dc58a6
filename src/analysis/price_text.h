#pragma once

#include "web/number_text.h"

#include <QString>
#include <QStringView>

// Prices in the table's cells, read by the summary and the filter. How an
// amount, its currency and a range are written is read in one place,
// web/number_text.h (ReadPriceText); here a cell's markup is set aside and
// amounts no listing has are refused.

// Whether a text holds "<" or "&": markup or a character reference that
// must be read as shown. One plain pass, as cells are read by the hundred
// thousand.
inline bool MayHoldMarkup(QStringView text) {
    for (const QChar c : text) {
        if (c == u'<' || c == u'&')
            return true;
    }
    return false;
}

// A price cell as the table holds it, read by ReadPriceText: `currency` is
// the text before the number as the site writes it ("$", "£", "AU $", "C $",
// "EUR"), or the sign or code after it ("25,00 €", "12.50 CHF"); a range
// ("$5.99 to $14.99") gives its lower end. An amount above 10^12 is no price,
// and so is a cell with other words around the amount ("$12.00 each").
// `digits` is given only when asked for (`withDigits`), and by AmountInText.
using PriceRead = PriceText;
PriceRead ReadPrice(const QString &cell, bool withDigits = false);

// The first amount of a text with words around it ("+$4.99 shipping",
// "+EUR 5,00 Versand", "+4,99 € Versand") with the currency beside it, read
// by AmountInWords.
PriceRead AmountInText(const QString &text);

// A figure with `decimals` places (0 to 2) and "," between thousands, as
// the en-US locale writes it ("1,234.50"), rounded half away from zero.
QString FigureText(double value, int decimals);

// A money amount in the table's currency: "$1,234.50", "AU $12.00", a
// currency written after its amounts stays after them ("25.00 €").
QString MoneyText(const QString &currency, double amount);

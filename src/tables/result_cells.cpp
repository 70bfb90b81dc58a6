/*
 * Builds and reads the markup stored in result-table cells: prices inside one of two font colours,
 * a fixed Buy It Now mark, and titles as escaped text, optionally inside a link. PriceCellSold
 * recognises a price only by the exact opening tag that SoldPriceCell writes, so both use
 * FontOpening and the same colour strings.
 */
#include "tables/result_cells.h"

namespace {
const QString SoldColour = QStringLiteral("#006600");
const QString UnsoldColour = QStringLiteral("#FF0000");

// Only angle brackets are escaped, so an ampersand in a price is left as written.
QString PageCellText(QString text) {
    text.replace(u'<', QLatin1String("&lt;"));
    text.replace(u'>', QLatin1String("&gt;"));
    return text;
}

QString FontOpening(const QString &colour) {
    return QStringLiteral("<font color=\"") + colour + QStringLiteral("\">");
}
} // namespace

int ColumnOfCaption(const Grid &table, const QString &caption) {
    // Row 0 is the header, and indexOf gives -1 when the caption is absent.
    return int(table.row(0).indexOf(caption));
}

QString SoldPriceCell(const QString &price, bool sold) {
    return FontOpening(sold ? SoldColour : UnsoldColour) + PageCellText(price) +
           QStringLiteral("</font>");
}

bool PriceCellSold(const QString &cell, bool *coloured) {
    const bool sold = cell.startsWith(FontOpening(SoldColour));
    *coloured = sold || cell.startsWith(FontOpening(UnsoldColour));
    return sold;
}

QString BuyItNowCell() {
    return QStringLiteral("<i><b><font color=\"#000000\">Buy It</font> "
                          "<font color=\"#FF0000\">Now</font></b></i>");
}

QString TitleCell(const QString &title, const QString &address) {
    const QString text = title.toHtmlEscaped();
    if (address.isEmpty())
        return text;
    QString target = address;
    target.replace(u'"', QLatin1String("%22"));
    target.replace(u'<', QLatin1String("%3C"));
    target.replace(u'>', QLatin1String("%3E"));
    return QStringLiteral("<a href=\"") + target + QStringLiteral("\">") + text +
           QStringLiteral("</a>");
}

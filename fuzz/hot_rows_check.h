#pragma once

#include "fuzz_input.h"

#include "search/hot_table.h"
#include "search/listing_blocks.h"
#include "tables/grid.h"
#include "web/web_address.h"

// A hot items table after a page went in: its shape kept, every row as wide
// as the table, one row at most per listing besides the header (and the
// empty first row when none was added).
inline void CheckHotTable(const Grid &table, int columns, int listings) {
    FUZZ_CHECK(table.cols() == columns);
    FUZZ_CHECK(table.rows() >= 2);
    FUZZ_CHECK(table.rows() <= listings + 2);
    for (const QStringList &row : table.allRows())
        FUZZ_CHECK(row.size() == columns);
}

// Whether a text is page text only: no "<" or ">" that could begin or end a tag.
inline bool IsPlainCellText(const QString &text) {
    return !text.contains(u'<') && !text.contains(u'>');
}

// A listing's cells hold the program's markup only (search/listing_blocks.h,
// SealedListing): page text without "<" or ">", a completed listing's price
// in one colour and its Buy It Now mark, and a title that is text or one
// link to an https address on eBay's sites.
inline void CheckListingCells(const HotListing &listing) {
    for (const QString *cell : {&listing.bids, &listing.item, &listing.ship, &listing.time,
                                &listing.quantitySold, &listing.watchers})
        FUZZ_CHECK(IsPlainCellText(*cell));
    if (listing.kind == ListingKind::Current) {
        FUZZ_CHECK(IsPlainCellText(listing.price));
        FUZZ_CHECK(IsPlainCellText(listing.bin));
    } else {
        const QString &price = listing.price;
        const qsizetype colourEnd = price.indexOf(u'>');
        FUZZ_CHECK(price == QStringLiteral("-") ||
                   ((price.startsWith(QStringLiteral("<font color=\"#006600\">")) ||
                     price.startsWith(QStringLiteral("<font color=\"#FF0000\">"))) &&
                    price.endsWith(QStringLiteral("</font>")) &&
                    IsPlainCellText(price.sliced(colourEnd + 1, price.size() - colourEnd - 8))));
        FUZZ_CHECK(listing.bin == QStringLiteral("-") || listing.bin == BuyItNowMark());
    }
    const QString &title = listing.titleLink;
    if (IsPlainCellText(title))
        return;
    const QString opening = QStringLiteral("<a href=\"");
    const qsizetype hrefEnd = title.indexOf(QStringLiteral("\">"));
    FUZZ_CHECK(title.startsWith(opening) && title.endsWith(QStringLiteral("</a>")) &&
               hrefEnd > opening.size());
    const QString href = title.sliced(opening.size(), hrefEnd - opening.size());
    FUZZ_CHECK(!EbayLinkUrl(href).isEmpty());
    FUZZ_CHECK(IsPlainCellText(href) && !href.contains(u'"'));
    FUZZ_CHECK(IsPlainCellText(title.sliced(hrefEnd + 2, title.size() - hrefEnd - 6)));
}

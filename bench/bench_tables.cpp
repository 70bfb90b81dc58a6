/*
 * Builds shared benchmark fixtures: a seeded word list, a hot items grid filled with generated
 * current listings, and checked number filter rows. FillHotTable builds the word list from a
 * generator seeded with 7, then draws every other value from one seeded with 42. The same row
 * count and `now` therefore give the same rows on every run. The grid is set up by SetHotGrid
 * before setDataRows receives the rows.
 */
#include "bench_tables.h"

#include "base/status_panels.h"
#include "search/current_listings_parser.h"
#include "search/hot_table.h"
#include "tables/grid.h"

#include <QRandomGenerator>

namespace {
// A vocabulary of 5,000 made-up words; titles of 8 to 12 of them.
QStringList Vocabulary() {
    // The fixed seed makes the list identical on every call, so tables built at different times
    // match.
    QRandomGenerator random(7);
    QStringList words;
    for (int i = 0; i < 5000; ++i) {
        QString word;
        // Lengths run from 3 to 9 letters, since the upper bound is excluded.
        const int length = random.bounded(3, 10);
        for (int k = 0; k < length; ++k)
            word.append(QChar('a' + random.bounded(26)));
        words.append(random.bounded(4) == 0 ? word.toUpper() : word);
    }
    // Appending these after the loop guarantees both words are present; the list then holds 5,002
    // words.
    words << "Red"
          << "lamp";
    return words;
}
} // namespace

void FillHotTable(Grid &table, int rowCount, const QDateTime &now) {
    const QStringList vocabulary = Vocabulary();
    const LocalDateTimeFormat format;
    QRandomGenerator random(42);
    QList<QStringList> rows;
    rows.reserve(rowCount);
    for (int i = 0; i < rowCount; ++i) {
        HotListing listing;
        // Item numbers are consecutive, so row 5 gets 110000000005.
        listing.item = QString::number(110000000000LL + i);
        listing.bids = QString::number(random.bounded(0, 40));
        listing.price = QStringLiteral("$%1.%2")
                            .arg(random.bounded(1, 300))
                            .arg(random.bounded(100), 2, 10, QLatin1Char('0'));
        // About one row in three gets a price here; the rest show "-".
        listing.bin = random.bounded(3) == 0 ? "$" + QString::number(random.bounded(10, 400))
                                             : QStringLiteral("-");
        listing.ship =
            random.bounded(2) ? QStringLiteral("Free shipping") : QStringLiteral("+$4.95 shipping");
        // One row in twenty has no end time; the others end 1 second to 10 days less a second
        // after `now`.
        listing.time = random.bounded(20) == 0
                           ? QStringLiteral("-")
                           : format.text(now.addSecs(random.bounded(1, 10 * 86400)));
        QString title;
        // The word count is drawn once as the loop's start, so a title has 8 to 12 words joined by
        // single spaces.
        for (int w = random.bounded(8, 13); w > 0; --w)
            title += (title.isEmpty() ? "" : " ") + vocabulary[random.bounded(vocabulary.size())];
        listing.titleLink =
            "<a href=\"http://www.ebay.com/itm/" + listing.item + "\">" + title + "</a>";
        rows.append(listing.cells());
    }
    StatusPanels status(HotPanelCount);
    SetHotGrid(table, status, ListingKind::Current);
    table.setDataRows(rows);
}

NumberFilter Number(FilterComparison comparison, const QString &value) {
    NumberFilter filter;
    filter.checked = true;
    filter.comparison = comparison;
    filter.value = value;
    return filter;
}

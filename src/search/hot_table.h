#pragma once

#include "tables/grid.h"

#include <QSet>
#include <QString>

class StatusPanels;

// The panels of the hot items status bar.
// The table's name in the question before its rows are discarded.
inline const QString HotItemsTableName = QStringLiteral("Hot Items");

constexpr int HotPanelCount = 4;
constexpr int HotPanelItems = 0; // "Hot Items: " + row count
constexpr int HotPanelPage = 1;  // "Processing Page i of n", "Done"
constexpr int HotPanelTime = 2;  // "Estimated Time Left: ", "Processing Time: "
constexpr int HotPanelPages = 3; // "Total Pages Found: "

// Current listings' tables go on after the seven shared columns with the
// quantity sold and the watchers of the card, then the six market columns
// (search/market_columns.h); completed listings' tables have the market
// columns right after the seven shared ones.
constexpr int ColSold = 7;
constexpr int ColWatchers = 8;
constexpr int MarketColumnCount = 6;
constexpr int CurrentHotColumnCount = 9 + MarketColumnCount;
constexpr int CompletedHotColumnCount = 7 + MarketColumnCount;

// Which listings a hot items table holds; it decides the captions.
enum class ListingKind { Current, Completed };

// One listing as a parser read it, cell texts ready for the table.
struct HotListing {
    QString bids;
    QString item;
    QString price;
    QString bin;
    QString ship;
    QString time;
    QString titleLink;
    bool sold = true; // completed listings only
    ListingKind kind = ListingKind::Current;
    // Current listings only: the counts the card shows, digits or "-".
    QString quantitySold = QStringLiteral("-");
    QString watchers = QStringLiteral("-");
    // The market columns, in every kind: the page's words or "-".
    QString condition = QStringLiteral("-");
    QString seller = QStringLiteral("-");
    QString feedback = QStringLiteral("-");      // percent: "99.8"
    QString feedbackCount = QStringLiteral("-"); // whole number: "82400"
    QString location = QStringLiteral("-");
    QString offer = QStringLiteral("-"); // BestOfferCell, OfferAcceptedCell or "-"

    // The cells of a row of a table of its kind.
    QStringList cells() const;
};

// The captions of the kind: seven shared by both, then "Sold" and
// "Watchers" for current listings, then the market columns.
QStringList HotHeaders(ListingKind kind);
// Whether a table of that many columns has a hot items table's shape: the
// seven shared columns, with "Sold" and "Watchers" (nine), and with the
// market columns (13 completed, 15 current). Tables saved before the later
// columns existed keep their shape.
bool IsHotColumnCount(int columns);
// The column of a caption in row 0, or -1 when the table has none; tables
// saved before the demand columns existed have no "Sold" or "Watchers".
int HotColumnOf(const Grid &table, const QString &caption);
inline const QString SoldCaption = QStringLiteral("Sold");
inline const QString WatchersCaption = QStringLiteral("Watchers");
// What a command that needs such a column says of a table without it.
QString NoHotColumnText(const QString &caption);
// The title column: the one captioned "Item Title" (a hit counts table has
// it one further right), else the last one.
int HotTitleColumn(const Grid &table);
// Empties the status panels and resets the table to its empty shape with the
// captions of the kind.
void SetHotGrid(Grid &table, StatusPanels &status, ListingKind kind);

// True when the trimmed text is not empty and holds only the digits 0-9.
bool AllDigits(const QString &text);
// The row-adding rule; true when the listing became a row. With `soldOnly`
// a listing that did not sell is skipped.
bool AddHotRow(Grid &table, const HotListing &listing, int minimumBids, bool soldOnly = false);

// AddHotRow for a page loop: keeps the item numbers of the table in a set so
// that the duplicate test does not scan the whole column for every listing.
// The set is rebuilt when the table changed size behind the adder's back.
// Accepted rows are held until flush() (or the adder's end) adds them to the
// table in one insertion; the page loop flushes after every page.
class HotRowAdder {
public:
    HotRowAdder(Grid &table, int minimumBids, bool soldOnly = false);
    ~HotRowAdder();
    HotRowAdder(const HotRowAdder &) = delete;
    HotRowAdder &operator=(const HotRowAdder &) = delete;

    bool add(const HotListing &listing);
    void flush();
    Grid &table() { return table_; }
    // How many different listings (by item number) came to add, kept or not.
    qsizetype listingsRead() const { return read_.size(); }

private:
    void rebuildIndex();

    Grid &table_;
    int minimumBids_;
    bool soldOnly_;
    QSet<QString> items_;
    QSet<QString> read_;
    QList<QStringList> pending_;
    int knownRows_ = -1;
};

// Panel 0 for the table as it is painted: "Hot Items: " and the row count in
// red; an empty table shows "Hot Items: 0" and empties panels 1 to 3.
void HotGridDrawCell(const Grid &table, StatusPanels &status);
// Orders two cells of a column: titles (header "Item Title") and the columns
// of words (Condition, Seller, Location, Offer) by their text without markup,
// every other column by the number it holds.
int HotGridRawCompare(const Grid &table, int column, const QString &first, const QString &second);
// The keys the table sorts by: they order cells as HotGridRawCompare does.
Grid::SortKeyMaker HotGridSortKeys(const Grid &table);

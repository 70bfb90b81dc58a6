/*
 * Builds hot items tables and keeps them free of duplicates. HotHeaders gives the captions of each
 * listing kind, and HotListing::cells gives row cells in the same order. ListingQualifies decides
 * whether a parsed listing may become a row. Rows go in either one by one through AddHotRow, which
 * scans the item column each time, or through HotRowAdder. HotRowAdder keeps a set of item numbers
 * in step with the table's row count and holds accepted rows until one flush appends them. The
 * rest sets the status panel text and orders cells, comparing word columns as text and the others
 * as numbers.
 */
#include "search/hot_table.h"

#include "base/shared_values.h"
#include "base/status_panels.h"
#include "search/market_columns.h"
#include "tables/sort_keys.h"
#include "web/number_text.h"
#include "web/text_helpers.h"

namespace {
// A listing is refused when its time cell holds angle brackets, its item is not all digits, its
// bids are not a whole number or are below the minimum, or soldOnly is set and it did not sell.
// With minimumBids 5, bids "3" is refused and "5" is kept.
bool ListingQualifies(const HotListing &listing, int minimumBids, bool soldOnly) {
    if (listing.time.contains(u'<') || listing.time.contains(u'>'))
        return false;
    if (!AllDigits(listing.item))
        return false;
    int bids = 0;
    if (!ParseWholeNumber(listing.bids, &bids) || bids < minimumBids)
        return false;
    return !(soldOnly && !listing.sold);
}
} // namespace

QStringList HotListing::cells() const {
    // The order must match HotHeaders. For current listings, quantity sold and watchers land at
    // columns 7 and 8 (ColSold, ColWatchers), and the market cells follow them.
    QStringList row = {bids, item, price, bin, ship, time, titleLink};
    if (kind == ListingKind::Current)
        row << quantitySold << watchers;
    row << condition << seller << feedback << feedbackCount << location << offer;
    return row;
}

QStringList HotHeaders(ListingKind kind) {
    const bool completed = kind == ListingKind::Completed;
    QStringList captions = {QStringLiteral("Bids"),
                            QStringLiteral("Item #"),
                            QStringLiteral("Price"),
                            completed ? QStringLiteral("BIN") : QStringLiteral("BIN Price"),
                            QStringLiteral("Shipping"),
                            completed ? QStringLiteral("Ended") : QStringLiteral("Time"),
                            QStringLiteral("Item Title")};
    if (!completed)
        captions << SoldCaption << WatchersCaption;
    captions << MarketCaptions();
    return captions;
}

bool IsHotColumnCount(int columns) {
    return columns == HotColumnCount || columns == 9 || columns == CompletedHotColumnCount ||
           columns == CurrentHotColumnCount;
}

int HotColumnOf(const Grid &table, const QString &caption) {
    // Row 0 holds the captions, so a missing caption gives -1 from indexOf.
    return int(table.row(0).indexOf(caption));
}

QString NoHotColumnText(const QString &caption) {
    return QStringLiteral("This table has no ") + caption +
           QStringLiteral(" column: tables saved before it was added do not hold it.");
}

int HotTitleColumn(const Grid &table) {
    const int captioned = HotColumnOf(table, QStringLiteral("Item Title"));
    // Without an "Item Title" caption, the last column is taken.
    return captioned >= 0 ? captioned : table.cols() - 1;
}

void SetHotGrid(Grid &table, StatusPanels &status, ListingKind kind) {
    status.clearAll();
    const QStringList captions = HotHeaders(kind);
    // The width follows the captions: 13 columns for completed listings, 15 for current ones.
    table.resetToEmpty(int(captions.size()));
    table.setCaptions(captions);
}

bool AllDigits(const QString &text) {
    // Because the text is trimmed, " 42 " passes, while "" and "  " fail.
    const QStringView trimmed = TrimView(text);
    if (trimmed.isEmpty())
        return false;
    for (const QChar ch : trimmed) {
        if (ch < u'0' || ch > u'9')
            return false;
    }
    return true;
}

bool AddHotRow(Grid &table, const HotListing &listing, int minimumBids, bool soldOnly) {
    if (!ListingQualifies(listing, minimumBids, soldOnly))
        return false;
    // This scans the whole item column for every listing; HotRowAdder avoids that.
    if (table.column(ColItem).contains(listing.item))
        return false;
    table.appendDataRow(listing.cells());
    return true;
}

HotRowAdder::HotRowAdder(Grid &table, int minimumBids, bool soldOnly)
    : table_(table), minimumBids_(minimumBids), soldOnly_(soldOnly) {
    rebuildIndex();
}

HotRowAdder::~HotRowAdder() {
    // Rows still held when the adder goes are appended here, so they are not lost.
    flush();
}

void HotRowAdder::rebuildIndex() {
    const QStringList items = table_.column(ColItem);
    items_ = QSet<QString>(items.begin(), items.end());
    // Held rows are not in the table yet, but they still count as present. Without this, a rebuild
    // in the middle of a page would let a second copy of a held listing through.
    for (const QStringList &row : pending_)
        items_.insert(row[ColItem]);
    // Records the row count the set matches, so add can tell when the table changed.
    knownRows_ = table_.rows();
}

bool HotRowAdder::add(const HotListing &listing) {
    // Recorded before any test, so a refused or duplicate listing still counts once by its item
    // number.
    read_.insert(listing.item);
    if (!ListingQualifies(listing, minimumBids_, soldOnly_))
        return false;
    // A different row count means rows were added or removed outside this adder, so the set may be
    // stale.
    if (table_.rows() != knownRows_)
        rebuildIndex();
    if (items_.contains(listing.item))
        return false;
    pending_.append(listing.cells());
    items_.insert(listing.item);
    return true;
}

void HotRowAdder::flush() {
    if (pending_.isEmpty())
        return;
    table_.appendDataRows(pending_);
    pending_.clear();
    // Resynced after appending so the next add does not rebuild the set needlessly.
    knownRows_ = table_.rows();
}

void HotGridDrawCell(const Grid &table, StatusPanels &status) {
    if (table.hasData()) {
        // Row 0 is the caption row, so a table of 11 rows shows 10.
        status.setText(HotPanelItems, QStringLiteral("Hot Items: <font color=\"#FF0000\">") +
                                          QString::number(table.rows() - 1) +
                                          QStringLiteral("</font>"));
        return;
    }
    status.setText(HotPanelItems, QStringLiteral("Hot Items: 0"));
    status.setText(HotPanelPage, QString());
    status.setText(HotPanelTime, QString());
    status.setText(HotPanelPages, QString());
}

namespace {
// The columns of words: sorted by their text, the others by number.
QStringList TextCaptions() {
    return {QStringLiteral("Item Title"), ConditionCaption, SellerCaption, LocationCaption,
            OfferCaption};
}
} // namespace

int HotGridRawCompare(const Grid &table, int column, const QString &first, const QString &second) {
    // The caption in row 0 decides the comparison, so a moved column keeps its ordering.
    if (TextCaptions().contains(table.cell(column, 0)))
        return CompareStripped(first, second);
    return CompareNumeric(first, second);
}

Grid::SortKeyMaker HotGridSortKeys(const Grid &table) {
    return CaptionSortKeys(table, TextCaptions());
}

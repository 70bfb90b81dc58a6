/*
 * Summarises a hot items table of completed or current listings into price spreads, bins, counts
 * and totals, plus a plain-language problem for every figure left out or weakened. A Summarizer's
 * run works in a fixed order: kind from the captions, columns, origin notes, one pass over the
 * rows, the choice of currency, then completed or current figures and finally market figures. Each
 * step reads the rows_ and the currency set by earlier ones, and problems are listed in the order
 * the steps find them. SpreadOf gets its quartiles by placing only the ranks it needs with
 * PlaceQuantiles, without a full sort.
 */
#include "analysis/search_summary.h"

#include "analysis/prefetch.h"
#include "analysis/summary_origin.h"
#include "search/hot_table.h"
#include "tables/grid.h"
#include "web/number_text.h"
#include "web/text_helpers.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// How far ahead the rows are asked for (see PrefetchRow).
constexpr int RowsAhead = 8;
// The most item numbers a note names; the rest are counted.
constexpr int NamedItemsShown = 20;
// The price colours of completed listings: sold and not sold.
const QString SoldColour = QStringLiteral("#006600");
const QString UnsoldColour = QStringLiteral("#FF0000");

// Unknown covers a price cell with no colour attribute, or with any colour but the two above.
enum class SoldState { Sold, Unsold, Unknown };

// The colour of the cell's first font tag tells.
SoldState StateOfPriceCell(const QString &cell) {
    static const QString colourAttribute = QStringLiteral("color=\"");
    // The parsers' cells start with the font tag: no search for them.
    static const QString fontTag = QStringLiteral("<font color=\"");
    // For a cell that starts with the tag, the attribute begins 13 − 7 = 6 characters in, so the
    // colour is read from character 13 on, such as "#006600". Other cells are searched, first
    // exactly and then ignoring case.
    const bool fontFirst = QStringView(cell).left(fontTag.size()) == fontTag;
    qsizetype at =
        fontFirst ? fontTag.size() - colourAttribute.size() : cell.indexOf(colourAttribute);
    if (at < 0)
        at = cell.indexOf(colourAttribute, 0, Qt::CaseInsensitive);
    if (at < 0)
        return SoldState::Unknown;
    // Seven characters: "#" and six hex digits. mid stops at the end of the cell, so a cut-off
    // colour simply matches neither.
    const QStringView colour = QStringView(cell).mid(at + colourAttribute.size(), 7);
    // The parsers write the colours as they are here: compare exactly first.
    if (colour == SoldColour)
        return SoldState::Sold;
    if (colour == UnsoldColour)
        return SoldState::Unsold;
    if (colour.compare(SoldColour, Qt::CaseInsensitive) == 0)
        return SoldState::Sold;
    if (colour.compare(UnsoldColour, Qt::CaseInsensitive) == 0)
        return SoldState::Unsold;
    return SoldState::Unknown;
}

// Counts above this are no listing's: a damaged or edited cell, left out
// where it could not be added up.
constexpr double MaxAmount = 1e12;

// "1,234": digits with "," between them, and nothing else. The value, or -1.
double WholeCount(QStringView text) {
    // A comma passes only between two digits, and group sizes are not checked: "1,234" gives 1234
    // and "1,2" gives 12, while ",12", "12,", "1,,2", "12.5" and "" give -1. The sum is built in a
    // double, so a long run of digits loses precision instead of overflowing, and CountOf refuses
    // it by size.
    double whole = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (IsAsciiDigit(c))
            whole = whole * 10 + (c.unicode() - '0');
        else if (!(c == u',' && i > 0 && i + 1 < text.size() && IsAsciiDigit(text[i + 1])))
            return -1;
    }
    return text.isEmpty() ? -1 : whole;
}

// The item number when the cell is all digits, else "row " and the table's row number, so every
// note can name the listing.
QString ItemName(const QStringList &row, int itemColumn, int rowNumber) {
    const QString item = itemColumn >= 0 ? Trimmed(row.value(itemColumn)) : QString();
    return AllDigits(item) ? item : QStringLiteral("row ") + QString::number(rowNumber);
}

// A whole number of a cell ("12", "1,234"); nothing for "-", other texts and
// numbers no listing has, which could not be added up either.
std::optional<qint64> CountOf(const QString &cell) {
    // Only a cell that may hold "<" or "&" goes through the markup reader; plain cells are trimmed
    // as they stand.
    const QString shown = MayHoldMarkup(cell) ? ShownText(cell) : cell;
    const QStringView text = TrimView(shown);
    const double value = WholeCount(text);
    if (value < 0 || value > MaxAmount)
        return std::nullopt;
    // The value is at most 10^12 here, so it fits qint64 exactly.
    return qint64(value);
}

// A row's cell without a copy; an empty text past the row's end.
const QString &CellOf(const QStringList &cells, int column) {
    // A static empty text keeps the returned reference valid; an absent column (-1) or a short row
    // yields it.
    static const QString none;
    return column >= 0 && column < cells.size() ? cells.at(column) : none;
}

// A row of blank cells is skipped by readRows and counts as no listing.
bool RowIsEmpty(const QStringList &row) {
    return std::all_of(row.begin(), row.end(),
                       [](const QString &cell) { return TrimView(cell).isEmpty(); });
}

QString Counted(qsizetype count, const QString &one, const QString &many) {
    return QString::number(count) + u' ' + (count == 1 ? one : many);
}

// At most twenty names: 25 names give the first twenty, then " and 5 more".
QString NamedList(const QStringList &names) {
    QString text = names.mid(0, NamedItemsShown).join(QStringLiteral(", "));
    if (names.size() > NamedItemsShown)
        text += QStringLiteral(" and ") + QString::number(names.size() - NamedItemsShown) +
                QStringLiteral(" more");
    return text;
}

// The columns of a table by their captions; -1 where there is none.
struct Columns {
    int bids = -1;
    int item = -1;
    int price = -1;
    int bin = -1;
    int sold = -1;
    int watchers = -1;
};

// A row with what the summary reads of it.
struct RowRead {
    int number = 0; // the table's row number
    PriceRead price;
    SoldState state = SoldState::Unknown;
    std::optional<qint64> bids;
    bool binMark = false;
    MarketCells market;
};

// Holds the table by reference, so the table must outlive it. run appends to rows_ and the
// problems without clearing them, so each Summarizer runs once.
class Summarizer {
public:
    Summarizer(const Grid &table, const SummaryOrigin &origin, const QLocale &weekLocale)
        : table_(table), firstDayOfWeek_(weekLocale.firstDayOfWeek()) {
        summary_.origin = origin;
    }
    SearchSummary run();

private:
    void findColumns();
    void readRows();
    void chooseCurrency();
    void completedFigures();
    void formatSplit();
    void currentFigures();
    void originNotes();
    void marketFigures();
    void columnTotal(int column, const QString &caption, std::optional<qint64> &total);
    // Asks ahead for the three cells readRows reads as texts: price, bids and BIN. A missing
    // column's cell is the shared empty text.
    QUILLORY_PREFETCH_INLINE void prefetchTexts(const QStringList &cells) const {
        PrefetchText(CellOf(cells, columns_.price));
        PrefetchText(CellOf(cells, columns_.bids));
        PrefetchText(CellOf(cells, columns_.bin));
    }
    QString name(const RowRead &row) const {
        return ItemName(table_.row(row.number), columns_.item, row.number);
    }
    // A readable price in another currency is left out of every price figure, just as an
    // unreadable one is.
    bool priceCounts(const RowRead &row) const {
        return row.price.ok && row.price.currency == summary_.currency;
    }

    const Grid &table_;
    Qt::DayOfWeek firstDayOfWeek_;
    SearchSummary summary_;
    Columns columns_;
    MarketColumns marketColumns_;
    QList<RowRead> rows_;
};

SearchSummary Summarizer::run() {
    const QStringList captions = table_.row(0);
    // Ended is looked for first, so a table with both captions is summarised as completed.
    if (captions.contains(QLatin1String("Ended")))
        summary_.kind = SummaryKind::Completed;
    else if (captions.contains(QLatin1String("Time")))
        summary_.kind = SummaryKind::Current;
    if (summary_.kind == SummaryKind::Unknown) {
        summary_.problems << QStringLiteral(
            "The table is not a hot items table: it has neither an \"Ended\" column (completed "
            "listings) nor a \"Time\" column (current listings), so nothing was summarised.");
        return summary_;
    }
    findColumns();
    if (columns_.price < 0) {
        summary_.problems << QStringLiteral(
            "The table has no \"Price\" column, so nothing was summarised.");
        return summary_;
    }
    // From here on the table counts as readable, even if it turns out to hold no rows.
    summary_.readable = true;
    // The origin notes come before the row pass, so they head the problems list.
    originNotes();
    readRows();
    if (rows_.isEmpty()) {
        summary_.problems << QStringLiteral("The table has no rows, so nothing was summarised.");
        return summary_;
    }
    chooseCurrency();
    if (summary_.kind == SummaryKind::Completed)
        completedFigures();
    else
        currentFigures();
    marketFigures();
    return summary_;
}

// What the way the table was made means for its figures.
void Summarizer::originNotes() {
    const SummaryOrigin &o = summary_.origin;
    if (!o.partial.isEmpty())
        summary_.problems << QStringLiteral("Partial run (") + o.partial +
                                 QStringLiteral("): the search did not read all its pages, so "
                                                "the figures are of the listings read before it "
                                                "ended.");
    if (o.changedSince)
        summary_.problems << QStringLiteral("The table was filtered or rows were deleted after "
                                            "the search: the figures are of the rows it holds "
                                            "now (a filter that drops unsold listings, such as "
                                            "one on bids, raises the sell-through).");
    if (summary_.kind != SummaryKind::Completed)
        return;
    // A sold-only search wins over a minimum of bids, so only one reason is given; the same text
    // is also added to the problems.
    if (o.soldOnly)
        summary_.completed.sellThroughWithheld = QStringLiteral(
            "The search read sold listings only (\"Only show completed items that sold\"), so "
            "the table holds no unsold listing and has no sell-through.");
    else if (o.minimumBids > 0)
        summary_.completed.sellThroughWithheld =
            QStringLiteral("The search kept only listings with at least ") +
            QString::number(o.minimumBids) +
            QStringLiteral(" bids, which leaves out unsold listings without bids, so the table "
                           "has no sell-through.");
    if (!summary_.completed.sellThroughWithheld.isEmpty())
        summary_.problems << summary_.completed.sellThroughWithheld;
}

void Summarizer::marketFigures() {
    QList<ListingRead> listings;
    listings.reserve(rows_.size());
    for (const RowRead &row : rows_) {
        ListingRead listing;
        listing.row = row.number;
        // Both sold and unsold are false for a row whose state is unknown.
        listing.sold = row.state == SoldState::Sold;
        listing.unsold = row.state == SoldState::Unsold;
        // The price is passed even when it does not count; priced tells the market figures whether
        // to use it.
        listing.priced = priceCounts(row);
        listing.price = row.price.value;
        listing.cells = row.market;
        listings.append(listing);
    }
    // A table of unknown origin tells its site by its title links.
    if (summary_.origin.site.isEmpty())
        summary_.origin.site = SiteOfTable(table_);
    const MarketInput input{marketColumns_,
                            listings,
                            summary_.kind == SummaryKind::Completed,
                            summary_.currency,
                            summary_.origin.site,
                            firstDayOfWeek_};
    summary_.market = MarketFiguresOf(input, summary_.problems);
}

void Summarizer::findColumns() {
    const QStringList captions = table_.row(0);
    const bool completed = summary_.kind == SummaryKind::Completed;
    columns_.bids = captions.indexOf(QLatin1String("Bids"));
    columns_.item = captions.indexOf(QLatin1String("Item #"));
    columns_.price = captions.indexOf(QLatin1String("Price"));
    // The BIN caption depends on the kind: "BIN" for completed listings, "BIN Price" for current
    // ones. Columns are found by caption, so they may sit anywhere in the row.
    columns_.bin = captions.indexOf(completed ? QLatin1String("BIN") : QLatin1String("BIN Price"));
    columns_.sold = captions.indexOf(QLatin1String("Sold"));
    columns_.watchers = captions.indexOf(QLatin1String("Watchers"));
    marketColumns_ = MarketColumnsOf(table_);
}

void Summarizer::readRows() {
    const QList<QStringList> &all = table_.allRows();
    rows_.reserve(all.size());
    QStringList unreadableBids;
    for (int r = 1; r < all.size(); ++r) {
        // A row's cells are asked for eight rows ahead, the texts read here four.
        if (r + RowsAhead < all.size())
            PrefetchRow(all[r + RowsAhead]);
        if (r + RowsAhead / 2 < all.size())
            prefetchTexts(all[r + RowsAhead / 2]);
        const QStringList &cells = all[r];
        if (RowIsEmpty(cells))
            continue;
        RowRead row;
        row.number = r;
        const QString &priceCell = CellOf(cells, columns_.price);
        // No digits are asked for; the summary uses only the value.
        row.price = ReadPrice(priceCell);
        row.state = StateOfPriceCell(priceCell);
        if (columns_.bids >= 0) {
            row.bids = CountOf(CellOf(cells, columns_.bids));
            // A bids cell that is not a whole count leaves bids empty and names the row; later
            // figures treat it as 0 bids.
            if (!row.bids)
                unreadableBids << name(row);
        }
        if (columns_.bin >= 0) {
            const QStringView bin = TrimView(CellOf(cells, columns_.bin));
            // Any non-blank BIN cell other than "-" is the Buy It Now mark.
            row.binMark = !bin.isEmpty() && bin != u"-";
        }
        row.market = MarketCellsOf(cells, marketColumns_);
        rows_.append(std::move(row));
    }
    // A missing column gives one problem; unreadable cells are reported only when the column
    // exists.
    if (columns_.bids < 0) {
        summary_.problems << QStringLiteral(
            "The table has no \"Bids\" column, so no figure of bids was computed.");
    } else if (!unreadableBids.isEmpty()) {
        summary_.problems << Counted(unreadableBids.size(), QStringLiteral("row has"),
                                     QStringLiteral("rows have")) +
                                 QStringLiteral(" no readable number of bids and counts as "
                                                "having none in the bid figures: ") +
                                 NamedList(unreadableBids);
    }
}

// The table's currency is the one most readable prices are written in; a
// price in another one is not converted but left out with the unreadable ones.
void Summarizer::chooseCurrency() {
    // A table holds one or a few currencies: a short list counts them.
    QList<std::pair<QString, int>> counts;
    for (const RowRead &row : rows_) {
        if (!row.price.ok)
            continue;
        auto known = std::find_if(counts.begin(), counts.end(), [&](const auto &count) {
            return count.first == row.price.currency;
        });
        if (known == counts.end())
            counts.append({row.price.currency, 1});
        else
            ++known->second;
    }
    // max_element keeps the first of equal counts, so a tie goes to the currency met first in
    // table order: three "$" and three "£", with "$" seen first, gives "$". With no readable
    // price, the currency stays as the summary had it.
    const auto most =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto &a, const auto &b) { return a.second < b.second; });
    if (most != counts.end())
        summary_.currency = most->first;
    // Every row whose price does not count is named, whether it is unreadable or in another
    // currency; counted ranges are tallied for the note below.
    for (const RowRead &row : rows_) {
        if (!priceCounts(row))
            summary_.unreadablePriceItems << name(row);
        else if (row.price.range)
            ++summary_.rangePrices;
    }
    if (!summary_.unreadablePriceItems.isEmpty())
        summary_.problems << Counted(summary_.unreadablePriceItems.size(), QStringLiteral("price"),
                                     QStringLiteral("prices")) +
                                 QStringLiteral(" could not be read (no price, another currency "
                                                "or an unknown form) and left out of the price "
                                                "figures: ") +
                                 NamedList(summary_.unreadablePriceItems);
    // The example range is written in the table's own currency, so a "€" table shows "5.99 €" and
    // "14.99 €".
    if (summary_.rangePrices > 0)
        summary_.problems << Counted(summary_.rangePrices, QStringLiteral("price is a range"),
                                     QStringLiteral("prices are ranges")) +
                                 QStringLiteral(" (such as \"") +
                                 MoneyText(summary_.currency, 5.99) + QStringLiteral(" to ") +
                                 MoneyText(summary_.currency, 14.99) +
                                 QStringLiteral("\"); each counts by its lower end.");
}

void Summarizer::completedFigures() {
    CompletedFigures &f = summary_.completed;
    // Every non-empty row is a listing, including those whose state is unknown.
    f.listings = int(rows_.size());
    QList<double> soldPrices;
    for (const RowRead &row : rows_) {
        if (row.state == SoldState::Sold) {
            ++f.sold;
            if (priceCounts(row))
                soldPrices.append(row.price.value);
        } else if (row.state == SoldState::Unsold) {
            ++f.unsold;
        } else {
            ++f.stateUnknown;
        }
    }
    if (f.stateUnknown > 0)
        summary_.problems << Counted(f.stateUnknown, QStringLiteral("listing does"),
                                     QStringLiteral("listings do")) +
                                 QStringLiteral(" not show whether it sold (a price not coloured "
                                                "green or red); sold and unsold count the "
                                                "others only.");
    if (f.sold + f.unsold == 0)
        summary_.problems << QStringLiteral(
            "No listing shows whether it sold, so the sell-through was not computed.");
    // With no known state at all, the note above already covers the sold prices, so "No listing
    // sold" needs at least one unsold listing.
    if (f.sold == 0 && f.sold + f.unsold > 0)
        summary_.problems << QStringLiteral(
            "No listing sold, so there are no figures of sold prices.");
    else if (f.sold > 0 && soldPrices.isEmpty())
        summary_.problems << QStringLiteral(
            "No sold listing has a readable price, so there are no figures of sold prices.");
    // The bins are taken first, because SpreadOf receives the list by move and soldPrices cannot
    // be relied on afterwards.
    f.bins = PriceBins(soldPrices);
    f.soldPrices = SpreadOf(std::move(soldPrices));
    formatSplit();
}

// Sold auctions are the listings that sold with bids and without the Buy It
// Now mark; every other sale was at a fixed price (Buy It Now or an accepted
// Best Offer).
void Summarizer::formatSplit() {
    CompletedFigures &f = summary_.completed;
    if (f.sold == 0)
        return;
    if (columns_.bids < 0 || columns_.bin < 0) {
        summary_.problems << QStringLiteral(
            "The split by format needs the \"Bids\" and \"BIN\" columns, so it was not computed.");
        return;
    }
    QList<double> auctionPrices;
    QList<double> fixedPrices;
    qint64 auctionBids = 0;
    int auctions = 0;
    for (const RowRead &row : rows_) {
        if (row.state != SoldState::Sold)
            continue;
        // A sold row is an auction only with no BIN mark and at least one readable bid, so an
        // unreadable bids cell counts as a fixed-price sale. The dereference below runs only when
        // value_or(0) > 0, which needs a value.
        const bool auction = !row.binMark && row.bids.value_or(0) > 0;
        if (auction) {
            ++auctions;
            auctionBids += *row.bids;
        }
        if (priceCounts(row))
            (auction ? auctionPrices : fixedPrices).append(row.price.value);
    }
    // The average covers every sold auction, priced or not: bids of 3 and 6 give 4.5.
    if (auctions > 0)
        f.averageAuctionBids = double(auctionBids) / auctions;
    f.auctionPrices = SpreadOf(std::move(auctionPrices));
    f.fixedPrices = SpreadOf(std::move(fixedPrices));
}

void Summarizer::currentFigures() {
    CurrentFigures &f = summary_.current;
    f.listings = int(rows_.size());
    QList<double> asking;
    QList<double> bids;
    for (const RowRead &row : rows_) {
        if (priceCounts(row))
            asking.append(row.price.value);
        // Rows without bids enter neither withBids nor the bids spread, so the median is that of
        // the listings that have bids.
        if (row.bids.value_or(0) > 0) {
            ++f.withBids;
            bids.append(double(*row.bids));
        }
    }
    if (asking.isEmpty())
        summary_.problems << QStringLiteral(
            "No listing has a readable price, so there are no figures of asking prices.");
    // A missing Bids column was already reported by readRows, so this note needs the column.
    if (columns_.bids >= 0 && bids.isEmpty())
        summary_.problems << QStringLiteral("No listing has bids, so there are no bid figures.");
    f.askingPrices = SpreadOf(std::move(asking));
    f.bids = SpreadOf(std::move(bids));
    columnTotal(columns_.sold, QStringLiteral("Sold"), f.soldTotal);
    columnTotal(columns_.watchers, QStringLiteral("Watchers"), f.watchersTotal);
}

// Reads the column's cells again from the table, by column and then row. Blank and "-" cells are
// skipped silently, and other unreadable ones are named. Without the column, total keeps its
// value; with it, total is set even when every cell was skipped, then to 0.
void Summarizer::columnTotal(int column, const QString &caption, std::optional<qint64> &total) {
    if (column < 0) {
        summary_.problems << QStringLiteral("The table has no \"") + caption +
                                 QStringLiteral("\" column (searches and files made before it "
                                                "existed), so it has no total.");
        return;
    }
    qint64 sum = 0;
    QStringList unreadable;
    for (const RowRead &row : rows_) {
        const QString cell = Trimmed(table_.cell(column, row.number));
        if (cell.isEmpty() || cell == QLatin1String("-"))
            continue;
        if (const std::optional<qint64> count = CountOf(cell))
            sum += *count;
        else
            unreadable << name(row);
    }
    total = sum;
    if (!unreadable.isEmpty())
        summary_.problems << Counted(unreadable.size(), QStringLiteral("cell"),
                                     QStringLiteral("cells")) +
                                 QStringLiteral(" of the \"") + caption +
                                 QStringLiteral("\" column could not be read and left out of "
                                                "its total: ") +
                                 NamedList(unreadable);
}

// 1, 2, 2.5 or 5 times a power of ten, the smallest not below `raw`.
double RoundWidth(double raw) {
    // power is 10 to the floor of log10(raw), so raw must be above 0. A raw width of 3.7 takes
    // step 5 of power 1 and gives 5, and 12.5 gives 20. A raw width of 7 passes every step, since
    // 5 is below 7, and gives 10. The slack lets a width a hair above a step, from floating error,
    // still take that step.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double step : {1.0, 2.0, 2.5, 5.0}) {
        if (step * power >= raw * (1 - 1e-9))
            return step * power;
    }
    return 10 * power;
}

} // namespace

double QuantileOfSorted(const QList<double> &sorted, double p) {
    return QuantileOfPlaced(sorted.constData(), sorted.constData() + sorted.size(), p);
}

double QuantileOfPlaced(const double *first, const double *last, double p) {
    const qsizetype size = last - first;
    const double position = (size - 1) * p;
    const qsizetype below = qsizetype(std::floor(position));
    const double fraction = position - below;
    if (below + 1 >= size)
        return first[below];
    return first[below] + fraction * (first[below + 1] - first[below]);
}

// The ranks are 0 and n − 1, for the lowest and highest, and for each fraction the two ranks
// QuantileOfPlaced reads. Once sorted, repeats are skipped by the at < from test. For n = 5 and
// 0.25, 0.5 and 0.75, the ranks are 0, 1, 2, 2, 3, 3, 4, 4. The range must not be empty.
void PlaceQuantiles(double *first, double *last, std::initializer_list<double> fractions) {
    const qsizetype size = last - first;
    std::vector<qsizetype> ranks{0, size - 1};
    for (const double p : fractions) {
        const qsizetype below = qsizetype(std::floor((size - 1) * p));
        ranks.push_back(below);
        ranks.push_back(qMin(below + 1, size - 1));
    }
    std::sort(ranks.begin(), ranks.end());
    // Each selection leaves only greater or equal values after its rank, so
    // the next rank is sought among those; the rank just after one is their
    // least value.
    double *from = first;
    for (const qsizetype rank : ranks) {
        double *at = first + rank;
        if (at < from)
            continue;
        if (at == from)
            std::iter_swap(at, std::min_element(from, last));
        else
            std::nth_element(from, at, last);
        from = at + 1;
    }
}

// Takes the list by value and reorders that copy; an empty list gives a count of 0 and defaults
// for the rest. The ends hold the lowest and highest values because ranks 0 and n − 1 are placed.
Spread SpreadOf(QList<double> values) {
    Spread spread;
    spread.count = int(values.size());
    if (values.isEmpty())
        return spread;
    double *first = values.data();
    double *last = first + values.size();
    PlaceQuantiles(first, last, {0.25, 0.5, 0.75});
    double sum = 0;
    for (const double value : values)
        sum += value;
    spread.lowest = *first;
    spread.highest = *(last - 1);
    spread.lowerQuartile = QuantileOfPlaced(first, last, 0.25);
    spread.median = QuantileOfPlaced(first, last, 0.5);
    spread.upperQuartile = QuantileOfPlaced(first, last, 0.75);
    spread.mean = sum / values.size();
    return spread;
}

QList<PriceBin> PriceBins(const QList<double> &values) {
    if (values.isEmpty())
        return {};
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    constexpr int TargetBins = 8;
    const double spanned = *high - *low;
    // One price alone gets a bin about a tenth of it wide.
    // No bin is narrower than a cent: the chart writes its bounds to the cent.
    const double width =
        qMax(RoundWidth(spanned > 0 ? spanned / TargetBins : qMax(*high, 1.0) / 10), 0.01);
    // Worked through for 12, 30 and 47: the span of 35 over 8 is 4.375, which rounds up to a width
    // of 5. The start is 10, and the count is ⌊37/5⌋ + 1 = 8 bins from 10 to 50, with 12 in bin 0,
    // 30 in bin 4 and 47 in bin 7. A single price of 20 gets a width of 2 and one bin from 20 to
    // 22.
    const double start = std::floor(*low / width + 1e-9) * width;
    const int count = qMax(1, int(std::floor((*high - start) / width + 1e-9)) + 1);
    QList<PriceBin> bins;
    for (int i = 0; i < count; ++i)
        bins.append({start + i * width, start + (i + 1) * width, 0});
    for (const double value : values) {
        // The 1e-9 nudge keeps a value on a boundary from dropping into the bin below through
        // rounding, and the clamp keeps every index inside the bins.
        const int index = std::clamp(int(std::floor((value - start) / width + 1e-9)), 0, count - 1);
        ++bins[index].count;
    }
    return bins;
}

// The locale gives only the first day of the week, which is passed on to the market figures.
SearchSummary SummarizeTable(const Grid &table, const SummaryOrigin &origin,
                             const QLocale &weekLocale) {
    return Summarizer(table, origin, weekLocale).run();
}

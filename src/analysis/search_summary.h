#pragma once

#include "analysis/price_text.h"
#include "analysis/summary_origin.h"
#include "analysis/summary_sections.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <optional>

class Grid;

// The summary of a hot items table: how many listings sold and at what
// prices (completed listings), or what is asked and bid (current listings).
// Figures come from the table's rows only; columns are found by their
// captions. What cannot be computed is said in `problems`, never invented.
//
// Quartiles and medians are read by linear interpolation between the nearest
// ranks of the sorted values (position (n - 1) * p, as spreadsheets'
// QUARTILE.INC): of 1, 2, 3, 4 the lower quartile is 1.75, the median 2.5
// and the upper quartile 3.25.

// The value at fraction `p` (0 to 1) of values sorted ascending; the list
// must not be empty.
double QuantileOfSorted(const QList<double> &sorted, double p);
// Puts the values QuantileOfSorted reads for each of `fractions` in their
// sorted places, and the lowest and highest at the ends, leaving the rest
// unsorted: a selection costs a fraction of a sort. The range must not be
// empty.
void PlaceQuantiles(double *first, double *last, std::initializer_list<double> fractions);
// QuantileOfSorted of a range placed for `p` by PlaceQuantiles.
double QuantileOfPlaced(const double *first, const double *last, double p);

// Count, mean and quartiles of a list of values; `count` is 0 for none.
struct Spread {
    int count = 0;
    double lowest = 0;
    double lowerQuartile = 0;
    double median = 0;
    double upperQuartile = 0;
    double highest = 0;
    double mean = 0;
};
Spread SpreadOf(QList<double> values);

// One bar of the histogram of sold prices: [low, high), the last one
// including its upper end.
struct PriceBin {
    double low = 0;
    double high = 0;
    int count = 0;
};
// Bins of a round width (1, 2, 2.5 or 5 times a power of ten) that start at a
// multiple of it; at most about ten of them. None for no values.
QList<PriceBin> PriceBins(const QList<double> &values);

struct CompletedFigures {
    int listings = 0;
    int sold = 0;
    int unsold = 0;
    int stateUnknown = 0; // price cells that show neither sold nor unsold
    Spread soldPrices;
    Spread auctionPrices; // sold with bids, without the Buy It Now mark
    Spread fixedPrices;   // sold with the Buy It Now mark or without bids
    std::optional<double> averageAuctionBids;
    QList<PriceBin> bins;
    // Why the table has no sell-through although listings sold (a search of
    // sold listings only, or one that left out listings with few bids).
    QString sellThroughWithheld;
};

struct CurrentFigures {
    int listings = 0;
    int withBids = 0;
    Spread askingPrices;
    Spread bids;                         // of the listings with bids
    std::optional<qint64> soldTotal;     // where the table has a "Sold" column
    std::optional<qint64> watchersTotal; // where the table has a "Watchers" column
};

enum class SummaryKind { Unknown, Current, Completed };

struct SearchSummary {
    SummaryKind kind = SummaryKind::Unknown;
    // False when the table is no hot items table the summary can read (no
    // "Ended" or "Time" column, or no "Price" column).
    bool readable = false;
    QString currency; // the most frequent one among the readable prices
    int rangePrices = 0;
    QStringList unreadablePriceItems; // item numbers (or row numbers) of prices not read
    QStringList problems;             // what could not be computed, and why
    CompletedFigures completed;
    CurrentFigures current;
    SummaryOrigin origin;
    MarketFigures market;
};

// Weeks start on the first day of `weekLocale`'s week.
SearchSummary SummarizeTable(const Grid &table, const SummaryOrigin &origin = {},
                             const QLocale &weekLocale = QLocale());

// One line of the summary as it is shown and saved: a heading has no value.
struct SummaryLine {
    QString label;
    QString value;
    bool heading = false;
};
// The lines start with where the table came from (search, site, date, how
// the run ended), then the figures, the sections and the notes. The window
// shows the first `sellersShown` sellers (and says how many more there are);
// Save, Copy and the command line give them all (-1).
QList<SummaryLine> SummaryLines(const SearchSummary &summary, int sellersShown = -1);
// The sellers the window shows.
constexpr int SellersShownInWindow = 10;
// The captions of the summary's table form.
QStringList SummaryCaptions();
// The lines as a table of plain texts (its files escape them): captions,
// then one row per line (a heading has an empty value).
void FillSummaryGrid(Grid &grid, const SearchSummary &summary);
// The lines as plain text: headings alone on a line, figures as
// "label: value", lines ending "\n".
QString SummaryText(const SearchSummary &summary);

#pragma once

#include "web/ordered_pages.h"

#include <QString>
#include <QStringList>

#include <functional>

class AbortFlag;
class Dialogs;
class Grid;
class PageFetcher;
class StatusPanels;

// The panels of the hit counts status bar.
constexpr int HitPanelCount = 2;
constexpr int HitPanelProgress = 0; // "Processing Page i of n", "Done", "Items: "
constexpr int HitPanelTime = 1;     // "Estimated Time Left: ", "Processing Time: "
constexpr int HitsColumnWidth = 60;

inline const QString HitsCaption = QStringLiteral("Hits");
// The views of the last day an item page shows.
inline const QString ViewsCaption = QStringLiteral("Views (24 h)");
// The captions of a hit counts table of a hot items table with these
// captions: "Hits", the hot items table's own, "Sold" and "Watchers" where it
// has none, then "Views (24 h)".
QStringList HitCaptions(const QStringList &hotCaptions);

// The count a counter page shows: the text between the first ":" after the
// first "vicount" and the next ",", when it is a whole number; "-" otherwise.
QString ReadHitCount(const QString &counterPage);
// The site of an item, from the host of its title link: one of AllSites()
// (SiteInText); SiteUS when none occurs.
QString ItemSite(const QString &titleCell);

// Shown after a complete run in which no listing had a counter and no item
// page showed any interest.
QString NoCountersText(int items);
// Shown when eBay answers a counter with its browser check: the run stops.
QString HitsBrowserCheckText(const QString &host);

// Panel 0 at the end of such a run, instead of "Done".
inline const QString NoCountersStatusText = QStringLiteral("Done: no visit counters shown");

// The empty state: status texts cleared, one column, one empty data row.
void SetHitGrid(Grid &hitGrid, StatusPanels &status);
// Panel 0 as the table is painted: "Items: " and the row count, or empty.
void HitGridDrawCell(const Grid &hitGrid, StatusPanels &status);

enum class HitCountOutcome {
    Done,             // every item counted
    Declined,         // the user kept the table there was
    NoItems,          // the hot items table is empty; error shown
    Aborted,          // stopped by Abort; the rows counted so far stay
    ConnectionFailed, // a counter page could not be read; message shown
    BrowserCheck,     // eBay answered with its browser check; the rows counted so far stay
};

// What a hit count works with; the window and quillory-cli each fill one.
struct HitCountContext {
    PageFetcher &fetcher;
    Dialogs &dialogs;
    AbortFlag &abortFlag;
    StatusPanels &status; // the hit counts status bar and its progress bar
    // Enters (true) and leaves (false) the page's busy state; may be empty.
    std::function<void(bool busy)> setBusy;
    // How many item pages are on their way at once.
    int downloadsInFlight = DefaultDownloadsInFlight;
};

// The run of "Get Hits": one counter page per hot item, in table order, each
// item's row with its count in front ("Processing Page i of n"). Then, for
// the items without a counter, their item pages, several on their way at
// once ("Processing Item Page i of n"): each gives its row's views, and the
// watchers and sold it shows in place of the card's. The busy state is left,
// "Done" and "Processing Time: " shown, whatever ends the run (an error
// included, which is then passed on). Only a complete run writes the item
// pages' watchers and sold into the hot items table too, in the rows of
// their item numbers.
HitCountOutcome RunHitCount(Grid &hotGrid, Grid &hitGrid, HitCountContext &ctx);

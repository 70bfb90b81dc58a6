#pragma once

#include "tools/tool_files.h"
#include "tools/tool_run.h"

#include <QList>
#include <QString>

// The category analysis: item counts of every subcategory in the category
// list file, kept as the site's category count tree, and the statistics a
// click on the tree shows.

// The category analysis page's status panels.
enum CatAnPanel { CatAnPanelTime = 0, CatAnPanelPhase = 1, CatAnPanelProgress = 2 };
constexpr int CatAnPanelCount = 3;

inline const QString NoCategoryFileText = QStringLiteral("No category data file found");

// Node texts of the count tree; ";" separates the tree list's three columns.
QString CatRootText(qint64 total);
QString CatTopText(int n, const QString &name, const QString &number, const QString &subtotal);
QString CatSubText(int m, const QString &name, const QString &number, const QString &count);

// The result count of a search page: the text of the element marked "rcnt"
// (or else "listingscnt"), without ",", up to a blank; it must be a whole
// 32-bit number, not negative. False when the page has none.
bool ReadItemCount(const QString &page, QString &countText, qint64 &count);

// The total in a root or top-level node's text (its red column); 0 when it holds
// no count (none, or no whole number from 0 to 10^15).
qint64 NodeTotal(const QString &nodeText);

// The warning for a category list file without one readable address of the site.
QString NoSiteCategoriesText(const QString &site);

// Runs a collection for the site over the category list file and writes the
// tree to `treePath` only when every page was read. A stopped or failed run
// leaves the file as it was; `collected` receives what was counted, for a
// view marked as not saved. A page that fails to download ends the run;
// a page without a count is left out; not one count fails the run (eBay's
// pages changed) and saves the first page beside the tree for a fault report.
CollectionOutcome RunCategoryAnalysis(ToolRunContext &ctx, const QString &site,
                                      const QString &listFilePath, const QString &treePath,
                                      TreeLines *collected = nullptr);

// What a click on a node of the count tree shows.
struct ChartBar {
    double value = 0;
    QString label; // the child's number
    QString name;
};
struct CategoryStats {
    QString title; // the chart's title
    QList<ChartBar> bars;
    QString largestText;
    QString smallestText;
    QString averageText;
};
enum class StatsResult {
    Shown,     // chart and labels take `stats`
    Unchanged, // a subcategory: chart and labels stay
    Failed,    // a node text that cannot be read
};
inline const QString StatsErrorText = QStringLiteral(
    "An unexpected error occurred viewing the category data. Please send this error to support.");
inline const QString EmptyCategoryTreeText =
    QStringLiteral("The category tree list is empty. Please click the \"Get Data\"\r\nbutton to "
                   "obtain all the current category item counts from eBay.");
inline const QString LargestCaption = QStringLiteral("Largest Category: ");
inline const QString SmallestCaption = QStringLiteral("Smallest Category: ");
inline const QString AverageCaption = QStringLiteral("Category Average Number of Items: ");
inline const QString AverageClearedCaption = QStringLiteral("Category Average number of items: ");

// The statistics of node `index` (depth-first) of the tree: its children's
// counts, or their percentages of the node's total (0 when that total is 0).
StatsResult CategoryStatistics(const TreeLines &nodes, int index, bool percentages,
                               CategoryStats &stats);

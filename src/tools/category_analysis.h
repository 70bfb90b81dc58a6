#pragma once

#include "tools/category_analysis_pages.h"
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

// The total in a root or top-level node's text (its red column); 0 when it holds
// no count (none, or no whole number from 0 to 10^15).
qint64 NodeTotal(const QString &nodeText);

// The warning for a category list file without one readable address of the site.
QString NoSiteCategoriesText(const QString &site);

// How deep a run reads the category tree: 1 reads the top categories only,
// each level more the categories a page's category panel lists.
constexpr int DefaultCategoryDepth = 2;
constexpr int MaxCategoryDepth = 4;

// What a run counts: the categories down to `depth` levels, the listings of
// `keyword` alone when one is given, and with `soldCounts` the sold listings
// of every category beside its listings.
struct CategoryAnalysisOptions {
    int depth = DefaultCategoryDepth;
    QString keyword;
    bool soldCounts = false;
};

// What follows a category's count in its column when sold listings were
// counted too: the sold listings and their ratio to the listings,
// " (sold 617: 0.50)" in green; the ratio "-" when nothing is listed.
QString SoldRatioText(qint64 listed, qint64 sold);

// The warning for a keyword whose result page names no category.
QString NoKeywordCategoriesText(const QString &keyword);

// Runs a collection for the site and writes the tree to `treePath` only when
// every page was read. The top categories are the lines of the category
// list file, or with a keyword the categories of the keyword's result page;
// each category is counted by its own result page (its count heading), whose
// category panel gives the categories of the next level. A stopped or failed
// run leaves the file as it was; `collected` receives what was counted, for
// a view marked as not saved. A page that fails to download ends the run, and
// so does eBay's check or sign-in page (the browser window opens on it); a
// page without a count is left out with the categories below it; not one
// count fails the run (eBay's pages changed) and saves the first page beside
// the tree for a fault report.
CollectionOutcome RunCategoryAnalysis(ToolRunContext &ctx, const QString &site,
                                      const QString &listFilePath, const QString &treePath,
                                      TreeLines *collected = nullptr,
                                      const CategoryAnalysisOptions &options = {});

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
// What the largest and smallest labels say of a category without
// subcategories, and of subcategories that all hold as many items.
inline const QString NoCategoryText = QStringLiteral("none");
inline const QString AllEqualText = QStringLiteral("none, all are equal");
inline const QString AverageCaption = QStringLiteral("Category Average Number of Items: ");
inline const QString AverageClearedCaption = QStringLiteral("Category Average number of items: ");

// The statistics of node `index` (depth-first) of the tree: its children's
// counts, or their percentages of the node's total (0 when that total is 0),
// written with one decimal and a % sign ("6.0%").
StatsResult CategoryStatistics(const TreeLines &nodes, int index, bool percentages,
                               CategoryStats &stats);

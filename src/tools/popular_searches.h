#pragma once

#include "tools/buyer_searches.h"
#include "tools/tool_run.h"

#include <QList>
#include <QString>
#include <QStringList>

// Popular searches: per top category of the site (its category list file),
// eBay's search suggestions for the category's name and the name followed by
// each letter a-z, merged; a suggestion's weight is the number of those
// answers it came in. A record is:
//   category name ^ category search address ^ (term ^ term address ^ weight)* ^
// Files written before the weights have no weight field: (term ^ term address)*.

enum PopSearchesPanel {
    PopSearchesPanelCount = 0, // estimate, elapsed time or term count
    PopSearchesPanelPhase = 1, // phase, progress, "Done" or the node shown
    PopSearchesPanelDate = 2,  // data date
};
constexpr int PopSearchesPanelTotal = 3;

// The keywords asked for a category: its name, then the name and " a" to " z".
QStringList PopularSearchKeywords(const QString &categoryName);
// The term fields of a category's merged suggestions: "^" term "^" address
// "^" weight for every row, in the rows' order.
QString PopularTermFields(const QString &site, const QList<SuggestionRow> &rows);

// A collection for the site: the suggestions of every top category of the
// category list file at `listFilePath`. A complete run writes the site's
// popular-searches files; a stopped or failed one writes nothing. `records`
// (SearchesData) holds what was collected, also when stopped.
CollectionOutcome RunPopularSearches(ToolRunContext &ctx, const QString &site,
                                     const QString &listFilePath, const QString &dataDir,
                                     QStringList &records);

// The one-category and all-categories layouts.
ToolTable PopSearchesLayout(bool allCategories);
// The table for a node of the tree, with panel 1's text. False for a node
// that shows nothing (beyond the records).
bool PopSearchesNodeTable(const QStringList &records, int node, ToolTable &table,
                          QString &panelText);

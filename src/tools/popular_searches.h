#pragma once

#include "tools/tool_run.h"

#include <QString>
#include <QStringList>

// Popular searches: the search terms of every category of eBay's shopping hub.
// A record is: category name ^ category address ^ (term ^ term address)* ^

enum PopSearchesPanel {
    PopSearchesPanelCount = 0, // estimate, elapsed time or term count
    PopSearchesPanelPhase = 1, // phase, progress, "Done" or the node shown
    PopSearchesPanelDate = 2,  // data date
};
constexpr int PopSearchesPanelTotal = 3;

// The category links of a lower-cased hub page: name ^ address. Only links to
// search pages ("/sch/") of the site's own hosts count; a relative address is
// taken from the hub's address.
QStringList HubCategoryLinks(const QString &lowerHubPage, const QString &site);
// The term fields of a lower-cased category page: "^" term "^" address for
// every term with both, in page order.
QString PopularTermFields(const QString &lowerCategoryPage);

// A collection for the site: the hub, then one page per category. A complete
// run writes the site's popular-searches files; a stopped one writes nothing.
// `records` (SearchesData) holds what was collected, also when stopped.
CollectionOutcome RunPopularSearches(ToolRunContext &ctx, const QString &site,
                                     const QString &dataDir, QStringList &records);

// The one-category and all-categories layouts.
ToolTable PopSearchesLayout(bool allCategories);
// The table for a node of the tree, with panel 1's text. False for a node
// that shows nothing (beyond the records).
bool PopSearchesNodeTable(const QStringList &records, int node, ToolTable &table,
                          QString &panelText);

#pragma once

#include "tools/tool_run.h"

#include <QString>
#include <QStringList>

// Best sellers: the best-selling products of every category of the site's
// category index. A record is: label ^ category address ^
// (rating ^ results ^ new price ^ from price ^ product address ^ title)* ^

enum BestsellersPanel {
    BestsellersPanelCount = 0,    // estimate, elapsed time or row count
    BestsellersPanelPhase = 1,    // progress, "Done" or the data date
    BestsellersPanelCategory = 2, // the category shown
};
constexpr int BestsellersPanelTotal = 3;

// The sites whose category index the best sellers are collected from.
QStringList BestsellersSites();
// The data date's prefix on the page's status bar.
inline const QString BestsellersDatePrefix = QStringLiteral("Last updated: ");

// The category links of the lower-cased index page: heading ": " link text ^
// address. Only addresses on the site's own hosts are kept.
QStringList BestsellerCategoryLinks(const QString &lowerIndexPage, const QString &site);
// The product fields of a category page (not lower-cased), "^" rating "^"
// results "^" new price "^" from price "^" link "^" title per product. False
// when the page has neither best-selling marker.
bool BestsellerProductFields(const QString &page, const QString &site, QString &fields);
// A product address made absolute: the site text in front when it lacks it,
// then "https://www." when it has no scheme; an http link becomes https.
QString NormalizeProductLink(const QString &link, const QString &site);

// A collection for the site. A complete run writes the site's best-sellers
// files; a stopped one writes nothing. `records` (BestsellersData) keeps what
// was collected, also when stopped.
CollectionOutcome RunBestsellers(ToolRunContext &ctx, const QString &site, const QString &dataDir,
                                 QStringList &records);

ToolTable BestsellersLayout(bool allCategories);
// The table for a node of the tree, with panel 2's text. False for a node
// that shows nothing.
bool BestsellersNodeTable(const QStringList &records, int node, const QString &site,
                          ToolTable &table, QString &panelText);

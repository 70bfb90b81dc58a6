#pragma once

#include "base/listing_card.h"
#include "tools/tool_run.h"
#include "web/markup_scanner.h"

#include <QString>
#include <QStringList>

#include <functional>

// Best sellers: the current listings of one category (and an optional
// keyword) whose cards show the most "N sold", read from the first pages of
// the category's search and ranked by the quantity sold. A record is:
// label ^ search address ^ (sold ^ watchers ^ price ^ shipping ^ item address ^ title)* ^
// The tables show all but the shipping.

enum BestsellersPanel {
    BestsellersPanelCount = 0,    // estimate, elapsed time or row count
    BestsellersPanelPhase = 1,    // progress, "Done" or the data date
    BestsellersPanelCategory = 2, // the category shown
};
constexpr int BestsellersPanelTotal = 3;

// How many result pages of the category a run reads unless told otherwise.
constexpr int DefaultBestsellerPages = 4;
constexpr int MaxBestsellerPages = 10;

inline const QString NoBestsellerCategoryText =
    QStringLiteral("Please choose a category to find its best sellers.");

// The sites whose best sellers are collected: every site.
QStringList BestsellersSites();
// The data date's prefix on the page's status bar.
inline const QString BestsellersDatePrefix = QStringLiteral("Last updated: ");

// The cards of a result page. The searches own that reader; the window and
// quillory-cli hand it in.
using ListingCardReader = std::function<ListingCards(const FoldedText &page)>;

struct BestsellersRequest {
    QString site;
    QString category;     // the category number
    QString categoryName; // as the category list file names it
    QString keyword;      // optional
    int pages = DefaultBestsellerPages;
};

// The record label of a request: the category's name, and ": " and the
// keyword when there is one.
QString BestsellersLabel(const BestsellersRequest &request);
// The product fields of the cards that show a quantity sold, each item once
// (its first card), most sold first (page order among equals).
QString BestsellerProductFields(const QList<ListingCard> &cards);

// A collection for the request: the first request.pages pages of the
// category's search, read by `readCards`. A complete run writes the site's
// best-sellers files with the one record; a stopped or failed one writes
// nothing. `records` (BestsellersData) holds the record of a complete run.
CollectionOutcome RunBestsellers(ToolRunContext &ctx, const BestsellersRequest &request,
                                 const QString &dataDir, QStringList &records,
                                 const ListingCardReader &readCards);

ToolTable BestsellersLayout(bool allCategories);
// The table for a node of the tree, with panel 2's text. False for a node
// that shows nothing.
bool BestsellersNodeTable(const QStringList &records, int node, ToolTable &table,
                          QString &panelText);

#pragma once

#include "base/search_outcome.h"

#include <QDateTime>
#include <QString>

class Grid;
struct SearchPlan;

// Where a summarised table came from: the search that filled it (its words
// or category, site, end and how it ended) or the file it was read from.
// What is not known stays empty, and the summary says so.
struct SummaryOrigin {
    QString search; // the keywords, or "category 20081"; empty when not known
    QString file;   // the table file's name when the table was read from one
    QString site;   // "ebay.com"; empty when not known
    QDateTime when; // the search's end, or the file's last saving
    // Empty for a complete run (and for a file); else how it ended
    // ("Stopped", "Failed: page not downloaded").
    QString partial;
    bool soldOnly = false; // only completed listings that sold were read
    int minimumBids = 0;   // listings with fewer bids were left out
    // The table was filtered or rows deleted after the search.
    bool changedSince = false;
};

// The origin of a table a search filled, once the search ended.
SummaryOrigin OriginOfSearch(const SearchPlan &plan, SearchOutcome outcome, const QDateTime &ended);
// The origin of a table read from `path`: its name and last saving, the site
// of its title links.
SummaryOrigin OriginOfFile(const QString &path, const Grid &table);
// The eBay site of the first title link of a hot items table ("ebay.de");
// empty when none links to a site.
QString SiteOfTable(const Grid &table);

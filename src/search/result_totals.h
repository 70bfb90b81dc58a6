#pragma once

#include "base/search_outcome.h"
#include "web/markup_scanner.h"

#include <QString>

class AbortFlag;
class Dialogs;

inline const QString CategoryNotFoundText =
    QStringLiteral("The category number you entered was not found, please try again");
inline const QString NoItemsFoundText =
    QStringLiteral("There were no items found for your search criteria.");

// The result total of a first result page and the pages to visit. Pages come
// folded (web/markup_scanner.h), once per download.
struct ItemTotals {
    int total = -1; // -1: no total could be read
    int pageCount = 0;
    // Done, NoItems for a total of 0, PageUnreadable when no total could be read.
    SearchOutcome outcome = SearchOutcome::PageUnreadable;
};

// True when the page is a result page, told by its markup in any language: it
// has a count heading (today's, or the older "rshdr" and "listingscnt" ones),
// also one that counts 0, or it lists results of the search. A page without
// either is eBay's answer to a category it does not know.
bool PageShowsResults(const FoldedText &page);
// PageShowsResults; when false, shows CategoryNotFoundText as an error.
bool CheckCategoryFound(const FoldedText &page, Dialogs &dialogs);

// The total the page reports, -1 when none can be read.
int ReadItemTotal(const FoldedText &page);
// Pages of `perPage` listings for a total, rounded up; 0 for a total or a
// page size of 0 or less.
int PageCountFor(int total, int perPage);
// The message shown when no total can be read.
QString GetNumItemsErrorText(const QString &supportAddress);
// ReadItemTotal and PageCountFor at the page size asked (ItemsPerPage); a
// search counts its pages by the listings its first page holds instead. When
// no total can be read, shows the error text and sets the abort flag.
ItemTotals GetNumItems(const FoldedText &page, Dialogs &dialogs, AbortFlag &abortFlag,
                       const QString &supportAddress);

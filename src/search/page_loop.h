#pragma once

#include "base/search_outcome.h"
#include "search/search_address.h"
#include "web/markup_scanner.h"

#include <QString>

class AbortFlag;
class Dialogs;
class Grid;
class PageFetcher;
class SignInPrompt;
class StatusPanels;

// Panel 1 while the first result page is on its way.
inline const QString ConnectingText = QStringLiteral("Connecting to eBay...");
// Panel 1 from the press of Abort until the run has ended.
inline const QString AbortingText = QStringLiteral("Aborting...");

// What a search's page loop works with; the window and quillory-cli each
// fill one.
struct SearchContext {
    PageFetcher &fetcher;
    Dialogs &dialogs;
    AbortFlag &abortFlag;
    StatusPanels &status;   // the hot items status bar and its progress bar
    QString supportAddress; // the maker's address for fault reports, empty when none
    // The sign-in step of a completed-listings search.
    SignInPrompt &signIn;
    // Where a page that cannot be read is saved for a fault report: the data folder.
    QString faultReportDir = {};
};

// The page loop of a current-listings search: resets the table (current),
// reads the first page's totals, then every page (or the first `pageLimit`
// ones; "all" for every page) into the table. The progress bar is hidden at
// the end, whatever happened. Gives what the run came to.
SearchOutcome ParseCurrentListings(Grid &table, const QString &address, const QString &pageLimit,
                                   SearchKind kind, const QString &minimumBids, SearchContext &ctx);
// The same for completed listings; a sign-in page instead of results
// runs the sign-in step and reads nothing.
SearchOutcome ParseCompletedListings(Grid &table, const QString &address, const QString &pageLimit,
                                     bool soldOnly, SearchKind kind, const QString &minimumBids,
                                     SearchContext &ctx);

// A result page that cannot be read (a first page without a result total,
// or any page that shows results but gave no listing): saves it for a fault
// report and shows the one message that says where (PageUnreadable).
SearchOutcome ReportUnreadablePage(const QString &page, SearchContext &ctx);

// Hands the sign-in address to the context's sign-in step: the one the
// sign-in page (read from `address`) offers on its site's sign-in host, else
// the site's standard one.
void RunSignInStep(const FoldedText &page, const QString &address, SearchContext &ctx);

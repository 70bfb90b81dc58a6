#pragma once

#include "base/search_outcome.h"
#include "history/history_store.h"
#include "search/search_address.h"

#include <QList>
#include <QString>

#include <functional>

class Grid;
struct SearchContext;

// The stored search of a search page's input, as the history keys it.
SearchKey KeywordSearchKey(const KeywordSearchInput &input);
SearchKey CategorySearchKey(const CategorySearchInput &input);
// The plan that runs a stored search again: every page, as the window's
// default does. Empty `error` when the key passes the search pages' checks.
SearchPlan PlanOfKey(const SearchKey &key, QString *error);
// The sold listings of a current-listings search, which a signed-in run adds.
SearchKey SoldKeyOf(const SearchKey &key);
// How a search is named in lists and messages: "keyword "teapot" on ebay.com
// (sold)", "category 20081 on ebay.co.uk (completed)".
QString SearchKeyText(const SearchKey &key);

// The number of result pages the hot items status bar reported, 0 when none.
int PagesFoundOf(const QString &pagesPanelText);

// One tracked search of a "track run": what it came to, and the message of a failure.
struct TrackedRunResult {
    SearchKey key;
    SearchOutcome outcome = SearchOutcome::Done;
    QString failure; // empty when the run was stored
};

// Runs one search as the hot items page does and stores it when it is
// complete (also when eBay found nothing). A search that did not end
// complete, or whose run could not be stored, gives its failure.
// Runs of the last `keepDays` days are kept (0: all).
TrackedRunResult RunAndStoreSearch(const SearchKey &key, SearchContext &ctx, HistoryStore &store,
                                   int keepDays);

inline const QString NotSignedInText =
    QStringLiteral("eBay shows completed listings only to a signed-in user: sign in to eBay in "
                   "Quillory's window (a completed-listings search asks for it), then run again.");

// Every search of `tracked` (the store's tracked searches, read by the
// caller so that it can report a failure to read them) once: its listings,
// and for a current-listings search also its sold listings when `signedIn`
// (cookies of a sign-in are present). A tracked completed-listings search
// without a sign-in is a failure with NotSignedInText. Each search is stored
// on its own: one failure leaves the others stored. `ended` hears of each
// search as it ends, right after the messages of its run.
QList<TrackedRunResult>
RunTrackedSearches(const QList<StoredSearch> &tracked, SearchContext &ctx, HistoryStore &store,
                   bool signedIn, int keepDays,
                   const std::function<void(const TrackedRunResult &)> &ended);

/*
 * Turns the keyword and category search pages' input into stored search keys, turns a key back
 * into a plan over every page, and names a key for lists and messages. RunTrackedSearches expands
 * the tracked searches into the keys to run, adding a sold-listings key for each current-listings
 * search when signed in. Each key then goes through RunAndStoreSearch, which plans it with
 * PlanOfKey, runs it on a fresh Grid and stores the run with StoreRunKeeping. Results come back in
 * run order, and the `ended` callback hears of each one as soon as it is appended.
 */
#include "history/tracked_searches.h"

#include "base/status_panels.h"
#include "search/hot_table.h"
#include "search/page_loop.h"
#include "search/search_run.h"
#include "tables/grid.h"

#include <QDateTime>
#include <QRegularExpression>

SearchKey KeywordSearchKey(const KeywordSearchInput &input) {
    SearchKey key;
    key.site = input.site;
    key.kind = QStringLiteral("keyword");
    key.terms = input.keyword.trimmed();
    // A blank or empty category is stored as "-1", the value SearchKeyText treats as no category,
    // so "" and "  " give the same key.
    key.category =
        input.category.trimmed().isEmpty() ? QStringLiteral("-1") : input.category.trimmed();
    key.completed = input.completed;
    // soldOnly survives only with completed: an input with completed false and soldOnly true keys
    // as neither, so every sold key also has completed set.
    key.soldOnly = input.completed && input.soldOnly;
    key.minimumBids = MinimumBidsValue(input.minimumBids);
    key.titlesAndDescriptions = input.titlesDesc;
    return key;
}

// A category key leaves `category` empty and keeps the category number in `terms`, which PlanOfKey
// passes back as the category number.
SearchKey CategorySearchKey(const CategorySearchInput &input) {
    SearchKey key;
    key.site = input.site;
    key.kind = QStringLiteral("category");
    key.terms = input.categoryNumber.trimmed();
    key.completed = input.completed;
    key.soldOnly = input.completed && input.soldOnly;
    key.minimumBids = MinimumBidsValue(input.minimumBids);
    key.titlesAndDescriptions = input.titlesDesc;
    return key;
}

// The plan is returned even when `error` is set, so a caller must test `error` before using the
// plan, as RunAndStoreSearch does.
SearchPlan PlanOfKey(const SearchKey &key, QString *error) {
    const QString pages = QStringLiteral("all");
    if (key.kind == QLatin1String("category")) {
        CategorySearchInput input{
            key.site,      key.terms,   key.minimumBids, pages, key.titlesAndDescriptions,
            key.completed, key.soldOnly};
        *error = CategorySearchError(input);
        return PlanCategorySearch(input);
    }
    KeywordSearchInput input{key.site,        key.terms,   key.category,
                             key.minimumBids, pages,       key.titlesAndDescriptions,
                             key.completed,   key.soldOnly};
    *error = key.kind == QLatin1String("keyword") ? KeywordError(input.keyword)
                                                  : QStringLiteral("This is no search to run.");
    if (error->isEmpty())
        *error = KeywordSearchError(input);
    return PlanKeywordSearch(input);
}

// Every other field is copied, so a current keyword search and its sold key differ only in
// completed and soldOnly.
SearchKey SoldKeyOf(const SearchKey &key) {
    SearchKey sold = key;
    sold.completed = true;
    sold.soldOnly = true;
    return sold;
}

// Example: kind "keyword", terms "teapot", category "-1", site S, soldOnly set gives: keyword
// "teapot" on S (sold). A category key has no quotes around its number.
QString SearchKeyText(const SearchKey &key) {
    QString text = key.kind == QLatin1String("category")
                       ? QStringLiteral("category ") + key.terms
                       : key.kind + QStringLiteral(" \"") + key.terms + u'"';
    if (key.kind == QLatin1String("keyword") && key.category != QLatin1String("-1") &&
        !key.category.isEmpty())
        text += QStringLiteral(" in category ") + key.category;
    text += QStringLiteral(" on ") + key.site;
    // soldOnly is tested first because a sold key also has completed set, and "(completed)" would
    // otherwise hide it.
    if (key.soldOnly)
        text += QStringLiteral(" (sold)");
    else if (key.completed)
        text += QStringLiteral(" (completed)");
    // Both "0" and an empty text mean no minimum, so neither adds a bids clause.
    if (key.minimumBids != QLatin1String("0") && !key.minimumBids.isEmpty())
        text += QStringLiteral(", at least ") + key.minimumBids + QStringLiteral(" bids");
    return text;
}

int PagesFoundOf(const QString &pagesPanelText) {
    // The digits must end the text, trailing whitespace allowed: "Pages 12 " gives 12, while text
    // ending in anything else gives 0. The static expression is built once for all calls.
    static const QRegularExpression number(QStringLiteral("(\\d+)\\s*$"));
    const QRegularExpressionMatch match = number.match(pagesPanelText);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

TrackedRunResult RunAndStoreSearch(const SearchKey &key, SearchContext &ctx, HistoryStore &store,
                                   int keepDays) {
    TrackedRunResult result;
    result.key = key;
    QString error;
    const SearchPlan plan = PlanOfKey(key, &error);
    // A key that fails the checks returns before any grid is set up or any search begins.
    if (!error.isEmpty()) {
        result.outcome = SearchOutcome::BadInput;
        result.failure = error;
        return result;
    }
    Grid table;
    SetHotGrid(table, ctx.status, plan.completed ? ListingKind::Completed : ListingKind::Current);
    // The time is taken before the search starts, so the stored run carries its start time.
    const QDateTime ranAt = QDateTime::currentDateTimeUtc();
    BeginSearch(ctx);
    // The category start check runs first; RunSearch runs only when that check gives Done.
    result.outcome = CheckCategorySearchStart(plan, ctx);
    if (result.outcome == SearchOutcome::Done)
        result.outcome = RunSearch(table, plan, ctx);
    // NoItems counts as complete: a search that found nothing is still stored, with an empty
    // table.
    if (result.outcome != SearchOutcome::Done && result.outcome != SearchOutcome::NoItems) {
        result.failure = EndStatusText(result.outcome);
        return result;
    }
    RunRecord run =
        RunOfTable(table, key, ranAt, PagesFoundOf(ctx.status.text(HotPanelPages)), QString());
    result.failure = StoreRunKeeping(store, run, keepDays);
    // A failure to store turns an otherwise complete search into ConnectionFailed, carrying the
    // store's message.
    if (!result.failure.isEmpty())
        result.outcome = SearchOutcome::ConnectionFailed;
    return result;
}

QList<TrackedRunResult>
RunTrackedSearches(const QList<StoredSearch> &tracked, SearchContext &ctx, HistoryStore &store,
                   bool signedIn, int keepDays,
                   const std::function<void(const TrackedRunResult &)> &ended) {
    // Each tracked key is followed by its sold key when it lists current items and `signedIn` is
    // set: two current-listings searches signed in give four runs, and unsigned give two.
    QList<SearchKey> keys;
    for (const StoredSearch &search : tracked) {
        keys.append(search.key);
        // Without a sign-in eBay shows no sold listings: only the current ones are run.
        if (!search.key.completed && signedIn)
            keys.append(SoldKeyOf(search.key));
    }
    QList<TrackedRunResult> results;
    for (const SearchKey &key : keys) {
        // Without a sign-in, only a tracked completed-listings key can reach this, since sold keys
        // are added only when signed in; it is reported as SignInNeeded and not run.
        if (key.completed && !signedIn)
            results.append({key, SearchOutcome::SignInNeeded, NotSignedInText});
        else
            results.append(RunAndStoreSearch(key, ctx, store, keepDays));
        // The callback sees each result right after it is appended, before the next search starts.
        if (ended)
            ended(results.last());
    }
    return results;
}

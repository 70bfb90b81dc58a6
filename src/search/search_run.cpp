/*
 * Runs the steps of a search that follow its input checks. BeginSearch clears the abort flag and
 * the hot-items panel. CheckCategorySearchStart fetches the first page of a completed category
 * search once, to catch a failed download, a sign-in page, a browser check or a top-level category
 * before any parsing starts. RunSearch picks the completed or current parser and then writes the
 * end status and the elapsed time to the status panels. Each step reports a SearchOutcome.
 */
#include "search/search_run.h"

#include "base/abort_flag.h"
#include "base/dialogs.h"
#include "base/pump_events.h"
#include "base/status_panels.h"
#include "search/bot_check.h"
#include "search/completed_listings_parser.h"
#include "search/hot_table.h"
#include "web/date_time_text.h"
#include "web/page_fetcher.h"

#include <QDateTime>

void BeginSearch(SearchContext &ctx) {
    ctx.abortFlag.reset();
    ctx.status.setText(HotPanelItems, QString());
}

SearchOutcome CheckCategorySearchStart(const SearchPlan &plan, SearchContext &ctx) {
    if (!plan.completed || plan.kind != SearchKind::Category)
        return SearchOutcome::Done;
    Download fetched;
    const FoldedPage page(ctx.fetcher.FetchPage(plan.address, &fetched, FetchMessages::Quiet));
    // Pending events get a turn after the fetch returns and before any outcome is shown.
    PumpEvents();
    // How the search ended shows before any message says why.
    const auto end = [&ctx](SearchOutcome outcome) {
        ctx.status.setText(HotPanelPage, EndStatusText(outcome));
        return outcome;
    };
    // A failed download ends the search with the fetcher's own outcome; a warning shows only when
    // the fetcher gave a failure text.
    if (fetched.outcome != SearchOutcome::Done) {
        end(fetched.outcome);
        if (!fetched.failureText.isEmpty())
            ctx.dialogs.ShowWarning(fetched.failureText);
        return fetched.outcome;
    }
    // The sign-in check comes before the browser and category checks, so a sign-in page is never
    // taken for either.
    if (IsSignInPage(page)) {
        end(SearchOutcome::SignInNeeded);
        RunSignInStep(page, plan.address, ctx);
        return SearchOutcome::SignInNeeded;
    }
    // When the browser check step gives an outcome, the search ends with it unchanged, and no end
    // status is written here.
    if (const std::optional<SearchOutcome> check =
            RunBrowserCheckStep(page.text(), plan.address, ctx))
        return *check;
    if (Has(page, u"categories within")) {
        end(SearchOutcome::TopLevelCategory);
        ctx.dialogs.ShowWarning(SubMainCategoryWarningText(plan.site));
        return SearchOutcome::TopLevelCategory;
    }
    return SearchOutcome::Done;
}

SearchOutcome RunSearch(Grid &table, const SearchPlan &plan, SearchContext &ctx) {
    // The clock starts before the parser runs, so Processing Time covers every page the run
    // fetches.
    const RunClock start;
    const SearchOutcome outcome =
        plan.completed ? ParseCompletedListings(table, plan.address, plan.pageLimit, plan.soldOnly,
                                                plan.kind, plan.minimumBids, ctx)
                       : ParseCurrentListings(table, plan.address, plan.pageLimit, plan.kind,
                                              plan.minimumBids, ctx);
    ctx.status.setText(HotPanelPage, EndStatusText(outcome));
    ctx.status.setText(HotPanelTime, QStringLiteral("Processing Time: ") + FormatElapsed(start));
    return outcome;
}

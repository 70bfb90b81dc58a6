#include "search/search_run.h"

#include "base/abort_flag.h"
#include "base/dialogs.h"
#include "base/pump_events.h"
#include "base/status_panels.h"
#include "search/completed_listings_parser.h"
#include "search/hot_table.h"
#include "web/date_time_text.h"
#include "web/page_fetcher.h"
#include "web/text_helpers.h"

#include <QDateTime>

void BeginSearch(SearchContext &ctx) {
    ctx.abortFlag.reset();
    ctx.status.setText(HotPanelItems, QString());
}

bool CheckCategorySearchStart(const SearchPlan &plan, SearchContext &ctx) {
    if (!plan.completed || plan.searchWord != QLatin1String("CAT"))
        return true;
    const QString page = ctx.fetcher.FetchPage(QStringLiteral("NORMAL"), plan.address);
    PumpEvents();
    if (IsSignInPage(page)) {
        RunSignInStep(page, ctx);
        return false;
    }
    if (AsciiLower(page).contains(QLatin1String("categories within"))) {
        ctx.dialogs.ShowWarning(SubMainCategoryWarningText(plan.site));
        return false;
    }
    return true;
}

void RunSearch(Grid &table, const SearchPlan &plan, SearchContext &ctx) {
    const QDateTime start = QDateTime::currentDateTime();
    if (plan.completed) {
        ParseCompletedListings(table, plan.address, plan.pageLimit, plan.soldOnly, plan.searchWord,
                               plan.minimumBids, ctx);
    } else {
        ParseCurrentListings(table, plan.address, plan.pageLimit, plan.searchWord, plan.minimumBids,
                             ctx);
    }
    ctx.status.setText(HotPanelPage, QStringLiteral("Done"));
    ctx.status.setText(HotPanelTime, QStringLiteral("Processing Time: ") + FormatElapsed(start));
}

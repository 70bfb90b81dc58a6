#include "search/page_loop.h"

#include "base/abort_flag.h"
#include "base/dialogs.h"
#include "base/pump_events.h"
#include "base/status_panels.h"
#include "search/bot_check.h"
#include "search/completed_listings_parser.h"
#include "search/current_listings_parser.h"
#include "search/hot_table.h"
#include "search/listing_layout.h"
#include "search/result_totals.h"
#include "search/search_address.h"
#include "search/sign_in_prompt.h"
#include "web/date_time_text.h"
#include "web/number_text.h"
#include "web/page_fetcher.h"
#include "web/site_pages.h"
#include "web/unreadable_page.h"
#include "web/web_address.h"

#include <QDateTime>
#include <QUrl>

#include <functional>

namespace {
// Reads a page into the rows; gives how many listings the page held.
using PageParser = std::function<int(const FoldedText &page, HotRowAdder &rows)>;

// A page that shows results but gave no listing: eBay has changed it, and
// calling it empty would hide every listing on it.
bool ReadNothingOfResults(int read, const FoldedText &page) {
    return read == 0 && PageShowsResultListings(page);
}

// Hides the progress bar when the run ends, also when an error escapes it.
class ProgressHider {
public:
    explicit ProgressHider(StatusPanels &status) : status_(status) {}
    ~ProgressHider() { status_.hideProgress(); }
    ProgressHider(const ProgressHider &) = delete;
    ProgressHider &operator=(const ProgressHider &) = delete;

private:
    StatusPanels &status_;
};

// The pages to read: the page count, lowered to a smaller numeric limit.
// False (with the pages message shown) when the limit is not a number of
// one page or more.
bool ApplyPageLimit(const QString &pageLimit, int &count, Dialogs &dialogs) {
    if (pageLimit == QLatin1String("all"))
        return true;
    int limit = 0;
    if (!ParseWholeNumber(pageLimit, &limit) || limit < 1) {
        dialogs.ShowError(PagesInvalidText());
        return false;
    }
    if (limit < count)
        count = limit;
    return true;
}

SearchOutcome ReadPages(HotRowAdder &rows, FoldedPage page, const QString &address, int count,
                        SearchContext &ctx, const PageParser &parse) {
    double average = 0;
    Download fetched;
    for (int i = 1; i <= count && !ctx.abortFlag.isStopRequested(); ++i) {
        if (i > 1) {
            if (const auto check =
                    RunBrowserCheckStep(page.text(), NextPageAddress(address, i), ctx))
                return *check;
        }
        const QDateTime pageStart = QDateTime::currentDateTime();
        ctx.status.setText(HotPanelPage, QStringLiteral("Processing Page ") + QString::number(i) +
                                             QStringLiteral(" of ") + QString::number(count));
        ctx.status.stepProgress();
        if (ReadNothingOfResults(parse(page, rows), page))
            return ReportUnreadablePage(page.text(), ctx);
        rows.flush();
        PumpEvents();
        if (i < count)
            page = FoldedPage(ctx.fetcher.HttpGetPage(NextPageAddress(address, i + 1), &fetched));
        ctx.status.setText(HotPanelTime, QStringLiteral("Estimated Time Left: ") +
                                             EstimateTimeLeft(count, i, average, pageStart));
        PumpEvents();
    }
    if (fetched.outcome != SearchOutcome::Done)
        return fetched.outcome;
    return ctx.abortFlag.isStopRequested() ? SearchOutcome::Aborted : SearchOutcome::Done;
}

// Pages whose count heading cannot be read but that list results: each page
// is read and its next-page link followed, up to the page limit ("all": up
// to MaxLinkedPages).
constexpr int MaxLinkedPages = 500;

SearchOutcome ReadLinkedPages(HotRowAdder &rows, FoldedPage page, const QString &pageLimit,
                              SearchContext &ctx, const PageParser &parse) {
    int limit = MaxLinkedPages;
    if (!ApplyPageLimit(pageLimit, limit, ctx.dialogs))
        return SearchOutcome::BadInput;
    SearchOutcome fetched = SearchOutcome::Done;
    for (int i = 1; !ctx.abortFlag.isStopRequested(); ++i) {
        ctx.status.setText(HotPanelPage, QStringLiteral("Processing Page ") + QString::number(i));
        if (ReadNothingOfResults(parse(page, rows), page))
            return ReportUnreadablePage(page.text(), ctx);
        rows.flush();
        PumpEvents();
        const QString next = NextPageLink(page);
        if (i >= limit || next.isEmpty())
            break;
        page = FoldedPage(ctx.fetcher.HttpGetPage(next, &fetched));
        if (fetched != SearchOutcome::Done)
            return fetched;
        if (const auto check = RunBrowserCheckStep(page.text(), next, ctx))
            return *check;
    }
    return ctx.abortFlag.isStopRequested() ? SearchOutcome::Aborted : SearchOutcome::Done;
}

// Everything after the first page was fetched: category check, totals, page
// count and limit, progress, and the loop over the pages.
SearchOutcome RunPages(HotRowAdder &rows, const FoldedPage &firstPage, const QString &address,
                       const QString &pageLimit, SearchKind kind, SearchContext &ctx,
                       const PageParser &parse) {
    if (const std::optional<SearchOutcome> check =
            RunBrowserCheckStep(firstPage.text(), address, ctx))
        return *check;
    if (kind == SearchKind::Category && !PageShowsResults(firstPage))
        ctx.status.setText(HotPanelPage, EndStatusText(SearchOutcome::CategoryNotFound));
    if (kind == SearchKind::Category && !CheckCategoryFound(firstPage, ctx.dialogs))
        return SearchOutcome::CategoryNotFound;
    const int total = ReadItemTotal(firstPage);
    if (total < 0 && HasLayoutListings(firstPage))
        return ReadLinkedPages(rows, firstPage, pageLimit, ctx, parse);
    if (total < 0)
        return ReportUnreadablePage(firstPage.text(), ctx);
    if (total == 0) {
        ctx.status.setText(HotPanelPage, EndStatusText(SearchOutcome::NoItems));
        ctx.dialogs.ShowInformation(NoItemsFoundText);
        return SearchOutcome::NoItems;
    }
    int count = PageCountFor(total);
    ctx.status.setText(HotPanelPages,
                       QStringLiteral("Total Pages Found: ") + QString::number(count));
    if (!ApplyPageLimit(pageLimit, count, ctx.dialogs))
        return SearchOutcome::BadInput;
    ctx.status.startProgress(count);
    if (count <= 0)
        return SearchOutcome::Done;
    return ReadPages(rows, firstPage, address, count, ctx, parse);
}

// The first result page, with "Connecting to eBay..." shown while it comes
// and gone before any message: a failure shows on the status bar, then in
// its one message.
QString FetchFirstPage(const QString &address, SearchContext &ctx, SearchOutcome &fetched) {
    ctx.status.setText(HotPanelPage, ConnectingText);
    PumpEvents();
    Download download;
    const QString page = ctx.fetcher.HttpGetPage(address, &download, FetchMessages::Quiet);
    fetched = download.outcome;
    if (fetched == SearchOutcome::Done) {
        // Connected: the text would mislead beside what follows (a message box).
        if (ctx.status.text(HotPanelPage) == ConnectingText)
            ctx.status.setText(HotPanelPage, QString());
        return page;
    }
    ctx.status.setText(HotPanelPage, EndStatusText(fetched));
    if (!download.failureText.isEmpty())
        ctx.dialogs.ShowWarning(download.failureText);
    return page;
}

// The minimum bids as a number; false (with the message shown) when the text
// is not one.
bool ReadMinimum(const QString &minimumBids, int &minimum, Dialogs &dialogs) {
    if (ParseWholeNumber(minimumBids, &minimum))
        return true;
    dialogs.ShowError(MinimumBidsInvalidText());
    return false;
}
} // namespace

SearchOutcome ParseCurrentListings(Grid &table, const QString &address, const QString &pageLimit,
                                   SearchKind kind, const QString &minimumBids,
                                   SearchContext &ctx) {
    ProgressHider hider(ctx.status);
    SetHotGrid(table, ctx.status, ListingKind::Current);
    int minimum = 0;
    if (!ReadMinimum(minimumBids, minimum, ctx.dialogs))
        return SearchOutcome::BadInput;
    SearchOutcome fetched = SearchOutcome::Done;
    const FoldedPage firstPage(FetchFirstPage(address, ctx, fetched));
    // A failed download has said so once; the checks would only misread the empty page.
    if (fetched != SearchOutcome::Done)
        return fetched;
    HotRowAdder rows(table, minimum);
    return RunPages(rows, firstPage, address, pageLimit, kind, ctx,
                    [](const FoldedText &page, HotRowAdder &adder) {
                        return ParseCurrentListingsPage(page, adder);
                    });
}

SearchOutcome ParseCompletedListings(Grid &table, const QString &address, const QString &pageLimit,
                                     bool soldOnly, SearchKind kind, const QString &minimumBids,
                                     SearchContext &ctx) {
    ProgressHider hider(ctx.status);
    SetHotGrid(table, ctx.status, ListingKind::Completed);
    int minimum = 0;
    if (!ReadMinimum(minimumBids, minimum, ctx.dialogs))
        return SearchOutcome::BadInput;
    SearchOutcome fetched = SearchOutcome::Done;
    const FoldedPage firstPage(FetchFirstPage(address, ctx, fetched));
    if (fetched != SearchOutcome::Done)
        return fetched;
    if (IsSignInPage(firstPage)) {
        RunSignInStep(firstPage, address, ctx);
        return SearchOutcome::SignInNeeded;
    }
    const bool firstMentionsSold = FirstPageMentionsSold(firstPage);
    HotRowAdder rows(table, minimum, soldOnly);
    return RunPages(rows, firstPage, address, pageLimit, kind, ctx,
                    [firstMentionsSold](const FoldedText &page, HotRowAdder &adder) {
                        return ParseCompletedListingsPage(page, firstMentionsSold, adder);
                    });
}

SearchOutcome ReportUnreadablePage(const QString &page, SearchContext &ctx) {
    ctx.abortFlag.requestStop();
    ctx.status.setText(HotPanelPage, EndStatusText(SearchOutcome::PageUnreadable));
    ctx.dialogs.ShowError(
        UnreadablePageText(SaveUnreadablePage(ctx.faultReportDir, page), ctx.supportAddress));
    return SearchOutcome::PageUnreadable;
}

void RunSignInStep(const FoldedText &page, const QString &address, SearchContext &ctx) {
    ctx.signIn.ShowSignIn(SiteSignInAddress(SiteOfAddress(QUrl(address)), SignInAddress(page)));
}

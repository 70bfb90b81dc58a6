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

#include <algorithm>
#include <functional>
#include <limits>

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

// The user's page limit as a number of pages; "all" gives no limit. False
// (with the pages message shown) when the limit is not a number of one page
// or more.
bool ReadPageLimit(const QString &pageLimit, int &limit, Dialogs &dialogs) {
    limit = std::numeric_limits<int>::max();
    if (pageLimit == QLatin1String("all"))
        return true;
    if (!ParseWholeNumber(pageLimit, &limit) || limit < 1) {
        dialogs.ShowError(PagesInvalidText());
        return false;
    }
    return true;
}

// Pages past the ones a count plans, or of pages without a count, are
// followed by their next-page links up to this many pages in all.
constexpr int MaxLinkedPages = 500;

// A page read into the rows: how many listings it held, and how many of
// them the search had not read before. eBay serves its last page again for
// any page past the end, so a later page that adds none ends a run.
struct PageRead {
    int held = 0;
    qsizetype added = 0;
};

PageRead ReadPage(const FoldedText &page, HotRowAdder &rows, const PageParser &parse) {
    const qsizetype before = rows.listingsRead();
    const int held = parse(page, rows);
    return {held, rows.listingsRead() - before};
}

void ShowPageProgress(int page, int count, SearchContext &ctx) {
    ctx.status.setText(HotPanelPage, QStringLiteral("Processing Page ") + QString::number(page) +
                                         QStringLiteral(" of ") + QString::number(count));
    ctx.status.stepProgress();
}

void ShowPagesFound(int count, SearchContext &ctx) {
    ctx.status.setText(HotPanelPages,
                       QStringLiteral("Total Pages Found: ") + QString::number(count));
}

// Reads the pages of a search with a count: the pages the total fills at the
// number of listings the first page really holds, each by its page number;
// then, while fewer listings than the total were read, the next-page link of
// the last page. A page that adds no listing not read before ends the run.
// When the run reaches its end (not the page limit), the pages-found panel
// names the pages really read.
SearchOutcome ReadPages(HotRowAdder &rows, FoldedPage page, const QString &address, int total,
                        int limit, SearchContext &ctx, const PageParser &parse) {
    double average = 0;
    int count = 0;
    int perPage = 0;
    int pagesRead = 0;
    QString pageAddress = address;
    for (int i = 1; !ctx.abortFlag.isStopRequested(); ++i) {
        if (i > 1) {
            if (const auto check = RunBrowserCheckStep(page.text(), pageAddress, ctx))
                return *check;
            // Past the planned pages (eBay's total holds listings its pages
            // repeat), the count becomes the pages the listings still missing
            // fill, so the page in work is never past the count shown.
            if (i > count) {
                count = std::min(
                    i - 1 + std::max(1, PageCountFor(total - int(rows.listingsRead()), perPage)),
                    std::min(limit, MaxLinkedPages));
                ctx.status.extendProgress(count);
            }
            ShowPageProgress(i, count, ctx);
        }
        const QDateTime pageStart = QDateTime::currentDateTime();
        const PageRead read = ReadPage(page, rows, parse);
        if (ReadNothingOfResults(read.held, page))
            return ReportUnreadablePage(page.text(), ctx);
        if (i > 1 && read.added == 0)
            break;
        if (i == 1) {
            perPage = read.held;
            count = std::max(PageCountFor(total, read.held), 1);
            ShowPagesFound(count, ctx);
            count = std::min(count, limit);
            ctx.status.startProgress(count);
            ShowPageProgress(1, count, ctx);
        }
        pagesRead = i;
        rows.flush();
        PumpEvents();
        if (i >= limit)
            return ctx.abortFlag.isStopRequested() ? SearchOutcome::Aborted : SearchOutcome::Done;
        if (i < count)
            pageAddress = NextPageAddress(address, i + 1);
        else if (rows.listingsRead() < total && i < MaxLinkedPages)
            pageAddress = NextPageLink(page);
        else
            pageAddress.clear();
        if (pageAddress.isEmpty())
            break;
        Download fetched;
        page = FoldedPage(ctx.fetcher.HttpGetPage(pageAddress, &fetched));
        if (fetched.outcome != SearchOutcome::Done)
            return fetched.outcome;
        ctx.status.setText(HotPanelTime, QStringLiteral("Estimated Time Left: ") +
                                             EstimateTimeLeft(count, i, average, pageStart));
        PumpEvents();
    }
    if (ctx.abortFlag.isStopRequested())
        return SearchOutcome::Aborted;
    ShowPagesFound(pagesRead, ctx);
    return SearchOutcome::Done;
}

// Pages whose count heading cannot be read but that list results: each page
// is read and its next-page link followed, up to the page limit ("all": up
// to MaxLinkedPages).
SearchOutcome ReadLinkedPages(HotRowAdder &rows, FoldedPage page, const QString &pageLimit,
                              SearchContext &ctx, const PageParser &parse) {
    int limit = 0;
    if (!ReadPageLimit(pageLimit, limit, ctx.dialogs))
        return SearchOutcome::BadInput;
    limit = std::min(limit, MaxLinkedPages);
    SearchOutcome fetched = SearchOutcome::Done;
    for (int i = 1; !ctx.abortFlag.isStopRequested(); ++i) {
        ctx.status.setText(HotPanelPage, QStringLiteral("Processing Page ") + QString::number(i));
        const PageRead read = ReadPage(page, rows, parse);
        if (ReadNothingOfResults(read.held, page))
            return ReportUnreadablePage(page.text(), ctx);
        if (i > 1 && read.added == 0)
            break;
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
// limit, and the loop over the pages.
SearchOutcome RunPages(HotRowAdder &rows, const FoldedPage &firstPage, const QString &address,
                       const QString &pageLimit, SearchKind kind, SearchContext &ctx,
                       const PageParser &parse) {
    if (const std::optional<SearchOutcome> check =
            RunBrowserCheckStep(firstPage.text(), address, ctx))
        return *check;
    if (kind == SearchKind::Category && !PageShowsResults(firstPage)) {
        ctx.status.setText(HotPanelPage, EndStatusText(SearchOutcome::CategoryNotFound));
        ctx.dialogs.ShowError(CategoryNotFoundText);
        return SearchOutcome::CategoryNotFound;
    }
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
    int limit = 0;
    if (!ReadPageLimit(pageLimit, limit, ctx.dialogs))
        return SearchOutcome::BadInput;
    return ReadPages(rows, firstPage, address, total, limit, ctx, parse);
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

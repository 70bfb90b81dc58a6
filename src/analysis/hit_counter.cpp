#include "analysis/hit_counter.h"

#include "analysis/item_interest.h"

#include "base/abort_flag.h"
#include "base/dialogs.h"
#include "base/pump_events.h"
#include "base/search_outcome.h"
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "search/bot_check.h"
#include "search/hot_table.h"
#include "tables/grid.h"
#include "web/date_time_text.h"
#include "web/number_text.h"
#include "web/page_fetcher.h"
#include "web/site_pages.h"
#include "web/text_helpers.h"

#include <QDateTime>
#include <QUrl>

#include <optional>

namespace {
const QString NoHotItemsText =
    QStringLiteral("There are no items in the hot items data table.\r\n");

// Deletes the text up to and including the first character of the marker's
// first occurrence; nothing when the marker is absent.
QString CutThrough(const QString &text, const QString &marker) {
    const int at = text.indexOf(marker);
    return at < 0 ? text : text.mid(at + 1);
}

QString TakeUpTo(const QString &text, QChar marker) {
    const int at = text.indexOf(marker);
    return at < 0 ? text : text.left(at);
}

// Leaves the busy state and shows the end texts however the loop ended.
class RunEnd {
public:
    RunEnd(HitCountContext &ctx, const RunClock &start) : ctx_(ctx), start_(start) {}
    // "Done" only for a complete count; a run that ends otherwise says so.
    void setOutcome(SearchOutcome outcome) { endText_ = EndStatusText(outcome); }
    void setEndText(const QString &text) { endText_ = text; }
    ~RunEnd() {
        if (ctx_.setBusy)
            ctx_.setBusy(false);
        ctx_.status.hideProgress();
        ctx_.status.setText(HitPanelProgress, endText_);
        ctx_.status.setText(HitPanelTime,
                            QStringLiteral("Processing Time: ") + FormatElapsed(start_));
    }

private:
    HitCountContext &ctx_;
    RunClock start_;
    QString endText_ = EndStatusText(SearchOutcome::Aborted);
};

// An item without a counter: its row of the hit counts table and its page.
struct PendingItem {
    int hitRow;
    QString item;
    QString address;
    ItemInterest interest;
};

// Where a run stands between its steps.
struct HitRunState {
    std::optional<SearchOutcome> failure; // a download failed
    QString checkedAddress;               // a page eBay answered with its browser check
    bool counterSeen = false;
    bool interestSeen = false;
    QList<PendingItem> pending;
};

void ShowStep(HitCountContext &ctx, const QString &what, int step, int total) {
    ctx.status.setText(HitPanelProgress, what + QString::number(step) + QStringLiteral(" of ") +
                                             QString::number(total));
}

void StepDone(HitCountContext &ctx, int total, int step, double &average,
              const QDateTime &stepStart) {
    ctx.status.stepProgress();
    ctx.status.setText(HitPanelTime, QStringLiteral("Estimated Time Left: ") +
                                         EstimateTimeLeft(total, step, average, stepStart));
    PumpEvents();
}

// Judges a download: true when the run goes on with the page.
bool PageUsable(const QString &page, const Download &fetched, const QString &address,
                HitRunState &state) {
    if (fetched.outcome == SearchOutcome::ConnectionFailed ||
        fetched.outcome == SearchOutcome::HttpError)
        state.failure = fetched.outcome;
    // The check is no listing without a counter: the run cannot go on.
    if (IsBotCheckPage(page)) {
        state.checkedAddress = address;
        return false;
    }
    return !state.failure;
}

// One counter page per hot item, in table order; the rows are added as read.
void ReadCounters(const Grid &hotGrid, Grid &hitGrid, HitCountContext &ctx, HitRunState &state) {
    const int total = hotGrid.rows() - 1;
    const int extraColumns = hitGrid.cols() - 1 - hotGrid.cols();
    ctx.status.startProgress(total);
    double average = 0;
    // The hot items table is read row by row; rows removed meanwhile end the run.
    for (int a = 1; a <= total && a < hotGrid.rows() && !ctx.abortFlag.isStopRequested(); ++a) {
        const QDateTime stepStart = QDateTime::currentDateTime();
        ShowStep(ctx, QStringLiteral("Processing Page "), a, total);
        const QStringList row = hotGrid.row(a);
        const QString site = ItemSite(row.value(ColTitle));
        const QString address = CounterAddress(site, row.value(ColItem));
        PumpEvents();
        // An Abort clicked just now stops before this item is asked for.
        if (ctx.abortFlag.isStopRequested())
            break;
        Download fetched;
        const QString page = ctx.fetcher.FetchPage(address, &fetched);
        const bool usable = PageUsable(page, fetched, address, state);
        if (!state.checkedAddress.isEmpty())
            break;
        const QString count = usable ? ReadHitCount(page) : QStringLiteral("-");
        state.counterSeen = state.counterSeen || count != QLatin1String("-");
        hitGrid.appendDataRow(QStringList{count} + row +
                              QStringList(extraColumns, QStringLiteral("-")));
        if (count == QLatin1String("-"))
            state.pending.append({hitGrid.rows() - 1, row.value(ColItem),
                                  ItemAddress(site, row.value(ColItem)), ItemInterest()});
        StepDone(ctx, total, a, average, stepStart);
    }
}

// Sets a cell to what an item page showed; a "-" keeps what the cell held.
void SetShownCount(Grid &table, int column, int row, const QString &count) {
    if (column >= 0 && row >= 1 && count != QLatin1String("-"))
        table.setCell(column, row, count);
}

// The row of the item in the hit counts table: the one it was added as,
// unless the table was sorted since; -1 when it is gone.
int HitRowOf(const Grid &hitGrid, const PendingItem &item) {
    const int itemColumn = ColItem + 1;
    if (item.hitRow < hitGrid.rows() && hitGrid.cell(itemColumn, item.hitRow) == item.item)
        return item.hitRow;
    return int(hitGrid.column(itemColumn).indexOf(item.item, 1));
}

// The item pages of the items without a counter, several on their way at
// once, each read once for its interest and let go.
void ReadItemPages(Grid &hitGrid, HitCountContext &ctx, HitRunState &state) {
    QStringList addresses;
    for (const PendingItem &item : state.pending)
        addresses.append(item.address);
    OrderedPages pages(ctx.fetcher, ctx.abortFlag, PageRoute::Reported, ctx.downloadsInFlight,
                       addresses);
    const int total = int(addresses.size());
    const int views = HotColumnOf(hitGrid, ViewsCaption);
    const int watchers = HotColumnOf(hitGrid, WatchersCaption);
    const int sold = HotColumnOf(hitGrid, SoldCaption);
    ctx.status.startProgress(total);
    double average = 0;
    for (int i = 0; i < total && !ctx.abortFlag.isStopRequested(); ++i) {
        const QDateTime stepStart = QDateTime::currentDateTime();
        ShowStep(ctx, QStringLiteral("Processing Item Page "), i + 1, total);
        PumpEvents();
        if (ctx.abortFlag.isStopRequested())
            break;
        PendingItem &item = state.pending[i];
        Download fetched;
        const QString page = pages.page(i, &fetched);
        // A failed read stops the run as a failure, not as an Abort.
        if (!PageUsable(page, fetched, item.address, state) || ctx.abortFlag.isStopRequested())
            break;
        item.interest = ReadItemInterest(page);
        state.interestSeen = state.interestSeen || item.interest.any();
        const int row = HitRowOf(hitGrid, item);
        SetShownCount(hitGrid, views, row, item.interest.views);
        SetShownCount(hitGrid, watchers, row, item.interest.watchers);
        SetShownCount(hitGrid, sold, row, item.interest.sold);
        StepDone(ctx, total, i + 1, average, stepStart);
    }
}

// The watchers and sold of the item pages into the hot items table, in the
// rows of their item numbers, where it has those columns.
void UpdateHotTable(Grid &hotGrid, const QList<PendingItem> &pending) {
    const int watchers = HotColumnOf(hotGrid, WatchersCaption);
    const int sold = HotColumnOf(hotGrid, SoldCaption);
    if (watchers < 0 && sold < 0)
        return;
    const QStringList items = hotGrid.column(ColItem);
    for (const PendingItem &item : pending) {
        const int row = int(items.indexOf(item.item, 1));
        SetShownCount(hotGrid, watchers, row, item.interest.watchers);
        SetShownCount(hotGrid, sold, row, item.interest.sold);
    }
}
} // namespace

QString NoCountersText(int items) {
    return JoinLines(
        {QStringLiteral("None of the ") + QString::number(items) +
             QStringLiteral(" listings showed a visit counter, so their hit counts are \"-\"."),
         QStringLiteral("eBay shows visit counters on few listings today.")});
}

QString HitsBrowserCheckText(const QString &host) {
    return QStringLiteral("eBay wants to check this browser before it shows the visit counters "
                          "of %1, so the hit count stopped. Search once on the Hot Items page, "
                          "finish the check in the browser window that opens, then get the hits "
                          "again.")
        .arg(host);
}

QString ReadHitCount(const QString &counterPage) {
    QString text = CutThrough(AsciiLower(counterPage), QStringLiteral("vicount"));
    text = CutThrough(text, QStringLiteral(":"));
    text = Trimmed(TakeUpTo(text, QLatin1Char(',')));
    return IsValidNumber(text, QStringLiteral("integer")) ? text : QStringLiteral("-");
}

QStringList HitCaptions(const QStringList &hotCaptions) {
    QStringList captions = QStringList{HitsCaption} + hotCaptions;
    for (const QString &caption : {SoldCaption, WatchersCaption}) {
        if (!hotCaptions.contains(caption))
            captions.append(caption);
    }
    captions.append(ViewsCaption);
    return captions;
}

QString ItemSite(const QString &titleCell) {
    // Only the link's host counts: a seller may name another site in the title.
    const QString folded = AsciiLower(titleCell);
    const QString marker = QStringLiteral("href=\"");
    const int at = folded.indexOf(marker);
    if (at < 0)
        return SiteUS;
    const int begin = at + marker.size();
    const int close = titleCell.indexOf(QLatin1Char('"'), begin);
    const QUrl address(titleCell.mid(begin, close < 0 ? -1 : close - begin));
    const QString site = SiteInText(address.host());
    return site.isEmpty() ? SiteUS : site;
}

void SetHitGrid(Grid &hitGrid, StatusPanels &status) {
    status.clearAll();
    hitGrid.resetToEmpty(1);
}

void HitGridDrawCell(const Grid &hitGrid, StatusPanels &status) {
    status.setText(HitPanelProgress, hitGrid.hasData() ? QStringLiteral("Items: ") +
                                                             QString::number(hitGrid.rows() - 1)
                                                       : QString());
}

HitCountOutcome RunHitCount(Grid &hotGrid, Grid &hitGrid, HitCountContext &ctx) {
    if (hitGrid.hasData() &&
        !ctx.dialogs.AskYesNo(DiscardDataQuestion(QStringLiteral("Hit Counts"))))
        return HitCountOutcome::Declined;
    if (!hotGrid.hasData()) {
        ctx.dialogs.ShowError(NoHotItemsText);
        return HitCountOutcome::NoItems;
    }
    // Busy before anything changes; the abort flag then belongs to this run.
    if (ctx.setBusy)
        ctx.setBusy(true);
    ctx.abortFlag.reset();
    PumpEvents();

    const RunClock start;
    RunEnd end(ctx, start);
    SetHitGrid(hitGrid, ctx.status);
    const QStringList captions = HitCaptions(hotGrid.row(0));
    hitGrid.setCols(int(captions.size()));
    hitGrid.setCaptions(captions);

    HitRunState state;
    ReadCounters(hotGrid, hitGrid, ctx, state);
    if (!state.failure && state.checkedAddress.isEmpty() && !ctx.abortFlag.isStopRequested() &&
        !state.pending.isEmpty())
        ReadItemPages(hitGrid, ctx, state);
    if (state.failure) {
        end.setOutcome(*state.failure);
        return HitCountOutcome::ConnectionFailed;
    }
    if (!state.checkedAddress.isEmpty()) {
        end.setOutcome(SearchOutcome::BotCheck);
        ctx.dialogs.ShowWarning(HitsBrowserCheckText(QUrl(state.checkedAddress).host()));
        return HitCountOutcome::BrowserCheck;
    }
    if (ctx.abortFlag.isStopRequested())
        return HitCountOutcome::Aborted;
    UpdateHotTable(hotGrid, state.pending);
    end.setOutcome(SearchOutcome::Done);
    if (!state.counterSeen && !state.interestSeen) {
        end.setEndText(NoCountersStatusText);
        ctx.dialogs.ShowInformation(NoCountersText(hitGrid.rows() - 1));
    }
    return HitCountOutcome::Done;
}

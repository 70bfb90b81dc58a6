#include "analysis/hit_counter.h"

#include "base/abort_flag.h"
#include "base/dialogs.h"
#include "base/pump_events.h"
#include "base/search_outcome.h"
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "search/bot_check.h"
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

HitCountOutcome RunHitCount(const Grid &hotGrid, Grid &hitGrid, HitCountContext &ctx) {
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
    hitGrid.setCols(hotGrid.cols() + 1);
    hitGrid.setCaptions(QStringList{QStringLiteral("Hits")} + hotGrid.row(0));

    const int total = hotGrid.rows() - 1;
    ctx.status.startProgress(total);
    double average = 0;
    std::optional<SearchOutcome> failure;
    QString checkedAddress; // a counter eBay answered with its browser check
    bool counterSeen = false;
    // The hot items table is read row by row; rows removed meanwhile end the run.
    for (int a = 1; a <= total && a < hotGrid.rows() && !ctx.abortFlag.isStopRequested(); ++a) {
        const QDateTime stepStart = QDateTime::currentDateTime();
        ctx.status.setText(HitPanelProgress, QStringLiteral("Processing Page ") +
                                                 QString::number(a) + QStringLiteral(" of ") +
                                                 QString::number(total));
        const QStringList row = hotGrid.row(a);
        const QString address = CounterAddress(ItemSite(row.value(ColTitle)), row.value(ColItem));
        PumpEvents();
        // An Abort clicked just now stops before this item is asked for.
        if (ctx.abortFlag.isStopRequested())
            break;
        Download fetched;
        const QString page = ctx.fetcher.FetchPage(address, &fetched);
        if (fetched.outcome == SearchOutcome::ConnectionFailed ||
            fetched.outcome == SearchOutcome::HttpError)
            failure = fetched.outcome;
        // The check is no listing without a counter: the run cannot go on.
        if (IsBotCheckPage(page)) {
            checkedAddress = address;
            break;
        }
        const QString count = ReadHitCount(page);
        counterSeen = counterSeen || count != QLatin1String("-");
        hitGrid.appendDataRow(QStringList{count} + row);
        ctx.status.stepProgress();
        ctx.status.setText(HitPanelTime, QStringLiteral("Estimated Time Left: ") +
                                             EstimateTimeLeft(total, a, average, stepStart));
        PumpEvents();
    }
    if (failure) {
        end.setOutcome(*failure);
        return HitCountOutcome::ConnectionFailed;
    }
    if (!checkedAddress.isEmpty()) {
        end.setOutcome(SearchOutcome::BotCheck);
        ctx.dialogs.ShowWarning(HitsBrowserCheckText(QUrl(checkedAddress).host()));
        return HitCountOutcome::BrowserCheck;
    }
    if (ctx.abortFlag.isStopRequested())
        return HitCountOutcome::Aborted;
    end.setOutcome(SearchOutcome::Done);
    if (!counterSeen) {
        end.setEndText(NoCountersStatusText);
        ctx.dialogs.ShowInformation(NoCountersText(total));
    }
    return HitCountOutcome::Done;
}

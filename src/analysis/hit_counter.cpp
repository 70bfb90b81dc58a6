#include "analysis/hit_counter.h"

#include "base/abort_flag.h"
#include "base/dialogs.h"
#include "base/pump_events.h"
#include "base/search_outcome.h"
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "tables/grid.h"
#include "web/date_time_text.h"
#include "web/number_text.h"
#include "web/page_fetcher.h"
#include "web/site_pages.h"
#include "web/text_helpers.h"

#include <QDateTime>
#include <QUrl>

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
    ~RunEnd() {
        if (ctx_.setBusy)
            ctx_.setBusy(false);
        ctx_.status.hideProgress();
        ctx_.status.setText(HitPanelProgress, QStringLiteral("Done"));
        ctx_.status.setText(HitPanelTime,
                            QStringLiteral("Processing Time: ") + FormatElapsed(start_));
    }

private:
    HitCountContext &ctx_;
    RunClock start_;
};
} // namespace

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
    if (hitGrid.hasData() && !ctx.dialogs.AskYesNo(DiscardDataQuestion()))
        return HitCountOutcome::Declined;
    if (!hotGrid.hasData()) {
        ctx.dialogs.ShowError(NoHotItemsText);
        return HitCountOutcome::NoItems;
    }
    ctx.abortFlag.reset();
    if (ctx.setBusy)
        ctx.setBusy(true);
    PumpEvents();

    const RunClock start;
    RunEnd end(ctx, start);
    SetHitGrid(hitGrid, ctx.status);
    hitGrid.setCols(hotGrid.cols() + 1);
    hitGrid.setCaptions(QStringList{QStringLiteral("Hits")} + hotGrid.row(0));

    const int total = hotGrid.rows() - 1;
    ctx.status.startProgress(total);
    double average = 0;
    bool connectionFailed = false;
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
        SearchOutcome fetched = SearchOutcome::Done;
        const QString page = ctx.fetcher.FetchPage(address, &fetched);
        if (fetched == SearchOutcome::ConnectionFailed)
            connectionFailed = true;
        hitGrid.appendDataRow(QStringList{ReadHitCount(page)} + row);
        ctx.status.stepProgress();
        ctx.status.setText(HitPanelTime, QStringLiteral("Estimated Time Left: ") +
                                             EstimateTimeLeft(total, a, average, stepStart));
        PumpEvents();
    }
    if (connectionFailed)
        return HitCountOutcome::ConnectionFailed;
    return ctx.abortFlag.isStopRequested() ? HitCountOutcome::Aborted : HitCountOutcome::Done;
}

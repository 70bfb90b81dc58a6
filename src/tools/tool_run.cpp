#include "tools/tool_run.h"

#include "base/abort_flag.h"
#include "base/dialogs.h"
#include "base/pump_events.h"
#include "base/status_panels.h"
#include "tools/tool_files.h"
#include "web/date_time_text.h"
#include "web/page_fetcher.h"
#include "web/text_helpers.h"
#include "web/unreadable_page.h"
#include "web/web_address.h"

ListToolRun::ListToolRun(ToolRunContext &ctx, int countPanel, int phasePanel)
    : ctx_(ctx), countPanel_(countPanel), phasePanel_(phasePanel) {
    ctx_.abortFlag.reset();
    start_ = RunClock();
    ctx_.status.setText(countPanel_, QString());
    ctx_.status.setText(phasePanel_, QStringLiteral("Collecting Data..."));
    ctx_.status.startProgress(0);
}

SearchOutcome ListToolRun::readPages(PageRoute route, const QStringList &links,
                                     const PageTaker &take) {
    QStringList addresses;
    for (const QString &link : links)
        addresses.append(WithHttps(link.section(u'^', 1)));
    ctx_.status.startProgress(links.size());
    OrderedPages pages(ctx_.fetcher, ctx_.abortFlag, route, ctx_.downloadsInFlight, addresses);
    double average = 0;
    for (int i = 0; i < links.size(); ++i) {
        if (ctx_.abortFlag.isStopRequested())
            return SearchOutcome::Aborted;
        const QDateTime pageStart = QDateTime::currentDateTime();
        PumpEvents();
        Download download;
        const QString page = pages.page(i, &download);
        if (download.outcome == SearchOutcome::ConnectionFailed ||
            download.outcome == SearchOutcome::HttpError)
            return download.outcome;
        if (ctx_.abortFlag.isStopRequested() || !take(i, page))
            return SearchOutcome::Aborted;
        ctx_.status.setText(phasePanel_, QStringLiteral("Processing page ") +
                                             QString::number(i + 1) + QStringLiteral(" of ") +
                                             QString::number(links.size()));
        ctx_.status.stepProgress();
        ctx_.status.setText(countPanel_,
                            QStringLiteral("Estimated Time Left: ") +
                                EstimateTimeLeft(links.size() - 1, i, average, pageStart));
        PumpEvents();
    }
    return ctx_.abortFlag.isStopRequested() ? SearchOutcome::Aborted : SearchOutcome::Done;
}

CollectionOutcome ListToolRun::writeFiles(const QString &categoryPath, const QString &recordPath,
                                          const QStringList &headers, const QStringList &records) {
    const QString error = WriteListToolFiles(categoryPath, recordPath, headers, records);
    if (error.isEmpty())
        return CollectionOutcome::Done;
    ctx_.dialogs.ShowError(error);
    return CollectionOutcome::FileError;
}

CollectionOutcome ListToolRun::finish(CollectionOutcome outcome, SearchOutcome cause) {
    if (outcome != CollectionOutcome::FileError)
        ctx_.status.setText(countPanel_,
                            QStringLiteral("Processing Time: ") + FormatElapsed(start_));
    ctx_.status.hideProgress();
    QString text;
    switch (outcome) {
    case CollectionOutcome::Done:
        text = QStringLiteral("Done");
        break;
    case CollectionOutcome::Aborted:
        text = UnchangedStatusText(EndStatusText(SearchOutcome::Aborted));
        break;
    case CollectionOutcome::Failed:
    case CollectionOutcome::NoListFile:
        text = UnchangedStatusText(EndStatusText(cause));
        break;
    case CollectionOutcome::FileError:
        text = UnchangedStatusText(QStringLiteral("Failed: files not written"));
        break;
    }
    ctx_.status.setText(phasePanel_, text);
    return outcome;
}

CollectionOutcome ListToolRun::finishEarly(SearchOutcome cause) {
    if (cause == SearchOutcome::ConnectionFailed || cause == SearchOutcome::HttpError ||
        cause == SearchOutcome::PageUnreadable)
        return finish(CollectionOutcome::Failed, cause);
    return finish(CollectionOutcome::Aborted);
}

QString UnchangedStatusText(const QString &how) {
    return how + QStringLiteral("; stored data unchanged");
}

void ReportUnreadableToolPage(Dialogs &dialogs, const QString &folder, const QString &page) {
    dialogs.ShowError(UnreadablePageText(SaveUnreadablePage(folder, page)));
}

QString TrimText(const QString &text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

QString CleanField(const QString &text) {
    return StripLineBreaks(TrimText(text));
}

void CutThrough(QString &text, const QString &marker) {
    const int at = Pos(marker, AsciiLower(text));
    if (at > 0)
        text.remove(0, at);
}

void DeleteThrough(QString &text, const QString &marker) {
    const int at = Pos(marker, AsciiLower(text));
    if (at > 0)
        text.remove(0, at - 1 + marker.size());
}

QString TakeUpTo(const QString &text, const QString &marker) {
    const int at = Pos(marker, AsciiLower(text));
    return at > 0 ? text.left(at - 1) : QString();
}

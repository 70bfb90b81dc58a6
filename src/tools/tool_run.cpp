#include "tools/tool_run.h"

#include "base/abort_flag.h"
#include "base/dialogs.h"
#include "base/pump_events.h"
#include "base/status_panels.h"
#include "tools/tool_files.h"
#include "web/date_time_text.h"
#include "web/text_helpers.h"
#include "web/web_address.h"

#include <QUrl>

ListToolRun::ListToolRun(ToolRunContext &ctx, int countPanel, int phasePanel)
    : ctx_(ctx), countPanel_(countPanel), phasePanel_(phasePanel) {
    ctx_.abortFlag.reset();
    start_ = RunClock();
    ctx_.status.setText(countPanel_, QString());
    ctx_.status.setText(phasePanel_, QStringLiteral("Collecting Data..."));
    ctx_.status.startProgress(0);
}

bool ListToolRun::readPages(PageRoute route, const QStringList &links, const PageTaker &take) {
    QStringList addresses;
    for (const QString &link : links)
        addresses.append(link.section(u'^', 1));
    ctx_.status.startProgress(links.size());
    OrderedPages pages(ctx_.fetcher, ctx_.abortFlag, route, ctx_.downloadsInFlight, addresses);
    double average = 0;
    for (int i = 0; i < links.size(); ++i) {
        if (ctx_.abortFlag.isStopRequested())
            return false;
        const QDateTime pageStart = QDateTime::currentDateTime();
        PumpEvents();
        if (!take(i, pages.page(i)))
            return false;
        ctx_.status.setText(phasePanel_, QStringLiteral("Processing page ") +
                                             QString::number(i + 1) + QStringLiteral(" of ") +
                                             QString::number(links.size()));
        ctx_.status.stepProgress();
        ctx_.status.setText(countPanel_,
                            QStringLiteral("Estimated Time Left: ") +
                                EstimateTimeLeft(links.size() - 1, i, average, pageStart));
        PumpEvents();
    }
    return true;
}

CollectionOutcome ListToolRun::writeFiles(const QString &categoryPath, const QString &recordPath,
                                          const QStringList &headers, const QStringList &records) {
    const QString error = WriteListToolFiles(categoryPath, recordPath, headers, records);
    if (error.isEmpty())
        return CollectionOutcome::Done;
    ctx_.dialogs.ShowError(error);
    return CollectionOutcome::FileError;
}

CollectionOutcome ListToolRun::finish(CollectionOutcome outcome) {
    if (outcome != CollectionOutcome::FileError)
        ctx_.status.setText(countPanel_,
                            QStringLiteral("Processing Time: ") + FormatElapsed(start_));
    ctx_.status.hideProgress();
    ctx_.status.setText(phasePanel_, QStringLiteral("Done"));
    return outcome;
}

bool IsSiteAddress(const QString &address, const QString &site) {
    const QUrl url(address.trimmed());
    if (!IsWebAddress(url))
        return false;
    const QString host = url.host().toLower();
    return !site.isEmpty() && (host == site || host.endsWith(u'.' + site));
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

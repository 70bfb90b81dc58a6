#include "tools/category_analysis.h"

#include "base/abort_flag.h"
#include "base/dialogs.h"
#include "base/pump_events.h"
#include "base/run_clock.h"
#include "base/status_panels.h"
#include "tools/category_list_file.h"
#include "web/date_time_text.h"
#include "web/number_text.h"
#include "web/page_fetcher.h"
#include "web/text_helpers.h"
#include "web/web_address.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {
// The text after the first `after` up to the next `until`; empty when absent.
QString Between(const QString &text, const QString &after, const QString &until) {
    const int start = text.indexOf(after);
    if (start < 0)
        return QString();
    const QString rest = text.mid(start + after.size());
    const int end = rest.indexOf(until);
    return end < 0 ? rest : rest.left(end);
}

// The third column's number: after the second ";", after the next ">", up to the next "<".
QString CountColumn(const QString &text) {
    const int first = text.indexOf(u';');
    const int second = first < 0 ? -1 : text.indexOf(u';', first + 1);
    if (second < 0)
        return QString();
    return Between(text.mid(second + 1), QStringLiteral(">"), QStringLiteral("<"));
}

// A count of the tree: a whole number from 0 up to far more items than any
// site holds, so that the chart and the statistics can hold it as a double.
bool ReadWhole(const QString &text, qint64 &value) {
    constexpr qint64 MostItems = 1'000'000'000'000'000;
    bool ok = false;
    value = text.trimmed().toLongLong(&ok);
    if (!ok || value < 0 || value > MostItems) {
        value = 0;
        return false;
    }
    return true;
}
} // namespace

namespace {
// A name or number from the category list as one column of a node: the
// column separator and the characters that would start or end a tag are left out.
QString NodeColumnText(const QString &text) {
    QString column = text;
    column.remove(u';').remove(u'<').remove(u'>');
    return column;
}
} // namespace

QString NoSiteCategoriesText(const QString &site) {
    return QStringLiteral("The category data file lists no categories of ") + site +
           QStringLiteral(" to read.");
}

QString CatRootText(qint64 total) {
    return QStringLiteral("<b>All Categories</b>;;<b><font color=\"clRed\">") +
           QString::number(total) + QStringLiteral("</font></b>");
}

QString CatTopText(int n, const QString &name, const QString &number, const QString &subtotal) {
    return QStringLiteral("<b>") + QString::number(n) + QStringLiteral(": ") +
           NodeColumnText(name) + QStringLiteral("</b>;<font color=\"clBlue\">") +
           NodeColumnText(number) + QStringLiteral("</font>;<font color=\"clRed\">") + subtotal +
           QStringLiteral("</font>");
}

QString CatSubText(int m, const QString &name, const QString &number, const QString &count) {
    return QString::number(m) + QStringLiteral(": ") + NodeColumnText(name) +
           QStringLiteral(";<font color=\"clBlue\">") + NodeColumnText(number) +
           QStringLiteral("</font>;<font color=\"clRed\">") + count + QStringLiteral("</font>");
}

bool ReadItemCount(const QString &page, QString &countText, qint64 &count) {
    QString text = page;
    const QString lower = AsciiLower(text);
    int at = Pos(QStringLiteral("\"rcnt\""), lower);
    if (at == 0)
        at = Pos(QStringLiteral("\"listingscnt\""), lower);
    // A page without either marker has no count, whatever its first text says.
    if (at == 0)
        return false;
    text.remove(0, at);
    const int close = text.indexOf(u'>');
    text.remove(0, close + 1);
    const int less = text.indexOf(u'<');
    QString value = less < 0 ? QString() : text.left(less);
    value = TrimText(value).remove(u',');
    const int blank = value.indexOf(u' ');
    if (blank >= 0)
        value = value.left(blank);
    // A count of listings is never below 0: a page that shows one is garbled.
    int parsed = 0;
    if (!ParseWholeNumber(value, &parsed) || parsed < 0)
        return false;
    countText = value;
    count = parsed;
    return true;
}

qint64 NodeTotal(const QString &nodeText) {
    qint64 total = 0;
    ReadWhole(Between(nodeText, QStringLiteral("clRed\">"), QStringLiteral("<")), total);
    return total;
}

namespace {
// The end of a run: the texts of its three panels, the progress bar hidden.
void ShowRunEnd(StatusPanels &status, const RunClock &start, const QString &phase,
                const QString &progress) {
    status.hideProgress();
    status.setText(CatAnPanelPhase, phase);
    status.setText(CatAnPanelProgress, progress);
    status.setText(CatAnPanelTime, QStringLiteral("Processing Time: ") + FormatElapsed(start));
}

QString FolderOf(const QString &path) {
    return QFileInfo(path).absolutePath();
}

// True for a download that failed: no answer, or an error for an answer.
bool DownloadFailed(const Download &download) {
    return download.outcome == SearchOutcome::ConnectionFailed ||
           download.outcome == SearchOutcome::HttpError;
}
} // namespace

CollectionOutcome RunCategoryAnalysis(ToolRunContext &ctx, const QString &site,
                                      const QString &listFilePath, const QString &treePath,
                                      TreeLines *collected) {
    ctx.abortFlag.reset();
    const RunClock start;
    if (collected)
        collected->clear();
    if (!QFile::exists(listFilePath)) {
        ctx.dialogs.ShowWarning(NoCategoryFileText);
        ShowRunEnd(ctx.status, start, QString(), QString());
        return CollectionOutcome::NoListFile;
    }
    ctx.status.setText(CatAnPanelTime, QString());
    ctx.status.setText(CatAnPanelPhase, QStringLiteral("Processing..."));

    SiteCategoryList list;
    QString error;
    if (!ReadCategoryListFile(listFilePath, site, list, &error)) {
        ctx.dialogs.ShowError(error);
        ShowRunEnd(ctx.status, start, UnchangedStatusText(QStringLiteral("Failed")), QString());
        return CollectionOutcome::FileError;
    }
    const int steps = list.entryCount();
    QStringList addresses;
    for (const CategoryListLine &line : list.lines) {
        for (const SubcategoryEntry &entry : line.entries)
            addresses.append(IsSiteAddress(entry.address, site) ? WithHttps(entry.address)
                                                                : QString());
    }
    // Nothing to read: a tree of the list's names without counts is no result.
    if (std::all_of(addresses.begin(), addresses.end(),
                    [](const QString &address) { return address.isEmpty(); })) {
        ctx.dialogs.ShowWarning(NoSiteCategoriesText(site));
        ShowRunEnd(ctx.status, start, UnchangedStatusText(QStringLiteral("Stopped")), QString());
        return CollectionOutcome::NoListFile;
    }
    ctx.status.startProgress(steps);
    OrderedPages pages(ctx.fetcher, ctx.abortFlag, PageRoute::Silent, ctx.downloadsInFlight,
                       addresses);

    TreeLines output;
    qint64 grandTotal = 0;
    int k = 1;
    int read = 0;
    int counted = 0;
    QString firstPage;
    double average = 0;
    bool stopped = false;
    Download failure;
    for (int n = 1; n <= list.lines.size() && !stopped; ++n) {
        if (ctx.abortFlag.isStopRequested()) {
            stopped = true;
            break;
        }
        const CategoryListLine &line = list.lines.at(n - 1);
        output.append({1, CatTopText(n, line.name, line.number, QString())});
        const int top = output.size() - 1;
        qint64 subtotal = 0;
        int m = 1;
        for (const SubcategoryEntry &entry : line.entries) {
            const QDateTime stepStart = QDateTime::currentDateTime();
            if (ctx.abortFlag.isStopRequested()) {
                stopped = true;
                break;
            }
            ctx.status.setText(CatAnPanelProgress, QStringLiteral("Processing ") +
                                                       QString::number(k) + QStringLiteral(" of ") +
                                                       QString::number(steps));
            if (!addresses.at(k - 1).isEmpty()) {
                Download download;
                const QString page = pages.page(k - 1, &download);
                if (ctx.abortFlag.isStopRequested()) {
                    stopped = true;
                    break;
                }
                if (DownloadFailed(download)) {
                    failure = download;
                    stopped = true;
                    break;
                }
                if (firstPage.isNull())
                    firstPage = page;
                QString countText;
                qint64 count = 0;
                if (ReadItemCount(page, countText, count)) {
                    subtotal += count;
                    ++counted;
                    output.append({2, CatSubText(m, entry.name, entry.number, countText)});
                }
            }
            ++read;
            ++k;
            ++m;
            ctx.status.stepProgress();
            ctx.status.setText(CatAnPanelTime,
                               QStringLiteral("Estimated Time Left: ") +
                                   EstimateTimeLeft(steps - 1, k, average, stepStart));
            PumpEvents();
        }
        // A category stopped before its first page shows no count of 0.
        if (stopped && m == 1) {
            output.removeLast();
            break;
        }
        output[top].text = CatTopText(n, line.name, line.number, QString::number(subtotal));
        grandTotal += subtotal;
    }
    output.prepend({0, CatRootText(grandTotal)});
    if (collected)
        *collected = output;

    // A stopped or failed run writes nothing: the tree of the last complete run stays.
    if (DownloadFailed(failure)) {
        ctx.dialogs.ShowWarning(failure.failureText);
        ShowRunEnd(ctx.status, start, UnchangedStatusText(EndStatusText(failure.outcome)),
                   QStringLiteral("Failed"));
        return CollectionOutcome::Failed;
    }
    if (stopped) {
        ShowRunEnd(ctx.status, start,
                   UnchangedStatusText(
                       QStringLiteral("Stopped: %1 of %2 categories read").arg(read).arg(steps)),
                   EndStatusText(SearchOutcome::Aborted));
        return CollectionOutcome::Aborted;
    }
    // Pages came, but not one count: eBay's list pages changed.
    if (counted == 0) {
        ReportUnreadableToolPage(ctx.dialogs, FolderOf(treePath), firstPage);
        ShowRunEnd(ctx.status, start,
                   UnchangedStatusText(EndStatusText(SearchOutcome::PageUnreadable)),
                   QStringLiteral("Failed"));
        return CollectionOutcome::Failed;
    }
    error = SaveTreeFile(treePath, output);
    if (!error.isEmpty()) {
        ctx.dialogs.ShowError(error);
        ShowRunEnd(ctx.status, start,
                   UnchangedStatusText(QStringLiteral("Failed: file not written")),
                   QStringLiteral("Failed"));
        return CollectionOutcome::FileError;
    }
    ShowRunEnd(ctx.status, start, QStringLiteral("Total: ") + QString::number(grandTotal),
               QStringLiteral("Done"));
    return CollectionOutcome::Done;
}

StatsResult CategoryStatistics(const TreeLines &nodes, int index, bool percentages,
                               CategoryStats &stats) {
    stats = CategoryStats();
    if (index < 0 || index >= nodes.size())
        return StatsResult::Failed;
    const TreeLine &node = nodes.at(index);
    if (node.depth >= 2)
        return StatsResult::Unchanged;
    const bool root = node.depth == 0;
    stats.title = root ? Between(node.text, QStringLiteral(">"), QStringLiteral("<"))
                       : Between(node.text, QStringLiteral(" "), QStringLiteral("<"));
    qint64 nodeTotal = 0;
    if (!ReadWhole(Between(node.text, QStringLiteral("clRed\">"), QStringLiteral("<")), nodeTotal))
        return StatsResult::Failed;

    QList<int> children;
    if (root) {
        for (int i = 0; i < nodes.size(); ++i) {
            if (nodes.at(i).depth == 1)
                children.append(i);
        }
    } else {
        for (int i = index + 1; i < nodes.size() && nodes.at(i).depth > node.depth; ++i) {
            if (nodes.at(i).depth == node.depth + 1)
                children.append(i);
        }
    }

    double sum = 0;
    double largest = 0;
    double smallest = 999999999;
    QString largestName;
    QString smallestName;
    for (int i : children) {
        const TreeLine &child = nodes.at(i);
        QString text = child.text;
        if (child.depth == 1)
            text = text.mid(text.indexOf(u'>') + 1);
        ChartBar bar;
        bar.label = text.left(text.indexOf(u':'));
        const QString name = Between(child.text, QStringLiteral(" "), child.depth == 1 ? "<" : ";");
        bar.name = name;
        qint64 count = 0;
        if (!ReadWhole(CountColumn(child.text), count))
            return StatsResult::Failed;
        sum += count;
        if (percentages)
            bar.value = nodeTotal == 0 ? 0.0 : double(count) / double(nodeTotal) * 100.0;
        else
            bar.value = double(count);
        if (bar.value < smallest) {
            smallest = bar.value;
            smallestName = name;
        }
        if (bar.value > largest) {
            largest = bar.value;
            largestName = name;
        }
        stats.bars.append(bar);
    }

    const auto format = [percentages](double value) {
        return percentages ? QString::number(value, 'f', 4) : QString::number(qRound64(value));
    };
    // The series' greatest value; counts are never negative.
    double greatest = 0;
    for (const ChartBar &bar : stats.bars)
        greatest = std::max(greatest, bar.value);
    largestName.replace(u'&', QStringLiteral("and"));
    smallestName.replace(u'&', QStringLiteral("and"));
    stats.largestText = LargestCaption + largestName + QStringLiteral(" (") + format(greatest) +
                        QStringLiteral(")");
    const QString smallestValue = percentages && !children.isEmpty()
                                      ? QString::number(smallest, 'f', 4)
                                      : QString::number(qRound64(smallest));
    stats.smallestText =
        SmallestCaption + smallestName + QStringLiteral(" (") + smallestValue + QStringLiteral(")");
    stats.averageText =
        AverageCaption +
        (children.isEmpty() ? QStringLiteral("0") : QString::number(sum / children.size(), 'f', 2));
    return StatsResult::Shown;
}

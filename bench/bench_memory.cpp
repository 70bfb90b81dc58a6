// The peak memory of a 100,000-row hot items table through the steps a user
// takes with it: the table is filled, its words counted, it is saved as GRD
// and as CSV, and filtered. After each step the program prints the highest
// resident set of that step and of the whole run so far (VmHWM).
//   cmake --build build --target bench_memory && build/bin/bench_memory [ROWS]

#include "analysis/result_filter.h"
#include "analysis/search_summary.h"
#include "analysis/word_analysis.h"
#include "base/abort_flag.h"
#include "base/dialogs.h"
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "search/current_listings_parser.h"
#include "search/hot_table.h"
#include "tables/grid.h"
#include "tables/table_files.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace {
class SilentDialogs : public Dialogs {
public:
    void ShowInformation(const QString &) override {}
    void ShowWarning(const QString &) override {}
    void ShowError(const QString &) override {}
    bool AskYesNo(const QString &) override { return true; }
};

// A field of /proc/self/status in KiB ("VmHWM", "VmRSS"); -1 when unknown.
long StatusKiB(const char *field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The highest resident set since the last reset, in KiB.
long PeakKiB() {
    const long peak = StatusKiB("VmHWM");
    if (peak >= 0)
        return peak;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Starts a new peak at the current resident set; false where the kernel
// does not allow it (then every step shows the peak so far).
bool ResetPeak() {
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

// Made-up titles of 8 to 12 words from 5,000; current listings as the
// parser writes them.
void FillHot(Grid &table, int rowCount) {
    QRandomGenerator random(42);
    QStringList vocabulary;
    for (int i = 0; i < 5000; ++i) {
        QString word;
        const int length = random.bounded(3, 10);
        for (int k = 0; k < length; ++k)
            word.append(QChar('a' + random.bounded(26)));
        vocabulary.append(word);
    }
    const QDateTime now = QDateTime::currentDateTime();
    const LocalDateTimeFormat format;
    QList<QStringList> rows;
    rows.reserve(rowCount);
    for (int i = 0; i < rowCount; ++i) {
        HotListing listing;
        listing.item = QString::number(110000000000LL + i);
        listing.bids = QString::number(random.bounded(0, 40));
        listing.price = QStringLiteral("$%1.%2")
                            .arg(random.bounded(1, 300))
                            .arg(random.bounded(100), 2, 10, QLatin1Char('0'));
        listing.bin = random.bounded(3) == 0 ? "$" + QString::number(random.bounded(10, 400))
                                             : QStringLiteral("-");
        listing.ship =
            random.bounded(2) ? QStringLiteral("Free shipping") : QStringLiteral("+$4.95 shipping");
        listing.time = format.text(now.addSecs(random.bounded(1, 10 * 86400)));
        QString title;
        for (int w = random.bounded(8, 13); w > 0; --w)
            title += (title.isEmpty() ? "" : " ") + vocabulary[random.bounded(vocabulary.size())];
        listing.titleLink =
            "<a href=\"http://www.ebay.com/itm/" + listing.item + "\">" + title + "</a>";
        rows.append(listing.cells());
    }
    StatusPanels status(HotPanelCount);
    SetHotGrid(table, status, ListingKind::Current);
    table.setDataRows(rows);
}

NumberFilter Number(FilterComparison comparison, const QString &value) {
    NumberFilter filter;
    filter.checked = true;
    filter.comparison = comparison;
    filter.value = value;
    return filter;
}

struct Run {
    bool stepPeaks = true;
    long overall = 0;

    void step(const char *name, const std::function<void()> &work) {
        stepPeaks = stepPeaks && ResetPeak();
        work();
        const long peak = PeakKiB();
        overall = qMax(overall, peak);
        std::printf("%-26s %10.1f %12.1f %10.1f\n", name, peak / 1024.0, overall / 1024.0,
                    StatusKiB("VmRSS") / 1024.0);
        std::fflush(stdout);
    }
};
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int rowCount = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    QTemporaryDir dir;
    SilentDialogs dialogs;
    AbortFlag abortFlag;
    Grid hot;
    Grid undo, work, words;

    std::printf("%d rows; MiB: %-13s %10s %12s %10s\n", rowCount, "step", "step peak",
                "peak so far", "resident");
    Run run;
    run.overall = PeakKiB();
    run.step("start", [] {});
    run.step("fill the table", [&] { FillHot(hot, rowCount); });
    run.step("word counts", [&] {
        StatusPanels status(WordPanelCount);
        WordCountContext ctx{dialogs, abortFlag, status, {}};
        RunWordCount(hot, WordMode::Normal, words, ctx);
    });
    run.step("summary", [&] { SummarizeTable(hot); });
    run.step("save GRD", [&] {
        WriteTableFile(dir.filePath("hot.grd"), ContentOf(hot), TableFileType::Grd,
                       TableFileAction::Save);
    });
    run.step("save CSV", [&] {
        WriteTableFile(dir.filePath("hot.csv"), ContentOf(hot), TableFileType::Csv,
                       TableFileAction::Save);
    });
    run.step("filter", [&] {
        FilterOptions options;
        options.bids = Number(FilterComparison::Greater, "2");
        options.price = Number(FilterComparison::Less, "250");
        options.ship = Number(FilterComparison::Less, "5");
        options.titleChecked = true;
        options.titleMatch = TitleMatch::AnyWords;
        options.titleText = QStringLiteral("abc def");
        StatusPanels status(HotPanelCount);
        ExecuteFilter(hot, undo, work, status, options, dialogs);
    });
    if (!run.stepPeaks)
        std::printf("(the kernel did not reset the peak: step peaks are peaks so far)\n");
    std::printf("rows %d, words %d, rows the filter kept %d\n", undo.rows() - 1, words.rows() - 1,
                hot.rows() - 1);
    return 0;
}

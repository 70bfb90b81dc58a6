// The peak memory of a 100,000-row hot items table through the steps a user
// takes with it: the table is filled, its words counted, it is saved as GRD
// and as CSV, and filtered. After each step the program prints the highest
// resident set of that step and of the whole run so far (VmHWM).
//   cmake --build build --target bench_memory && build/bin/bench_memory [ROWS]

#include "bench_tables.h"

#include "analysis/result_filter.h"
#include "analysis/search_summary.h"
#include "analysis/word_analysis.h"
#include "base/abort_flag.h"
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "search/hot_table.h"
#include "tables/grid.h"
#include "tables/table_files.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace {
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
    run.step("fill the table", [&] { FillHotTable(hot, rowCount, QDateTime::currentDateTime()); });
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

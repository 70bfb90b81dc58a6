// The result filter with all six rows checked, the word analysis in normal
// mode and the summary, on generated hot items tables of 10,000 and 100,000 rows.
//   cmake --build build --target bench_analysis && build/bin/bench_analysis

#include "bench_tables.h"

#include "analysis/result_filter.h"
#include "analysis/search_summary.h"
#include "analysis/word_analysis.h"
#include "base/abort_flag.h"
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "search/hot_table.h"
#include "tables/grid.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRandomGenerator>

namespace {
void FilterSixRows(benchmark::State &state) {
    const QDateTime now = QDateTime::currentDateTime();
    Grid source;
    FillHotTable(source, int(state.range(0)), now);
    FilterOptions options;
    options.bids = Number(FilterComparison::Greater, "2");
    options.price = Number(FilterComparison::Less, "250");
    options.bin = Number(FilterComparison::Less, "300");
    options.ship = Number(FilterComparison::Less, "5");
    options.time = Number(FilterComparison::Less, TimeLimitMinutes("5 days"));
    options.titleChecked = true;
    options.titleMatch = TitleMatch::AnyWords;
    options.titleText = "red lamp";
    SilentDialogs dialogs;
    StatusPanels status(HotPanelCount);
    Grid hot, undo, work;
    int kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        hot.copyFrom(source);
        state.ResumeTiming();
        ExecuteFilter(hot, undo, work, status, options, dialogs, now);
        kept = hot.rows() - 1;
    }
    state.counters["kept"] = kept;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(FilterSixRows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void WordAnalysisNormalMode(benchmark::State &state) {
    Grid hot;
    FillHotTable(hot, int(state.range(0)), QDateTime::currentDateTime());
    SilentDialogs dialogs;
    AbortFlag abort;
    StatusPanels status(WordPanelCount);
    Grid words;
    WordCountContext ctx{dialogs, abort, status, {}};
    for (auto _ : state) {
        RunWordCount(hot, WordMode::Normal, words, ctx);
        benchmark::DoNotOptimize(words.rows());
    }
    state.counters["words"] = words.rows() - 1;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(WordAnalysisNormalMode)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
// Completed listings as the parser writes them: three in four sold (green
// prices), a fifth of the prices ranges, one in a hundred unreadable.
void FillCompleted(Grid &table, int rowCount) {
    QRandomGenerator random(9);
    QList<QStringList> rows{{"Bids", "Item #", "Price", "BIN", "Shipping", "Ended", "Item Title"}};
    rows.reserve(rowCount + 1);
    for (int i = 0; i < rowCount; ++i) {
        const QString item = QString::number(120000000000LL + i);
        const QString amount = QString("$%1.%2")
                                   .arg(random.bounded(1, 2000))
                                   .arg(random.bounded(100), 2, 10, QLatin1Char('0'));
        QString price = random.bounded(5) == 0 ? amount + " to $2,500.00" : amount;
        if (random.bounded(100) == 0)
            price = QStringLiteral("-");
        const bool sold = random.bounded(4) != 0;
        const bool buyItNow = random.bounded(2) == 0;
        rows.append(
            {buyItNow ? QStringLiteral("0") : QString::number(random.bounded(0, 30)), item,
             QString("<font color=\"%1\">%2</font>").arg(sold ? "#006600" : "#FF0000", price),
             buyItNow ? QStringLiteral("<i><b>Buy It Now</b></i>") : QStringLiteral("-"),
             QStringLiteral("Free shipping"), QStringLiteral("Nov 2, 2025"),
             "<a href=\"http://www.ebay.com/itm/" + item + "\">Lamp " + item + "</a>"});
    }
    table.setTable(7, rows);
}

void SummaryOfCompletedListings(benchmark::State &state) {
    Grid table;
    FillCompleted(table, int(state.range(0)));
    int sold = 0;
    for (auto _ : state) {
        const SearchSummary summary = SummarizeTable(table);
        sold = summary.completed.sold;
        benchmark::DoNotOptimize(summary.completed.soldPrices.median);
    }
    state.counters["sold"] = sold;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(SummaryOfCompletedListings)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void SummaryOfCurrentListings(benchmark::State &state) {
    Grid table;
    FillHotTable(table, int(state.range(0)), QDateTime::currentDateTime());
    for (auto _ : state) {
        const SearchSummary summary = SummarizeTable(table);
        benchmark::DoNotOptimize(summary.current.askingPrices.median);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(SummaryOfCurrentListings)->Arg(100000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The hot items table: filling, sorting, saving and loading.
//   cmake --build build --target bench_grid && build/bin/bench_grid
//   build/bin/bench_grid --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "base/shared_values.h"
#include "search/hot_table.h"
#include "tables/grid.h"
#include "tables/table_files.h"
#include "web/number_text.h"
#include "web/text_helpers.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>

namespace {
// This row count is used by the three append benchmarks.
constexpr int RowCount = 10000;

// Seed 42 makes the rows the same on every run. The list has no caption row, and because item
// numbers are drawn at random, two rows can share one.
QList<QStringList> HotRows(int count) {
    QRandomGenerator random(42);
    QList<QStringList> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QString item = QString::number(110000000000LL + random.bounded(900000000));
        const QString price = QString("$%1.%2")
                                  .arg(random.bounded(1, 2000))
                                  .arg(random.bounded(100), 2, 10, QLatin1Char('0'));
        rows.append({QString::number(random.bounded(1, 60)), item,
                     "<font color=\"#006600\">" + price + "</font>", "-", "+$4.95 shipping",
                     "6/3/2016 2:22:10 PM",
                     "<a href=\"http://www.example.com/itm/" + item + "\">Nice lamp " +
                         QString::number(random.bounded(100000)) + " with shade</a>"});
    }
    return rows;
}

// Sets the column count, the captions and then the data rows in that order, giving the same table
// that the sort and file benchmarks use.
void HotTable(Grid &grid, const QList<QStringList> &rows) {
    grid.resetToEmpty(HotColumnCount);
    grid.setCaptions(HotHeaders(ListingKind::Completed));
    grid.setDataRows(rows);
}

// A new grid is made on each pass, so every pass appends all 10,000 rows to an empty table.
void AppendRowsOneByOne(benchmark::State &state) {
    const QList<QStringList> rows = HotRows(RowCount);
    for (auto _ : state) {
        Grid grid;
        grid.resetToEmpty(HotColumnCount);
        for (const QStringList &row : rows)
            grid.appendDataRow(row);
        benchmark::DoNotOptimize(grid.rows());
    }
    // This reports a rate in rows per second next to the time.
    state.SetItemsProcessed(state.iterations() * RowCount);
}
BENCHMARK(AppendRowsOneByOne)->Unit(benchmark::kMillisecond);

// How a search page adds its rows: one insertion per page of 200.
void AppendRowsPageByPage(benchmark::State &state) {
    const QList<QStringList> rows = HotRows(RowCount);
    for (auto _ : state) {
        Grid grid;
        grid.resetToEmpty(HotColumnCount);
        // mid cuts 10,000 rows into 50 slices of 200; a count that is not a multiple of 200 would
        // leave a shorter last slice.
        for (int first = 0; first < rows.size(); first += 200)
            grid.appendDataRows(rows.mid(first, 200));
        benchmark::DoNotOptimize(grid.rows());
    }
    state.SetItemsProcessed(state.iterations() * RowCount);
}
BENCHMARK(AppendRowsPageByPage)->Unit(benchmark::kMillisecond);

void SetRowsInOneReset(benchmark::State &state) {
    const QList<QStringList> rows = HotRows(RowCount);
    for (auto _ : state) {
        Grid grid;
        grid.resetToEmpty(HotColumnCount);
        grid.setDataRows(rows);
        benchmark::DoNotOptimize(grid.rows());
    }
    state.SetItemsProcessed(state.iterations() * RowCount);
}
BENCHMARK(SetRowsInOneReset)->Unit(benchmark::kMillisecond);

// Sorting as the window does on a header click: keys once per row.
void SortHotItems(benchmark::State &state, int column) {
    // The key maker is set once. The grid is refilled with the timer paused before each sort,
    // because otherwise every pass after the first would sort rows that are already in order.
    const int count = int(state.range(0));
    const QList<QStringList> rows = HotRows(count);
    Grid grid;
    grid.setSortKeyMaker(HotGridSortKeys(grid));
    for (auto _ : state) {
        state.PauseTiming();
        HotTable(grid, rows);
        state.ResumeTiming();
        grid.sortByColumn(column, Qt::AscendingOrder);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
// BENCHMARK_CAPTURE passes the column to sort by, and Name replaces the generated benchmark name.
BENCHMARK_CAPTURE(SortHotItems, by_price, int(ColPrice))
    ->Name("BM_SortHotItems/by_price")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortHotItems, by_title, int(ColTitle))
    ->Name("BM_SortHotItems/by_title")
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// For comparison: the comparer reading both cells at every comparison.
void SortHotItemsThroughComparer(benchmark::State &state) {
    // The copy of the rows is made inside the timed loop, so its cost is part of this comparison.
    const int count = int(state.range(0));
    const QList<QStringList> rows = HotRows(count);
    for (auto _ : state) {
        QList<QStringList> sorted = rows;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const QStringList &a, const QStringList &b) {
                             // Both price cells are read and compared again at every step of the
                             // sort, not once per row.
                             return CompareNumeric(a[ColPrice], b[ColPrice]) < 0;
                         });
        benchmark::DoNotOptimize(sorted.size());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(SortHotItemsThroughComparer)->Arg(10000)->Unit(benchmark::kMillisecond);

constexpr int FileRowCount = 100000;

// The content is taken from the grid once, and each pass writes it over the same file. A non-empty
// error text marks the run as failed.
void SaveHotItems(benchmark::State &state, TableFileType type) {
    QTemporaryDir dir;
    Grid grid;
    HotTable(grid, HotRows(FileRowCount));
    const TableContent content = ContentOf(grid);
    const QString path = dir.filePath("hot." + TableFileTypeText(type));
    for (auto _ : state) {
        const QString error = WriteTableFile(path, content, type, TableFileAction::Save);
        if (!error.isEmpty())
            state.SkipWithError(qPrintable(error));
    }
    state.SetItemsProcessed(state.iterations() * FileRowCount);
}
BENCHMARK_CAPTURE(SaveHotItems, grd, TableFileType::Grd)
    ->Name("BM_SaveHotItems/grd/100000")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SaveHotItems, csv, TableFileType::Csv)
    ->Name("BM_SaveHotItems/csv/100000")
    ->Unit(benchmark::kMillisecond);

// Reading the file and filling the table.
void LoadHotItems(benchmark::State &state, TableFileType type) {
    // The file is written once before the loop, and each pass reads it and fills a fresh grid.
    QTemporaryDir dir;
    Grid grid;
    HotTable(grid, HotRows(FileRowCount));
    const QString path = dir.filePath("hot." + TableFileTypeText(type));
    WriteTableFile(path, ContentOf(grid), type, TableFileAction::Save);
    for (auto _ : state) {
        Grid loaded;
        TableFileRead read = ReadTableFile(path, type);
        if (read.status != ReadStatus::Ok)
            state.SkipWithError("file not read");
        // The rows are moved into the grid instead of copied.
        loaded.setTable(read.content.cols, std::move(read.content.rows));
        benchmark::DoNotOptimize(loaded.rows());
    }
    state.SetItemsProcessed(state.iterations() * FileRowCount);
}
BENCHMARK_CAPTURE(LoadHotItems, grd, TableFileType::Grd)
    ->Name("BM_LoadHotItems/grd/100000")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadHotItems, csv, TableFileType::Csv)
    ->Name("BM_LoadHotItems/csv/100000")
    ->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();

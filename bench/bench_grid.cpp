// Filling and sorting a hot items table of 10,000 rows.
//   cmake --build build --target bench_grid && build/bin/bench_grid

#include "base/shared_values.h"
#include "tables/grid.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

namespace {
constexpr int RowCount = 10000;

QList<QStringList> HotRows() {
    QRandomGenerator random(42);
    QList<QStringList> rows;
    rows.reserve(RowCount);
    for (int i = 0; i < RowCount; ++i) {
        const QString item = QString::number(110000000000LL + random.bounded(900000000));
        const QString price = QString("$%1.%2")
                                  .arg(random.bounded(1, 2000))
                                  .arg(random.bounded(100), 2, 10, QLatin1Char('0'));
        rows.append({QString::number(random.bounded(1, 60)), item,
                     "<font color=\"#006600\">" + price + "</font>", "-", "+$4.95 shipping",
                     "6/3/2016 2:22:10 PM",
                     "<a href=\"http://www.example.com/itm/" + item + "\">Nice lamp " +
                         QString::number(i) + "</a>"});
    }
    return rows;
}

// The number in a cell: its digits and decimal point, markup and currency ignored.
double NumberIn(const QString &cell) {
    QString digits;
    bool inTag = false;
    for (const QChar c : cell) {
        if (c == QLatin1Char('<'))
            inTag = true;
        else if (c == QLatin1Char('>'))
            inTag = false;
        else if (!inTag && (c.isDigit() || c == QLatin1Char('.')))
            digits.append(c);
    }
    return digits.toDouble();
}

int NumericOrder(int, const QString &a, const QString &b) {
    const double x = NumberIn(a);
    const double y = NumberIn(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

void AppendRowsOneByOne(benchmark::State &state) {
    const QList<QStringList> rows = HotRows();
    for (auto _ : state) {
        Grid grid;
        grid.resetToEmpty(HotColumnCount);
        for (const QStringList &row : rows)
            grid.appendDataRow(row);
        benchmark::DoNotOptimize(grid.rows());
    }
    state.SetItemsProcessed(state.iterations() * RowCount);
}
BENCHMARK(AppendRowsOneByOne)->Unit(benchmark::kMillisecond);

void SetRowsInOneReset(benchmark::State &state) {
    const QList<QStringList> rows = HotRows();
    for (auto _ : state) {
        Grid grid;
        grid.resetToEmpty(HotColumnCount);
        grid.setDataRows(rows);
        benchmark::DoNotOptimize(grid.rows());
    }
    state.SetItemsProcessed(state.iterations() * RowCount);
}
BENCHMARK(SetRowsInOneReset)->Unit(benchmark::kMillisecond);

void SortByPrice(benchmark::State &state) {
    const QList<QStringList> rows = HotRows();
    Grid grid;
    grid.resetToEmpty(HotColumnCount);
    grid.setComparer(NumericOrder);
    for (auto _ : state) {
        state.PauseTiming();
        grid.setDataRows(rows);
        state.ResumeTiming();
        grid.sortByColumn(ColPrice, Qt::AscendingOrder);
    }
    state.SetItemsProcessed(state.iterations() * RowCount);
}
BENCHMARK(SortByPrice)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();

// The history store on both engines: storing one 10,000-row run, and a
// search's chart query (runsOf) over 1,000 runs holding 1,000,000 rows; the
// SQLite file's bytes per stored row are reported with the query
// ("bytes_per_row"). PostgreSQL runs on a throw-away local cluster with its
// default settings (fsync on), started by the program.
//   cmake --build build --target bench_history && build/bin/bench_history

#include "bench_tables.h"
#include "history/history_store.h"
#include "support/postgres_cluster.h"
#include "tables/grid.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {
constexpr int StoredRows = 10000;
constexpr int ChartRuns = 1000;
constexpr int RowsPerChartRun = 1000;

struct Engines {
    QTemporaryDir dir;
    PostgresCluster cluster;
    QString sqliteFile(const QString &name) const { return dir.filePath(name); }
    QString postgres(const QString &database) {
        QString error;
        if (!cluster.createDatabase(database, &error))
            qFatal("%s", qPrintable(error));
        return cluster.address(database);
    }
};
Engines *engines = nullptr;

// A new, empty history (Google Benchmark may call a benchmark more than once).
QString Location(int engine, QString name) {
    static int made = 0;
    name += QString::number(++made);
    return engine == 0 ? engines->sqliteFile(name + QStringLiteral(".sqlite"))
                       : engines->postgres(name);
}

std::unique_ptr<HistoryStore> Open(const QString &location) {
    QString error;
    std::unique_ptr<HistoryStore> store = HistoryStore::open(location, &error);
    if (!store)
        qFatal("%s", qPrintable(error));
    return store;
}

SearchKey Key(const QString &terms) {
    SearchKey key;
    key.site = QStringLiteral("ebay.com");
    key.kind = QStringLiteral("keyword");
    key.terms = terms;
    key.category = QStringLiteral("-1");
    key.minimumBids = QStringLiteral("0");
    return key;
}

RunRecord HotRun(int rows, const QString &terms) {
    Grid table;
    FillHotTable(table, rows, QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
    return RunOfTable(table, Key(terms), QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC), 42,
                      QString());
}

// Engine 0 is SQLite, 1 PostgreSQL.
void StoreRun(benchmark::State &state) {
    const int engine = int(state.range(0));
    auto store = Open(Location(engine, QStringLiteral("store_run")));
    RunRecord run = HotRun(StoredRows, QStringLiteral("lamp"));
    qint64 at = run.ranAt.toMSecsSinceEpoch();
    for (auto _ : state) {
        run.ranAt = QDateTime::fromMSecsSinceEpoch(++at, Qt::UTC);
        if (!store->storeRun(run))
            state.SkipWithError(qPrintable(store->lastError()));
    }
    state.SetItemsProcessed(state.iterations() * StoredRows);
}
BENCHMARK(StoreRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The chart's history of each engine, filled once: 1,000 runs of one search
// with 1,000 rows each, and another search's run beside them.
struct ChartHistory {
    QString location;
    qint64 searchId = 0;
};

ChartHistory FillChartHistory(int engine) {
    ChartHistory history{Location(engine, QStringLiteral("chart")), 0};
    auto store = Open(history.location);
    RunRecord run = HotRun(RowsPerChartRun, QStringLiteral("nikon f3"));
    const qint64 start = run.ranAt.toMSecsSinceEpoch();
    for (int i = 0; i < ChartRuns; ++i) {
        run.ranAt = QDateTime::fromMSecsSinceEpoch(start + qint64(i) * 3600000, Qt::UTC);
        if (!store->storeRun(run))
            qFatal("%s", qPrintable(store->lastError()));
    }
    RunRecord other = HotRun(10, QStringLiteral("canon ae-1"));
    if (!store->storeRun(other))
        qFatal("%s", qPrintable(store->lastError()));
    history.searchId = run.searchId;
    return history;
}

void RunsOf(benchmark::State &state) {
    const int engine = int(state.range(0));
    static ChartHistory histories[2];
    if (histories[engine].location.isEmpty())
        histories[engine] = FillChartHistory(engine);
    const QString location = histories[engine].location;
    const qint64 searchId = histories[engine].searchId;
    auto store = Open(location);
    for (auto _ : state) {
        const QList<RunHeader> runs = store->runsOf(searchId);
        if (runs.size() != ChartRuns)
            state.SkipWithError("runsOf did not give every run");
        benchmark::DoNotOptimize(runs);
    }
    if (engine == 0) {
        store.reset(); // the log folded into the file
        state.counters["bytes_per_row"] =
            double(QFileInfo(location).size()) / (double(ChartRuns) * RowsPerChartRun + 10);
    }
}
BENCHMARK(RunsOf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    Engines started;
    QString error;
    if (!started.cluster.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    qputenv("PGPASSFILE", QFile::encodeName(started.cluster.passwordFile()));
    engines = &started;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// A category analysis of 10 top categories and their 100 subcategories (the
// top pages' category panels name them) from the fixture server, each page
// held back 200 ms, read one at a time and with 4 in flight.
//
//   build/bin/bench_collection
#include "base/abort_flag.h"
#include "base/status_panels.h"
#include "support/category_pages.h"
#include "support/fixture_server.h"
#include "support/scripted_dialogs.h"
#include "tools/category_analysis.h"
#include "tools/tool_files.h"
#include "web/page_fetcher.h"
#include "web/site_pages.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {
constexpr int PageCount = 100;
constexpr int PageDelayMs = 200;

// The same address the analysis asks for, so each fixture route answers exactly one of its
// requests.
QString PageAddress(int number) {
    return CategoryCountAddress(SiteUS, QString::number(number), QString(), false);
}

// The page, in two pieces with the delay between them.
void AddSlowPage(FixtureServer &server, int number, const QByteArray &body) {
    FixtureRoute route = FixtureRoute::exact(PageAddress(number), body);
    // Half the body plus one means exactly two chunks. A 1000-byte body goes as 501 and 499 bytes
    // with one 200 ms delay between them.
    route.chunkSize = int(body.size() / 2) + 1;
    route.chunkDelayMs = PageDelayMs;
    server.addRoute(route);
}

// Built once through TheSetup and shared by both in-flight settings, so the pages and the list
// file are made only once.
struct Setup {
    FixtureServer server;
    QTemporaryDir dir;
    QString listFile;

    Setup() {
        server.start();
        server.useAsProxy();
        QString lines;
        // 10 top-level categories of 10 subcategories each.
        for (int top = 0; top < 10; ++top) {
            lines += QStringLiteral("ebay.com|Top %1|%1{}\r\n").arg(top + 1);
            QList<QPair<int, QByteArray>> subcategories;
            for (int sub = 0; sub < 10; ++sub) {
                // Subcategory numbers run from 1000 to 1099. The top pages, numbered 1 to 10, each
                // name their ten subcategories.
                const int number = 1000 + top * 10 + sub;
                subcategories.append({number, "Sub " + QByteArray::number(number)});
                AddSlowPage(server, number, CategoryPage(QByteArray::number(number)));
            }
            AddSlowPage(server, top + 1, CategoryPage("10000", subcategories));
        }
        listFile = dir.filePath(CategoryListFileName);
        QFile file(listFile);
        if (file.open(QIODevice::WriteOnly))
            file.write(lines.toUtf8());
    }
};

Setup &TheSetup() {
    static Setup setup;
    return setup;
}

void BM_CategoryAnalysis(benchmark::State &state) {
    Setup &setup = TheSetup();
    AbortFlag abort;
    ScriptedDialogs dialogs;
    PageFetcher fetcher(abort, dialogs, setup.dir.filePath(QStringLiteral("cookies.txt")),
                        ProxyPolicy::System);
    StatusPanels status(CatAnPanelCount);
    // The benchmark argument sets how many pages are fetched at once, 1 or 4.
    ToolRunContext ctx{fetcher, dialogs, abort, status, int(state.range(0))};
    const QString tree = SiteFileName(SiteUS, setup.dir.filePath(CatsFileName));
    for (auto _ : state) {
        if (RunCategoryAnalysis(ctx, SiteUS, setup.listFile, tree) != CollectionOutcome::Done)
            state.SkipWithError("the run did not complete");
    }
    TreeLines nodes;
    LoadTreeFile(tree, nodes);
    // Eleven lines are taken off for the root and the ten top categories, so a complete run
    // reports 100.
    state.counters["subcategories"] = nodes.size() - 11;
}
} // namespace

// One run per setting, timed by the wall clock. With one page at a time, the 110 page delays alone
// add up to about 22 s.
BENCHMARK(BM_CategoryAnalysis)
    ->ArgName("in_flight")
    ->Arg(1)
    ->Arg(4)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

int main(int argc, char **argv) {
    // The Qt application must exist before the fixture server and fetcher are used in the
    // benchmark.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// A category analysis over 100 subcategory pages from the fixture server,
// each page held back 200 ms, read one at a time and with 4 in flight.
//
//   build/bin/bench_collection
#include "base/abort_flag.h"
#include "base/status_panels.h"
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

QString SubAddress(int number) {
    return QStringLiteral("http://www.ebay.com/sch/i.html?_sacat=") + QString::number(number);
}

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
            lines += QStringLiteral("ebay.com|Top %1|%1{").arg(top);
            for (int sub = 0; sub < 10; ++sub) {
                const int number = 1000 + top * 10 + sub;
                lines += QStringLiteral("Sub %1|%1|").arg(number) + SubAddress(number) + u'^';
                const QByteArray body = "<html><body><h1><span class=\"rcnt\">" +
                                        QByteArray::number(number) +
                                        "</span> results</h1></body></html>";
                FixtureRoute route = FixtureRoute::exact(SubAddress(number), body);
                // Two pieces with the delay between them.
                route.chunkSize = int(body.size() / 2) + 1;
                route.chunkDelayMs = PageDelayMs;
                server.addRoute(route);
            }
            lines += QStringLiteral("}\r\n");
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
    ToolRunContext ctx{fetcher, dialogs, abort, status, int(state.range(0))};
    const QString tree = SiteFileName(SiteUS, setup.dir.filePath(CatsFileName));
    for (auto _ : state) {
        if (RunCategoryAnalysis(ctx, SiteUS, setup.listFile, tree) != CollectionOutcome::Done)
            state.SkipWithError("the run did not complete");
    }
    TreeLines nodes;
    LoadTreeFile(tree, nodes);
    state.counters["subcategories"] = nodes.size() - 11;
}
} // namespace

BENCHMARK(BM_CategoryAnalysis)
    ->ArgName("in_flight")
    ->Arg(1)
    ->Arg(4)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

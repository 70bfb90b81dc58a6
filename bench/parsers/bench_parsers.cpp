// Parsing generated result pages into hot items rows, against a DOM parse of
// the same pages with gumbo plus a walk that finds the listing elements.
//
//   build/bin/bench_parsers --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "listing_page_generator.h"
#include "search/completed_listings_parser.h"
#include "search/current_listings_parser.h"
#include "search/hot_table.h"
#include "tables/grid.h"

#include <benchmark/benchmark.h>
#include <gumbo.h>

#include <QByteArray>
#include <QHash>

#include <cstring>

namespace {
const QString &Page(ListingLayout layout, int listings) {
    static QHash<QPair<int, int>, QString> pages;
    const QPair<int, int> key(int(layout), listings);
    if (!pages.contains(key))
        pages.insert(key, GenerateListingPage(layout, listings));
    return pages[key];
}

void ReportSize(benchmark::State &state, const QString &page, int rows) {
    const QByteArray bytes = page.toUtf8();
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    state.counters["page_MB"] = double(bytes.size()) / (1024 * 1024);
    state.counters["rows"] = rows;
}

void ParsePage(benchmark::State &state, ListingLayout layout) {
    const QString &page = Page(layout, int(state.range(0)));
    StatusPanels status(HotPanelCount);
    Grid table;
    for (auto _ : state) {
        SetHotGrid(table, status,
                   layout == ListingLayout::Completed ? ListingKind::Completed
                                                      : ListingKind::Current);
        if (layout == ListingLayout::Completed)
            ParseCompletedListingsPage(page, table, 0, false);
        else
            ParseCurrentListingsPage(page, table, 0);
        benchmark::DoNotOptimize(table.rows());
    }
    ReportSize(state, page, table.rows() - 1);
}

void BM_ParseCurrentPage(benchmark::State &state) {
    ParsePage(state, ListingLayout::Current);
}
void BM_ParseCompletedPage(benchmark::State &state) {
    ParsePage(state, ListingLayout::Completed);
}

// The same, starting from the page's bytes as they come off the network.
void BM_ParseCurrentPageFromBytes(benchmark::State &state) {
    const QByteArray bytes = Page(ListingLayout::Current, int(state.range(0))).toUtf8();
    StatusPanels status(HotPanelCount);
    Grid table;
    for (auto _ : state) {
        SetHotGrid(table, status, ListingKind::Current);
        ParseCurrentListingsPage(QString::fromUtf8(bytes), table, 0);
        benchmark::DoNotOptimize(table.rows());
    }
    ReportSize(state, QString::fromUtf8(bytes), table.rows() - 1);
}

int CountListingElements(const GumboNode *node) {
    if (node->type != GUMBO_NODE_ELEMENT)
        return 0;
    int found = 0;
    if (node->v.element.tag == GUMBO_TAG_LI) {
        const GumboAttribute *id = gumbo_get_attribute(&node->v.element.attributes, "id");
        if (id != nullptr && std::strncmp(id->value, "item", 4) == 0)
            ++found;
    }
    const GumboVector &children = node->v.element.children;
    for (unsigned int i = 0; i < children.length; ++i)
        found += CountListingElements(static_cast<const GumboNode *>(children.data[i]));
    return found;
}

void GumboBaseline(benchmark::State &state, ListingLayout layout) {
    const QByteArray bytes = Page(layout, int(state.range(0))).toUtf8();
    int listings = 0;
    for (auto _ : state) {
        GumboOutput *output = gumbo_parse_with_options(&kGumboDefaultOptions, bytes.constData(),
                                                       size_t(bytes.size()));
        listings = CountListingElements(output->root);
        gumbo_destroy_output(&kGumboDefaultOptions, output);
        benchmark::DoNotOptimize(listings);
    }
    ReportSize(state, QString::fromUtf8(bytes), listings);
}

void BM_GumboCurrentPage(benchmark::State &state) {
    GumboBaseline(state, ListingLayout::Current);
}
void BM_GumboCompletedPage(benchmark::State &state) {
    GumboBaseline(state, ListingLayout::Completed);
}
} // namespace

BENCHMARK(BM_ParseCurrentPage)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseCompletedPage)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseCurrentPageFromBytes)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GumboCurrentPage)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GumboCompletedPage)->Arg(200)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

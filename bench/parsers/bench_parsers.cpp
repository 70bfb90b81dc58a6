// Parsing generated result pages into hot items rows, against a DOM parse of
// the same pages with gumbo plus a walk that finds the listing elements; and
// the SSE2 scans of web/simd_search.h and AsciiLower, each against the plain
// scan it replaces, on the folded 200-listing page.
//
//   build/bin/bench_parsers --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
//
// The whole parse without the SSE2 paths: a second build folder configured
// with -DQUILLORY_PLAIN_SCAN=ON.
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "listing_page_generator.h"
#include "search/completed_listings_parser.h"
#include "search/current_listings_parser.h"
#include "search/hot_table.h"
#include "tables/grid.h"
#include "web/markup_scanner.h"
#include "web/text_helpers.h"

#include <benchmark/benchmark.h>
#include <gumbo.h>

#include <QByteArray>
#include <QHash>
#include <QStringMatcher>

#include <cstring>

namespace {
// Each layout and listing count is generated once, on first use, and kept for the life of the
// process. Generation stays out of every timed loop, and all benchmarks with the same arguments
// read the same page.
const QString &Page(ListingLayout layout, int listings) {
    static QHash<QPair<int, int>, QString> pages;
    const QPair<int, int> key(int(layout), listings);
    if (!pages.contains(key))
        pages.insert(key, GenerateListingPage(layout, listings));
    return pages[key];
}

// Bytes are the page's UTF-8 size, as it would arrive over the network, not its UTF-16 size in
// memory. Throughput counts that size once per iteration.
void ReportSize(benchmark::State &state, const QString &page, int rows) {
    const QByteArray bytes = page.toUtf8();
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    state.counters["page_MB"] = double(bytes.size()) / (1024 * 1024);
    state.counters["rows"] = rows;
}

// Times the whole path from page text to table rows, folding included, because FoldedPage is built
// inside the loop from the cached page.
void ParsePage(benchmark::State &state, ListingLayout layout) {
    const QString &page = Page(layout, int(state.range(0)));
    StatusPanels status(HotPanelCount);
    Grid table;
    for (auto _ : state) {
        // SetHotGrid runs before each parse, so every pass starts from a freshly set-up grid
        // rather than adding to the previous pass's rows. The kind given here must match the
        // parser chosen below.
        SetHotGrid(table, status,
                   layout == ListingLayout::Completed ? ListingKind::Completed
                                                      : ListingKind::Current);
        if (layout == ListingLayout::Completed)
            ParseCompletedListingsPage(FoldedPage(page), table, 0, false);
        else
            ParseCurrentListingsPage(FoldedPage(page), table, 0);
        benchmark::DoNotOptimize(table.rows());
    }
    // The listing count reported is the grid's row count less one.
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
    // The page is encoded once outside the loop, so every timed pass pays for UTF-8 decoding as
    // well as the parse.
    const QByteArray bytes = Page(ListingLayout::Current, int(state.range(0))).toUtf8();
    StatusPanels status(HotPanelCount);
    Grid table;
    for (auto _ : state) {
        SetHotGrid(table, status, ListingKind::Current);
        ParseCurrentListingsPage(FoldedPage(QString::fromUtf8(bytes)), table, 0);
        benchmark::DoNotOptimize(table.rows());
    }
    // This second decode only feeds the size report and lies outside the timed loop.
    ReportSize(state, QString::fromUtf8(bytes), table.rows() - 1);
}

// Counts li elements whose id begins with "item", at any depth, walking the tree depth first.
// Nodes that are not elements, such as text, add nothing and are not descended into.
int CountListingElements(const GumboNode *node) {
    if (node->type != GUMBO_NODE_ELEMENT)
        return 0;
    int found = 0;
    if (node->v.element.tag == GUMBO_TAG_LI) {
        const GumboAttribute *id = gumbo_get_attribute(&node->v.element.attributes, "id");
        // Comparing 4 characters is a prefix test, so "item1a" counts, and so would any id that
        // merely starts with "item".
        if (id != nullptr && std::strncmp(id->value, "item", 4) == 0)
            ++found;
    }
    const GumboVector &children = node->v.element.children;
    for (unsigned int i = 0; i < children.length; ++i)
        found += CountListingElements(static_cast<const GumboNode *>(children.data[i]));
    return found;
}

// DOM baseline: each pass parses the whole UTF-8 page into a tree, walks it to count listings and
// frees it, so allocation and release are both timed. The count is reported as rows for comparison
// with the parsers.
void GumboBaseline(benchmark::State &state, ListingLayout layout) {
    const QByteArray bytes = Page(layout, int(state.range(0))).toUtf8();
    int listings = 0;
    for (auto _ : state) {
        GumboOutput *output = gumbo_parse_with_options(&kGumboDefaultOptions, bytes.constData(),
                                                       size_t(bytes.size()));
        listings = CountListingElements(output->root);
        // Freeing inside the loop keeps memory flat across iterations and puts the release cost in
        // every pass.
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

namespace {
// The 200-listing current page is lower-cased once, on the first call. The scan benchmarks below
// share it, so folding is not part of their time.
const QString &FoldedListingPage() {
    static const QString lower = AsciiLower(Page(ListingLayout::Current, 200));
    return lower;
}

// Every occurrence of each marker the parsers look for, through the page.
const char16_t *const Markers[] = {u"<li id=\"item",  u"listingid", u"prc", u"timems=",
                                   u"class=\"ship\"", u"</li",      u"href"};

// Each search restarts one character after the last hit, so overlapping hits count and every
// marker's search crosses the whole page. That sets the byte figure: 2 bytes per UTF-16 character
// times 7 markers, so a page of 1,000,000 characters counts as 14,000,000 bytes per iteration.
template <typename Find> void FindAllMarkers(benchmark::State &state, Find find) {
    const QString &lower = FoldedListingPage();
    for (auto _ : state) {
        qsizetype hits = 0;
        for (const char16_t *marker : Markers) {
            for (qsizetype at = find(lower, QStringView(marker), 0); at >= 0;
                 at = find(lower, QStringView(marker), at + 1))
                ++hits;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * lower.size() * 2 *
                            int64_t(std::size(Markers)));
}

void BM_FindMarkers_Sse2(benchmark::State &state) {
    FindAllMarkers(state, [](QStringView text, QStringView marker, qsizetype from) {
        return FindIn(text, marker, from);
    });
}
void BM_FindMarkers_IndexOf(benchmark::State &state) {
    FindAllMarkers(state, [](QStringView text, QStringView marker, qsizetype from) {
        return text.indexOf(marker, from);
    });
}
// Matchers are built before FindAllMarkers starts its loop, so only searching is timed. Lookup
// uses the marker's pointer, which matches because each view wraps the same array the Markers
// entry points to.
void BM_FindMarkers_StringMatcher(benchmark::State &state) {
    // One matcher per marker, made once, as a caller that keeps them would.
    QHash<const char16_t *, QStringMatcher *> matchers;
    for (const char16_t *marker : Markers)
        matchers.insert(marker, new QStringMatcher(QStringView(marker)));
    FindAllMarkers(state, [&](QStringView text, QStringView marker, qsizetype from) {
        return matchers.value(marker.utf16())->indexIn(text, from);
    });
    // The matchers were allocated with new, so they are deleted once all iterations have run.
    qDeleteAll(matchers);
}

// Field rules hop a few hundred characters at a time: "class=" to the next "</span".
template <typename Find> void ShortHops(benchmark::State &state, Find find) {
    const QString &lower = FoldedListingPage();
    for (auto _ : state) {
        qsizetype hits = 0;
        // Each hit on "class=" starts a second, short search for the nearest "</span" from the
        // same place, so the time reflects many short searches rather than one long scan. The
        // outer search resumes one past each hit.
        for (qsizetype at = find(lower, u"class=", 0); at >= 0;
             at = find(lower, u"class=", at + 1)) {
            benchmark::DoNotOptimize(find(lower, u"</span", at));
            ++hits;
        }
        benchmark::DoNotOptimize(hits);
    }
}
void BM_ShortHops_Sse2(benchmark::State &state) {
    ShortHops(state, [](QStringView text, QStringView marker, qsizetype from) {
        return FindIn(text, marker, from);
    });
}
void BM_ShortHops_IndexOf(benchmark::State &state) {
    ShortHops(state, [](QStringView text, QStringView marker, qsizetype from) {
        return text.indexOf(marker, from);
    });
}

// Reference fold, one unit at a time: setting bit 0x20 only on A to Z turns 'A' (0x41) into 'a'
// (0x61). Every other UTF-16 unit, non-ASCII letters included, is copied unchanged. The string can
// start uninitialised because every position is written.
QString PlainLower(QStringView text) {
    QString lower(text.size(), Qt::Uninitialized);
    const char16_t *src = text.utf16();
    char16_t *dst = reinterpret_cast<char16_t *>(lower.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = src[i];
        dst[i] = (c >= u'A' && c <= u'Z') ? char16_t(c | 0x20) : c;
    }
    return lower;
}

// Both fold variants read the unfolded 200-listing current page from the cache; bytes are counted
// as UTF-16, 2 per character.
template <typename Fold> void FoldPage(benchmark::State &state, Fold fold) {
    const QString &page = Page(ListingLayout::Current, 200);
    for (auto _ : state)
        benchmark::DoNotOptimize(fold(page));
    state.SetBytesProcessed(int64_t(state.iterations()) * page.size() * 2);
}
void BM_FoldPage_Sse2(benchmark::State &state) {
    FoldPage(state, [](const QString &page) { return AsciiLower(page); });
}
void BM_FoldPage_PlainLoop(benchmark::State &state) {
    FoldPage(state, [](const QString &page) { return PlainLower(page); });
}

// The balancing scan's step: the next "<" + tag or "</" + tag.
qsizetype PlainTagEdge(QStringView lower, QStringView tag, qsizetype from, bool *closing) {
    // Visits each '<' from `from` on and tests whether the tag name follows it, after a '/' when
    // there is one. Because closing is set for every candidate tried, after a match it tells
    // whether the edge closes. Returns -1 once no '<' is left.
    for (qsizetype at = lower.indexOf(u'<', from); at >= 0; at = lower.indexOf(u'<', at + 1)) {
        const QStringView rest = lower.sliced(at + 1);
        *closing = rest.startsWith(u'/');
        if (rest.sliced(*closing ? 1 : 0).startsWith(tag))
            return at;
    }
    return -1;
}
template <typename Edge> void TagEdges(benchmark::State &state, Edge edge) {
    const QString &lower = FoldedListingPage();
    for (auto _ : state) {
        qsizetype edges = 0;
        bool closing = false;
        // The three tags are scanned in turn over the whole page, each restarting one past the
        // last edge. Only the count of edges is kept.
        for (const char16_t *tag : {u"li", u"span", u"div"}) {
            for (qsizetype at = edge(lower, QStringView(tag), 0, &closing); at >= 0;
                 at = edge(lower, QStringView(tag), at + 1, &closing))
                ++edges;
        }
        benchmark::DoNotOptimize(edges);
    }
}
void BM_TagEdges_Sse2(benchmark::State &state) {
    // FindTagEdge is passed as it stands, so it must take the same arguments as PlainTagEdge.
    TagEdges(state, FindTagEdge);
}
void BM_TagEdges_LessThanLoop(benchmark::State &state) {
    TagEdges(state, PlainTagEdge);
}

// The clean-up check of a result region: could any of its patterns occur?
void BM_CleanupCheck_Sse2(benchmark::State &state) {
    const QString &lower = FoldedListingPage();
    for (auto _ : state) {
        qsizetype candidates = 0;
        // Every candidate is counted, resuming one past each, so the whole page is scanned even
        // after the first hit.
        for (qsizetype at = FindCleanupCandidate(lower); at >= 0;
             at = FindCleanupCandidate(lower, at + 1))
            ++candidates;
        benchmark::DoNotOptimize(candidates);
    }
}
void BM_CleanupCheck_IndexOf(benchmark::State &state) {
    const QString &lower = FoldedListingPage();
    for (auto _ : state) {
        bool any = false;
        // The search comes before `any` in the expression, so every pattern is searched across the
        // whole page even after one is found. The work therefore stays the same whatever the page
        // holds.
        for (const char16_t *pattern :
             {u"\u00c3", u"&atilde;", u"&#195;", u"\u00c2", u"&acirc;", u"&#194;", u"&#160;"})
            any = QStringView(lower).indexOf(QStringView(pattern)) >= 0 || any;
        benchmark::DoNotOptimize(any);
    }
}
} // namespace

// 20, 200 and 2,000 listings show how parse time grows with the page. The parsers and the gumbo
// baseline read the same cached pages for each count.
BENCHMARK(BM_ParseCurrentPage)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseCompletedPage)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseCurrentPageFromBytes)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GumboCurrentPage)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GumboCompletedPage)->Arg(200)->Unit(benchmark::kMillisecond);
// The scan benchmarks take no argument; each works on the folded 200-listing page.
BENCHMARK(BM_FindMarkers_Sse2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindMarkers_IndexOf)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindMarkers_StringMatcher)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShortHops_Sse2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShortHops_IndexOf)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FoldPage_Sse2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FoldPage_PlainLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TagEdges_Sse2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TagEdges_LessThanLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CleanupCheck_Sse2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CleanupCheck_IndexOf)->Unit(benchmark::kMicrosecond);

// BENCHMARK_MAIN supplies main, which reads the benchmark flags and runs every benchmark
// registered above.
BENCHMARK_MAIN();

// Reading today's result pages ("s-card" listings): a generated page of 60
// listings is about 3 MB, as eBay's pages are, and the time grows with the
// page's size. Pages of the 2026 layout ("search-evo", 60 cards in about
// 1.2 MB) come from listing_page_generator.
//
//   build/bin/bench_layouts --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//   build/bin/bench_layouts --write-page /tmp/scard_3mb.html   (the 60-listing page as a file)

#include "base/save_file.h"
#include "base/status_panels.h"
#include "listing_page_generator.h"
#include "search/completed_listings_parser.h"
#include "search/current_listings_parser.h"
#include "search/hot_table.h"
#include "search/listing_layout.h"
#include "tables/grid.h"
#include "web/text_helpers.h"

#include <benchmark/benchmark.h>

#include <QHash>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

namespace {
// About 50 KB of markup per listing: pictures with many sizes, icons,
// tracking attributes and a hidden menu, around the fields the reader needs.
QString Card(int index, QRandomGenerator &random) {
    const QString item = QString::number(227439000000LL + index);
    const QString hex = QString::number(227439000000LL + index, 16);
    QString card;
    card.reserve(52 * 1024);
    card += QStringLiteral("<li class=\"s-card s-card--horizontal s-card--dark-solt-links-blue\" "
                           "id=\"item%1\" data-listingid=\"%2\" data-view=\"mi:1686|iid:%3\">")
                .arg(hex, item, QString::number(index + 1));
    card += QStringLiteral("<div class=\"su-card-container su-card-container--horizontal\">"
                           "<div class=\"su-media su-media--image\"><div class=\"su-image\">");
    for (int i = 0; i < 64; ++i) {
        card += QStringLiteral("<img class=\"s-card__image\" loading=\"lazy\" "
                               "src=\"https://i.ebayimg.com/images/g/%1/s-l%2.webp\" "
                               "srcset=\"https://i.ebayimg.com/images/g/%1/s-l140.webp 140w, "
                               "https://i.ebayimg.com/images/g/%1/s-l225.webp 225w, "
                               "https://i.ebayimg.com/images/g/%1/s-l500.webp 500w\" "
                               "alt=\"Lamp picture %3\">")
                    .arg(QString::number(random.generate(), 36), QString::number(140 + i),
                         QString::number(i));
    }
    card += QStringLiteral("</div></div><div class=\"su-card-container__content\">"
                           "<div class=\"su-card-container__header\">");
    card += QStringLiteral("<a class=\"su-link s-card__link\" href=\"https://www.ebay.com/itm/%1"
                           "?_skw=lamp&amp;hash=item%2:g:AbCdEf&amp;itmprp=enc%3AAQAKAAAA\" "
                           "target=\"_blank\"><div role=\"heading\" aria-level=\"3\" "
                           "class=\"s-card__title\"><span class=\"su-styled-text primary "
                           "default\">Vintage brass desk lamp number %3</span><span "
                           "class=\"clipped\">Opens in a new window or tab</span></div></a>")
                .arg(item, hex, QString::number(index));
    card += QStringLiteral("<div class=\"s-card__subtitle-row\"><div class=\"s-card__subtitle\">"
                           "<span class=\"su-styled-text secondary default\">Pre-Owned</span>"
                           "</div></div></div><div class=\"su-card-container__attributes\">"
                           "<div class=\"su-card-container__attributes__primary\">");
    card += QStringLiteral("<div class=\"s-card__attribute-row\"><span class=\"su-styled-text "
                           "primary bold large-1 s-card__price\">$%1.99</span></div>")
                .arg(10 + index);
    card += QStringLiteral("<div class=\"s-card__attribute-row\"><span class=\"su-styled-text "
                           "secondary default\">%1 bids</span><span> · </span><span "
                           "class=\"su-styled-text secondary default s-card__time-left\">%2d "
                           "7h left</span><span class=\"s-card__time-end\">(Sat, 04:00 PM)"
                           "</span></div>")
                .arg(index % 17)
                .arg(index % 7);
    card += QStringLiteral("<div class=\"s-card__attribute-row\"><span class=\"su-styled-text "
                           "secondary large\">+$10.57 delivery</span></div>"
                           "<div class=\"s-card__attribute-row\"><span class=\"su-styled-text "
                           "secondary default\">or Best Offer</span></div>"
                           "<div class=\"s-card__attribute-row\"><span class=\"su-styled-text "
                           "secondary large\">Located in United States</span></div></div>");
    // The seller with the feedback, then the hidden menu and icons that make
    // up most of a real card.
    card += QStringLiteral("<div class=\"su-card-container__attributes__secondary\">"
                           "<div class=\"s-card__attribute-row\"><span class=\"su-styled-text "
                           "primary large\">lampseller%1</span><span> </span><span "
                           "class=\"su-styled-text positive large\">99.%2% positive (%3.4K)"
                           "</span></div>")
                .arg(index)
                .arg(index % 10)
                .arg(index % 90 + 1);
    for (int i = 0; i < 96; ++i) {
        card += QStringLiteral("<div class=\"s-card__footer-row\"><button class=\"icon-btn\" "
                               "aria-label=\"Watch\" data-track=\"{&quot;eventFamily&quot;:"
                               "&quot;LST&quot;,&quot;eventAction&quot;:&quot;ACTN&quot;,"
                               "&quot;id&quot;:%1}\"><svg class=\"icon icon--heart-16\" "
                               "focusable=\"false\" aria-hidden=\"true\"><use "
                               "href=\"#icon-heart-16\"></use></svg></button></div>")
                    .arg(random.generate());
    }
    card += QStringLiteral("</div></div></div></div></li>\n");
    return card;
}

QString GenerateSCardPage(int listings) {
    QRandomGenerator random(7);
    QString page = QStringLiteral(
        "<!DOCTYPE html><html lang=\"en\"><head><title>lamp for sale | eBay</title>");
    for (int i = 0; i < 200; ++i) {
        page += QStringLiteral("<link rel=\"preload\" href=\"https://ir.ebaystatic.com/rs/c/"
                               "search-%1.js\" as=\"script\">")
                    .arg(i);
    }
    page += QStringLiteral("</head><body><div class=\"srp-controls__row-2\"><h1 "
                           "class=\"srp-controls__count-heading\"><span class=\"BOLD\">1,800"
                           "</span><!--F/--><!--F#f_0-->+ results for <span class=\"BOLD\">lamp"
                           "</span></h1></div><ul class=\"srp-results srp-list clearfix\">\n");
    for (int i = 0; i < listings; ++i)
        page += Card(i, random);
    page += QStringLiteral("</ul><footer><ul>");
    for (int i = 0; i < 300; ++i)
        page += QStringLiteral("<li class=\"gh-footer__item\"><a href=\"https://www.ebay.com/"
                               "help/%1\">Help %1</a></li>")
                    .arg(i);
    page += QStringLiteral("</ul></footer></body></html>");
    return page;
}

const QString &Page(int listings) {
    static QHash<int, QString> pages;
    if (!pages.contains(listings))
        pages.insert(listings, GenerateSCardPage(listings));
    return pages[listings];
}

void Report(benchmark::State &state, const QString &page, int rows) {
    const qint64 bytes = page.toUtf8().size();
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    state.SetComplexityN(bytes);
    state.counters["page_MB"] = double(bytes) / (1024 * 1024);
    state.counters["rows"] = rows;
}

// From the page text to the table rows, as a search reads each page.
void BM_ParseSCardPage(benchmark::State &state) {
    const QString &page = Page(int(state.range(0)));
    StatusPanels status(HotPanelCount);
    Grid table;
    for (auto _ : state) {
        SetHotGrid(table, status, ListingKind::Current);
        ParseCurrentListingsPage(FoldedPage(page), table, 0);
        benchmark::DoNotOptimize(table.rows());
    }
    Report(state, page, table.rows() - 1);
}

// The reader alone, on a page already folded to lower case.
void BM_ReadSCardListings(benchmark::State &state) {
    const QString &page = Page(int(state.range(0)));
    const QString lower = AsciiLower(page);
    const FoldedText folded{page, lower};
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        const LayoutMarkers *layout = DetectListingLayout(folded);
        ForEachLayoutListing(folded, *layout, ListingKind::Current, [&](const HotListing &listing) {
            // Rows count only with their market fields read.
            if (listing.seller != QLatin1String("-") && listing.offer != QLatin1String("-") &&
                listing.location != QLatin1String("-"))
                ++rows;
        });
        benchmark::DoNotOptimize(rows);
    }
    if (rows != int(state.range(0)))
        state.SkipWithError("the market fields of some listings were not read");
    Report(state, page, rows);
}

const QString &EvoPage(ListingLayout layout) {
    static const QString current = GenerateSearchEvoPage(ListingLayout::Current, 60);
    static const QString completed = GenerateSearchEvoPage(ListingLayout::Completed, 60);
    return layout == ListingLayout::Current ? current : completed;
}

// A search-evo page of 60 cards (about 1.2 MB) from its text to the table
// rows, folding included: arg 0 current, 1 completed (sold) listings.
void BM_ParseSearchEvoPage(benchmark::State &state) {
    const bool completed = state.range(0) == 1;
    const QString &page = EvoPage(completed ? ListingLayout::Completed : ListingLayout::Current);
    StatusPanels status(HotPanelCount);
    Grid table;
    for (auto _ : state) {
        SetHotGrid(table, status, completed ? ListingKind::Completed : ListingKind::Current);
        if (completed)
            ParseCompletedListingsPage(FoldedPage(page), table, 0, false);
        else
            ParseCurrentListingsPage(FoldedPage(page), table, 0);
        benchmark::DoNotOptimize(table.rows());
    }
    if (table.rows() != 61)
        state.SkipWithError("the page's 60 listings were not all read");
    Report(state, page, table.rows() - 1);
}

// Folding alone: the copy ParseSCardPage makes before reading. Its time per
// MB rises once the page and its copy no longer fit the caches.
void BM_FoldSCardPage(benchmark::State &state) {
    const QString &page = Page(int(state.range(0)));
    for (auto _ : state) {
        const FoldedPage folded(page);
        benchmark::DoNotOptimize(folded.view().lower.data());
    }
    Report(state, page, 0);
}

// An attribute looked up past an inline script of JSON data, as pages carry
// them: every "id" of the script is text between tags and must be passed
// over at little cost. 2,000 to 32,000 records: about 60 KB to 1 MB.
void BM_FindAttributeAfterScript(benchmark::State &state) {
    QString page = QStringLiteral("<html><body><script type=\"application/json\">[");
    for (int i = 0; i < state.range(0); ++i)
        page += QStringLiteral("{\"id\":%1,\"name\":\"item %1\"},").arg(i);
    page += QStringLiteral("{}]</script><div id=\"results\">x</div></body></html>");
    const FoldedPage folded(page);
    qsizetype found = -1;
    for (auto _ : state) {
        found = FindElementWithAttribute(folded, u"id", u"results");
        benchmark::DoNotOptimize(found);
    }
    if (found < 0)
        state.SkipWithError("the results element was not found");
    state.SetComplexityN(page.size());
    state.counters["page_KB"] = double(page.size()) / 1024;
}
} // namespace

// 20 to 160 listings: about 1 to 8 MB (20, 40, 80, 160 double the page;
// 60 is the usual 3 MB page).
BENCHMARK(BM_ParseSCardPage)
    ->Arg(20)
    ->Arg(40)
    ->Arg(60)
    ->Arg(80)
    ->Arg(120)
    ->Arg(160)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ReadSCardListings)
    ->Arg(20)
    ->Arg(40)
    ->Arg(60)
    ->Arg(80)
    ->Arg(120)
    ->Arg(160)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK(BM_ParseSearchEvoPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_FoldSCardPage)
    ->Arg(20)
    ->Arg(40)
    ->Arg(60)
    ->Arg(80)
    ->Arg(120)
    ->Arg(160)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_FindAttributeAfterScript)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Arg(32000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// "bench_layouts --write-page FILE [LISTINGS]" writes the generated page (60
// listings, about 3 MB, by default) for timing whole runs of
// "quillory-cli parse FILE"; otherwise the benchmarks run.
int main(int argc, char **argv) {
    if (argc >= 3 && qstrcmp(argv[1], "--write-page") == 0) {
        const int listings = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 60;
        const QString error = WriteFileWhole(QString::fromLocal8Bit(argv[2]),
                                             GenerateSCardPage(std::max(1, listings)).toUtf8());
        if (!error.isEmpty())
            fprintf(stderr, "%s\n", qPrintable(error));
        return error.isEmpty() ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

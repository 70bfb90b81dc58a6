// The result filter with all six rows checked, the word analysis in normal
// mode and the summary, on generated hot items tables of 10,000 and 100,000 rows;
// the interest read from a generated item page of 1 MB.
//   cmake --build build --target bench_analysis && build/bin/bench_analysis

#include "bench_tables.h"

#include "analysis/item_interest.h"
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
// Times one filter pass with the bids, price, BIN, shipping, time-left and title rows all set. The
// source table is built once. Because the result is read back from hot, hot is copied from source
// before every pass with the timer paused, so each pass starts from the same full table and only
// ExecuteFilter is measured.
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
    // PauseTiming and ResumeTiming keep the copy out of the measured time, though they add a
    // little overhead to each pass.
    for (auto _ : state) {
        state.PauseTiming();
        hot.copyFrom(source);
        state.ResumeTiming();
        ExecuteFilter(hot, undo, work, status, options, dialogs, now);
        // Row 0 of the grid holds the captions, so the number of data rows is rows() minus one.
        kept = hot.rows() - 1;
    }
    // Every pass starts from the same copy and the same now, so the last pass's count stands for
    // all of them.
    state.counters["kept"] = kept;
    // Together with Complexity(), this lets Google Benchmark fit the time against the row count,
    // here 10,000 and 100,000.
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
    // The same words grid and context serve every pass, and the counter below reads the grid as
    // the last pass left it.
    WordCountContext ctx{dialogs, abort, status, {}};
    for (auto _ : state) {
        RunWordCount(hot, WordMode::Normal, words, ctx);
        // DoNotOptimize keeps the compiler from dropping the work whose result is otherwise
        // unused.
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
    // A fixed seed gives the same rows on every run, so times and the sold counter can be compared
    // between runs.
    QRandomGenerator random(9);
    QList<QStringList> rows{{"Bids", "Item #", "Price", "BIN", "Shipping", "Ended", "Item Title"}};
    rows.reserve(rowCount + 1);
    for (int i = 0; i < rowCount; ++i) {
        // Item numbers count up from 120000000000, one per row, so no two rows share an item
        // number.
        const QString item = QString::number(120000000000LL + i);
        // Dollars are 1 to 1999 and cents 0 to 99, padded to two digits; for example, 7 and 5 give
        // "$7.05".
        const QString amount = QString("$%1.%2")
                                   .arg(random.bounded(1, 2000))
                                   .arg(random.bounded(100), 2, 10, QLatin1Char('0'));
        // bounded(5) == 0 holds about one time in five, which turns the price into a range ending
        // at $2,500.00.
        QString price = random.bounded(5) == 0 ? amount + " to $2,500.00" : amount;
        // This check runs after the range is made, so an unreadable "-" can also replace a range.
        if (random.bounded(100) == 0)
            price = QStringLiteral("-");
        // bounded(4) != 0 is true three times in four, and a sold row gets the green colour.
        const bool sold = random.bounded(4) != 0;
        // A Buy It Now row shows 0 bids and the bold italic BIN text; the other rows get 0 to 29
        // bids and "-".
        const bool buyItNow = random.bounded(2) == 0;
        rows.append(
            {buyItNow ? QStringLiteral("0") : QString::number(random.bounded(0, 30)), item,
             QString("<font color=\"%1\">%2</font>").arg(sold ? "#006600" : "#FF0000", price),
             buyItNow ? QStringLiteral("<i><b>Buy It Now</b></i>") : QStringLiteral("-"),
             QStringLiteral("Free shipping"), QStringLiteral("Nov 2, 2025"),
             "<a href=\"http://www.ebay.com/itm/" + item + "\">Lamp " + item + "</a>"});
    }
    // The rows include the caption row first, and the seven columns match the seven captions.
    table.setTable(7, rows);
}

// The table is built once outside the loop, so only SummarizeTable is timed; the sold count of the
// last pass becomes the counter.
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

// This runs only at 100,000 rows and has no Complexity() call, so no fit is made; it reads the
// current listings' asking prices.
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

// Completed listings of today's searches with every market column: five
// condition texts, a few thousand sellers, a year of end dates, paid and free
// delivery, a tenth from abroad and a few sales by offer. The run is the whole
// summary with its lines, as Summary, Copy and Save make it.
void FillCompletedMarket(Grid &table, int rowCount) {
    // Seed 11 keeps this table apart from the other fixed tables, and the same on every run.
    QRandomGenerator random(11);
    const QStringList captions = {"Bids",           "Item #",     "Price",     "BIN",    "Shipping",
                                  "Ended",          "Item Title", "Condition", "Seller", "Feedback",
                                  "Feedback Count", "Location",   "Offer"};
    const QStringList conditions = {"Brand New", "Pre-Owned", "New (Other)",
                                    "Certified - Refurbished", "For parts or not working"};
    const QStringList months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    QList<QStringList> rows{captions};
    rows.reserve(rowCount + 1);
    for (int i = 0; i < rowCount; ++i) {
        const QString item = QString::number(130000000000LL + i);
        const QString price = QString("$%1.%2")
                                  .arg(random.bounded(1, 2000))
                                  .arg(random.bounded(100), 2, 10, QLatin1Char('0'));
        const bool sold = random.bounded(4) != 0;
        // Days run from 1 to 28, so each date is valid in every month, February included.
        const QString ended =
            months[random.bounded(12)] + " " + QString::number(random.bounded(1, 29)) + ", 2026";
        // About one row in three has free delivery; the others pay 1.99 to 29.99.
        const QString ship = random.bounded(3) == 0
                                 ? QStringLiteral("Free delivery")
                                 : "+$" + QString::number(random.bounded(1, 30)) + ".99 delivery";
        // The cells follow the thirteen captions in order. Sellers come from 3,000 names and the
        // feedback text is the same on every row.
        rows.append(
            {QString::number(random.bounded(0, 30)), item,
             QString("<font color=\"%1\">%2</font>").arg(sold ? "#006600" : "#FF0000", price),
             QStringLiteral("-"), ship, ended,
             "<a href=\"https://www.ebay.com/itm/" + item + "\">Lamp " + item + "</a>",
             conditions[random.bounded(conditions.size())],
             "seller" + QString::number(random.bounded(3000)), QStringLiteral("99.2"),
             QString::number(random.bounded(20000)),
             random.bounded(10) == 0 ? QStringLiteral("China") : QStringLiteral("United States"),
             random.bounded(20) == 0 ? QStringLiteral("Offer accepted") : QStringLiteral("-")});
    }
    // The column count is taken from the captions, so the table keeps the same width as that list.
    table.setTable(int(captions.size()), rows);
}

// Times the summary together with the text made from it. The weeks counter shows how many weeks
// the market section found in the spread of end dates.
void SummaryWithEverySection(benchmark::State &state) {
    Grid table;
    FillCompletedMarket(table, int(state.range(0)));
    qsizetype weeks = 0;
    for (auto _ : state) {
        const SearchSummary summary = SummarizeTable(table);
        weeks = summary.market.weeks.size();
        benchmark::DoNotOptimize(SummaryText(summary));
    }
    state.counters["weeks"] = double(weeks);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(SummaryWithEverySection)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// An item page of today's form and size (about 1 MB): the page's model in a
// script that names the interest classes again and again, a head of styles,
// the item's places, then the description and rows of other listings.
QString LargeItemPage() {
    QString page = QStringLiteral(
        "<!DOCTYPE html><html lang=en><head><meta charset=utf-8><title>Brown Betty teapot | "
        "eBay</title><style>");
    // 2,000 style rules repeat the interest class names, so the head holds many matches that carry
    // no figures.
    for (int i = 0; i < 2000; ++i)
        page += QStringLiteral(".x-ebay-signal__r%1,.x-watch-heart-btn--s%1{margin:%1px}").arg(i);
    page += QStringLiteral("</style><script>$vi_ssr={\"modules\":[");
    // 3,000 script modules hold "N viewed in the last 24 hours" with N from 0 to 2999. A reader
    // that took the first such text would return 0 instead of the body's 164.
    for (int i = 0; i < 3000; ++i)
        page += QStringLiteral("{\"cls\":\"x-ebay-signal\",\"text\":\"%1 viewed in the last 24 "
                               "hours\",\"watch\":\"x-watch-heart-btn\",\"q\":\"x-quantity__"
                               "availability\",\"n\":%1},")
                    .arg(i);
    page += QStringLiteral("{}]};</script></head><body class=\"vi-evo skin-large\"><div "
                           "id=mainContent class=vim-main>");
    // The only real figures on the page are 139 watchers, 164 viewed, 10 available and 22 sold,
    // and the check after the loop compares against them.
    page += QStringLiteral(
        "<div class=\"vim x-item-title\"><h1 class=x-item-title__mainTitle><span "
        "class=\"ux-textspans ux-textspans--BOLD\">Brown Betty teapot 6 cup</span></h1></div>"
        "<div class=\"vim x-watch-heart-btn\"><button class=x-watch-heart-btn-icon type=button>"
        "<span class=x-watch-heart-btn-text>139 watchers</span></button></div>"
        "<div class=\"vim x-ebay-signal\"><div class=ux-section-icon-with-details__data><span "
        "class=\"ux-textspans ux-textspans--BOLD\">People want this.</span> <span "
        "class=ux-textspans>164 viewed in the last 24 hours</span></div></div>"
        "<div class=\"vim x-quantity\"><div class=x-quantity__availability id=qtyAvailability>"
        "<span class=\"ux-textspans ux-textspans--SECONDARY\">10 available</span><span "
        "class=\"ux-textspans ux-textspans--EMPHASIS\">22 sold</span></div></div>");
    // Filler rows are added until the text reaches 1,000,000 UTF-16 characters, so the page passes
    // the size by less than one row.
    while (page.size() < 1000 * 1000)
        page += QStringLiteral("<div class=\"ux-layout-section-evo__row\"><span "
                               "class=ux-textspans>Material: Ceramic</span><span "
                               "class=\"ux-textspans ux-textspans--SECONDARY\">Brown</span></div>");
    return page + QStringLiteral("</div></body></html>");
}

// The page is built once, outside the timed loop, and each pass reads the whole page again.
void ReadItemPageInterest(benchmark::State &state) {
    const QString page = LargeItemPage();
    ItemInterest interest;
    for (auto _ : state) {
        interest = ReadItemInterest(page);
        benchmark::DoNotOptimize(interest.views.data());
    }
    // The last pass's result must match the four body figures. Otherwise the run is marked as an
    // error instead of reporting the time of a wrong read.
    if (interest.views != QLatin1String("164") || interest.watchers != QLatin1String("139") ||
        interest.sold != QLatin1String("22") || interest.available != QLatin1String("10"))
        state.SkipWithError("the page was read wrong");
    state.counters["page_chars"] = double(page.size());
}
BENCHMARK(ReadItemPageInterest)->Unit(benchmark::kMillisecond);
} // namespace

// The Qt application object exists for the whole run. benchmark::Initialize takes the --benchmark
// flags out of argc and argv before any benchmark runs.
int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

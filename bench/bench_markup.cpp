// A hostile cell of up to 1 MB (1,048,576 characters): "<a " over and over,
// which made the cell markup reader go to the end of the text for every "<",
// and "&" over and over, which made entity decoding look to the end for a
// ";" after every "&". Each is read through the cell markup reader, the
// entity decoders and the HTML export of a table that holds it, at 256 KB,
// 512 KB and 1 MB: the times grow linearly with the cell.
//   cmake --build build --target bench_markup && build/bin/bench_markup

#include "search/listing_blocks.h"
#include "tables/table_formats.h"
#include "web/cell_markup.h"
#include "web/text_helpers.h"

#include <benchmark/benchmark.h>

namespace {
constexpr qsizetype Megabyte = 1 << 20;

// The cell of `size` characters: the piece repeated, cut at the size.
QString HostileCell(const QString &piece, qsizetype size) {
    return piece.repeated(size / piece.size() + 1).left(size);
}

QString CellOf(const benchmark::State &state) {
    return HostileCell(state.range(0) == 0 ? QStringLiteral("<a ") : QStringLiteral("&"),
                       state.range(1));
}

void SetLabels(benchmark::State &state) {
    state.SetLabel(state.range(0) == 0 ? "<a repeated" : "& repeated");
    state.SetBytesProcessed(state.iterations() * state.range(1) * qsizetype(sizeof(QChar)));
}

void BM_ProgramMarkup(benchmark::State &state) {
    const QString cell = CellOf(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(ProgramMarkup(cell));
    SetLabels(state);
}

void BM_DecodeHtmlEntities(benchmark::State &state) {
    const QString cell = CellOf(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeHtmlEntities(cell));
    SetLabels(state);
}

void BM_ShownText(benchmark::State &state) {
    const QString cell = CellOf(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(ShownText(cell));
    SetLabels(state);
}

void BM_DecodeEntities(benchmark::State &state) {
    const QString cell = CellOf(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeEntities(cell));
    SetLabels(state);
}

void BM_DecodeCharacterReferences(benchmark::State &state) {
    const QString cell = CellOf(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeCharacterReferences(cell));
    SetLabels(state);
}

// The text of the HTML file a table holding the cell is saved as, and its
// bytes (UTF-8 with a byte-order mark, as the save writes them).
void BM_SaveAsHtml(benchmark::State &state) {
    const TableContent table{2, {{"Bids", "Item Title"}, {"1", CellOf(state)}}, {}};
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeText(HtmlDocument(table), TextEncoding::Utf8Bom));
    SetLabels(state);
}

// Both cells at 256 KB, 512 KB and 1 MB.
void Sizes(benchmark::internal::Benchmark *b) {
    for (const int piece : {0, 1}) {
        for (const qsizetype size : {Megabyte / 4, Megabyte / 2, Megabyte})
            b->Args({piece, size});
    }
    b->ArgNames({"piece", "chars"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ProgramMarkup)->Apply(Sizes);
BENCHMARK(BM_DecodeHtmlEntities)->Apply(Sizes);
BENCHMARK(BM_ShownText)->Apply(Sizes);
BENCHMARK(BM_DecodeEntities)->Apply(Sizes);
BENCHMARK(BM_DecodeCharacterReferences)->Apply(Sizes);
BENCHMARK(BM_SaveAsHtml)->Apply(Sizes);
} // namespace

BENCHMARK_MAIN();

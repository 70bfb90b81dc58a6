// The buyer searches' reader of an answer of eBay's suggestion service, and
// the merge of answers into rows.
#include "fuzz_input.h"

#include "tools/buyer_searches.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const SuggestAnswer answer = ReadSuggestAnswer(FuzzText(data, size));
    if (answer.kind != SuggestAnswer::Kind::Read) {
        FUZZ_CHECK(answer.suggestions.isEmpty());
        return 0;
    }
    const QList<SuggestionRow> rows = MergeSuggestions({answer, answer});
    FUZZ_CHECK(rows.size() <= answer.suggestions.size());
    for (const SuggestionRow &row : rows) {
        // Each answer counts once for each suggestion it gave.
        FUZZ_CHECK(row.appearances == 2);
        FUZZ_CHECK(!row.text.isEmpty() && row.text == row.text.trimmed());
        FUZZ_CHECK(row.bestRank >= 1 && row.bestRank <= answer.suggestions.size());
    }
    return 0;
}

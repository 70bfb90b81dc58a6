// The filter's condition language: the input's first line is the condition,
// the rest the cell it is matched against, with and without case.
#include "fuzz_input.h"

#include "analysis/filter_condition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const FuzzPair input = SplitFuzzText(FuzzText(data, size));
    for (const bool caseSensitive : {false, true}) {
        const FilterCondition condition(input.first, caseSensitive);
        const bool matches = condition.matches(input.second);
        FUZZ_CHECK(ConditionMatches(input.first, input.second, caseSensitive) == matches);
    }
    return 0;
}

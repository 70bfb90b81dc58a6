// The filter's condition language: the input's first line is the condition,
// the rest the cell it is matched against, with and without case. The first
// line is also read as a typed amount ("$25", "25,00 €") and the rest as a
// price cell and as a plain price text: the numbers they give are plain
// ("1234.50"), finite in a cell, and the values their digits give.
#include "fuzz_input.h"

#include "analysis/filter_condition.h"
#include "analysis/price_text.h"
#include "analysis/result_filter.h"

#include <cmath>

namespace {
// Digits with at most one "." between them.
bool IsPlainNumber(const QString &text) {
    int points = 0;
    for (const QChar c : text) {
        if (c == u'.')
            ++points;
        else if (c < u'0' || c > u'9')
            return false;
    }
    return !text.isEmpty() && points <= 1 && text.front() != u'.' && text.back() != u'.';
}

void CheckPrice(const PriceRead &price) {
    if (!price.ok)
        return;
    FUZZ_CHECK(std::isfinite(price.value) && price.value >= 0);
    FUZZ_CHECK(IsPlainNumber(price.digits));
    // The value read in place is the one its digits give, rounded alike.
    FUZZ_CHECK(price.digits.toDouble() == price.value);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const FuzzPair input = SplitFuzzText(FuzzText(data, size));
    for (const bool caseSensitive : {false, true}) {
        const FilterCondition condition(input.first, caseSensitive);
        const bool matches = condition.matches(input.second);
        FUZZ_CHECK(ConditionMatches(input.first, input.second, caseSensitive) == matches);
    }
    QString number;
    if (ReadFilterAmount(input.first, &number) && IsPlainNumber(number)) {
        NumberFilter filter;
        filter.value = input.first;
        FUZZ_CHECK(NumberCondition(filter) == QStringLiteral(">") + number);
    }
    CheckPrice(ReadPrice(input.second, true));
    CheckPrice(AmountInText(input.second));
    // The same reader of a plain text, as the tables sort and filter it:
    // the value read without the digits is the one read with them.
    const PriceText plain = ReadPriceText(input.second);
    if (plain.ok) {
        FUZZ_CHECK(IsPlainNumber(plain.digits));
        FUZZ_CHECK(plain.digits.toDouble() == plain.value);
        const PriceText valueOnly = ReadPriceText(input.second, false);
        FUZZ_CHECK(valueOnly.ok && valueOnly.value == plain.value && valueOnly.high == plain.high);
        FUZZ_CHECK(valueOnly.currency == plain.currency && valueOnly.range == plain.range);
    }
    return 0;
}

// The readers of a results page's count: the count heading of the current
// layouts, the older count elements, the results test of a category search,
// and what the category analysis reads from each of its pages: the count
// and the categories of the category panel.
#include "fuzz_input.h"

#include "search/listing_layout.h"
#include "search/result_totals.h"
#include "tools/category_analysis.h"
#include "web/page_decoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = DecodePageBytes(FuzzBytes(data, size));
    const FoldedPage page(text);
    if (const std::optional<int> heading = CountHeadingTotal(page))
        FUZZ_CHECK(*heading >= -1);
    const int total = ReadItemTotal(page);
    FUZZ_CHECK(total >= -1);
    FUZZ_CHECK(PageCountFor(total, 60) >= 0 && PageCountFor(total, 1) >= 0);
    PageShowsResults(page);

    QString countText;
    qint64 count = -1;
    if (ReadItemCount(text, countText, count))
        FUZZ_CHECK(count >= 0 && count <= std::numeric_limits<qint32>::max());
    for (const PanelCategory &category : ReadCategoryPanel(text)) {
        FUZZ_CHECK(!category.number.isEmpty() && !category.name.isEmpty());
        for (const QChar ch : category.number)
            FUZZ_CHECK(ch >= u'0' && ch <= u'9');
    }
    return 0;
}

// The category list file reader of the category analysis: the lines of one
// site, each with its subcategory entries, malformed lines skipped.
#include "fuzz_input.h"

#include "tools/category_list_file.h"

namespace {
bool IsWhole(const QString &text) {
    bool ok = false;
    text.trimmed().toLongLong(&ok);
    return ok;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = DecodeCategoryListBytes(FuzzBytes(data, size));
    for (const QString site : {"ebay.com", "ebay.co.uk", ""}) {
        const SiteCategoryList list = ParseCategoryList(text, site);
        FUZZ_CHECK(list.skippedLines >= 0);
        int entries = 0;
        for (const CategoryListLine &line : list.lines) {
            FUZZ_CHECK(IsWhole(line.number));
            for (const SubcategoryEntry &entry : line.entries)
                FUZZ_CHECK(IsWhole(entry.number));
            entries += int(line.entries.size());
        }
        FUZZ_CHECK(list.entryCount() == entries);
    }
    return 0;
}

// The markup scanner's element scans, the text helpers and the cell markup
// reader (ProgramMarkup) against the step-by-step rules of tests/support:
// both must give the same text for every input, a difference is a finding.
// The first byte picks the tag, the second the pattern the result regions
// are cleaned of, the rest is the text.
#include "fuzz_input.h"

#include "support/reference_scanner.h"
#include "web/cell_markup.h"
#include "web/markup_scanner.h"
#include "web/text_helpers.h"

#include <QStringList>

namespace {
void CheckSame(const char *scan, const QString &tag, const QString &text, const QString &got,
               const QString &expected) {
    if (got == expected)
        return;
    std::fprintf(stderr,
                 "%s differs for tag \"%s\"\n text:      \"%s\"\n scanner:   \"%s\"\n "
                 "reference: \"%s\"\n",
                 scan, qPrintable(tag), qPrintable(text), qPrintable(got), qPrintable(expected));
    std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const QStringList tags = {"div", "li", "span", "b", "a", "td", "tr", "ul"};
    static const QStringList patterns = {"\u00c3",  "&atilde;", "&#195;", "\u00c2",
                                         "&acirc;", "&#194;",   "&#160;", "<"};
    if (size < 2)
        return 0;
    const QString tag = tags[data[0] % tags.size()];
    const QString pattern = patterns[data[1] % patterns.size()];
    const QString text = FuzzText(data + 2, size - 2);
    const FoldedPage page(text);

    CheckSame("ElementText", tag, text, ElementText(page, tag), ReferenceExtractElement(text, tag));
    CheckSame("ElementContent", tag, text, ElementContent(page, tag),
              ReferenceExtractElementContent(text, tag));
    CheckSame("PrefixedElementText", tag, text, PrefixedElementText(page, tag),
              ReferenceExtractElement("text<" + tag + " " + text, tag));
    CheckSame("PrefixedElementContent", tag, text, PrefixedElementContent(page, tag),
              ReferenceExtractElementContent("sdf<" + tag + " " + text, tag));
    CheckSame("ExtractElement", tag, text, ExtractElement(text, tag),
              ReferenceExtractElement(text, tag));
    CheckSame("ExtractElementContent", tag, text, ExtractElementContent(text, tag),
              ReferenceExtractElementContent(text, tag));
    CheckSame("StripTags", tag, text, StripTags(text), ReferenceStripTags(text));
    CheckSame("TagText", tag, text, TagText(text), ReferenceTagText(text));
    CheckSame("RemoveAllText", pattern, text, RemoveAllText(pattern, text),
              ReferenceRemoveAllText(pattern, text));
    CheckSame("ProgramMarkup", tag, text, ProgramMarkup(text), ReferenceProgramMarkup(text));
    return 0;
}

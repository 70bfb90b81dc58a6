#include "web/count_heading.h"

#include "web/text_helpers.h"

namespace {
constexpr QStringView CountHeadingClass = u"srp-controls__count-heading";

// An element's text: tags and comments out, blanks trimmed.
QString ElementTextOf(const FoldedText &element) {
    return Trimmed(StripTags(element.text.toString()));
}
} // namespace

bool BeginsWithResultsWord(QStringView text, const PageWords &words) {
    QStringView rest = SkipBlanks(text);
    if (rest.startsWith(u'+'))
        rest = SkipBlanks(rest.sliced(1));
    for (const LanguageWords *language : words) {
        for (const PageWord &word : language->results) {
            if (BeginsWithWord(rest, word.text))
                return true;
        }
    }
    return false;
}

namespace {
// A bold part of the count heading as a number: "1,800", "64.000", "5 000",
// "140,000+"; -1 when it is not one, -2 when it does not fit 32 bits.
qint64 HeadingNumber(QStringView text) {
    text = TrimView(text);
    while (text.endsWith(u'+') || text.endsWith(QChar(0x00A0)))
        text = TrimView(text.chopped(1));
    while (text.startsWith(u'+'))
        text = TrimView(text.sliced(1));
    if (text.isEmpty() || text.front() < u'0' || text.front() > u'9')
        return -1;
    QString digits;
    for (const QChar ch : text) {
        if (ch >= u'0' && ch <= u'9')
            digits.append(ch);
        else if (ch != u',' && ch != u'.' && ch != u' ' && ch != QChar(0x00A0) &&
                 ch != QChar(0x202F))
            return -1;
    }
    bool ok = false;
    const int total = digits.toInt(&ok);
    return ok ? total : -2;
}
} // namespace

std::optional<int> CountHeadingTotal(const FoldedText &page) {
    const qsizetype headingTag = FindElementWithClass(page, CountHeadingClass);
    if (headingTag < 0)
        return std::nullopt;
    const FoldedText heading = ElementAt(page, headingTag, page.size());
    const PageWords words = WordsOfPage(page);
    // The total and the keyword each stand in a bold part of their own, in
    // the order of the page's language: the total is the part that is a
    // number and that the word for results follows; a number keyword is
    // followed by other words or by nothing.
    qint64 first = -1;
    for (qsizetype at = 1; (at = heading.lower.indexOf(u'<', at)) >= 0; ++at) {
        if (at + 1 >= heading.size() || !heading.lower[at + 1].isLetter())
            continue;
        const FoldedText part = ElementAt(heading, at, heading.size());
        const qint64 number = HeadingNumber(ElementTextOf(part));
        if (number == -1)
            continue;
        const QString after = StripTags(heading.text.sliced(at + part.size()).toString());
        if (BeginsWithResultsWord(after, words))
            return int(number == -2 ? -1 : number);
        if (first == -1)
            first = number;
    }
    if (first != -1)
        return int(first == -2 ? -1 : first);
    // A heading without bold parts: its leading number.
    const qint64 leading = HeadingNumber(ElementTextOf(heading).section(u' ', 0, 0));
    return int(leading < 0 ? -1 : leading);
}

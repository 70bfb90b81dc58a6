#include "tools/category_analysis_pages.h"

#include "tools/tool_run.h"
#include "web/count_heading.h"
#include "web/markup_scanner.h"
#include "web/number_text.h"
#include "web/text_helpers.h"

#include <QSet>

namespace {
constexpr QStringView PanelItemClass = u"srp-refine__category__item";

// The older count elements: "rcnt", else "listingscnt".
bool ReadOlderItemCount(const QString &page, QString &countText, qint64 &count) {
    QString text = page;
    const QString lower = AsciiLower(text);
    int at = Pos(QStringLiteral("\"rcnt\""), lower);
    if (at == 0)
        at = Pos(QStringLiteral("\"listingscnt\""), lower);
    // A page without either marker has no count, whatever its first text says.
    if (at == 0)
        return false;
    text.remove(0, at);
    const int close = text.indexOf(u'>');
    text.remove(0, close + 1);
    const int less = text.indexOf(u'<');
    QString value = less < 0 ? QString() : text.left(less);
    value = TrimText(value).remove(u',');
    const int blank = value.indexOf(u' ');
    if (blank >= 0)
        value = value.left(blank);
    // A count of listings is never below 0: a page that shows one is garbled.
    int parsed = 0;
    if (!ParseWholeNumber(value, &parsed) || parsed < 0)
        return false;
    countText = value;
    count = parsed;
    return true;
}

// The category number of a link's address: the digits of "/sch/<number>/";
// empty for any other address.
QString CategoryNumberOfLink(QStringView tag) {
    const qsizetype sch = tag.indexOf(u"/sch/");
    if (sch < 0)
        return QString();
    const QStringView rest = tag.sliced(sch + 5);
    qsizetype end = 0;
    while (end < rest.size() && rest[end] >= u'0' && rest[end] <= u'9')
        ++end;
    if (end == 0 || end >= rest.size() || rest[end] != u'/')
        return QString();
    return rest.first(end).toString();
}
} // namespace

bool ReadItemCount(const QString &page, QString &countText, qint64 &count) {
    const FoldedPage folded(page);
    if (const std::optional<int> heading = CountHeadingTotal(folded)) {
        if (*heading < 0)
            return false;
        count = *heading;
        countText = QString::number(count);
        return true;
    }
    return ReadOlderItemCount(page, countText, count);
}

QList<PanelCategory> ReadCategoryPanel(const QString &page) {
    const FoldedPage folded(page);
    const FoldedText text = folded.view();
    QList<PanelCategory> categories;
    QSet<QString> numbers;
    for (qsizetype at = FindElementWithClass(text, PanelItemClass); at >= 0;
         at = FindElementWithClass(text, PanelItemClass, at + 1)) {
        const FoldedText item = ElementAt(text, at);
        // The item's own link, not one of an item nested in it.
        const qsizetype link = item.lower.indexOf(u"<a ", 1);
        const qsizetype nested = FindElementWithClass(item, PanelItemClass, 1);
        if (link < 0 || (nested >= 0 && nested < link))
            continue;
        const FoldedText anchor = ElementAt(item, link, item.size());
        const qsizetype tagEnd = anchor.lower.indexOf(u'>');
        const QString number = CategoryNumberOfLink(anchor.lower.first(tagEnd < 0 ? 0 : tagEnd));
        const QString name = ShownText(anchor.text.toString()).simplified();
        if (number.isEmpty() || name.isEmpty() || numbers.contains(number))
            continue;
        numbers.insert(number);
        categories.append({number, name});
    }
    return categories;
}

#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// A category's result page as eBay serves it today, for the category
// analysis: the count heading and the category panel, "All" above the
// category shown and each subcategory (number, name) a link to its page.
inline QByteArray CategoryPage(const QByteArray &total,
                               const QList<QPair<int, QByteArray>> &children = {}) {
    QByteArray subcategories;
    for (const auto &[number, name] : children)
        subcategories += "<li class=srp-refine__category__item><a "
                         "class=srp-refine__category__link href=https://www.ebay.com/sch/" +
                         QByteArray::number(number) + "/i.html?_from=R40><span>" + name +
                         "</span></a></li>";
    return "<html><body><ul class=srp-refine__category__list><li "
           "class=\"srp-refine__category__item "
           "srp-refine__category__item--flush\"><a class=srp-refine__category__link "
           "href=https://www.ebay.com/sch/i.html?_from=R40><span>All</span></a><ul "
           "class=srp-refine__category__list><li class=srp-refine__category__item><span "
           "class=\"srp-refine__category__item--selected bold\"><span>Shown</span></span><ul "
           "class=srp-refine__category__list>" +
           subcategories +
           "</ul></li></ul></li></ul><h1 class=srp-controls__count-heading><span class=BOLD>" +
           total + "</span> results</h1></body></html>";
}

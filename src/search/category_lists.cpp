/*
 * Builds the keyword search's category box entries for a site, falling back to the United States
 * list.
 */
#include "search/category_lists.h"

#include "web/site_categories.h"
#include "web/site_pages.h"

QStringList CategoryList(const QString &site) {
    QList<SiteCategory> categories = SiteTopCategories(site);
    if (categories.isEmpty())
        categories = SiteTopCategories(SiteUS);
    // Entry 0 is always "All Categories", which SetCategoryList selects.
    QStringList list = {QStringLiteral("All Categories")};
    for (const SiteCategory &category : categories)
        list.append(category.name + QStringLiteral(": ") + category.number);
    return list;
}

#pragma once

#include <QStringList>

// The keyword search's category box for a site: "All Categories", then the
// site's own top-level categories (SiteTopCategories) as "Name: number"; a
// text that is no site gets the United States list.
QStringList CategoryList(const QString &site);

// Fills a combo box with CategoryList(site) and selects "All Categories".
template <class ComboBox> void SetCategoryList(ComboBox *box, const QString &site) {
    box->clear();
    box->addItems(CategoryList(site));
    box->setCurrentIndex(0);
}

#pragma once

#include <QList>
#include <QString>

// The top-level categories of each eBay site as its all-categories page
// (/n/all-categories) lists them today, in the site's language: what the
// keyword search's category box offers and where the research tools start
// on a site the category list file has no lines for.
struct SiteCategory {
    QString name;
    QString number;
};

// The site's top-level categories in the page's order; empty for a text that
// is no site.
QList<SiteCategory> SiteTopCategories(const QString &site);

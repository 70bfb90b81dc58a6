#pragma once

#include <QList>
#include <QString>

// What the category analysis reads from a category's result page: its count
// and the categories of its category panel.

// The result count of a search page: the total of today's count heading
// ("1,234 results for teapot", in every language), else the text of the
// older element marked "rcnt" (or else "listingscnt"), without ",", up to a
// blank. It must be a whole 32-bit number, not negative. False when the
// page has none.
bool ReadItemCount(const QString &page, QString &countText, qint64 &count);

// A category a category panel links to.
struct PanelCategory {
    QString number;
    QString name;
    bool operator==(const PanelCategory &other) const {
        return number == other.number && name == other.name;
    }
};

// The categories of a result page's category panel: the elements of class
// "srp-refine__category__item" whose first link leads to a category's page
// ("/sch/<number>/"), in page order, each number once. The panel's "All",
// which links to no category, and the category shown, which is no link, are
// no entries; the categories above the one shown are, and the caller leaves
// them out.
QList<PanelCategory> ReadCategoryPanel(const QString &page);

#pragma once

#include <QString>

// The interest an item page shows in its item, each count in digits ("10+"
// for "More than 10 available") or "-" where the page shows none.
struct ItemInterest {
    QString views = QStringLiteral("-"); // views in the last 24 hours
    QString watchers = QStringLiteral("-");
    QString sold = QStringLiteral("-");
    QString available = QStringLiteral("-");

    // Whether the page showed any of the counts.
    bool any() const;
};

// Reads an item page ("https://www.ebay.com/itm/<number>") for its interest:
// the views of eBay's signal box ("164 viewed in the last 24 hours"), the
// watch button's watchers ("139 watchers"), and the quantity line's sold and
// available counts ("22 sold", "10 available"). The places are found by
// eBay's class names and their words read through the word tables of every
// language. Only the first element of each place is read: a title, a
// description or another listing shown further down gives nothing. The page
// is folded once and searched once per place.
ItemInterest ReadItemInterest(const QString &itemPage);

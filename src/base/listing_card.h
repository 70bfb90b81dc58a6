#pragma once

#include <QList>
#include <QString>

// One current listing as its card on a result page shows it, for readers
// that are no search (the research tools). Texts are ready to be shown:
// the title escaped, counts as digits or "-".
struct ListingCard {
    QString item;
    QString address; // the item page
    QString title;
    QString price;
    QString shipping;
    QString sold;
    QString watchers;
};

// The listings of one result page. `readable` is false when not one card
// could be read from a page that shows results, or from a page that is no
// result page at all: eBay changed its pages.
struct ListingCards {
    QList<ListingCard> cards;
    bool readable = true;
};

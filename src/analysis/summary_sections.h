#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

class Grid;

// The market sections of the summary: by condition, by week, by seller,
// offers, shipping and location. They read the market columns and "Ended"
// by caption; a table without them has no such section and a note says why.

// The columns the sections read, found by caption; -1 where there is none.
struct MarketColumns {
    int condition = -1;
    int ended = -1;
    int seller = -1;
    int offer = -1;
    int shipping = -1;
    int location = -1;
    bool anyMarketColumn = false; // any of MarketCaptions()
};
MarketColumns MarketColumnsOf(const Grid &table);

// A row's cells the sections read, as views of the table's cells: read with
// the row's other cells, so that the sections never fetch the row again.
struct MarketCells {
    QStringView condition;
    QStringView ended;
    QStringView seller;
    QStringView offer;
    QStringView shipping;
    QStringView location;
};
MarketCells MarketCellsOf(const QStringList &cells, const MarketColumns &columns);

// One listing as the summary read it.
struct ListingRead {
    int row = 0;         // the table's row number
    bool sold = false;   // a completed listing that sold
    bool unsold = false; // a completed listing that did not
    bool priced = false; // its price was read, in the table's currency
    double price = 0;
    MarketCells cells;
};

struct ConditionFigures {
    QString name; // ConditionClassName
    int listings = 0;
    int sold = 0;
    int unsold = 0;
    int priced = 0;         // completed: sold with a price; current: listings with one
    double medianPrice = 0; // of those
};

struct WeekFigures {
    QDate start;
    int sold = 0;
    int priced = 0;
    double medianPrice = 0;
};

struct SellerFigures {
    QString seller;
    int sold = 0;
    int priced = 0;
    double total = 0;
    double medianPrice = 0;
};

struct Share {
    int part = 0;
    int whole = 0;
};

struct MarketFigures {
    bool completed = false;
    QList<ConditionFigures> conditions;  // in ConditionClass order, classes with listings only
    QList<WeekFigures> weeks;            // oldest first
    QList<SellerFigures> sellers;        // most sold first (see MarketFiguresOf)
    int soldListings = 0;                // the sellers' shares are of these
    std::optional<Share> offersAccepted; // of the sold listings
    std::optional<Share> freeShipping;   // of the listings whose shipping was read
    int paidShippingPriced = 0;          // paid shipping costs read in the table's currency
    double medianPaidShipping = 0;
    std::optional<Share> abroad; // of the listings whose location was read
    QString home;                // the country the site stands for ("United States")
};

struct MarketInput {
    const MarketColumns &columns;
    const QList<ListingRead> &listings; // their cells stay in the table while read
    bool completed = false;
    QString currency;
    QString site;
    Qt::DayOfWeek firstDayOfWeek = Qt::Monday;
};

// The sections' figures; what cannot be computed goes to `problems`.
// Sellers come in order of sold listings, then sales total (both highest
// first), then name.
MarketFigures MarketFiguresOf(const MarketInput &input, QStringList &problems);

// The words a listing's location of the site's own country holds, in the
// site's language (ebay.com "United States", ebay.de "Deutschland"); empty
// for a site not in the table.
QStringList HomeCountryWords(const QString &site);
// Whether a shipping cell offers free delivery ("Free delivery",
// "Kostenloser Versand", "Livraison gratuite", "+$0.00 shipping").
bool IsFreeShipping(const QString &cell);

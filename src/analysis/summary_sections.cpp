#include "analysis/summary_sections.h"

#include "analysis/ended_dates.h"
#include "analysis/price_text.h"
#include "analysis/search_summary.h"
#include "search/hot_table.h"
#include "search/market_columns.h"
#include "tables/grid.h"
#include "web/number_text.h"
#include "web/text_helpers.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <array>

namespace {
// The home country of each site, in the words its pages write locations in.
struct SiteHome {
    const char *site;
    const char *words; // UTF-8, "|" between alternatives; the first names it
};
const SiteHome SiteHomes[] = {
    {"ebay.com", "United States|USA"},
    {"ebay.co.uk", "United Kingdom|UK|Great Britain|England|Scotland|Wales|Northern Ireland"},
    {"ebay.com.au", "Australia"},
    {"ebay.ca", "Canada"},
    {"ebay.ie", "Ireland"},
    {"ebay.de", "Deutschland"},
    {"ebay.at", "Österreich"},
    {"ebay.ch", "Schweiz|Suisse|Svizzera"},
    {"ebay.fr", "France"},
    {"ebay.be", "Belgique|België"},
    {"ebay.it", "Italia"},
    {"ebay.es", "España"},
    {"ebay.nl", "Nederland"},
    {"ebay.pl", "Polska"},
};

// The words of free delivery in the sites' languages.
const char *const FreeShippingWords[] = {"free", "kostenlos", "gratuit", "gratis", "gratuita",
                                         "gratuito", "darmowa", "bezpłatna", "gratuite"};

// A text folded for whole-word comparison: lower case, single blanks, a blank
// at each end.
QString WordsOf(const QString &text) {
    return u' ' + ShownText(text).toLower().simplified() + u' ';
}

bool HasWord(const QString &folded, const QString &word) {
    return folded.contains(u' ' + word.toLower() + u' ');
}

double MedianOf(QList<double> values) {
    std::sort(values.begin(), values.end());
    return QuantileOfSorted(values, 0.5);
}

bool IsNoValue(const QString &cell) {
    const QStringView text = TrimView(cell);
    return text.isEmpty() || text == u"-";
}

// Reads the sections from the rows.
class MarketReader {
public:
    MarketReader(const MarketInput &input, QStringList &problems)
        : in_(input), problems_(problems) {
        figures_.completed = input.completed;
        for (const ListingRead &listing : input.listings)
            figures_.soldListings += listing.sold ? 1 : 0;
    }

    MarketFigures run() {
        const QStringList captions = MarketCaptions();
        const bool none = std::none_of(captions.begin(), captions.end(),
                                       [&](const QString &c) { return column(c) >= 0; });
        if (none)
            problems_ << QStringLiteral(
                "The table has none of the columns Condition, Seller, Feedback, Location and "
                "Offer (searches and files made before they existed), so there are no figures "
                "by condition, seller, offer or location.");
        conditions();
        if (in_.completed) {
            weeks();
            sellers();
            offers();
        }
        shipping();
        location();
        return figures_;
    }

private:
    int column(const QString &caption) const { return HotColumnOf(in_.table, caption); }
    QString cell(int col, const ListingRead &listing) const {
        return in_.table.cell(col, listing.row);
    }
    void conditions();
    void weeks();
    void sellers();
    void offers();
    void shipping();
    void location();

    const MarketInput &in_;
    QStringList &problems_;
    MarketFigures figures_;
};

void MarketReader::conditions() {
    const int col = column(ConditionCaption);
    if (col < 0)
        return;
    constexpr int Classes = int(ConditionClass::Other) + 1;
    std::array<ConditionFigures, Classes> byClass;
    std::array<QList<double>, Classes> prices;
    QHash<QString, ConditionClass> known; // a table holds few different condition texts
    for (const ListingRead &listing : in_.listings) {
        const QString text = cell(col, listing);
        auto found = known.constFind(text);
        if (found == known.constEnd())
            found = known.insert(text, ConditionClassOf(ShownText(text)));
        const int k = int(*found);
        ConditionFigures &f = byClass[k];
        ++f.listings;
        f.sold += listing.sold ? 1 : 0;
        f.unsold += listing.unsold ? 1 : 0;
        if (listing.priced && (listing.sold || !in_.completed))
            prices[k].append(listing.price);
    }
    for (int k = 0; k < Classes; ++k) {
        ConditionFigures &f = byClass[k];
        if (f.listings == 0)
            continue;
        f.name = ConditionClassName(ConditionClass(k));
        f.priced = int(prices[k].size());
        if (f.priced > 0)
            f.medianPrice = MedianOf(prices[k]);
        figures_.conditions.append(f);
    }
}

void MarketReader::weeks() {
    const int col = HotColumnOf(in_.table, QStringLiteral("Ended"));
    if (col < 0 || figures_.soldListings == 0)
        return;
    QHash<QString, QDate> dates; // many listings end on the same day
    QMap<QDate, QList<double>> prices;
    QMap<QDate, int> counts;
    int undated = 0;
    for (const ListingRead &listing : in_.listings) {
        if (!listing.sold)
            continue;
        const QString text = cell(col, listing);
        auto found = dates.constFind(text);
        if (found == dates.constEnd())
            found = dates.insert(text, EndedDate(text));
        if (!found->isValid()) {
            ++undated;
            continue;
        }
        const QDate week = WeekStart(*found, in_.firstDayOfWeek);
        ++counts[week];
        if (listing.priced)
            prices[week].append(listing.price);
    }
    if (counts.isEmpty()) {
        problems_ << QStringLiteral("No sold listing has a date with its year in the \"Ended\" "
                                    "column, so there are no figures by week.");
        return;
    }
    if (undated > 0)
        problems_ << QString::number(undated) +
                         QStringLiteral(" sold listings have no readable date in the \"Ended\" "
                                        "column and are left out of the figures by week.");
    // Every week from the first to the last, also those without a sale.
    const QDate last = counts.lastKey();
    for (QDate week = counts.firstKey(); week <= last; week = week.addDays(7)) {
        WeekFigures f;
        f.start = week;
        f.sold = counts.value(week);
        const QList<double> weekPrices = prices.value(week);
        f.priced = int(weekPrices.size());
        if (f.priced > 0)
            f.medianPrice = MedianOf(weekPrices);
        figures_.weeks.append(f);
    }
}

void MarketReader::sellers() {
    const int col = column(SellerCaption);
    if (col < 0 || figures_.soldListings == 0)
        return;
    QHash<QString, int> index;
    QList<QList<double>> prices;
    for (const ListingRead &listing : in_.listings) {
        if (!listing.sold)
            continue;
        const QString seller = Trimmed(ShownText(cell(col, listing)));
        if (IsNoValue(seller))
            continue;
        auto at = index.constFind(seller);
        if (at == index.constEnd()) {
            at = index.insert(seller, int(figures_.sellers.size()));
            figures_.sellers.append({seller, 0, 0, 0, 0});
            prices.append(QList<double>());
        }
        SellerFigures &f = figures_.sellers[*at];
        ++f.sold;
        if (listing.priced) {
            ++f.priced;
            f.total += listing.price;
            prices[*at].append(listing.price);
        }
    }
    for (int i = 0; i < figures_.sellers.size(); ++i) {
        if (!prices[i].isEmpty())
            figures_.sellers[i].medianPrice = MedianOf(prices[i]);
    }
    std::sort(figures_.sellers.begin(), figures_.sellers.end(),
              [](const SellerFigures &a, const SellerFigures &b) {
                  if (a.sold != b.sold)
                      return a.sold > b.sold;
                  if (a.total != b.total)
                      return a.total > b.total;
                  return a.seller.compare(b.seller, Qt::CaseInsensitive) < 0;
              });
}

void MarketReader::offers() {
    const int col = column(OfferCaption);
    if (col < 0 || figures_.soldListings == 0)
        return;
    Share share{0, figures_.soldListings};
    for (const ListingRead &listing : in_.listings) {
        if (listing.sold && Trimmed(cell(col, listing)) == OfferAcceptedCell)
            ++share.part;
    }
    figures_.offersAccepted = share;
    if (share.part > 0)
        problems_ << QString::number(share.part) +
                         QStringLiteral(" sold listings ended with an accepted offer: the price "
                                        "shown for them is the asking price, not the price paid "
                                        "(eBay does not show it), so their sold prices are too "
                                        "high by an unknown amount.");
}

void MarketReader::shipping() {
    const int col = column(QStringLiteral("Shipping"));
    if (col < 0)
        return;
    Share free;
    QList<double> paid;
    int otherCurrency = 0;
    // Free or the cost read; a table holds few different shipping texts.
    QHash<QString, std::pair<bool, PriceRead>> known;
    for (const ListingRead &listing : in_.listings) {
        const QString text = cell(col, listing);
        if (IsNoValue(text))
            continue;
        auto found = known.constFind(text);
        if (found == known.constEnd()) {
            const bool isFree = IsFreeShipping(text);
            found = known.insert(text, {isFree, isFree ? PriceRead() : AmountInText(text)});
        }
        if (found->first) {
            ++free.part;
            ++free.whole;
            continue;
        }
        const PriceRead &cost = found->second;
        if (!cost.ok)
            continue;
        ++free.whole;
        if (cost.currency == in_.currency || cost.currency.isEmpty())
            paid.append(cost.value);
        else
            ++otherCurrency;
    }
    if (free.whole == 0)
        return;
    figures_.freeShipping = free;
    figures_.paidShippingPriced = int(paid.size());
    if (!paid.isEmpty())
        figures_.medianPaidShipping = MedianOf(paid);
    if (otherCurrency > 0)
        problems_ << QString::number(otherCurrency) +
                         QStringLiteral(" shipping costs are in another currency than the "
                                        "table's and are left out of the median shipping cost.");
}

void MarketReader::location() {
    const int col = column(LocationCaption);
    if (col < 0)
        return;
    const QStringList home = HomeCountryWords(in_.site);
    if (home.isEmpty()) {
        problems_ << (in_.site.isEmpty()
                          ? QStringLiteral("The table's eBay site is not known, so listings sent "
                                           "from abroad cannot be told apart.")
                          : QStringLiteral("The home country of ") + in_.site +
                                QStringLiteral(" is not known, so listings sent from abroad "
                                               "cannot be told apart."));
        return;
    }
    figures_.home = home.first();
    Share abroad;
    QHash<QString, bool> known;
    for (const ListingRead &listing : in_.listings) {
        const QString text = cell(col, listing);
        if (TrimView(text).isEmpty())
            continue;
        ++abroad.whole;
        // "-": the card names no country, as for a listing sent from home.
        if (TrimView(text) == u"-")
            continue;
        auto found = known.constFind(text);
        if (found == known.constEnd()) {
            const QString folded = WordsOf(text);
            found = known.insert(text, std::none_of(home.begin(), home.end(), [&](const QString &w) {
                                     return HasWord(folded, w);
                                 }));
        }
        abroad.part += *found ? 1 : 0;
    }
    if (abroad.whole > 0)
        figures_.abroad = abroad;
}
} // namespace

MarketFigures MarketFiguresOf(const MarketInput &input, QStringList &problems) {
    return MarketReader(input, problems).run();
}

QStringList HomeCountryWords(const QString &site) {
    for (const SiteHome &home : SiteHomes) {
        if (site.compare(QLatin1String(home.site), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(home.words).split(u'|');
    }
    return {};
}

bool IsFreeShipping(const QString &cell) {
    const QString text = ShownText(cell);
    bool digit = false;
    for (const QChar c : text)
        digit = digit || IsAsciiDigit(c);
    if (digit) {
        const PriceRead cost = AmountInText(text);
        return cost.ok && cost.value == 0;
    }
    const QString folded = text.toLower();
    for (const char *word : FreeShippingWords) {
        if (folded.contains(QString::fromUtf8(word)))
            return true;
    }
    return false;
}

/*
 * Computes the market sections of a summary from listings that were read earlier: counts and
 * median prices by condition, by week of the end date and by seller, plus accepted offers,
 * shipping and listings sent from abroad. MarketReader makes one pass over the listings and hands
 * each cell view to the add step of its section. After the pass, the finish steps turn the
 * gathered counts and price lists into MarketFigures. Each section keeps a TextMemo keyed by cell
 * text, and its lambda works out the value only for a text not seen before. Whatever cannot be
 * computed becomes a sentence in `problems`.
 */
#include "analysis/summary_sections.h"

#include "analysis/ended_dates.h"
#include "analysis/prefetch.h"
#include "analysis/price_text.h"
#include "analysis/search_summary.h"
#include "analysis/text_memo.h"
#include "search/hot_table.h"
#include "search/listing_words.h"
#include "search/market_columns.h"
#include "tables/grid.h"
#include "web/number_text.h"
#include "web/text_helpers.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {
// The home country of each site, in the words its pages write locations in.
struct SiteHome {
    const char *site;
    const char *words; // UTF-8, "|" between alternatives; the first names it
};
const SiteHome SiteHomes[] = {
    // ebay.com's pages are also read in Japanese, Korean and Chinese.
    {"ebay.com", "United States|USA|米国|アメリカ|미국|美國|美国"},
    {"ebay.co.uk", "United Kingdom|UK|Great Britain|England|Scotland|Wales|Northern Ireland"},
    {"ebay.com.au", "Australia"},
    {"ebay.ca", "Canada"},
    {"ebay.ie", "Ireland"},
    {"ebay.de", "Deutschland"},
    {"ebay.at", "Österreich"},
    {"ebay.ch", "Schweiz|Suisse|Svizzera"},
    {"ebay.fr", "France"},
    // A table's links name ebay.be; a search names the language's host.
    {"ebay.be", "Belgique|België"},
    {"befr.ebay.be", "Belgique|België"},
    {"benl.ebay.be", "België|Belgique"},
    {"ebay.it", "Italia"},
    {"ebay.es", "España"},
    {"ebay.nl", "Nederland"},
    {"ebay.pl", "Polska"},
    {"ebay.com.sg", "Singapore"},
    {"ebay.com.hk", "Hong Kong|香港"},
    {"ebay.com.my", "Malaysia"},
    {"ebay.ph", "Philippines"},
};

// A text folded for whole-word comparison: lower case, single blanks, a blank
// at each end.
QString WordsOf(const QString &text) {
    // The blanks at each end let HasWord find a word at the very start or end of the text.
    return u' ' + ShownText(text).toLower().simplified() + u' ';
}

bool HasWord(const QString &folded, const QString &word) {
    // Padding the word with blanks makes it match whole words only: "us" does not match " business
    // ", while "united kingdom" matches as a phrase.
    return folded.contains(u' ' + word.toLower() + u' ');
}

// The vector is taken by value so that callers can move their price lists in and it can be
// reordered. Every caller checks first that the vector is not empty.
double MedianOf(std::vector<double> values) {
    double *first = values.data();
    double *last = first + values.size();
    PlaceQuantiles(first, last, {0.5});
    return QuantileOfPlaced(first, last, 0.5);
}

// A blank cell and a lone "-" both count as no value.
bool IsNoValue(QStringView cell) {
    const QStringView text = TrimView(cell);
    return text.isEmpty() || text == u"-";
}

// This counts the classes only while Other is the last enumerator of ConditionClass, because
// byClass_ and classPrices_ are indexed by int(ConditionClass).
constexpr int ConditionClasses = int(ConditionClass::Other) + 1;
// The longest span of weeks listed week by week (three years); eBay shows
// sold listings of the last months.
constexpr qint64 MostWeeksInSpan = 156;

// Makes the sections of the listings' cells, read with their rows: each
// different text of a column is read once.
class MarketReader {
public:
    // soldListings is counted before the flags are set, since weeks, sellers and offers are read
    // only from a completed table with at least one sale. Condition and shipping are read for
    // current listings as well.
    MarketReader(const MarketInput &input, QStringList &problems)
        : in_(input), problems_(problems) {
        figures_.completed = input.completed;
        for (const ListingRead &listing : input.listings)
            figures_.soldListings += listing.sold ? 1 : 0;
        const bool sales = input.completed && figures_.soldListings > 0;
        const MarketColumns &c = input.columns;
        readsCondition_ = c.condition >= 0;
        readsWeeks_ = sales && c.ended >= 0;
        readsSellers_ = sales && c.seller >= 0;
        readsOffers_ = sales && c.offer >= 0;
        readsShipping_ = c.shipping >= 0;
    }

    // startLocation must run before the loop because it fills home_, which addLocation reads. The
    // finish steps run after the loop because they move the price lists out.
    MarketFigures run() {
        if (!in_.columns.anyMarketColumn)
            problems_ << QStringLiteral(
                "The table has none of the columns Condition, Seller, Feedback, Location and "
                "Offer (searches and files made before they existed), so there are no figures "
                "by condition, seller, offer or location.");
        startLocation();
        const qsizetype count = in_.listings.size();
        for (qsizetype i = 0; i < count; ++i) {
            const ListingRead &listing = in_.listings.at(i);
            // The cells of the listing ListingsAhead rows on are requested while this one is read.
            if (i + ListingsAhead < count)
                prefetch(in_.listings.at(i + ListingsAhead).cells);
            const MarketCells &cells = listing.cells;
            if (readsCondition_)
                addCondition(cells.condition, listing);
            if (listing.sold) {
                if (readsWeeks_)
                    addWeek(cells.ended, listing);
                if (readsSellers_)
                    addSeller(cells.seller, listing);
                // The offer cell must equal OfferAcceptedCell exactly once it is trimmed.
                if (readsOffers_ && TrimView(cells.offer) == OfferAcceptedCell)
                    ++offersAccepted_;
            }
            if (readsShipping_)
                addShipping(cells.shipping);
            // home_ is empty when there is no location column or the site has no entry, so
            // locations are skipped.
            if (!home_.isEmpty())
                addLocation(cells.location);
        }
        finishConditions();
        finishWeeks();
        finishSellers();
        finishOffers();
        finishShipping();
        // abroad stays unset unless at least one location cell was read.
        if (abroad_.whole > 0)
            figures_.abroad = abroad_;
        return figures_;
    }

private:
    // The cells' texts are asked for a few listings ahead (see PrefetchText).
    static constexpr int ListingsAhead = 6;
    QUILLORY_PREFETCH_INLINE static void prefetch(const MarketCells &cells) {
        PrefetchText(cells.condition);
        PrefetchText(cells.ended);
        PrefetchText(cells.seller);
        PrefetchText(cells.offer);
        PrefetchText(cells.shipping);
        PrefetchText(cells.location);
    }
    void addCondition(QStringView text, const ListingRead &listing);
    void addWeek(QStringView text, const ListingRead &listing);
    int weekSlot(const QDate &ended);
    void addSeller(QStringView text, const ListingRead &listing);
    int sellerSlot(QStringView cell);
    void addShipping(QStringView text);
    void startLocation();
    void addLocation(QStringView text);
    void finishConditions();
    void finishWeeks();
    WeekFigures weekFigures(const QDate &start, int slot);
    void finishSellers();
    void finishOffers();
    void finishShipping();

    const MarketInput &in_;
    QStringList &problems_;
    MarketFigures figures_;
    // Set once in the constructor; each flag decides whether run calls the add step of its
    // section.
    bool readsCondition_, readsWeeks_, readsSellers_, readsOffers_, readsShipping_;
    TextMemo<ConditionClass> conditionClasses_;
    std::array<ConditionFigures, ConditionClasses> byClass_;
    // The listing prices of each class, in the order they were read; the median is taken from them
    // in finishConditions.
    std::array<std::vector<double>, ConditionClasses> classPrices_;
    // Each end date's text leads to its week's sales (-1: no date read).
    struct WeekSales {
        QDate start;
        int sold = 0;
        std::vector<double> prices;
    };
    TextMemo<int> weekOfText_;
    // Kept ordered by date so that firstKey and lastKey give the span. Each value is an index into
    // weekSales_.
    QMap<QDate, int> weekIndex_;
    std::vector<WeekSales> weekSales_;
    // Sold listings whose Ended text gave no valid date.
    int undated_ = 0;
    // Each seller cell's text leads to its seller (-1: none named); cells
    // that differ in blanks or markup name the same seller.
    TextMemo<int> sellerOfText_;
    // Maps a cleaned seller name to its index in figures_.sellers and sellerPrices_. The two lists
    // stay parallel until finishSellers sorts the sellers.
    QHash<QString, int> sellerIndex_;
    std::vector<std::vector<double>> sellerPrices_;
    int offersAccepted_ = 0;
    struct ShippingRead {
        bool free = false;
        PriceRead cost;
    };
    TextMemo<ShippingRead> shipping_;
    // part counts free shipping; whole counts every shipping cell read as free or with a readable
    // amount.
    Share free_;
    std::vector<double> paid_;
    int otherCurrency_ = 0;
    QStringList home_;
    TextMemo<bool> abroadTexts_;
    // whole counts each non-empty location cell; part counts those judged to be abroad.
    Share abroad_;
};

void MarketReader::addCondition(QStringView text, const ListingRead &listing) {
    // Each different condition text is classified once; later rows with the same text reuse its
    // class.
    const int k = int(conditionClasses_.of(text, [](QStringView condition) {
        return ConditionClassOf(ShownText(condition.toString()));
    }));
    ConditionFigures &f = byClass_[k];
    ++f.listings;
    f.sold += listing.sold ? 1 : 0;
    f.unsold += listing.unsold ? 1 : 0;
    // A completed table takes only the prices of sold listings, so its medians are medians of sold
    // prices. A table of current listings takes every priced listing.
    if (listing.priced && (listing.sold || !in_.completed))
        classPrices_[k].push_back(listing.price);
}

void MarketReader::finishConditions() {
    for (int k = 0; k < ConditionClasses; ++k) {
        ConditionFigures &f = byClass_[k];
        // Classes without listings are left out, so conditions keep ConditionClass order with
        // gaps.
        if (f.listings == 0)
            continue;
        f.name = ConditionClassName(ConditionClass(k));
        f.priced = int(classPrices_[k].size());
        if (f.priced > 0)
            f.medianPrice = MedianOf(std::move(classPrices_[k]));
        figures_.conditions.append(f);
    }
}

void MarketReader::addWeek(QStringView text, const ListingRead &listing) {
    const int slot = weekOfText_.of(
        text, [this](QStringView ended) { return weekSlot(EndedDate(ended.toString())); });
    if (slot < 0) {
        ++undated_;
        return;
    }
    WeekSales &week = weekSales_[slot];
    ++week.sold;
    if (listing.priced)
        week.prices.push_back(listing.price);
}

int MarketReader::weekSlot(const QDate &ended) {
    if (!ended.isValid())
        return -1;
    // Ends that WeekStart places in the same week, counted from in_.firstDayOfWeek, share a start
    // and therefore a slot.
    const QDate start = WeekStart(ended, in_.firstDayOfWeek);
    auto found = weekIndex_.constFind(start);
    if (found == weekIndex_.constEnd()) {
        // A new week takes the next index, the same place where push_back then adds its sales.
        found = weekIndex_.insert(start, int(weekSales_.size()));
        weekSales_.push_back({start, 0, {}});
    }
    return *found;
}

void MarketReader::finishWeeks() {
    if (!readsWeeks_)
        return;
    // The weeks are being read, but no date was valid.
    if (weekIndex_.isEmpty()) {
        problems_ << QStringLiteral("No sold listing has a date with its year in the \"Ended\" "
                                    "column, so there are no figures by week.");
        return;
    }
    if (undated_ > 0)
        problems_ << QString::number(undated_) +
                         QStringLiteral(" sold listings have no readable date in the \"Ended\" "
                                        "column and are left out of the figures by week.");
    // Every week from the first to the last, also those without a sale; but
    // an edited or damaged date far from the others would make thousands of
    // empty weeks, so over a long span only the weeks with sales are listed.
    const QDate first = weekIndex_.firstKey();
    const QDate last = weekIndex_.lastKey();
    // For example, weeks starting 14 days apart give 14/7+1 = 3 weeks. Starts 1092 days apart give
    // 157 weeks, which is over MostWeeksInSpan.
    const qint64 span = first.daysTo(last) / 7 + 1;
    if (span > MostWeeksInSpan) {
        problems_ << QStringLiteral("The sold dates span ") + QString::number(span) +
                         QStringLiteral(" weeks (") + first.toString(Qt::ISODate) +
                         QStringLiteral(" to ") + last.toString(Qt::ISODate) +
                         QStringLiteral("), so only the weeks with sales are listed.");
        // QMap keeps date order, so the weeks with sales still come out oldest first.
        for (auto at = weekIndex_.cbegin(); at != weekIndex_.cend(); ++at)
            figures_.weeks.append(weekFigures(at.key(), at.value()));
        return;
    }
    // Every key is a week start on the same weekday, so stepping 7 days from the first reaches
    // each key. The weeks in between get slot -1 and come out as zero weeks.
    for (QDate week = first; week <= last; week = week.addDays(7))
        figures_.weeks.append(weekFigures(week, weekIndex_.value(week, -1)));
}

WeekFigures MarketReader::weekFigures(const QDate &start, int slot) {
    WeekFigures f;
    f.start = start;
    if (slot < 0)
        return f;
    WeekSales &sales = weekSales_[slot];
    f.sold = sales.sold;
    f.priced = int(sales.prices.size());
    if (f.priced > 0)
        f.medianPrice = MedianOf(std::move(sales.prices));
    return f;
}

void MarketReader::addSeller(QStringView text, const ListingRead &listing) {
    // Different raw texts that clean to the same name still meet in one slot through sellerIndex_.
    const int slot = sellerOfText_.of(text, [this](QStringView cell) { return sellerSlot(cell); });
    if (slot < 0)
        return;
    // The slot indexes figures_.sellers in its unsorted order, which holds until finishSellers
    // runs.
    SellerFigures &f = figures_.sellers[slot];
    ++f.sold;
    if (listing.priced) {
        ++f.priced;
        f.total += listing.price;
        sellerPrices_[slot].push_back(listing.price);
    }
}

int MarketReader::sellerSlot(QStringView cell) {
    // Markup is removed only where MayHoldMarkup finds it may be present; the result is then
    // trimmed.
    const QString seller =
        Trimmed(MayHoldMarkup(cell) ? ShownText(cell.toString()) : cell.toString());
    if (IsNoValue(seller))
        return -1;
    auto at = sellerIndex_.constFind(seller);
    if (at == sellerIndex_.constEnd()) {
        at = sellerIndex_.insert(seller, int(figures_.sellers.size()));
        // A new seller starts at zero, and a price list is added at the same index.
        figures_.sellers.append({seller, 0, 0, 0, 0});
        sellerPrices_.emplace_back();
    }
    return *at;
}

void MarketReader::finishSellers() {
    // The medians are taken before the sort because sellerPrices_ follows the unsorted order.
    for (int i = 0; i < figures_.sellers.size(); ++i) {
        if (!sellerPrices_[i].empty())
            figures_.sellers[i].medianPrice = MedianOf(std::move(sellerPrices_[i]));
    }
    // Example: sellers with 5 sales totalling 100 and 5 sales totalling 120 put the 120 seller
    // first. A tie in both goes by name, ignoring case.
    std::sort(figures_.sellers.begin(), figures_.sellers.end(),
              [](const SellerFigures &a, const SellerFigures &b) {
                  if (a.sold != b.sold)
                      return a.sold > b.sold;
                  if (a.total != b.total)
                      return a.total > b.total;
                  return a.seller.compare(b.seller, Qt::CaseInsensitive) < 0;
              });
}

void MarketReader::finishOffers() {
    if (!readsOffers_)
        return;
    // Set whenever offers are read, even with no accepted offer, so the summary can show 0 of its
    // sold listings.
    figures_.offersAccepted = Share{offersAccepted_, figures_.soldListings};
    if (offersAccepted_ > 0)
        problems_ << QString::number(offersAccepted_) +
                         QStringLiteral(" sold listings ended with an accepted offer: the price "
                                        "shown for them is the asking price, not the price paid "
                                        "(eBay does not show it), so their sold prices are too "
                                        "high by an unknown amount.");
}

void MarketReader::addShipping(QStringView text) {
    if (IsNoValue(text))
        return;
    // Each different shipping text is parsed once. A free one carries no cost and is not parsed
    // for an amount.
    const ShippingRead &shipping = shipping_.of(text, [](QStringView view) {
        const QString cell = view.toString();
        const bool isFree = IsFreeShipping(cell);
        return ShippingRead{isFree, isFree ? PriceRead() : AmountInText(cell)};
    });
    if (shipping.free) {
        ++free_.part;
        ++free_.whole;
        return;
    }
    const PriceRead &cost = shipping.cost;
    // A cell with neither free delivery nor a readable amount is left out of the share's whole.
    if (!cost.ok)
        return;
    ++free_.whole;
    // A cost with no currency is taken to be in the table's currency.
    if (cost.currency == in_.currency || cost.currency.isEmpty())
        paid_.push_back(cost.value);
    else
        ++otherCurrency_;
}

void MarketReader::finishShipping() {
    // With no shipping read, freeShipping stays unset and no paid median is given.
    if (free_.whole == 0)
        return;
    figures_.freeShipping = free_;
    figures_.paidShippingPriced = int(paid_.size());
    if (!paid_.empty())
        figures_.medianPaidShipping = MedianOf(std::move(paid_));
    if (otherCurrency_ > 0)
        problems_ << QString::number(otherCurrency_) +
                         QStringLiteral(" shipping costs are in another currency than the "
                                        "table's and are left out of the median shipping cost.");
}

void MarketReader::startLocation() {
    // Without a location column there is no note, and home_ stays empty.
    if (in_.columns.location < 0)
        return;
    home_ = HomeCountryWords(in_.site);
    if (home_.isEmpty()) {
        problems_ << (in_.site.isEmpty()
                          ? QStringLiteral("The table's eBay site is not known, so listings sent "
                                           "from abroad cannot be told apart.")
                          : QStringLiteral("The home country of ") + in_.site +
                                QStringLiteral(" is not known, so listings sent from abroad "
                                               "cannot be told apart."));
        return;
    }
    // The first word in the site's list is the one the summary shows.
    figures_.home = home_.first();
}

void MarketReader::addLocation(QStringView text) {
    const QStringView trimmed = TrimView(text);
    if (trimmed.isEmpty())
        return;
    // A "-" cell counts in the whole but never as abroad.
    ++abroad_.whole;
    // "-": the card names no country, as for a listing sent from home.
    if (trimmed == u"-")
        return;
    // A listing is abroad when none of the home words appear as a whole word in the location. For
    // ebay.de, "Berlin, Deutschland" is at home and "Wien, Österreich" is abroad. The memo is
    // keyed on the untrimmed text.
    const bool abroad = abroadTexts_.of(text, [this](QStringView place) {
        const QString folded = WordsOf(place.toString());
        return std::none_of(home_.begin(), home_.end(),
                            [&](const QString &w) { return HasWord(folded, w); });
    });
    abroad_.part += abroad ? 1 : 0;
}
} // namespace

MarketColumns MarketColumnsOf(const Grid &table) {
    MarketColumns columns;
    columns.condition = HotColumnOf(table, ConditionCaption);
    columns.ended = HotColumnOf(table, QStringLiteral("Ended"));
    columns.seller = HotColumnOf(table, SellerCaption);
    columns.offer = HotColumnOf(table, OfferCaption);
    columns.shipping = HotColumnOf(table, QStringLiteral("Shipping"));
    columns.location = HotColumnOf(table, LocationCaption);
    const QStringList captions = MarketCaptions();
    columns.anyMarketColumn = std::any_of(captions.begin(), captions.end(), [&](const QString &c) {
        return HotColumnOf(table, c) >= 0;
    });
    return columns;
}

MarketCells MarketCellsOf(const QStringList &cells, const MarketColumns &columns) {
    const auto cellOf = [&](int column) {
        // A column that is missing, or lies past the end of a short row, gives a null view, which
        // the readers treat as empty.
        return column >= 0 && column < cells.size() ? QStringView(cells.at(column)) : QStringView();
    };
    return {cellOf(columns.condition), cellOf(columns.ended),    cellOf(columns.seller),
            cellOf(columns.offer),     cellOf(columns.shipping), cellOf(columns.location)};
}

MarketFigures MarketFiguresOf(const MarketInput &input, QStringList &problems) {
    // The reader lives only for this call; it keeps references to input and problems, and input's
    // listings refer to the table's cells.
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
    // When there is no free-delivery wording, an amount that reads as zero still counts as free.
    if (IsFreeShippingText(text))
        return true;
    const PriceRead cost = AmountInText(text);
    return cost.ok && cost.value == 0;
}

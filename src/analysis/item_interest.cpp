#include "analysis/item_interest.h"

#include "search/listing_words.h"
#include "web/markup_scanner.h"
#include "web/text_helpers.h"

#include <functional>

namespace {
// The counts a place on the page may show.
enum Fact { Views = 1, Watchers = 2, Sold = 4, Available = 8 };

struct InterestPlace {
    QStringView className;
    int facts;
};

// Where today's item pages show interest, by eBay's class names.
const InterestPlace InterestPlaces[] = {
    {u"x-ebay-signal", Views | Watchers},
    {u"x-watch-heart-btn", Watchers},
    {u"x-quantity__availability", Sold | Available},
};

// Calls `read` with each text between the tags of the element, decoded and
// with no-break spaces as blanks.
void ForEachTextPart(const FoldedText &element, const std::function<void(const QString &)> &read) {
    const QStringView text = element.text;
    for (qsizetype close = text.indexOf(u'>'); close >= 0;) {
        const qsizetype open = text.indexOf(u'<', close + 1);
        const qsizetype end = open < 0 ? text.size() : open;
        const QStringView between = TrimView(text.sliced(close + 1, end - close - 1));
        if (!between.isEmpty())
            read(ShownText(between.toString()));
        close = open < 0 ? -1 : text.indexOf(u'>', open + 1);
    }
}

// A count of the kinds the place shows, where the part gives one and none
// was found before. A part may hold several counts divided by "/" ("10
// available / 22 sold"); "·" divides them for the word tables already.
void ReadPart(const QString &part, int facts, ItemInterest &interest) {
    for (const QStringView piece : QStringView(part).split(u'/')) {
        const auto take = [piece, facts](int fact, QString &cell,
                                         QString (*reader)(QStringView, const PageWords &)) {
            if ((facts & fact) == 0 || cell != QLatin1String("-"))
                return;
            const QString count = reader(piece, AllPageWords());
            if (!count.isEmpty())
                cell = count;
        };
        take(Views, interest.views, ViewsInText);
        take(Watchers, interest.watchers, WatchersInText);
        take(Sold, interest.sold, SoldInText);
        take(Available, interest.available, AvailableInText);
    }
}
} // namespace

bool ItemInterest::any() const {
    const QLatin1String none("-");
    return views != none || watchers != none || sold != none || available != none;
}

ItemInterest ReadItemInterest(const QString &itemPage) {
    const FoldedPage page(itemPage);
    ItemInterest interest;
    // The item's own places come first; the same classes further down belong
    // to other listings the page shows.
    for (const InterestPlace &place : InterestPlaces) {
        ForEachTextPart(ElementWithClass(page, place.className),
                        [&](const QString &part) { ReadPart(part, place.facts, interest); });
    }
    return interest;
}

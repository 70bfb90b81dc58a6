#include "search/listing_layout_card.h"

#include "search/listing_blocks.h"
#include "search/listing_layout_markup.h"
#include "search/listing_words.h"
#include "search/market_columns.h"
#include "web/text_helpers.h"

using namespace listing_markup;

namespace listing_card {
namespace {

// Whether a class of an element inside a title marks it as a badge or mark
// rather than title text: one of the layout's noise classes, or a class
// naming a badge or the "New Listing" mark.
bool IsTitleNoiseClass(QStringView token, QStringView noise) {
    return ListHas(noise, token) || token.endsWith(u"new-listing") || token.contains(u"badge") ||
           token.endsWith(u"--tag") || token.endsWith(u"__tag");
}

// An element's text with every inner element of a noise class taken out.
QString TextWithout(const FoldedText &element, QStringView noise) {
    QString text;
    qsizetype kept = 0;
    // From 1: the element's own tag is not inside it.
    for (qsizetype at = 1; (at = element.lower.indexOf(u'<', at)) >= 0;) {
        if (at + 1 >= element.size() || element.lower[at + 1] == u'/' ||
            element.lower[at + 1] == u'!') {
            ++at;
            continue;
        }
        bool isNoise = false;
        const QStringView classes = ClassValue(element, at);
        for (qsizetype from = 0; from < classes.size() && !isNoise;) {
            qsizetype end = classes.indexOf(u' ', from);
            if (end < 0)
                end = classes.size();
            isNoise = end > from && IsTitleNoiseClass(classes.sliced(from, end - from), noise);
            from = end + 1;
        }
        if (!isNoise) {
            ++at;
            continue;
        }
        const qsizetype end = at + std::max<qsizetype>(1, CardElement(element, at).size());
        text += element.text.sliced(kept, at - kept);
        kept = end;
        at = end;
    }
    text += element.text.sliced(std::min(kept, element.size()));
    return text;
}

// Whether an address leads to an item page on an eBay host.
bool IsItemLink(QStringView address) {
    QStringView rest;
    if (address.startsWith(u"https://"))
        rest = address.sliced(8);
    else if (address.startsWith(u"http://"))
        rest = address.sliced(7);
    else if (address.startsWith(u"//"))
        rest = address.sliced(2);
    else
        return false;
    qsizetype hostEnd = 0;
    while (hostEnd < rest.size() && rest[hostEnd] != u'/' && rest[hostEnd] != u':' &&
           rest[hostEnd] != u'?' && rest[hostEnd] != u'#')
        ++hostEnd;
    return IsEbayHost(AsciiLower(rest.first(hostEnd))) &&
           rest.sliced(hostEnd).startsWith(u"/itm/") && !ItemNumberOfLink(address).isEmpty();
}

// The card's first link to an item page, whatever its class; empty when none.
QString ItemLinkOf(const FoldedText &page, qsizetype cardTag, const CardElements &card) {
    for (qsizetype at = cardTag; (at = FindIn(page.lower, u"<a", at)) >= 0; at += 2) {
        if (at + 2 >= page.size() || !IsBlank(page.lower[at + 2]))
            continue;
        const auto inNested = [at](const Span &span) { return at >= span.start && at < span.end; };
        if (std::any_of(card.nested.begin(), card.nested.end(), inNested))
            continue;
        const QString address = StripLineBreaks(Trimmed(AttributeValue(page, at, u"href")));
        if (IsItemLink(address))
            return address;
    }
    return QString();
}

QString ItemNumber(const FoldedText &page, qsizetype cardTag, const QString &link) {
    const QString listingId = Trimmed(AttributeValue(page, cardTag, u"data-listingid"));
    if (!listingId.isEmpty())
        return listingId;
    const QString fromLink = ItemNumberOfLink(link);
    if (!fromLink.isEmpty())
        return fromLink;
    return ItemNumberOfHexId(AttributeValue(page, cardTag, u"id"));
}

// The price shown: the first price element that is not struck through (a
// struck-through original price stands before a sold one), else the first.
// A price inside the price read before it is part of that one, not read
// again (prices left open inside prices on a broken page).
QString PriceText(const FoldedText &page, const CardElements &card) {
    qsizetype end = -1;
    for (const qsizetype tag : card.prices) {
        if (tag < end || ListHas(ClassValue(page, tag), StruckClass))
            continue;
        const FoldedText element = CardElement(page, tag);
        end = tag + element.size();
        if (FindElementWithClass(element, StruckClass) < 0)
            return ElementTextOf(element);
    }
    return card.prices.isEmpty() ? QString()
                                 : ElementTextOf(CardElement(page, card.prices.front()));
}

// What the text rows of a card say, each field from the first row that
// gives it.
struct RowFacts {
    QString bids;
    QString shipping;
    QString timeLeft;
    QString quantitySold;
    QString watchers;
    bool buyItNow = false; // a "Buy It Now" option or sale
    QString offer;         // BestOfferCell or OfferAcceptedCell
    SellerFeedback seller;
    bool hasSeller = false;
    QString location;
};

// Whether the row offers Buy It Now or an offer.
bool NoteOption(const RowWords &row, RowFacts &facts) {
    facts.buyItNow = facts.buyItNow || row.buyItNow;
    // An accepted offer is what a sold listing's card says last.
    if (!row.offer.isEmpty() && facts.offer != OfferAcceptedCell)
        facts.offer = row.offer;
    return row.buyItNow || !row.offer.isEmpty();
}

// The counts stand in the text as shown: "56&nbsp;watchers" is "56 watchers".
// Whether the row is a count.
bool NoteDemand(const QString &text, const PageWords &words, RowFacts &facts) {
    const QString shown = DecodeHtmlEntities(text);
    const QString sold = SoldInText(shown, words);
    const QString watchers = WatchersInText(shown, words);
    if (facts.quantitySold.isEmpty())
        facts.quantitySold = sold;
    if (facts.watchers.isEmpty())
        facts.watchers = watchers;
    return !sold.isEmpty() || !watchers.isEmpty();
}

// Whether the row names the seller and the feedback.
bool NoteSeller(const QString &text, const PageWords &words, RowFacts &facts) {
    SellerFeedback seller;
    if (!SellerFeedbackInText(DecodeHtmlEntities(text), &seller, words))
        return false;
    if (!facts.hasSeller) {
        facts.seller = seller;
        facts.hasSeller = true;
    }
    return true;
}

void NoteRow(const QString &text, const PageWords &words, RowFacts &facts) {
    // The seller's row says nothing else: a name such as "freeshipping_deals"
    // or "sofort-kaufen-shop" is no delivery row and no Buy It Now.
    if (NoteSeller(text, words, facts))
        return;
    bool known = false;
    const QString bids = BidsInText(text, words);
    if (facts.bids.isEmpty())
        facts.bids = bids;
    known = !bids.isEmpty();
    const RowWords row = RowWordsOf(text, words);
    if (row.shipping) {
        if (facts.shipping.isEmpty())
            facts.shipping = text;
        known = true;
    }
    const QString timeLeft = TimeLeftOfRow(DecodeHtmlEntities(text), words);
    if (facts.timeLeft.isEmpty())
        facts.timeLeft = timeLeft;
    known = !timeLeft.isEmpty() || known;
    known = NoteOption(row, facts) || known;
    known = NoteDemand(text, words, facts) || known;
    known = row.returns || known;
    // A place is the row that says nothing else: "de Japon" is no part of
    // "Livraison gratuite de ..." nor of a seller named "de_shop".
    if (!known && facts.location.isEmpty())
        facts.location = LocationInText(DecodeHtmlEntities(text), words);
}

// Calls `read` for each element of a field that does not stand inside the
// one read before it: an element inside another is read with it, not again
// (rows inside rows on a broken page would be read over and over).
template <typename Tags, typename Read>
void ForEachOuterElement(const FoldedText &page, const Tags &tags, const Read &read) {
    qsizetype end = -1;
    for (const qsizetype tag : tags) {
        if (tag < end)
            continue;
        const FoldedText element = CardElement(page, tag);
        end = tag + element.size();
        read(element);
    }
}

// The texts of an attribute row: the row's, or each part's when the layout
// parts its rows.
void NoteRowsOf(const FoldedText &row, QStringView rowPart, const PageWords &words,
                RowFacts &facts) {
    if (rowPart.isEmpty()) {
        NoteRow(ElementTextOf(row), words, facts);
        return;
    }
    for (qsizetype at = 1; (at = FindElementWithClass(row, rowPart, at)) >= 0;) {
        const FoldedText part = ElementAt(row, at, row.size());
        NoteRow(ElementTextOf(part), words, facts);
        at += std::max<qsizetype>(1, part.size());
    }
}

RowFacts ReadRows(const FoldedText &page, const LayoutMarkers &layout, const CardElements &card,
                  const PageWords &words) {
    RowFacts facts;
    ForEachOuterElement(page, card.rows, [&](const FoldedText &row) {
        NoteRowsOf(row, layout.rowPart, words, facts);
    });
    ForEachOuterElement(page, card.purchaseOptions, [&](const FoldedText &element) {
        NoteOption(RowWordsOf(ElementTextOf(element), words), facts);
    });
    ForEachOuterElement(page, card.demand, [&](const FoldedText &element) {
        NoteDemand(ElementTextOf(element), words, facts);
    });
    ForEachOuterElement(page, card.seller, [&](const FoldedText &element) {
        NoteSeller(ElementTextOf(element), words, facts);
    });
    if (card.location >= 0 && facts.location.isEmpty())
        facts.location = LocationInText(
            DecodeHtmlEntities(ElementTextOf(CardElement(page, card.location))), words);
    return facts;
}

// Whether the card's offer mark holds a struck-through price.
bool OfferAccepted(const FoldedText &page, const CardElements &card) {
    if (card.offerMark < 0)
        return false;
    const FoldedText mark = CardElement(page, card.offerMark);
    return FindElementWithClass(mark, StruckClass, 1) >= 0;
}

// "Sold  Nov 20, 2025" -> the date. Sold when the caption is marked
// positive, unsold when marked negative; a caption without marks tells by
// its first word.
void ReadCaption(const FoldedText &page, qsizetype tag, const PageWords &words,
                 HotListing &listing) {
    const FoldedText caption = CardElement(page, tag);
    const QStringView classes = ClassValue(page, tag);
    const bool markedSold =
        FindElementWithClass(caption, SoldClass) >= 0 || ListHas(classes, SoldClass);
    const bool markedUnsold =
        FindElementWithClass(caption, UnsoldClass) >= 0 || ListHas(classes, UnsoldClass);
    const QString text = ElementTextOf(caption);
    listing.sold = markedSold || (!markedUnsold && IsSoldCaption(text, words));
    if (!listing.sold && !markedUnsold && !IsEndedCaption(text, words))
        return;
    qsizetype blank = 0;
    while (blank < text.size() && !IsBlank(text[blank]))
        ++blank;
    const QString date = Trimmed(QStringView(text).sliced(blank));
    if (!date.isEmpty())
        listing.time = Decoded(date);
}

QString OrDash(const QString &text) {
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// The market columns: the condition from the card's subtitle, the rest from
// its rows.
void ReadMarketFields(const FoldedText &page, const CardElements &card, const RowFacts &rows,
                      const PageWords &words, HotListing &listing) {
    if (card.subtitle >= 0)
        listing.condition = OrDash(ConditionInText(
            DecodeHtmlEntities(ElementTextOf(CardElement(page, card.subtitle))), words));
    if (rows.hasSeller) {
        listing.seller = OrDash(rows.seller.seller);
        listing.feedback = rows.seller.percent;
        listing.feedbackCount = rows.seller.count;
    }
    listing.location = OrDash(rows.location);
    listing.offer = OrDash(rows.offer);
}
} // namespace

std::optional<HotListing> ReadCard(const FoldedText &page, qsizetype cardTag,
                                   const LayoutMarkers &layout, ListingKind kind,
                                   const CardElements &card, const PageWords &words) {
    QString address = ItemLinkOf(page, cardTag, card);
    if (address.isEmpty() && card.link >= 0)
        address = StripLineBreaks(AttributeValue(page, card.link, u"href").toString());
    HotListing listing;
    listing.item = ItemNumber(page, cardTag, address);
    if (listing.item.isEmpty() || listing.item == PlaceholderItem)
        return std::nullopt;
    // A row always links to its item, on eBay's host when the card names none
    // (or names a host that is not eBay's: TitleLink).
    if (address.isEmpty())
        address = QStringLiteral("https://www.ebay.com/itm/") + listing.item;
    QString title;
    if (card.title >= 0) {
        const QString text = TextWithout(CardElement(page, card.title), layout.titleNoise);
        title = StripLineBreaks(Trimmed(Decoded(Trimmed(StripTags(text)))));
    }
    listing.titleLink = TitleLink(ItemPageAddress(address, listing.item), title, listing.item);

    const RowFacts rows = ReadRows(page, layout, card, words);
    listing.bids = rows.bids;
    if (card.bids >= 0)
        listing.bids = BidsInText(ElementTextOf(CardElement(page, card.bids)), words);
    if (listing.bids.isEmpty())
        listing.bids = QStringLiteral("0");
    listing.ship = rows.shipping;
    if (card.shipping >= 0)
        listing.ship = ElementTextOf(CardElement(page, card.shipping));
    listing.ship = OrDash(listing.ship);
    const QString price = PriceText(page, card);
    ReadMarketFields(page, card, rows, words, listing);

    if (kind == ListingKind::Current) {
        listing.quantitySold = OrDash(rows.quantitySold);
        listing.watchers = OrDash(rows.watchers);
        listing.price = OrDash(price);
        listing.bin = rows.buyItNow ? QStringLiteral("Buy It Now") : QStringLiteral("-");
        listing.time =
            card.timeLeft >= 0
                ? OrDash(TimeLeftInText(
                      DecodeHtmlEntities(ElementTextOf(CardElement(page, card.timeLeft))), words))
                : OrDash(rows.timeLeft);
        return listing;
    }
    listing.kind = ListingKind::Completed;
    listing.sold = false;
    if (card.caption >= 0)
        ReadCaption(page, card.caption, words, listing);
    if (card.endedDate >= 0) {
        const QString ended = ElementTextOf(CardElement(page, card.endedDate));
        if (!ended.isEmpty())
            listing.time = Decoded(ended);
    }
    if (listing.time.isEmpty())
        listing.time = QStringLiteral("not given");
    listing.price = price.isEmpty() ? QStringLiteral("-") : ColouredPrice(price, listing.sold);
    if (OfferAccepted(page, card))
        listing.offer = OfferAcceptedCell;
    const bool offer = listing.offer != QLatin1String("-");
    listing.bin = rows.buyItNow || offer ? BuyItNowMark() : QStringLiteral("-");
    return listing;
}

namespace {
// The value of a class attribute whose "class=" ends at `valueAt`, quoted or
// not, without its quotes.
QStringView ClassListAt(QStringView lower, qsizetype valueAt) {
    if (valueAt >= lower.size())
        return {};
    const QChar quote = lower[valueAt];
    if (quote == u'"' || quote == u'\'') {
        const qsizetype end = lower.indexOf(quote, valueAt + 1);
        return lower.sliced(valueAt + 1, (end < 0 ? lower.size() : end) - valueAt - 1);
    }
    qsizetype end = valueAt;
    while (end < lower.size() && !IsBlank(lower[end]) && lower[end] != u'>' && lower[end] != u'/')
        ++end;
    return lower.sliced(valueAt, end - valueAt);
}

// Calls `visit` for every class name of a class list.
template <typename Visit> void ForEachClass(QStringView classes, const Visit &visit) {
    for (qsizetype from = 0; from < classes.size();) {
        qsizetype end = classes.indexOf(u' ', from);
        if (end < 0)
            end = classes.size();
        if (end > from)
            visit(classes.sliced(from, end - from));
        from = end + 1;
    }
}

} // namespace

void NoteCardFields(const FoldedText &page, qsizetype cardTag, const FieldClasses &fields,
                    CardElements &card) {
    qsizetype at = page.lower.indexOf(u'>', cardTag);
    while (at >= 0 && (at = FindIn(page.lower, u"class=", at)) >= 0) {
        const qsizetype valueAt = at + 6;
        const QStringView classes = ClassListAt(page.lower, valueAt);
        const qsizetype classAt = at;
        at = valueAt + std::max<qsizetype>(1, classes.size());
        // Most elements of a card are pictures, icons and menus: their
        // classes are passed over before anything else is looked at.
        bool marked = false;
        ForEachClass(classes, [&](QStringView name) { marked = marked || fields.marks(name); });
        if (!marked)
            continue;
        const qsizetype tag = page.lower.lastIndexOf(u'<', classAt);
        // A class attribute of a tag, not the words of a text.
        if (!IsBlank(page.lower[classAt - 1]) || tag < 0 ||
            page.lower.sliced(tag, classAt - tag).contains(u'>'))
            continue;
        const auto holds = [tag](const Span &span) { return tag >= span.start && tag < span.end; };
        if (const auto nested = std::find_if(card.nested.begin(), card.nested.end(), holds);
            nested != card.nested.end()) {
            // Past the nested card, never back before where the search stands.
            at = std::max(at, nested->end);
            continue;
        }
        ForEachClass(classes, [&](QStringView name) { fields.note(name, tag, card); });
    }
}
} // namespace listing_card

#include "search/listing_layout.h"

#include "search/listing_blocks.h"
#include "search/listing_words.h"
#include "web/text_helpers.h"

#include <QVarLengthArray>

#include <algorithm>

// ---- The layouts ----------------------------------------------------------

// 2026 on ("search-evo"): <div class="su-item-card s-item-card
// s-item-card--search-evo" data-listingid=...> in the results column, other
// elements between them. Bids, time left, delivery and the purchase options
// stand in one attribute block, a text element each.
const LayoutMarkers &SearchEvoLayout() {
    static const LayoutMarkers layout{
        u"su-item-card",                           // name
        u"su-item-card__title",                    // title
        u"clipped",                                // titleNoise
        u"su-media-container__link",               // link
        u"su-item-card__price",                    // price
        u"",                                       // bids
        u"",                                       // timeLeft
        u"",                                       // shipping
        u"su-card-container__attributes__primary", // attributeRow
        u"signal",                                 // caption
        u"",                                       // endedDate
        u"",                                       // purchaseOptions
        u"",                                       // demand
        u"srp-river-main",                         // container
        false,                                     // listItems
        u"su-styled-text",                         // rowPart
        u"su-item-card__price-accessories",        // offerMark
    };
    return layout;
}

// 2025 on: <li class="s-card s-card--horizontal" data-listingid="...">.
// Bids, delivery and the purchase options stand in plain attribute rows.
const LayoutMarkers &SCardLayout() {
    static const LayoutMarkers layout{
        u"s-card",                      // name
        u"s-card__title",               // title
        u"clipped s-card__new-listing", // titleNoise
        u"s-card__link",                // link
        u"s-card__price",               // price
        u"",                            // bids
        u"s-card__time-left",           // timeLeft
        u"",                            // shipping
        u"s-card__attribute-row",       // attributeRow
        u"s-card__caption",             // caption
        u"",                            // endedDate
        u"",                            // purchaseOptions
        u"",                            // demand
    };
    return layout;
}

// 2019 to 2024: <li class="s-item ..."> with an element of its own for
// every field; the item number only in the link (and in hexadecimal in the
// id).
const LayoutMarkers &SItemLayout() {
    static const LayoutMarkers layout{
        u"s-item",                                                               // name
        u"s-item__title",                                                        // title
        u"clipped light_highlight",                                              // titleNoise
        u"s-item__link",                                                         // link
        u"s-item__price",                                                        // price
        u"s-item__bids s-item__bidcount",                                        // bids
        u"s-item__time-left",                                                    // timeLeft
        u"s-item__shipping s-item__logisticscost s-item__freexdays",             // shipping
        u"",                                                                     // attributeRow
        u"s-item__caption--signal s-item__title--tagblock s-item__caption--row", // caption
        u"s-item__ended-date s-item__endeddate",                                 // endedDate
        u"s-item__purchase-options s-item__purchaseoptions "
        u"s-item__purchaseoptionswithicon s-item__buyitnowoption "
        u"s-item__formatbuyitnow s-item__formatbestofferenabled", // purchaseOptions
        u"s-item__quantitysold s-item__hotness s-item__itemhotness "
        u"s-item__watchcounttotal s-item__dynamic", // demand
    };
    return layout;
}

namespace {
// The layouts whose listings are the items of an "srp-results" list.
const LayoutMarkers *const ListLayouts[] = {&SCardLayout(), &SItemLayout()};

// Markers every layout's page shares.
constexpr QStringView ResultsListClass = u"srp-results";
// eBay's divider before the listings that match only some of the words.
constexpr QStringView FewerWordsClass = u"srp-river-answer--rewrite_start";
constexpr QStringView StruckClass = u"strikethrough";
constexpr QStringView SoldClass = u"positive";
constexpr QStringView UnsoldClass = u"negative";
// eBay's hidden "Shop on eBay" template cards link to this item.
constexpr QStringView PlaceholderItem = u"123456";

// ---- Classes in tags ------------------------------------------------------

bool IsClassChar(QChar ch) {
    const char16_t c = ch.unicode();
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
}

bool IsBlank(QChar ch) {
    return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r' || ch == u'\f';
}

// Where the class token that holds `at` ends.
qsizetype ClassTokenEnd(QStringView lower, qsizetype at) {
    while (at < lower.size() && IsClassChar(lower[at]))
        ++at;
    return at;
}

// Whether the text at `at` begins a token of a tag's class attribute
// (class="a b", class='a', class=a). Gives the position of the tag's "<".
bool StartsClassToken(QStringView lower, qsizetype at, qsizetype *tagStart) {
    if (at > 0 && IsClassChar(lower[at - 1]))
        return false;
    qsizetype i = at - 1;
    bool blanks = false;
    while (i >= 0 && (IsClassChar(lower[i]) || IsBlank(lower[i]))) {
        blanks = blanks || IsBlank(lower[i]);
        --i;
    }
    if (i < 0)
        return false;
    if (lower[i] == u'"' || lower[i] == u'\'') {
        --i;
    } else if (blanks) {
        return false; // an unquoted value ends at its first blank
    }
    if (i < 6 || lower[i] != u'=' || lower.sliced(i - 5, 5) != u"class" || !IsBlank(lower[i - 6]))
        return false;
    const qsizetype open = lower.lastIndexOf(u'<', i - 6);
    // Inside the tag: no ">" between its "<" and the attribute.
    if (open < 0 || lower.sliced(open, i - open).contains(u'>'))
        return false;
    *tagStart = open;
    return true;
}

// Whether a space-separated list of class names holds the token.
bool ListHas(QStringView list, QStringView token) {
    for (qsizetype at = 0; (at = list.indexOf(token, at)) >= 0; at += token.size()) {
        const qsizetype end = at + token.size();
        if ((at == 0 || list[at - 1] == u' ') && (end == list.size() || list[end] == u' '))
            return true;
    }
    return false;
}

// The class attribute's value of a tag that starts at `tagStart` (lower
// case), for tests of further classes of the same element.
QStringView ClassValue(const FoldedText &t, qsizetype tagStart) {
    const qsizetype gt = t.lower.indexOf(u'>', tagStart);
    const QStringView tag = t.lower.sliced(tagStart, (gt < 0 ? t.size() : gt) - tagStart);
    for (qsizetype at = 0; (at = tag.indexOf(u"class=", at)) >= 0; ++at) {
        if (at == 0 || !IsBlank(tag[at - 1]))
            continue;
        QStringView value = tag.sliced(at + 6);
        if (!value.isEmpty() && (value.front() == u'"' || value.front() == u'\'')) {
            const qsizetype end = value.indexOf(value.front(), 1);
            return end < 0 ? value.sliced(1) : value.sliced(1, end - 1);
        }
        qsizetype end = 0;
        while (end < value.size() && !IsBlank(value[end]) && value[end] != u'/')
            ++end;
        return value.first(end);
    }
    return {};
}

// The value of an attribute of the tag at `tagStart`, quoted or not, in the
// page's own case; empty when the tag has none.
QStringView AttributeValue(const FoldedText &t, qsizetype tagStart, QStringView name) {
    const qsizetype gt = t.lower.indexOf(u'>', tagStart);
    const qsizetype tagEnd = gt < 0 ? t.size() : gt;
    const QStringView tag = t.lower.sliced(tagStart, tagEnd - tagStart);
    for (qsizetype at = 0; (at = tag.indexOf(name, at)) >= 0; ++at) {
        const qsizetype eq = at + name.size();
        if (!IsBlank(tag[at - 1]) || eq >= tag.size() || tag[eq] != u'=')
            continue;
        const qsizetype valueAt = tagStart + eq + 1;
        const QStringView rest = t.text.sliced(valueAt, tagEnd - valueAt);
        if (!rest.isEmpty() && (rest.front() == u'"' || rest.front() == u'\'')) {
            const qsizetype end = rest.indexOf(rest.front(), 1);
            return end < 0 ? rest.sliced(1) : rest.sliced(1, end - 1);
        }
        qsizetype end = 0;
        while (end < rest.size() && !IsBlank(rest[end]))
            ++end;
        return rest.first(end);
    }
    return {};
}

// The element whose tag starts at `tagStart`, balanced within t. Callers
// bound t to one listing, so an element left open ends with it.
FoldedText CardElement(const FoldedText &t, qsizetype tagStart) {
    return ElementAt(t, tagStart, t.size());
}

// An element's text: tags and comments out, blanks trimmed.
QString ElementTextOf(const FoldedText &element) {
    return Trimmed(StripTags(element.text.toString()));
}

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

// ---- One listing ----------------------------------------------------------

// The elements of one listing that the field rules read, by their tag's "<".
struct CardElements {
    qsizetype title = -1;
    qsizetype link = -1;
    QVarLengthArray<qsizetype, 4> prices;
    qsizetype bids = -1;
    qsizetype timeLeft = -1;
    qsizetype shipping = -1;
    QVarLengthArray<qsizetype, 12> rows;
    qsizetype caption = -1;
    qsizetype endedDate = -1;
    QVarLengthArray<qsizetype, 4> purchaseOptions;
    QVarLengthArray<qsizetype, 4> demand;
    qsizetype offerMark = -1;
    // Cards of other listings inside this one (a carousel): not its own.
    QVarLengthArray<Span, 2> nested;
};

void Note(qsizetype &slot, qsizetype tag) {
    if (slot < 0)
        slot = tag;
}

enum class Field {
    Title,
    Link,
    Price,
    Bids,
    TimeLeft,
    Shipping,
    Row,
    Caption,
    EndedDate,
    Options,
    Demand,
    OfferMark
};

// Every class name of a layout with the field it marks.
class FieldClasses {
public:
    explicit FieldClasses(const LayoutMarkers &layout) {
        add(layout.title, Field::Title);
        add(layout.link, Field::Link);
        add(layout.price, Field::Price);
        add(layout.bids, Field::Bids);
        add(layout.timeLeft, Field::TimeLeft);
        add(layout.shipping, Field::Shipping);
        add(layout.attributeRow, Field::Row);
        add(layout.caption, Field::Caption);
        add(layout.endedDate, Field::EndedDate);
        add(layout.purchaseOptions, Field::Options);
        add(layout.demand, Field::Demand);
        add(layout.offerMark, Field::OfferMark);
    }

    // Whether the class marks a field.
    bool marks(QStringView token) const {
        return std::any_of(classes_.begin(), classes_.end(), [token](const auto &entry) {
            return entry.first.size() == token.size() && entry.first == token;
        });
    }

    // Files an element of the listing under the field whose class it has.
    void note(QStringView token, qsizetype tag, CardElements &card) const {
        for (const auto &[name, field] : classes_) {
            if (name.size() == token.size() && name == token) {
                file(field, tag, card);
                return;
            }
        }
    }

private:
    void add(QStringView list, Field field) {
        for (qsizetype start = 0; start < list.size();) {
            qsizetype end = list.indexOf(u' ', start);
            if (end < 0)
                end = list.size();
            if (end > start)
                classes_.append({list.sliced(start, end - start), field});
            start = end + 1;
        }
    }

    static void file(Field field, qsizetype tag, CardElements &card) {
        switch (field) {
        case Field::Title:
            Note(card.title, tag);
            break;
        case Field::Link:
            Note(card.link, tag);
            break;
        case Field::Price:
            card.prices.append(tag);
            break;
        case Field::Bids:
            Note(card.bids, tag);
            break;
        case Field::TimeLeft:
            Note(card.timeLeft, tag);
            break;
        case Field::Shipping:
            Note(card.shipping, tag);
            break;
        case Field::Row:
            card.rows.append(tag);
            break;
        case Field::Caption:
            Note(card.caption, tag);
            break;
        case Field::EndedDate:
            Note(card.endedDate, tag);
            break;
        case Field::Options:
            card.purchaseOptions.append(tag);
            break;
        case Field::Demand:
            card.demand.append(tag);
            break;
        case Field::OfferMark:
            Note(card.offerMark, tag);
            break;
        }
    }

    QVarLengthArray<std::pair<QStringView, Field>, 24> classes_;
};

// Whether a host is one of eBay's: "ebay.com", "www.ebay.co.uk", "m.ebay.de".
bool IsEbayHost(QStringView host) {
    const qsizetype ebay = host.startsWith(u"ebay.") ? 0 : host.indexOf(u".ebay.");
    if (ebay < 0)
        return false;
    const QStringView suffix = host.sliced(host.indexOf(u"ebay.", ebay) + 5);
    // "com", "co.uk", "com.au": one or two short labels.
    const QList<QStringView> labels = suffix.split(u'.');
    if (labels.isEmpty() || labels.size() > 2)
        return false;
    for (const QStringView label : labels) {
        if (label.size() < 2 || label.size() > 3)
            return false;
        for (const QChar ch : label) {
            if (ch < u'a' || ch > u'z')
                return false;
        }
    }
    return true;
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
QString PriceText(const FoldedText &page, const CardElements &card) {
    for (const qsizetype tag : card.prices) {
        const FoldedText element = CardElement(page, tag);
        if (!ListHas(ClassValue(page, tag), StruckClass) &&
            FindElementWithClass(element, StruckClass) < 0)
            return ElementTextOf(element);
    }
    return card.prices.isEmpty() ? QString()
                                 : ElementTextOf(CardElement(page, card.prices.front()));
}

struct RowFacts {
    QString bids;
    QString shipping;
    QString timeLeft;
    QString quantitySold;
    QString watchers;
    bool buyItNow = false; // a "Buy It Now" option or sale
    bool offer = false;    // "or Best Offer", "Best offer accepted"
};

void NoteOption(const QString &text, RowFacts &facts) {
    facts.buyItNow = facts.buyItNow || IsBuyItNowText(text);
    facts.offer = facts.offer || IsBestOfferText(text);
}

// The counts stand in the text as shown: "56&nbsp;watchers" is "56 watchers".
void NoteDemand(const QString &text, RowFacts &facts) {
    if (!facts.quantitySold.isEmpty() && !facts.watchers.isEmpty())
        return;
    const QString shown = DecodeHtmlEntities(text);
    if (facts.quantitySold.isEmpty())
        facts.quantitySold = SoldInText(shown);
    if (facts.watchers.isEmpty())
        facts.watchers = WatchersInText(shown);
}

void NoteRow(const QString &text, RowFacts &facts) {
    if (facts.bids.isEmpty())
        facts.bids = BidsOfRow(text);
    if (facts.shipping.isEmpty() && IsShippingText(text))
        facts.shipping = text;
    if (facts.timeLeft.isEmpty())
        facts.timeLeft = TimeLeftOfRow(DecodeHtmlEntities(text));
    NoteOption(text, facts);
    NoteDemand(text, facts);
}

// The texts of an attribute row: the row's, or each part's when the layout
// parts its rows.
void NoteRowsOf(const FoldedText &page, qsizetype tag, QStringView rowPart, RowFacts &facts) {
    const FoldedText row = CardElement(page, tag);
    if (rowPart.isEmpty()) {
        NoteRow(ElementTextOf(row), facts);
        return;
    }
    for (qsizetype at = 1; (at = FindElementWithClass(row, rowPart, at)) >= 0;) {
        const FoldedText part = ElementAt(row, at, row.size());
        NoteRow(ElementTextOf(part), facts);
        at += std::max<qsizetype>(1, part.size());
    }
}

RowFacts ReadRows(const FoldedText &page, const LayoutMarkers &layout, const CardElements &card) {
    RowFacts facts;
    for (const qsizetype tag : card.rows)
        NoteRowsOf(page, tag, layout.rowPart, facts);
    for (const qsizetype tag : card.purchaseOptions)
        NoteOption(ElementTextOf(CardElement(page, tag)), facts);
    for (const qsizetype tag : card.demand)
        NoteDemand(ElementTextOf(CardElement(page, tag)), facts);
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
void ReadCaption(const FoldedText &page, qsizetype tag, HotListing &listing) {
    const FoldedText caption = CardElement(page, tag);
    const QStringView classes = ClassValue(page, tag);
    const bool markedSold =
        FindElementWithClass(caption, SoldClass) >= 0 || ListHas(classes, SoldClass);
    const bool markedUnsold =
        FindElementWithClass(caption, UnsoldClass) >= 0 || ListHas(classes, UnsoldClass);
    const QString text = ElementTextOf(caption);
    listing.sold = markedSold || (!markedUnsold && IsSoldCaption(text));
    if (!listing.sold && !markedUnsold && !IsEndedCaption(text))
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

std::optional<HotListing> ReadCard(const FoldedText &page, qsizetype cardTag,
                                   const LayoutMarkers &layout, ListingKind kind,
                                   const CardElements &card) {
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

    const RowFacts rows = ReadRows(page, layout, card);
    listing.bids = rows.bids;
    if (card.bids >= 0)
        listing.bids = BidsOfRow(ElementTextOf(CardElement(page, card.bids)));
    if (listing.bids.isEmpty())
        listing.bids = QStringLiteral("0");
    listing.ship = rows.shipping;
    if (card.shipping >= 0)
        listing.ship = ElementTextOf(CardElement(page, card.shipping));
    listing.ship = OrDash(listing.ship);
    const QString price = PriceText(page, card);

    if (kind == ListingKind::Current) {
        listing.quantitySold = OrDash(rows.quantitySold);
        listing.watchers = OrDash(rows.watchers);
        listing.price = OrDash(price);
        listing.bin = rows.buyItNow ? QStringLiteral("Buy It Now") : QStringLiteral("-");
        listing.time = card.timeLeft >= 0
                           ? OrDash(TimeLeftText(ElementTextOf(CardElement(page, card.timeLeft))))
                           : OrDash(rows.timeLeft);
        return listing;
    }
    listing.kind = ListingKind::Completed;
    listing.sold = false;
    if (card.caption >= 0)
        ReadCaption(page, card.caption, listing);
    if (card.endedDate >= 0) {
        const QString ended = ElementTextOf(CardElement(page, card.endedDate));
        if (!ended.isEmpty())
            listing.time = Decoded(ended);
    }
    if (listing.time.isEmpty())
        listing.time = QStringLiteral("not given");
    listing.price = price.isEmpty() ? QStringLiteral("-") : ColouredPrice(price, listing.sold);
    const bool offer = rows.offer || OfferAccepted(page, card);
    listing.bin = rows.buyItNow || offer ? BuyItNowMark() : QStringLiteral("-");
    return listing;
}

// Whether the tag at `tag` opens an "li" element.
bool IsListItemTag(QStringView lower, qsizetype tag) {
    return lower.sliced(tag).startsWith(u"<li") && tag + 3 < lower.size() &&
           IsBlank(lower[tag + 3]);
}

// The layout whose listing class the "li" element at `tag` has, if any.
const LayoutMarkers *LayoutOfItem(const FoldedText &page, qsizetype tag) {
    const QStringView classes = ClassValue(page, tag);
    for (const LayoutMarkers *layout : ListLayouts) {
        if (ListHas(classes, layout->name))
            return layout;
    }
    return nullptr;
}
} // namespace

namespace {
// The first listing of a list layout: its "li" tag and layout; -1 and
// nullptr when the page has no "srp-results" list or no listing in it.
std::pair<qsizetype, const LayoutMarkers *> FirstListItem(const FoldedText &page) {
    const qsizetype results = FindElementWithClass(page, ResultsListClass);
    if (results < 0)
        return {-1, nullptr};
    for (qsizetype at = results; (at = FindIn(page.lower, u"<li", at)) >= 0; ++at) {
        if (!IsListItemTag(page.lower, at))
            continue;
        if (const LayoutMarkers *layout = LayoutOfItem(page, at))
            return {at, layout};
    }
    return {-1, nullptr};
}

// The first listing of the element layout, -1 when there is none.
qsizetype FirstElementCard(const FoldedText &page) {
    const LayoutMarkers &layout = SearchEvoLayout();
    const qsizetype container = FindElementWithClass(page, layout.container);
    return container < 0 ? -1 : FindElementWithClass(page, layout.name, container);
}
} // namespace

const LayoutMarkers *DetectListingLayout(const FoldedText &page) {
    const auto [listItem, listLayout] = FirstListItem(page);
    const qsizetype card = FirstElementCard(page);
    if (card >= 0 && (listItem < 0 || card < listItem))
        return &SearchEvoLayout();
    if (listLayout != nullptr)
        return listLayout;
    return FindElementWithClass(page, ResultsListClass) >= 0 ? ListLayouts[0] : nullptr;
}

bool LayoutPageShowsEndedListings(const FoldedText &page, const LayoutMarkers &layout) {
    const auto eachClass = [](QStringView list, const auto &test) {
        for (qsizetype start = 0; start < list.size();) {
            qsizetype end = list.indexOf(u' ', start);
            if (end < 0)
                end = list.size();
            if (end > start && test(list.sliced(start, end - start)))
                return true;
            start = end + 1;
        }
        return false;
    };
    const auto markedCaption = [&page](QStringView className) {
        for (qsizetype from = 0, tag; (tag = FindElementWithClass(page, className, from)) >= 0;) {
            const QStringView classes = ClassValue(page, tag);
            if (ListHas(classes, SoldClass) || ListHas(classes, UnsoldClass))
                return true;
            const FoldedText caption = ElementAt(page, tag);
            if (FindElementWithClass(caption, SoldClass) >= 0 ||
                FindElementWithClass(caption, UnsoldClass) >= 0)
                return true;
            const QString text = ElementTextOf(caption);
            if (IsSoldCaption(text) || IsEndedCaption(text))
                return true;
            // On past this tag's class attribute.
            from = page.lower.indexOf(u'>', tag);
            if (from < 0)
                break;
        }
        return false;
    };
    const auto present = [&page](QStringView className) {
        return FindElementWithClass(page, className) >= 0;
    };
    return eachClass(layout.caption, markedCaption) || eachClass(layout.endedDate, present);
}

bool HasElementOfClass(const FoldedText &page, QStringView className) {
    return FindElementWithClass(page, className) >= 0;
}

bool HasElementWithAttribute(const FoldedText &page, QStringView name, QStringView value) {
    return FindElementWithAttribute(page, name, value) >= 0;
}

namespace {
// The lists open at a point of a page, read forward once: "ul", "ol" and
// "li" elements, an "li" closing the "li" before it and a list's end
// closing its items, as browsers read them. Comments, scripts and styles
// hold no elements.
class OpenLists {
public:
    explicit OpenLists(QStringView lower) : lower_(lower) {}

    // How many lists and items are open just before `to`; positions asked
    // for go forward.
    int depthAt(qsizetype to) {
        while (pos_ < to) {
            const qsizetype lt = lower_.indexOf(u'<', pos_);
            if (lt < 0 || lt >= to) {
                pos_ = std::max(pos_, to);
                break;
            }
            pos_ = step(lt);
        }
        return int(open_.size());
    }
    // Watches the item opened at the depth: closed() tells when it ended.
    void watch(int depth) {
        watched_ = depth;
        closedAt_ = -1;
    }
    // Where the watched item closed; -1 while it is open.
    qsizetype closedAt() const { return closedAt_; }

private:
    // The element name at `at` if it is one of the three.
    char nameAt(qsizetype at) const {
        if (at + 2 >= lower_.size())
            return 0;
        const char16_t a = lower_[at].unicode();
        const char16_t b = lower_[at + 1].unicode();
        const QChar after = lower_[at + 2];
        if (!IsBlank(after) && after != u'>' && after != u'/')
            return 0;
        if ((a == u'u' || a == u'o') && b == u'l')
            return 'l';
        return a == u'l' && b == u'i' ? 'i' : 0;
    }

    bool startsAt(qsizetype at, QStringView marker) const {
        if (at + marker.size() > lower_.size())
            return false;
        for (qsizetype i = 0; i < marker.size(); ++i) {
            if (lower_[at + i] != marker[i])
                return false;
        }
        return true;
    }

    void pop(qsizetype at) {
        open_.removeLast();
        if (closedAt_ < 0 && watched_ >= 0 && open_.size() <= watched_)
            closedAt_ = at;
    }

    // Reads the tag at `lt`; gives where reading goes on.
    qsizetype step(qsizetype lt) {
        // Most tags are none of these: told by the character after the "<".
        const QChar first = lt + 1 < lower_.size() ? lower_[lt + 1] : QChar();
        if (first != u'u' && first != u'o' && first != u'l' && first != u'/' && first != u'!' &&
            first != u's')
            return lt + 1;
        if (first == u'!' && startsAt(lt, u"<!--"))
            return skipTo(lt, u"-->");
        if (first == u's' && startsAt(lt, u"<script"))
            return skipTo(lt, u"</script");
        if (first == u's' && startsAt(lt, u"<style"))
            return skipTo(lt, u"</style");
        if (first == u'/') {
            const char name = nameAt(lt + 2);
            if (name == 'i' && !open_.isEmpty() && open_.back() == 'i') {
                pop(lt);
            } else if (name == 'l') {
                while (!open_.isEmpty() && open_.back() == 'i')
                    pop(lt);
                if (!open_.isEmpty())
                    pop(lt);
            }
            return lt + 2;
        }
        const char name = nameAt(lt + 1);
        if (name == 'i' && !open_.isEmpty() && open_.back() == 'i')
            pop(lt);
        if (name != 0)
            open_.append(name);
        return lt + 1;
    }

    qsizetype skipTo(qsizetype lt, QStringView end) {
        const qsizetype found = FindIn(lower_, end, lt + 4);
        return found < 0 ? lower_.size() : found + end.size();
    }

    QStringView lower_;
    qsizetype pos_ = 0;
    QVarLengthArray<char, 32> open_;
    int watched_ = -1;
    qsizetype closedAt_ = -1;
};
} // namespace

namespace {
// Files every element of a card under the field its classes mark; the
// cards nested in it are left out.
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
            at = nested->end;
            continue;
        }
        ForEachClass(classes, [&](QStringView name) { fields.note(name, tag, card); });
    }
}

// The listings of the element layout: every element of the listing class in
// the container, bounded by its own end. Cards inside a card (a carousel)
// are other listings, passed over whole.
void ForEachElementCard(const FoldedText &page, qsizetype stop, const LayoutMarkers &layout,
                        ListingKind kind,
                        const std::function<void(const HotListing &listing)> &visit) {
    const FieldClasses fields(layout);
    qsizetype cardTag = FindElementWithClass(page, layout.name);
    while (cardTag >= 0 && cardTag < stop) {
        const qsizetype end =
            std::min(stop, cardTag + std::max<qsizetype>(1, ElementAt(page, cardTag).size()));
        const FoldedText bounded = page.part(0, end);
        CardElements card;
        qsizetype next = FindElementWithClass(page, layout.name, cardTag + 1);
        while (next >= 0 && next < end) {
            const qsizetype nestedEnd =
                next + std::max<qsizetype>(1, ElementAt(bounded, next).size());
            card.nested.append({next, nestedEnd});
            next = FindElementWithClass(page, layout.name, nestedEnd);
        }
        NoteCardFields(bounded, cardTag, fields, card);
        if (const std::optional<HotListing> listing =
                ReadCard(bounded, cardTag, layout, kind, card))
            visit(*listing);
        cardTag = next;
    }
}
} // namespace

void ForEachLayoutListing(const FoldedText &whole, const LayoutMarkers &layout, ListingKind kind,
                          const std::function<void(const HotListing &listing)> &visit) {
    if (CountHeadingTotal(whole) == 0)
        return;
    if (!layout.listItems) {
        const qsizetype container = FindElementWithClass(whole, layout.container);
        if (container < 0)
            return;
        const FoldedText page = whole.from(container);
        const qsizetype divider = FindElementWithClass(page, FewerWordsClass);
        ForEachElementCard(page, divider < 0 ? page.size() : divider, layout, kind, visit);
        return;
    }
    const qsizetype results = FindElementWithClass(whole, ResultsListClass);
    if (results < 0)
        return;
    const FoldedText page = whole.from(results);
    qsizetype stop = FindElementWithClass(page, FewerWordsClass);
    if (stop < 0)
        stop = page.size();

    // The results are the items of the result list itself; cards in a
    // carousel or any other list inside it are other listings.
    OpenLists lists(page.lower);
    // The list itself, or, when the class stands on an element around it,
    // the list of the first card.
    int resultDepth = lists.depthAt(1);
    if (resultDepth == 0)
        resultDepth = -1;
    const FieldClasses fields(layout);
    qsizetype cardTag = -1;
    CardElements card;
    const auto finish = [&](qsizetype end) {
        if (cardTag < 0)
            return;
        const qsizetype closed = lists.closedAt();
        const FoldedText bounded = page.part(0, closed >= 0 ? std::min(closed, end) : end);
        if (const std::optional<HotListing> listing =
                ReadCard(bounded, cardTag, layout, kind, card))
            visit(*listing);
        cardTag = -1;
    };
    for (qsizetype at = 0; (at = FindIn(page.lower, layout.name, at)) >= 0 && at < stop;) {
        const qsizetype tokenEnd = ClassTokenEnd(page.lower, at);
        qsizetype tag = -1;
        if (!StartsClassToken(page.lower, at, &tag)) {
            at = tokenEnd;
            continue;
        }
        const int depth = lists.depthAt(tag);
        const QStringView token = page.lower.sliced(at, tokenEnd - at);
        if (token == layout.name) {
            if (resultDepth < 0 && IsListItemTag(page.lower, tag))
                resultDepth = depth;
            if (depth == resultDepth && IsListItemTag(page.lower, tag)) {
                finish(tag);
                cardTag = tag;
                card = CardElements();
                lists.watch(depth);
            } else if (cardTag >= 0 && lists.closedAt() < 0) {
                // Another listing's card inside this one: passed over whole.
                const qsizetype end = tag + std::max<qsizetype>(1, ElementAt(page, tag).size());
                card.nested.append({tag, end});
                at = std::max(tokenEnd, end);
                continue;
            }
        } else if (cardTag >= 0 && lists.closedAt() < 0) {
            fields.note(token, tag, card);
        }
        at = tokenEnd;
    }
    lists.depthAt(stop);
    finish(stop);
}

bool HasLayoutListings(const FoldedText &page) {
    const LayoutMarkers *layout = DetectListingLayout(page);
    bool found = false;
    if (layout != nullptr)
        ForEachLayoutListing(page, *layout, ListingKind::Current,
                             [&found](const HotListing &) { found = true; });
    return found;
}

bool PageShowsResultListings(const FoldedText &page) {
    const std::optional<int> total = CountHeadingTotal(page);
    // "0 results": the cards shown are other items eBay suggests.
    if (total == 0)
        return false;
    const qsizetype divider = FindElementWithClass(page, FewerWordsClass);
    if (divider < 0 && total.value_or(0) > 0)
        return true;
    const qsizetype stop = divider < 0 ? page.size() : divider;
    for (qsizetype at = 0;
         (at = FindElementWithAttribute(page, u"data-listingid", {}, at)) >= 0 && at < stop; ++at) {
        const QString id = Trimmed(AttributeValue(page, at, u"data-listingid"));
        if (!id.isEmpty() && id != PlaceholderItem)
            return true;
    }
    return false;
}

QString NextPageLink(const FoldedText &page) {
    const qsizetype next = FindElementWithClass(page, u"pagination__next");
    if (next < 0)
        return QString();
    const QString address = DecodeCharacterReferences(Trimmed(AttributeValue(page, next, u"href")));
    qsizetype hostStart = address.startsWith(u"https://") ? 8 : 0;
    if (hostStart == 0 && address.startsWith(u"http://"))
        hostStart = 7;
    if (hostStart == 0)
        return QString();
    qsizetype hostEnd = hostStart;
    while (hostEnd < address.size() && address[hostEnd] != u'/' && address[hostEnd] != u'?' &&
           address[hostEnd] != u'#')
        ++hostEnd;
    const QString host = AsciiLower(QStringView(address).sliced(hostStart, hostEnd - hostStart));
    return IsEbayHost(host) ? address : QString();
}

QString TimeLeftText(QStringView shown) {
    return TimeLeftInText(TrimView(shown));
}

QString BidsOfRow(QStringView rowText) {
    return BidsInText(rowText);
}

QString ItemNumberOfLink(QStringView address) {
    const qsizetype itm = address.indexOf(u"/itm/");
    if (itm < 0)
        return QString();
    QStringView path = address.sliced(itm + 5);
    const qsizetype query = path.indexOf(u'?');
    if (query >= 0)
        path = path.first(query);
    const qsizetype hash = path.indexOf(u'#');
    if (hash >= 0)
        path = path.first(hash);
    // "/itm/227439674930" or, on older pages, "/itm/Some-Title/227439674930".
    const QStringView last = path.sliced(path.lastIndexOf(u'/') + 1);
    for (const QChar ch : last) {
        if (ch < u'0' || ch > u'9')
            return QString();
    }
    return last.toString();
}

QString ItemPageAddress(QStringView address, const QString &item) {
    const qsizetype itm = address.indexOf(u"/itm/");
    if (itm < 0 || item.isEmpty())
        return address.toString();
    const QStringView origin = address.first(itm);
    // Only a plain web origin is kept: the cell is shown as a link.
    const bool web = origin.startsWith(u"https://") || origin.startsWith(u"http://");
    const qsizetype hostStart = origin.indexOf(u"//") + 2;
    bool plain = web;
    for (qsizetype i = hostStart; plain && i < origin.size(); ++i) {
        const QChar ch = origin[i];
        plain = ch.isLetterOrNumber() || ch == u'.' || ch == u'-' || ch == u':';
    }
    return (plain ? origin.toString() : QStringLiteral("https://www.ebay.com")) +
           QStringLiteral("/itm/") + item;
}

QString ItemNumberOfHexId(QStringView id) {
    if (!id.startsWith(u"item") || id.size() <= 4)
        return QString();
    bool ok = false;
    const qulonglong number = id.sliced(4).toULongLong(&ok, 16);
    return ok ? QString::number(number) : QString();
}

#include "search/listing_layout.h"

#include "search/listing_blocks.h"
#include "search/listing_layout_card.h"
#include "search/listing_layout_markup.h"
#include "search/listing_words.h"
#include "web/text_helpers.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>

using namespace listing_markup;
using namespace listing_card;

// ---- The layouts ----------------------------------------------------------

// 2026 on ("search-evo"): <div class="su-item-card s-item-card
// s-item-card--search-evo" data-listingid=...> in the results column, other
// elements between them. Bids, time left, delivery and the purchase options
// stand in one attribute block, a text element each.
const LayoutMarkers &SearchEvoLayout() {
    static const LayoutMarkers layout{
        u"su-item-card",             // name
        u"su-item-card__title",      // title
        u"clipped",                  // titleNoise
        u"su-media-container__link", // link
        u"su-item-card__price",      // price
        u"",                         // bids
        u"",                         // timeLeft
        u"",                         // shipping
        u"su-card-container__attributes__primary "
        u"su-card-container__attributes__secondary", // attributeRow
        u"signal",                                   // caption
        u"",                                         // endedDate
        u"",                                         // purchaseOptions
        u"",                                         // demand
        u"srp-river-main",                           // container
        false,                                       // listItems
        u"su-styled-text",                           // rowPart
        u"su-item-card__price-accessories",          // offerMark
        u"su-item-card__subtitle",                   // subtitle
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
        u"srp-results",                 // container
        true,                           // listItems
        u"",                            // rowPart
        u"",                            // offerMark
        u"s-card__subtitle",            // subtitle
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
        u"srp-results",                             // container
        true,                                       // listItems
        u"",                                        // rowPart
        u"",                                        // offerMark
        u"s-item__subtitle",                        // subtitle
        u"s-item__seller-info-text",                // seller
        u"s-item__location s-item__itemlocation",   // location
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
} // namespace

namespace {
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
    const PageWords words = WordsOfPage(page);
    const auto markedCaption = [&page, &words](QStringView className) {
        for (qsizetype from = 0, tag; (tag = FindElementWithClass(page, className, from)) >= 0;) {
            const QStringView classes = ClassValue(page, tag);
            if (ListHas(classes, SoldClass) || ListHas(classes, UnsoldClass))
                return true;
            const FoldedText caption = ElementAt(page, tag);
            if (FindElementWithClass(caption, SoldClass) >= 0 ||
                FindElementWithClass(caption, UnsoldClass) >= 0)
                return true;
            const QString text = ElementTextOf(caption);
            if (IsSoldCaption(text, words) || IsEndedCaption(text, words))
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
// The elements of one text by their opening tag, the last closing tag of
// each tag name looked up once: a broken page may leave thousands of cards
// open, and looking it up for each card would read the page as often.
class ElementSizes {
public:
    explicit ElementSizes(const FoldedText &t) : t_(t) {}

    // The size of the element whose opening tag starts at `open` (ElementAt).
    qsizetype at(qsizetype open) {
        qsizetype nameEnd = open + 1;
        while (nameEnd < t_.size() && IsTagNameChar(t_.lower[nameEnd]))
            ++nameEnd;
        const QString name = t_.lower.sliced(open + 1, nameEnd - open - 1).toString();
        if (name.isEmpty())
            return 0;
        auto lastClose = lastCloses_.constFind(name);
        if (lastClose == lastCloses_.cend())
            lastClose = lastCloses_.insert(name, LastCloseOf(t_, name));
        return ElementAt(t_, open, *lastClose).size();
    }

private:
    // As ElementAt reads a tag's name.
    static bool IsTagNameChar(QChar ch) {
        return (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9');
    }

    FoldedText t_;
    QHash<QString, qsizetype> lastCloses_;
};

// The listings of the element layout: every element of the listing class in
// the container, bounded by its own end. Cards inside a card (a carousel)
// are other listings, passed over whole.
void ForEachElementCard(const FoldedText &page, qsizetype stop, const LayoutMarkers &layout,
                        ListingKind kind, const PageWords &words,
                        const std::function<void(const HotListing &listing)> &visit) {
    const FieldClasses fields(layout);
    ElementSizes sizes(page);
    qsizetype cardTag = FindElementWithClass(page, layout.name);
    while (cardTag >= 0 && cardTag < stop) {
        const qsizetype end = std::min(stop, cardTag + std::max<qsizetype>(1, sizes.at(cardTag)));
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
                ReadCard(bounded, cardTag, layout, kind, card, words))
            visit(*listing);
        cardTag = next;
    }
}
} // namespace

void ForEachLayoutListing(const FoldedText &whole, const LayoutMarkers &layout, ListingKind kind,
                          const std::function<void(const HotListing &listing)> &visit) {
    if (CountHeadingTotal(whole) == 0)
        return;
    const PageWords words = WordsOfPage(whole);
    if (!layout.listItems) {
        const qsizetype container = FindElementWithClass(whole, layout.container);
        if (container < 0)
            return;
        // Cards below the column (recently viewed items) are not results.
        const FoldedText page = ElementAt(whole, container);
        const qsizetype divider = FindElementWithClass(page, FewerWordsClass);
        ForEachElementCard(page, divider < 0 ? page.size() : divider, layout, kind, words, visit);
        return;
    }
    const qsizetype results = FindElementWithClass(whole, ResultsListClass);
    if (results < 0)
        return;
    // Lists below the results (recently viewed items) are not results.
    const FoldedText page = ElementAt(whole, results);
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
    ClassTokens classTokens(page.lower);
    ElementSizes sizes(page);
    qsizetype cardTag = -1;
    CardElements card;
    const auto finish = [&](qsizetype end) {
        if (cardTag < 0)
            return;
        const qsizetype closed = lists.closedAt();
        const FoldedText bounded = page.part(0, closed >= 0 ? std::min(closed, end) : end);
        if (const std::optional<HotListing> listing =
                ReadCard(bounded, cardTag, layout, kind, card, words))
            visit(*listing);
        cardTag = -1;
    };
    for (qsizetype at = 0; (at = FindIn(page.lower, layout.name, at)) >= 0 && at < stop;) {
        const qsizetype tokenEnd = ClassTokenEnd(page.lower, at);
        qsizetype tag = -1;
        if (!classTokens.startsClassToken(at, &tag)) {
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
                const qsizetype end = tag + std::max<qsizetype>(1, sizes.at(tag));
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

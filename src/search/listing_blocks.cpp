/*
 * Cuts the listing results out of a fetched page and turns pieces of them into table cell text.
 * Region finders locate the results container and shift spans found in a tail of the page back
 * into whole-page positions. ForEachItemBlock then hands each listing's li or tr element to a
 * visitor. The extractors pull item numbers, bids, titles and addresses from those blocks and
 * decode character references. CellText and SealedListing escape angle brackets in page text, so a
 * cell never carries markup the program did not build.
 */
#include "search/listing_blocks.h"

#include "tables/result_cells.h"
#include "web/text_helpers.h"
#include "web/web_address.h"

#include <algorithm>

Span CutElementFrom(const FoldedText &page, qsizetype from, QStringView tag) {
    // ElementSpan measures from the start of the tail, so both ends are shifted by from to become
    // page positions.
    const Span span = ElementSpan(page.from(from), tag);
    return {from + span.start, from + span.end};
}

Span CutPrefixedElementFrom(const FoldedText &page, qsizetype from, QStringView tag) {
    const Span span = PrefixedElementSpan(page.from(from), tag);
    return {from + span.start, from + span.end};
}

// The markers are the ids of eBay's elements, read as attributes of tags, so
// that a title holding one does not cut the region there. The cuts start
// just inside the element's opening tag.
bool CutNewResultRegion(const FoldedText &page, Span &region) {
    // Tried in order: an element with id "results", then "resultsetitems" after "sort by", then
    // "maincontent" after it. If none of these is found, the div at "sort by" itself is used.
    const qsizetype results = FindElementWithAttribute(page, u"id", u"results");
    if (results >= 0) {
        region = CutPrefixedElementFrom(page, results + 1, u"div");
        return true;
    }
    // "Sort by" is the caption of the sort control, above the listings.
    const qsizetype at = FindIn(page.lower, u"sort by");
    // The only failure: neither the "results" id nor the "sort by" caption is on the page.
    if (at < 0)
        return false;
    const qsizetype items = FindElementWithAttribute(page, u"id", u"resultsetitems", at);
    if (items >= 0) {
        region = CutPrefixedElementFrom(page, items + 1, u"div");
        return true;
    }
    const qsizetype main = FindElementWithAttribute(page, u"id", u"maincontent", at);
    region = CutElementFrom(page, main < 0 ? at : main + 1, u"div");
    return true;
}

void ForEachItemBlock(const FoldedText &region,
                      const std::function<void(const FoldedText &block, bool listItem)> &visit) {
    const QStringView itemMarker = u"<li id=\"item";
    // Pages whose listings are li elements with ids starting "item" are walked by those; otherwise
    // every tr is taken as a block.
    const bool listItems = Has(region, itemMarker);
    const QStringView marker = listItems ? itemMarker : QStringView(u"<tr");
    const QStringView tag = listItems ? QStringView(u"li") : QStringView(u"tr");
    const qsizetype lastClose = LastCloseOf(region, tag);
    qsizetype pos = 0;
    for (;;) {
        const qsizetype start = FindIn(region.lower, marker, pos);
        if (start < 0)
            return;
        // lastClose bounds the search for each element's end. The walk resumes at the end of the
        // block just visited, so blocks never overlap.
        const qsizetype end = ElementEnd(region, start + 1, tag, lastClose);
        visit(region.part(start, end - start), listItems);
        pos = end;
    }
}

bool ThroughClass(Cursor &cursor, QStringView className) {
    const qsizetype tag = FindElementWithClass(cursor.rest(), className);
    if (tag < 0)
        return false;
    // The cursor stops one character past the start of the found tag; when nothing is found it
    // stays where it was.
    cursor.moveTo(cursor.position() + tag + 1);
    return true;
}

namespace {
bool IsItemNumber(const QString &item) {
    // An item number is 1 to 20 ASCII digits.
    return !item.isEmpty() && item.size() <= 20 &&
           std::all_of(item.begin(), item.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
}
} // namespace

QString TitleAddress(const QString &address, const QString &item) {
    QString given = address.trimmed();
    if (given.startsWith(u"//"))
        given.prepend(QStringLiteral("https:"));
    // Written fully encoded: no blank, quote or angle bracket is left in it.
    const QUrl ebay = EbayLinkUrl(given);
    if (!ebay.isEmpty())
        return ebay.toString(QUrl::FullyEncoded);
    // When EbayLinkUrl gives an empty URL, the link is built from the item number. Without a valid
    // item number there is no link at all.
    return IsItemNumber(item) ? QStringLiteral("https://www.ebay.com/itm/") + item : QString();
}

QString TitleLink(const QString &address, const QString &title, const QString &item) {
    // References are decoded first and the result escaped, so "&amp;lt;" shows as the text "&lt;"
    // and never as a tag.
    const QString text = DecodeCharacterReferences(title).toHtmlEscaped();
    const QString target = TitleAddress(address, item);
    // With no address the cell holds plain escaped text.
    if (target.isEmpty())
        return text;
    return QStringLiteral("<a href=\"") + target + QStringLiteral("\">") + text +
           QStringLiteral("</a>");
}

QString CellText(QString pageText) {
    if (!pageText.contains(u'<') && !pageText.contains(u'>'))
        return pageText;
    // Only angle brackets are escaped: an "&" in page text is left as it is.
    pageText.replace(u'<', QLatin1String("&lt;"));
    pageText.replace(u'>', QLatin1String("&gt;"));
    return pageText;
}

HotListing SealedListing(HotListing listing) {
    // titleLink is skipped because TitleLink already builds it as escaped markup.
    for (QString *cell :
         {&listing.bids, &listing.item, &listing.ship, &listing.time, &listing.quantitySold,
          &listing.watchers, &listing.condition, &listing.seller, &listing.feedback,
          &listing.feedbackCount, &listing.location, &listing.offer})
        *cell = CellText(std::move(*cell));
    // A completed listing's price and mark are the program's own markup
    // (ColouredPrice, BuyItNowMark); a current listing's are page text.
    if (listing.kind == ListingKind::Current) {
        listing.price = CellText(std::move(listing.price));
        listing.bin = CellText(std::move(listing.bin));
    }
    return listing;
}

namespace {
// The character a reference names ("amp", "#39", "#x20AC"); 0 when unknown.
char32_t ReferencedCharacter(QStringView name) {
    static const struct {
        QStringView name;
        char16_t character;
    } named[] = {{u"amp", u'&'},     {u"lt", u'<'},     {u"gt", u'>'},      {u"quot", u'"'},
                 {u"apos", u'\''},   {u"nbsp", 0x00A0}, {u"euro", 0x20AC},  {u"pound", 0x00A3},
                 {u"copy", 0x00A9},  {u"reg", 0x00AE},  {u"trade", 0x2122}, {u"hellip", 0x2026},
                 {u"ndash", 0x2013}, {u"mdash", 0x2014}};
    if (name.startsWith(u'#')) {
        bool ok = false;
        const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
        // "#39" is read in base 10 and "#x20AC" in base 16. Zero, surrogate codes and values above
        // 0x10FFFF give 0, so they stay undecoded.
        const uint code = name.sliced(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        return ok && code > 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF) ? code : 0;
    }
    for (const auto &entry : named) {
        if (entry.name == name)
            return entry.character;
    }
    return 0;
}
} // namespace

QString DecodeCharacterReferences(const QString &text) {
    if (!text.contains(u'&'))
        return text;
    QString decoded;
    qsizetype kept = 0;
    // The first ";" after the "&" at hand, kept from one "&" to the next, so
    // that a run of "&" without ";" is read once.
    qsizetype semicolon = -2; // not looked for yet; -1: there is none
    for (qsizetype at = 0; (at = text.indexOf(u'&', at)) >= 0;) {
        // The cached ";" is looked up again only once the scan has passed it. In "&x &amp;", both
        // "&" share the ";" at 7.
        if (semicolon != -1 && semicolon < at)
            semicolon = text.indexOf(u';', at);
        // An "&" with no ";" within 10 characters is kept as text.
        if (semicolon < 0 || semicolon - at > 10) {
            ++at;
            continue;
        }
        const char32_t character =
            ReferencedCharacter(QStringView(text).sliced(at + 1, semicolon - at - 1));
        // An unknown name leaves the "&" as it is and moves on by one character. In "&x &amp;", "x
        // &amp" is unknown, and "amp" is then found from the second "&".
        if (character == 0) {
            ++at;
            continue;
        }
        decoded += QStringView(text).sliced(kept, at - kept);
        decoded += QString::fromUcs4(&character, 1);
        // Copying resumes after the ";", so "a &amp; b" becomes "a & b".
        kept = at = semicolon + 1;
    }
    decoded += QStringView(text).sliced(kept);
    return decoded;
}

QString BuyItNowMark() {
    return BuyItNowCell();
}

QString ColouredPrice(const QString &price, bool sold) {
    return SoldPriceCell(price, sold);
}

QString ItemFromAddress(const QString &address) {
    const qsizetype marker = address.indexOf(u"QQitemZ");
    if (marker >= 0) {
        // 7 is the length of "QQitemZ"; the item runs to the next "QQ", and with none the result
        // is empty.
        const QStringView rest = QStringView(address).sliced(marker + 7);
        const qsizetype end = rest.indexOf(u"QQ");
        return end < 0 ? QString() : Trimmed(rest.first(end));
    }
    const qsizetype query = address.indexOf(u'?');
    if (query < 0)
        return QString();
    const QStringView path = QStringView(address).first(query);
    return Trimmed(path.sliced(path.lastIndexOf(u'/') + 1));
}

QString BidsOrZero(QStringView text) {
    const QString stripped = StripTags(text.toString());
    const QStringView bids = TrimView(stripped);
    // Empty text or text holding any "-" counts as no bids.
    if (bids.isEmpty() || bids.contains(u'-'))
        return QStringLiteral("0");
    return bids.toString();
}

QStringView BeforeFirstB(const FoldedText &text) {
    const qsizetype b = text.lower.indexOf(u'b');
    // The result stops one character before the first "b", dropping the "<" of a "<b" tag. In "12
    // <b>", "b" is at 4 and the result is "12 ". A "b" at 0 or 1 gives an empty view.
    return b <= 1 ? QStringView() : text.text.first(b - 1);
}

QString AttributeTitle(QStringView attribute) {
    QStringView value = attribute;
    const qsizetype equals = value.indexOf(u'=');
    if (equals >= 0)
        value = value.sliced(equals + 1);
    if (value.isEmpty())
        return QString();
    // The first character after "=" is taken as the quote that closes the value.
    const QChar quote = value.front();
    QString title = value.sliced(1).toString();
    if (title.contains(u'\\')) {
        // Backslash-escaped quotes are removed, so they cannot end the value early.
        title = ReplaceAll(title, QStringLiteral("\\'"), QString());
        title = ReplaceAll(title, QStringLiteral("\\\""), QString());
    }
    const qsizetype end = title.indexOf(quote);
    // A value with no closing quote gives an empty title.
    title = end < 0 ? QString() : title.left(end);
    title = AfterFirstGreater(StripLineBreaks(Trimmed(Decoded(title))));
    if (AsciiLower(title).contains(QLatin1String("click this link to access ")))
        title = title.mid(26);
    return title;
}

QString HrefAddress(Cursor cursor) {
    // The cursor is a copy, so the caller's position is unchanged. The address runs from the quote
    // after "href" to the next quote.
    cursor.through(u"href");
    cursor.through(u"\"");
    return StripLineBreaks(cursor.before(u"\"").text.toString());
}

QString ListingIdNumber(const FoldedText &block) {
    Cursor c(block);
    // Same reading as HrefAddress, keyed on "listingid".
    c.through(u"listingid");
    c.through(u"\"");
    return Trimmed(c.before(u"\"").text);
}

QString AfterFirstGreater(const QString &text) {
    const qsizetype gt = text.indexOf(u'>');
    return gt < 0 ? text : text.mid(gt + 1);
}

QString Decoded(const QString &text) {
    // Without an "&" only the "/" and ":" replacements can change anything.
    if (text.contains(u'&'))
        return DecodeEntities(text);
    if (!text.contains(u'/') && !text.contains(u':'))
        return text;
    QString decoded = text;
    decoded.replace(u'/', QStringLiteral("/ "));
    // "a/b:c" becomes "a/ b-c".
    decoded.replace(u':', u'-');
    return decoded;
}

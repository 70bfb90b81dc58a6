#include "search/current_listings_parser.h"

#include "base/pump_events.h"
#include "search/listing_blocks.h"
#include "search/listing_layout.h"
#include "web/date_time_text.h"
#include "web/number_text.h"
#include "web/text_helpers.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace {
constexpr int BlocksPerPump = 20;

struct CurrentRegion {
    Span span;
    bool newLayout = true; // the layout word: "NEW", or "NORMAL" for old table pages
};

CurrentRegion CutCurrentRegion(const FoldedText &page) {
    CurrentRegion region;
    if (CutNewResultRegion(page, region.span))
        return region;
    const qsizetype title = FindIn(page.lower, u"item title");
    if (title >= 0) {
        const qsizetype table = page.text.first(title).lastIndexOf(u"<table");
        region.span = CutElementFrom(page, table < 0 ? 0 : table, u"table");
        region.newLayout = false;
        return region;
    }
    const qsizetype timeLeft = FindIn(page.lower, u"time left");
    region.span = CutElementFrom(page, timeLeft < 0 ? 0 : timeLeft, u"div");
    return region;
}

// The number in front of "bid" or "bids" in the text of the listing's format
// element: "1 bid" gives 1, "12 bids" 12, "Buy It Now" 0.
QString FormatElementBids(const FoldedText &element) {
    const QString text = StripTags(element.text.toString());
    const qsizetype bid = AsciiLower(text).indexOf(QLatin1String("bid"));
    if (bid < 0)
        return QStringLiteral("0");
    const QStringView before = TrimView(QStringView(text).first(bid));
    qsizetype start = before.size();
    while (start > 0 && before[start - 1] >= u'0' && before[start - 1] <= u'9')
        --start;
    return BidsOrZero(before.sliced(start));
}

// Whether a text is a count: digits, perhaps with separators, or a "-".
bool IsCountText(QStringView text) {
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar ch) {
        return (ch >= u'0' && ch <= u'9') || ch == u',' || ch == u'.' || ch == u'-';
    });
}

// Without a format element the count stands as text ("5 bids"): the first
// "bids" between tags with only a count between it and the tag before it.
// Titles and subtitles that speak of bids have words there, and an address
// or attribute that holds the word stands inside a tag.
QString TextBids(const FoldedText &block) {
    for (qsizetype at = FindIn(block.lower, u"bids"); at >= 0;
         at = FindIn(block.lower, u"bids", at + 1)) {
        const qsizetype gt = block.lower.lastIndexOf(u'>', at);
        if (block.lower.lastIndexOf(u'<', at) > gt)
            continue;
        const QStringView count = TrimView(block.text.sliced(gt + 1, at - gt - 1));
        if (IsCountText(count))
            return BidsOrZero(count);
    }
    return QStringLiteral("0");
}

QString ListBids(const FoldedText &block) {
    const FoldedText element = ElementWithClass(block, u"lvformat");
    if (element.size() > 0)
        return FormatElementBids(element);
    return TextBids(block);
}

// A field's element content as text: the page's tags out, as the newest
// layouts read their fields.
QString ContentText(const QString &content) {
    return Trimmed(StripTags(content));
}

QString ListPrice(const FoldedText &block) {
    Cursor c(block);
    if (!ThroughClass(c, u"prc"))
        return QStringLiteral("-");
    return ContentText(ElementContent(c.rest(), u"span"));
}

QString ListBuyItNow(const FoldedText &block) {
    Cursor c(block);
    ThroughClass(c, u"prc");
    if (!ThroughClass(c, u"prc"))
        return QStringLiteral("-");
    return ContentText(ElementContent(c.rest(), u"span"));
}

QString Shipping(const FoldedText &block) {
    Cursor c(block);
    if (!ThroughClass(c, u"ship"))
        return QStringLiteral("-");
    QString ship = StripLineBreaks(Trimmed(PrefixedElementContent(c.rest(), u"span")));
    if (!ship.isEmpty())
        ship = StripLineBreaks(Trimmed(StripTags(ship)));
    return ship.isEmpty() ? QStringLiteral("-") : ship;
}

// The end time from the "timems" attribute of the tag at `tag`, "-" when its
// value is not a number.
QString TimeFromMillis(const FoldedText &block, qsizetype tag, const LocalDateTimeFormat &format) {
    Cursor c(block);
    c.moveTo(tag);
    c.through(u"timems=");
    c.through(u"\"");
    const QString value = Trimmed(c.before(u"\"").text);
    qint64 milliseconds = 0;
    if (value.isEmpty() || !ParseWholeNumber64(value, &milliseconds))
        return QStringLiteral("-");
    const QString time = format.millisText(milliseconds);
    return time.isEmpty() ? QStringLiteral("-") : time;
}

// Pages without "timeMs" show the end as text in the element of class "tme";
// "-" when there is none.
QString TimeFromTmeText(const FoldedText &block) {
    const FoldedText element = ElementWithClass(block, u"tme");
    if (element.size() == 0)
        return QStringLiteral("-");
    const QString text = Decoded(Trimmed(StripTags(element.text.toString())));
    if (text.isEmpty() || text.contains(u'<') || text.contains(u'>'))
        return QStringLiteral("-");
    return text;
}

// The first tag with a "timems" attribute, -1 when none has one.
qsizetype TimeMillisTag(const FoldedText &block) {
    return FindElementWithAttribute(block, u"timems", {});
}

QString ListTime(const FoldedText &block, const LocalDateTimeFormat &format) {
    const qsizetype tag = TimeMillisTag(block);
    return tag >= 0 ? TimeFromMillis(block, tag, format) : TimeFromTmeText(block);
}

QString TableTime(const FoldedText &block, const LocalDateTimeFormat &format) {
    const qsizetype tag = TimeMillisTag(block);
    return tag >= 0 ? TimeFromMillis(block, tag, format) : QStringLiteral("-");
}

HotListing ReadListBlock(const FoldedText &block, const LocalDateTimeFormat &format) {
    HotListing listing;
    Cursor title(block);
    title.through(u"<a");
    title.through(u"title=");
    listing.item = ListingIdNumber(block);
    listing.titleLink = TitleLink(HrefAddress(Cursor(block)),
                                  AttributeTitle(title.before(u">").text), listing.item);
    listing.bids = ListBids(block);
    listing.price = ListPrice(block);
    listing.bin = ListBuyItNow(block);
    listing.ship = Shipping(block);
    listing.time = ListTime(block, format);
    return listing;
}

// The count cell, the element of class "bids" after the title.
QString NewTableBids(Cursor c) {
    if (!ThroughClass(c, u"bids"))
        return QStringLiteral("0");
    c.through(u">");
    const FoldedPage cell(TagText(c.before(u"</td").text.toString()));
    return BidsOrZero(Cursor(cell.view()).before(u"bids").text);
}

QString NewTableBuyItNow(const FoldedText &block) {
    Cursor c(block);
    if (!ThroughClass(c, u"bin"))
        return QStringLiteral("-");
    const QString bin = StripLineBreaks(Trimmed(PrefixedElementContent(c.rest(), u"div")));
    return AsciiLower(bin).contains(QLatin1String("buy it now")) ? QStringLiteral("Buy It Now")
                                                                 : QStringLiteral("-");
}

HotListing ReadNewTableRow(const FoldedText &block, const LocalDateTimeFormat &format) {
    HotListing listing;
    Cursor c(block);
    ThroughClass(c, u"ttl");
    const QString address = HrefAddress(c);
    c.through(u"<a");
    c.through(u"title=");
    listing.item = ItemFromAddress(address);
    listing.titleLink = TitleLink(address, AttributeTitle(c.before(u">").text), listing.item);
    listing.bids = NewTableBids(c);
    Cursor price(block);
    listing.price = ThroughClass(price, u"prc") ? ContentText(ElementContent(price.rest(), u"div"))
                                                : QStringLiteral("-");
    listing.bin = NewTableBuyItNow(block);
    listing.ship = Shipping(block);
    listing.time = TableTime(block, format);
    return listing;
}

QString OldTableItem(const QString &address) {
    const qsizetype marker = address.indexOf(u"QQitemZ");
    const QStringView rest = QStringView(address).sliced(
        marker >= 0 ? marker + 7 : std::min<qsizetype>(6, address.size()));
    const qsizetype end = rest.indexOf(u"QQ");
    return end < 0 ? QString() : Trimmed(rest.first(end));
}

QString OldTableBids(Cursor &c) {
    ThroughClass(c, u"ebcbid");
    QStringView cell = c.before(u"</td").text;
    const qsizetype gt = cell.indexOf(u'>');
    if (gt >= 0)
        cell = cell.sliced(gt + 1);
    if (AsciiLower(cell.toString()).contains(QLatin1String("<img")))
        cell = cell.first(cell.indexOf(u'<'));
    return BidsOrZero(cell);
}

// The price cell holds the price, then after a "<br" the Buy It Now price.
void OldTablePrices(Cursor &c, HotListing &listing) {
    ThroughClass(c, u"ebcpr");
    c.through(u">");
    const FoldedPage cell(c.beforeExact(u"</td").text.toString());
    Cursor price(cell.view());
    listing.price = ContentText(ElementContent(price.before(u"<br"), u"span"));
    Cursor bin(cell.view());
    bin.through(u"<br");
    bin.through(u">");
    QString rest = bin.rest().text.toString();
    if (!rest.contains(u'.')) {
        listing.bin = QStringLiteral("-");
        return;
    }
    for (const QString &lineBreak :
         {QStringLiteral("<br>"), QStringLiteral("<br/>"), QStringLiteral("<br />")})
        rest = ReplaceAll(rest, lineBreak, QString());
    listing.bin = ContentText(ElementContent(FoldedPage(rest).view(), u"span"));
}

// The next cell of the class: its text up to "</td".
FoldedText OldTableCell(Cursor &c, QStringView className) {
    ThroughClass(c, className);
    c.through(u">");
    return c.beforeExact(u"</td");
}

HotListing ReadOldTableRow(const FoldedText &block) {
    HotListing listing;
    Cursor c(block);
    ThroughClass(c, u"ebcttl");
    c.past(u"href");
    QString link = c.before(u"</a").text.toString();
    link = RemoveAllText(QStringLiteral("="), link);
    link = RemoveAllText(QStringLiteral("\""), link);
    const qsizetype gt = link.indexOf(u'>');
    const QString address = gt < 0 ? QString() : link.left(gt);
    const QString titleText = gt < 0 ? link : link.mid(gt + 1);
    const QString title = Decoded(ElementContent(FoldedPage(titleText).view(), u"b"));
    listing.item = OldTableItem(address);
    listing.titleLink = TitleLink(address, title, listing.item);
    listing.bids = OldTableBids(c);
    OldTablePrices(c, listing);
    listing.ship = ContentText(ElementContent(OldTableCell(c, u"ebcshpnew"), u"span"));
    const QString time = ContentText(ElementContent(OldTableCell(c, u"ebctim"), u"span"));
    listing.time = RemoveAllText(QStringLiteral("<"), Decoded(time));
    return listing;
}
} // namespace

void ForEachCurrentListing(const FoldedText &page,
                           const std::function<void(const HotListing *listing)> &visit) {
    if (const LayoutMarkers *layout = DetectListingLayout(page)) {
        ForEachLayoutListing(page, *layout, ListingKind::Current, [&](const HotListing &listing) {
            const HotListing sealed = SealedListing(listing);
            visit(&sealed);
        });
        return;
    }
    const CurrentRegion cut = CutCurrentRegion(page);
    const FoldedText region = ResultRegion(page, cut.span);
    const LocalDateTimeFormat format;
    ForEachItemBlock(region, [&](const FoldedText &block, bool listItem) {
        if (listItem) {
            const HotListing listing = SealedListing(ReadListBlock(block, format));
            visit(&listing);
        } else if (HasClass(block, cut.newLayout ? u"ttl" : u"ebcttl")) {
            const HotListing listing = SealedListing(cut.newLayout ? ReadNewTableRow(block, format)
                                                                   : ReadOldTableRow(block));
            visit(&listing);
        } else {
            visit(nullptr);
        }
    });
}

QList<HotListing> ReadCurrentListings(const FoldedText &page) {
    QList<HotListing> listings;
    ForEachCurrentListing(page, [&](const HotListing *listing) {
        if (listing != nullptr)
            listings.append(*listing);
    });
    return listings;
}

int ParseCurrentListingsPage(const FoldedText &page, Grid &table, int minimumBids) {
    HotRowAdder rows(table, minimumBids);
    int read = 0;
    ForEachCurrentListing(page, [&](const HotListing *listing) {
        if (listing == nullptr)
            return;
        rows.add(*listing);
        ++read;
    });
    return read;
}

int ParseCurrentListingsPage(const FoldedText &page, HotRowAdder &rows) {
    int blocks = 0;
    int read = 0;
    ForEachCurrentListing(page, [&](const HotListing *listing) {
        if (listing != nullptr) {
            rows.add(*listing);
            ++read;
        }
        if (++blocks % BlocksPerPump == 0)
            PumpEvents();
    });
    return read;
}

QDateTime UnixMillisToLocal(qint64 milliseconds) {
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC).toLocalTime();
}

// Local time asks the system for its zone rules at every conversion; the
// zone object reads its own tables.
LocalDateTimeFormat::LocalDateTimeFormat(const QLocale &locale)
    : zone_(QTimeZone::systemTimeZone()), locale_(locale),
      date_(WithFourDigitYear(locale_.dateFormat(QLocale::ShortFormat))) {
    // The long time format without the time zone name.
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    time_ = locale_.timeFormat(QLocale::LongFormat).remove(zone).trimmed();
}

QString LocalDateTimeFormat::text(const QDateTime &time) const {
    if (time.date() != lastDate_) {
        lastDate_ = time.date();
        lastDateText_ = locale_.toString(lastDate_, date_);
    }
    const QString &date = lastDateText_;
    if (time.time() == QTime(0, 0))
        return date;
    return date + u' ' + locale_.toString(time.time(), time_);
}

QString LocalDateTimeFormat::millisText(qint64 milliseconds) const {
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(milliseconds, zone_);
    return time.isValid() ? text(time) : QString();
}

// The general parser is slow for a table of 100,000 rows. The time format
// names hours, minutes and seconds in some order, perhaps with an AM/PM text:
// the numbers of the text are taken in that order, and the time counts only
// when writing it gives the text again. Anything else goes to the parser.
QTime LocalDateTimeFormat::readTime(const QString &text) const {
    int hourAt = time_.indexOf(u'h');
    if (hourAt < 0)
        hourAt = time_.indexOf(u'H');
    const int minuteAt = time_.indexOf(u'm');
    const int secondAt = time_.indexOf(u's');
    int numbers[3] = {-1, -1, -1};
    int count = 0;
    for (int i = 0; i < text.size();) {
        if (!text[i].isDigit() || text[i].unicode() > 0x7F) {
            ++i;
            continue;
        }
        int value = 0;
        int digits = 0;
        for (; i < text.size() && text[i].unicode() >= '0' && text[i].unicode() <= '9'; ++i) {
            value = value * 10 + (text[i].unicode() - '0');
            ++digits;
        }
        if (count == 3 || digits > 2)
            return locale_.toTime(text, time_);
        numbers[count++] = value;
    }
    if (hourAt >= 0 && minuteAt >= 0 && count == (secondAt >= 0 ? 3 : 2)) {
        QList<QPair<int, int *>> order = {{hourAt, nullptr}, {minuteAt, nullptr}};
        int hour = 0, minute = 0, second = 0;
        order[0].second = &hour;
        order[1].second = &minute;
        if (secondAt >= 0)
            order.append({secondAt, &second});
        std::sort(order.begin(), order.end(),
                  [](const auto &a, const auto &b) { return a.first < b.first; });
        for (int k = 0; k < order.size(); ++k)
            *order[k].second = numbers[k];
        if (time_.contains(u'a', Qt::CaseInsensitive) && hour <= 12) {
            const bool pm = text.contains(locale_.pmText(), Qt::CaseInsensitive);
            hour = (hour % 12) + (pm ? 12 : 0);
        }
        const QTime time(hour, minute, second);
        if (time.isValid() && locale_.toString(time, time_) == text)
            return time;
    }
    return locale_.toTime(text, time_);
}

bool LocalDateTimeFormat::parse(const QString &text, QDate *date, QTime *time) const {
    // Short dates begin with a digit; this keeps eBay's own time texts quick.
    if (text.isEmpty() || !text.front().isDigit())
        return false;
    const auto readDate = [this](const QString &dateText) {
        auto cached = parsedDates_.constFind(dateText);
        if (cached != parsedDates_.constEnd())
            return *cached;
        QDate read = locale_.toDate(dateText, date_);
        // A two-digit year reads as 19xx; the listings end in this century.
        if (read.isValid() && !date_.contains(QLatin1String("yyyy")) && read.year() < 2000)
            read = read.addYears(100);
        if (parsedDates_.size() > 1000)
            parsedDates_.clear();
        parsedDates_.insert(dateText, read);
        return read;
    };
    // The date alone at midnight; otherwise the date, a blank and the time.
    // A date format may hold blanks itself, so every blank is tried.
    for (int blank = text.indexOf(u' '); blank > 0; blank = text.indexOf(u' ', blank + 1)) {
        const QDate readDay = readDate(text.left(blank));
        if (!readDay.isValid())
            continue;
        const QTime readBack = readTime(text.mid(blank + 1));
        if (readBack.isValid()) {
            *date = readDay;
            *time = readBack;
            return true;
        }
    }
    const QDate readDay = readDate(text);
    if (!readDay.isValid())
        return false;
    *date = readDay;
    *time = QTime(0, 0);
    return true;
}

QString LocalDateTimeText(const QDateTime &time) {
    return LocalDateTimeFormat().text(time);
}

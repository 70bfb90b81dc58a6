/*
 * Builds result pages in two markup styles from one seeded QRandomGenerator per page.
 * GenerateListingPage joins a heavy head, a count line, one block per listing and a filler footer.
 * GenerateSearchEvoPage joins a short head with one card per listing. Every random value is drawn
 * from the same generator in a fixed order, so a given seed and listing count always give the same
 * page. Adding or removing a draw anywhere shifts every value after it.
 */
#include "listing_page_generator.h"

#include <QRandomGenerator>
#include <QStringList>

namespace {
// Titles, subtitles, filler and script values all draw from these 24 words.
const QStringList Vocabulary = {"Vintage", "Brass",      "Lamp",    "Desk",    "Antique", "Shade",
                                "Glass",   "Floor",      "Table",   "Modern",  "Retro",   "Copper",
                                "Walnut",  "Ceramic",    "Crystal", "Pendant", "Light",   "Bulb",
                                "Classic", "Industrial", "Art",     "Deco",    "Nouveau", "Pair"};

// Words are picked with repetition and joined by single spaces, so 8 words give one string with 7
// spaces. Each word costs one draw.
QString Words(QRandomGenerator &random, int count) {
    QStringList picked;
    for (int i = 0; i < count; ++i)
        picked.append(Vocabulary[random.bounded(Vocabulary.size())]);
    return picked.join(' ');
}

// Dollars run from 1 to 499 and cents are zero-padded to two digits, so draws of 42 and 7 give
// "$42.07".
QString Money(QRandomGenerator &random) {
    return QStringLiteral("$%1.%2")
        .arg(random.bounded(1, 500))
        .arg(random.bounded(100), 2, 10, QLatin1Char('0'));
}

// Markup around a listing that no rule reads, as real pages carry it.
QString Filler(QRandomGenerator &random, int bytes) {
    QString filler;
    // Whole chunks are appended until the length reaches the target, so the result can overshoot
    // by up to one chunk. The length counts UTF-16 characters, not bytes. Each chunk costs two
    // number draws and six word draws.
    while (filler.size() < bytes) {
        filler +=
            QStringLiteral("<div class=\"lvextra s-item__detail\" data-track=\"{&quot;eventFamily"
                           "&quot;:&quot;LST&quot;,&quot;operationId&quot;:") +
            QString::number(random.bounded(100000, 999999)) +
            QStringLiteral("}\"><span class=\"s-item__hotness\">") + Words(random, 6) +
            QStringLiteral("</span><a class=\"watch\" href=\"http://"
                           "www.ebay.com/myb/WatchListAdd?item=") +
            QString::number(random.bounded(100000, 999999)) +
            QStringLiteral("&amp;SubmitAction.AddToListVI=x\">Add to watch list</a></div>\n");
    }
    return filler;
}

// The head holds 1,200 style rules, 1,500 script entries and at least 20,000 characters of filler.
// Every page therefore carries a large prefix before its listings.
QString Head(QRandomGenerator &random) {
    QString head =
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                       "<title>lamp | eBay</title>\n<style>\n");
    // Colours are six zero-padded hex digits, so a draw of 0xabc gives 000abc.
    for (int i = 0; i < 1200; ++i)
        head += QStringLiteral(".c%1{margin:0 %2px;padding:%3px;color:#%4}\n")
                    .arg(i)
                    .arg(random.bounded(20))
                    .arg(random.bounded(20))
                    .arg(random.bounded(0x1000000), 6, 16, QLatin1Char('0'));
    head += QStringLiteral("</style>\n<script>var cfg={");
    for (int i = 0; i < 1500; ++i)
        head += QStringLiteral("\"k%1\":\"%2\",").arg(i).arg(Words(random, 3));
    head += QStringLiteral("};</script></head>\n<body><div id=\"gh\">") + Filler(random, 20000) +
            QStringLiteral("</div>\n<div id=\"mainContent\">\n");
    return head;
}

// The heading's count is the number of listings actually generated.
QString CountLine(int listings) {
    return QStringLiteral("<h1 class=\"rsHdr\"><span class=\"listingscnt\">") +
           QString::number(listings) + QStringLiteral(" listings</span> for lamp</h1>\n");
}

QString Block(ListingLayout layout, QRandomGenerator &random, int number) {
    const QString item = QString::number(170000000000LL + number);
    const QString title = Words(random, 8);
    // The title is copied before replace, because replace changes the string it is called on. This
    // keeps the spaces in `title` for the alt text, link title and link text.
    const QString address = QStringLiteral("http://www.ebay.com/itm/") +
                            QString(title).replace(' ', '-') + '/' + item +
                            QStringLiteral("?hash=item") + QString::number(number, 16) +
                            QStringLiteral(":g:") + QString::number(random.generate(), 36);
    const bool completed = layout == ListingLayout::Completed;
    const int bids = random.bounded(0, 40);
    // The li's id carries the listing number in hex, so listing 26 gets "item1a". listingId and
    // iid carry the 12-digit item number 170000000026.
    QString block =
        QStringLiteral("<li id=\"item") + QString::number(number, 16) +
        QStringLiteral("\" _sp=\"p2045573.m1686.l0\" class=\"sresult lvresult "
                       "clearfix li shic\" listingId=\"") +
        item + QStringLiteral("\" r=\"") + QString::number(number + 1) +
        QStringLiteral("\">\n<div class=\"lvpic pic img left\" iid=\"") + item +
        QStringLiteral("\"><div class=\"lvpicinner full-width picW\"><a href=\"") + address +
        QStringLiteral("\" class=\"img imgWr2\"><img src=\"http://"
                       "i.ebayimg.com/thumbs/images/g/") +
        QString::number(random.generate(), 36) +
        QStringLiteral("/s-l225.jpg\" class=\"img\" alt=\"") + title +
        QStringLiteral("\"></a></div></div>\n<h3 class=\"lvtitle\"><a href=\"") + address +
        QStringLiteral("\" class=\"vip\" title=\"Click this link to access ") + title +
        QStringLiteral("\">") + title + QStringLiteral("</a></h3>\n<div class=\"lvsubtitle\">") +
        Words(random, 10) +
        QStringLiteral("</div>\n<ul class=\"lvprices left space-zero\">\n"
                       "<li class=\"lvprice prc\"><span class=\"bold") +
        (completed && number % 5 == 0 ? QStringLiteral(" binsold") : QString()) +
        QStringLiteral("\">") + Money(random) + QStringLiteral("</span></li>\n");
    // In current pages, every fourth listing gets a second price entry, drawn right after the
    // first.
    if (!completed && number % 4 == 0)
        block += QStringLiteral("<li class=\"lvprice prc\"><span class=\"bold\">") + Money(random) +
                 QStringLiteral("</span></li>\n");
    // The singular "bid" appears only when exactly one bid was drawn.
    block += QStringLiteral("<li class=\"lvformat\"><span>") + QString::number(bids) +
             (bids == 1 ? QStringLiteral(" bid") : QStringLiteral(" bids")) +
             QStringLiteral("</span></li>\n<li class=\"lvshipping\"><span class=\"ship\">"
                            "<span class=\"fee\">+") +
             Money(random) + QStringLiteral(" shipping</span></span></li>\n</ul>\n");
    // Completed listings whose number divides by 3 end unsold; the rest are sold, and the day
    // cycles 1 to 9. Current listings get a timeMs that rises by 61,000 per listing from a fixed
    // start, so no two share one.
    if (completed)
        block +=
            QStringLiteral("<div class=\"item-status ") +
            (number % 3 == 0 ? QStringLiteral("unsold\">Ended") : QStringLiteral("sold\">Sold")) +
            QStringLiteral("</div>\n<ul class=\"lvdetails left space-zero full-width\">"
                           "<li class=\"timeleft\"><span class=\"tme\"><span>Jun-0") +
            QString::number(1 + number % 9) + QStringLiteral(" 14:22</span></span></li>");
    else
        block += QStringLiteral("<ul class=\"lvdetails left space-zero full-width\">"
                                "<li class=\"timeleft\"><span class=\"tme\"><span class=\"timeMs\" "
                                "timeMs=\"") +
                 QString::number(1464963730000LL + qint64(number) * 61000) +
                 QStringLiteral("\">2d 5h left</span></span></li>");
    // Each block closes with at least 2,600 characters of filler, so most of a block is markup
    // that no field comes from.
    block += QStringLiteral("<li>From United States</li><li style=\"display:none\" "
                            "class=\"hideforna\"><span>Returns accepted</span></li></ul>\n") +
             Filler(random, 2600) + QStringLiteral("</li>\n");
    return block;
}
} // namespace

// Draws happen in page order: head, then each block, then the footer. A count of 0 gives the head,
// the count line and an empty list.
QString GenerateListingPage(ListingLayout layout, int listings, quint32 seed) {
    QRandomGenerator random(seed);
    QString page =
        Head(random) + CountLine(listings) +
        QStringLiteral("<div id=\"Results\" class=\"results\">\n<ul id=\"ListViewInner\">\n");
    for (int i = 0; i < listings; ++i)
        page += Block(layout, random, i);
    page += QStringLiteral("</ul>\n</div>\n</div>\n<div id=\"glbfooter\">") +
            Filler(random, 30000) + QStringLiteral("</div></body></html>\n");
    return page;
}

namespace {
// The pictures, tracking attributes and hidden menus that make up most of a
// card, around the fields the reader needs.
QString EvoCardFiller(QRandomGenerator &random, int bytes) {
    // As with Filler, whole chunks overshoot the target by up to one chunk.
    QString filler;
    while (filler.size() < bytes) {
        filler += QStringLiteral("<div class=su-card-container__menu><button class=icon-btn "
                                 "aria-label=Watch data-track=\"{&quot;eventFamily&quot;:&quot;"
                                 "LST&quot;,&quot;id&quot;:") +
                  QString::number(random.generate()) +
                  QStringLiteral("}\"><svg class=\"icon icon--heart-16\" aria-hidden=true><use "
                                 "href=#icon-heart-16></use></svg></button><img "
                                 "class=su-media__image loading=lazy src=https://i.ebayimg.com/"
                                 "images/g/") +
                  QString::number(random.generate(), 36) + QStringLiteral("/s-l500.webp alt=\"") +
                  Words(random, 5) + QStringLiteral("\"></div>\n");
    }
    return filler;
}

// Even numbers are auctions and odd ones fixed price. Filler of at least 12,288 characters sits
// inside the picture link and at least 6,144 after the attributes, so the fields are surrounded by
// markup.
QString EvoCard(ListingLayout layout, QRandomGenerator &random, int number) {
    const QString item = QString::number(287100000000LL + number);
    const bool auction = number % 2 == 0;
    QString card =
        QStringLiteral("<div class=\"su-item-card s-item-card s-item-card--search-evo\" "
                       "data-listingid=") +
        item + QStringLiteral(" data-view=mi:1686|iid:") + QString::number(number) +
        QStringLiteral("><div class=su-item-card__media><a class=su-media-container__link "
                       "href=https://www.ebay.com/itm/") +
        item + QStringLiteral("?_skw=lamp&amp;hash=item") + QString::number(number, 16) +
        QStringLiteral(" target=_blank>") + EvoCardFiller(random, 12 * 1024) +
        QStringLiteral("</a></div><div class=su-item-card__content>");
    // Only completed cards carry the sold signal, placed ahead of the title.
    if (layout == ListingLayout::Completed)
        card += QStringLiteral("<span class=\"signal signal--recent\">Sold  4 Jul 2026</span>");
    card +=
        QStringLiteral("<a class=\"su-link su-item-card__title\" href=https://www.ebay.com/itm/") +
        item + QStringLiteral(" target=_blank><span class=\"su-styled-text primary default\">") +
        Words(random, 8) +
        QStringLiteral("</span><span class=clipped>Opens in a new window or tab</span></a>"
                       "<div class=su-item-card__subtitle><span class=su-styled-text>Pre-owned"
                       "</span></div><div class=su-item-card__price-row><span class=\"su-styled-"
                       "text primary bold su-item-card__price\">") +
        Money(random) +
        QStringLiteral("</span></div><div class=su-card-container__attributes>"
                       "<div class=su-card-container__attributes__primary>");
    // arg fills %1 in a new string and leaves the template unchanged, so one template serves every
    // fact.
    const QString fact =
        QStringLiteral("<span class=\"su-styled-text secondary default\">%1</span>");
    // Current auctions show bids and time left, while completed auctions show bids only.
    // Fixed-price cards show "Buy It Now" and "or Best Offer" in either layout.
    if (auction) {
        card += fact.arg(QString::number(number % 17) + QStringLiteral(" bids"));
        if (layout == ListingLayout::Current)
            card += fact.arg(QString::number(number % 7) + QStringLiteral("d 7h left"));
    } else {
        card += fact.arg(QStringLiteral("Buy It Now")) + fact.arg(QStringLiteral("or Best Offer"));
    }
    card += fact.arg(QStringLiteral("+$10.57 delivery")) + fact.arg(QStringLiteral("from Canada")) +
            QStringLiteral("</div><div class=su-card-container__attributes__secondary>") +
            fact.arg(QStringLiteral("lampseller 99.1% positive (927)")) +
            QStringLiteral("</div></div>") + EvoCardFiller(random, 6 * 1024) +
            QStringLiteral("<div class=su-item-card__footer><span class=su-item-card__label "
                           "aria-hidden=true>derosnopS</span></div></div></div>\n");
    return card;
}
} // namespace

QString GenerateSearchEvoPage(ListingLayout layout, int listings, quint32 seed) {
    QRandomGenerator random(seed);
    QString page = QStringLiteral("<!DOCTYPE html><html lang=en><head><title>lamp | eBay</title>"
                                  "</head><body><div class=srp-controls__row-2><h1 "
                                  "class=srp-controls__count-heading><span class=BOLD>1,800"
                                  "</span>+ results for <span class=BOLD>lamp</span></h1></div>"
                                  "<div class=\"srp-river-main clearfix\">\n");
    for (int i = 0; i < listings; ++i) {
        page += EvoCard(layout, random, i);
        // After cards 3, 7, 11, … a list item that is not a listing is inserted, so 60 cards bring
        // 15 of them mixed in among the cards.
        if (i % 4 == 3)
            page += QStringLiteral("<li class=su-grid__item><div class=srp-river-answer>"
                                   "Shop by category</div></li>\n");
    }
    page += QStringLiteral("</div></body></html>\n");
    return page;
}

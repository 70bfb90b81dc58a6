#include "listing_page_generator.h"

#include <QRandomGenerator>
#include <QStringList>

namespace {
const QStringList Vocabulary = {"Vintage", "Brass",      "Lamp",    "Desk",    "Antique", "Shade",
                                "Glass",   "Floor",      "Table",   "Modern",  "Retro",   "Copper",
                                "Walnut",  "Ceramic",    "Crystal", "Pendant", "Light",   "Bulb",
                                "Classic", "Industrial", "Art",     "Deco",    "Nouveau", "Pair"};

QString Words(QRandomGenerator &random, int count) {
    QStringList picked;
    for (int i = 0; i < count; ++i)
        picked.append(Vocabulary[random.bounded(Vocabulary.size())]);
    return picked.join(' ');
}

QString Money(QRandomGenerator &random) {
    return QStringLiteral("$%1.%2")
        .arg(random.bounded(1, 500))
        .arg(random.bounded(100), 2, 10, QLatin1Char('0'));
}

// Markup around a listing that no rule reads, as real pages carry it.
QString Filler(QRandomGenerator &random, int bytes) {
    QString filler;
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

QString Head(QRandomGenerator &random) {
    QString head =
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                       "<title>lamp | eBay</title>\n<style>\n");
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

QString CountLine(int listings) {
    return QStringLiteral("<h1 class=\"rsHdr\"><span class=\"listingscnt\">") +
           QString::number(listings) + QStringLiteral(" listings</span> for lamp</h1>\n");
}

QString Block(ListingLayout layout, QRandomGenerator &random, int number) {
    const QString item = QString::number(170000000000LL + number);
    const QString title = Words(random, 8);
    const QString address = QStringLiteral("http://www.ebay.com/itm/") +
                            QString(title).replace(' ', '-') + '/' + item +
                            QStringLiteral("?hash=item") + QString::number(number, 16) +
                            QStringLiteral(":g:") + QString::number(random.generate(), 36);
    const bool completed = layout == ListingLayout::Completed;
    const int bids = random.bounded(0, 40);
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
    if (!completed && number % 4 == 0)
        block += QStringLiteral("<li class=\"lvprice prc\"><span class=\"bold\">") + Money(random) +
                 QStringLiteral("</span></li>\n");
    block += QStringLiteral("<li class=\"lvformat\"><span>") + QString::number(bids) +
             (bids == 1 ? QStringLiteral(" bid") : QStringLiteral(" bids")) +
             QStringLiteral("</span></li>\n<li class=\"lvshipping\"><span class=\"ship\">"
                            "<span class=\"fee\">+") +
             Money(random) + QStringLiteral(" shipping</span></span></li>\n</ul>\n");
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
    block += QStringLiteral("<li>From United States</li><li style=\"display:none\" "
                            "class=\"hideforna\"><span>Returns accepted</span></li></ul>\n") +
             Filler(random, 2600) + QStringLiteral("</li>\n");
    return block;
}
} // namespace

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

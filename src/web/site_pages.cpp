#include "web/site_pages.h"

#include <QUrl>

QStringList AllSites() {
    return {SiteUS, SiteUK, SiteAU, SiteCA};
}

QString SiteKey(const QString &site) {
    QString key = site;
    return key.remove(QLatin1Char('.'));
}

QString SiteInText(const QString &text) {
    for (const QString &site : {SiteAU, SiteUK, SiteCA, SiteUS}) {
        if (text.contains(site, Qt::CaseInsensitive))
            return site;
    }
    return QString();
}

QString EncodeQueryValue(const QString &userText) {
    return QString::fromLatin1(QUrl::toPercentEncoding(userText));
}

QString SearchResultsAddress(const QString &site, bool titlesAndDescriptions,
                             const QString &query) {
    return QStringLiteral("http://www.") + site +
           (titlesAndDescriptions ? QStringLiteral("/dsc/i.html?")
                                  : QStringLiteral("/sch/i.html?")) +
           query;
}

QString NextPageAddress(const QString &baseAddress, int pageNumber) {
    return baseAddress + QStringLiteral("&_pgn=") + QString::number(pageNumber);
}

QString CounterAddress(const QString &site, const QString &itemNumber) {
    return QStringLiteral("http://cgi.") + site +
           QStringLiteral("/ws/eBayISAPI.dll?VICounter&item=") + EncodeQueryValue(itemNumber);
}

QString CategoryOverviewAddress(const QString &site) {
    return QStringLiteral("http://listings.") + site + QStringLiteral("/_W0QQloctZShowCatIds");
}

QString ShoppingHubAddress(const QString &site) {
    return QStringLiteral("http://hub.shop.") + site;
}

QString BestSellersAddress(const QString &site) {
    return QStringLiteral("http://www.") + site + QStringLiteral("/ctg");
}

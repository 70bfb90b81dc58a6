#include "web/site_pages.h"

#include "base/shared_values.h"
#include "web/text_helpers.h"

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
    return QStringLiteral("https://www.") + site +
           (titlesAndDescriptions ? QStringLiteral("/dsc/i.html?")
                                  : QStringLiteral("/sch/i.html?")) +
           query;
}

QString ResultsQuery(const QString &terms, const QString &minimumBids, bool completed) {
    return (completed ? QStringLiteral("LH_Complete=1&") : QString()) + terms +
           QStringLiteral("&_sabdlo=") + minimumBids + QStringLiteral("&_sabdhi=") +
           BidsUpperLimit + QStringLiteral("&_ipg=") + ItemsPerPage +
           QStringLiteral("&_dmd=1&LH_NOB=1");
}

QString KeywordResultsAddress(const QString &site, const QString &keyword, const QString &category,
                              const QString &minimumBids, bool completed,
                              bool titlesAndDescriptions) {
    const QString terms = QStringLiteral("_nkw=") + EncodeQueryValue(Trimmed(keyword)) +
                          QStringLiteral("&_sacat=") + category;
    return SearchResultsAddress(site, titlesAndDescriptions,
                                ResultsQuery(terms, minimumBids, completed));
}

QString NextPageAddress(const QString &baseAddress, int pageNumber) {
    return baseAddress + QStringLiteral("&_pgn=") + QString::number(pageNumber);
}

QString CounterAddress(const QString &site, const QString &itemNumber) {
    return QStringLiteral("https://cgi.") + site +
           QStringLiteral("/ws/eBayISAPI.dll?VICounter&item=") + EncodeQueryValue(itemNumber);
}

QString ItemAddress(const QString &site, const QString &itemNumber) {
    return QStringLiteral("https://www.") + site + QStringLiteral("/itm/") +
           EncodeQueryValue(itemNumber);
}

QString CategoryOverviewAddress(const QString &site) {
    return QStringLiteral("https://www.") + site + QStringLiteral("/n/all-categories");
}

QString CategoryCountAddress(const QString &site, const QString &number, const QString &keyword,
                             bool sold) {
    QStringList query;
    if (!Trimmed(keyword).isEmpty())
        query.append(QStringLiteral("_nkw=") + EncodeQueryValue(Trimmed(keyword)));
    if (sold)
        query.append(QStringLiteral("LH_Sold=1&LH_Complete=1"));
    const QString path = number.isEmpty() ? QStringLiteral("/sch/i.html")
                                          : QStringLiteral("/sch/") + EncodeQueryValue(number) +
                                                QStringLiteral("/i.html");
    return QStringLiteral("https://www.") + site + path +
           (query.isEmpty() ? QString() : u'?' + query.join(u'&'));
}

QString BestSellersAddress(const QString &site, const QString &category, const QString &keyword,
                           int page) {
    const QString first =
        KeywordResultsAddress(site, keyword, category, QStringLiteral("0"), false, false);
    return page > 1 ? NextPageAddress(first, page) : first;
}

QString StandardSignInAddress(const QString &site) {
    return QStringLiteral("https://signin.") + site +
           QStringLiteral("/ws/eBayISAPI.dll?SignIn&UsingSSL=1&co_partnerId=2");
}

QString SiteSignInAddress(const QString &site, const QString &offered) {
    const QString own = site.isEmpty() ? SiteUS : site;
    const QUrl url(offered);
    if (url.isValid() && url.scheme() == QLatin1String("https") && url.port() == -1 &&
        url.host() == QStringLiteral("signin.") + own)
        return offered;
    return StandardSignInAddress(own);
}

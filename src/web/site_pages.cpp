/*
 * Keeps the table of eBay sites and builds the addresses the program fetches from them. EbaySites
 * is one static list that FindEbaySite searches and that AllSites and SiteInText walk in its
 * order. The address builders join https, a host made from the site domain, a path and a query.
 * Keywords, item numbers and category numbers in paths go through EncodeQueryValue; every other
 * part is joined exactly as passed, so callers hand those parts over ready to use.
 */
#include "web/site_pages.h"

#include "base/shared_values.h"
#include "web/text_helpers.h"

#include <QUrl>

const QList<EbaySite> &EbaySites() {
    // Built once, on first use, and never changed, so the pointers FindEbaySite hands out stay
    // valid while the program runs. This order is the one AllSites lists and SiteInText tries.
    static const QList<EbaySite> sites = {
        {SiteUS, QStringLiteral("EBAY-US"), 0, QStringLiteral("USD"), QStringLiteral("en"),
         QStringLiteral("United States")},
        {SiteUK, QStringLiteral("EBAY-GB"), 3, QStringLiteral("GBP"), QStringLiteral("en"),
         QStringLiteral("United Kingdom")},
        {SiteAU, QStringLiteral("EBAY-AU"), 15, QStringLiteral("AUD"), QStringLiteral("en"),
         QStringLiteral("Australia")},
        {SiteCA, QStringLiteral("EBAY-ENCA"), 2, QStringLiteral("CAD"), QStringLiteral("en"),
         QStringLiteral("Canada")},
        {QStringLiteral("ebay.de"), QStringLiteral("EBAY-DE"), 77, QStringLiteral("EUR"),
         QStringLiteral("de"), QStringLiteral("Germany")},
        {QStringLiteral("ebay.fr"), QStringLiteral("EBAY-FR"), 71, QStringLiteral("EUR"),
         QStringLiteral("fr"), QStringLiteral("France")},
        {QStringLiteral("ebay.it"), QStringLiteral("EBAY-IT"), 101, QStringLiteral("EUR"),
         QStringLiteral("it"), QStringLiteral("Italy")},
        {QStringLiteral("ebay.es"), QStringLiteral("EBAY-ES"), 186, QStringLiteral("EUR"),
         QStringLiteral("es"), QStringLiteral("Spain")},
        {QStringLiteral("ebay.at"), QStringLiteral("EBAY-AT"), 16, QStringLiteral("EUR"),
         QStringLiteral("de"), QStringLiteral("Austria")},
        {QStringLiteral("ebay.ch"), QStringLiteral("EBAY-CH"), 193, QStringLiteral("CHF"),
         QStringLiteral("de"), QStringLiteral("Switzerland")},
        {QStringLiteral("ebay.ie"), QStringLiteral("EBAY-IE"), 205, QStringLiteral("EUR"),
         QStringLiteral("en"), QStringLiteral("Ireland")},
        {QStringLiteral("ebay.nl"), QStringLiteral("EBAY-NL"), 146, QStringLiteral("EUR"),
         QStringLiteral("nl"), QStringLiteral("Netherlands")},
        {QStringLiteral("befr.ebay.be"), QStringLiteral("EBAY-FRBE"), 23, QStringLiteral("EUR"),
         QStringLiteral("fr"), QStringLiteral("Belgium, in French")},
        {QStringLiteral("benl.ebay.be"), QStringLiteral("EBAY-NLBE"), 123, QStringLiteral("EUR"),
         QStringLiteral("nl"), QStringLiteral("Belgium, in Dutch")},
        {QStringLiteral("ebay.pl"), QStringLiteral("EBAY-PL"), 212, QStringLiteral("PLN"),
         QStringLiteral("pl"), QStringLiteral("Poland")},
        {QStringLiteral("ebay.com.sg"), QStringLiteral("EBAY-SG"), 216, QStringLiteral("SGD"),
         QStringLiteral("en"), QStringLiteral("Singapore")},
        {QStringLiteral("ebay.com.hk"), QStringLiteral("EBAY-HK"), 201, QStringLiteral("HKD"),
         QStringLiteral("zh"), QStringLiteral("Hong Kong")},
        {QStringLiteral("ebay.com.my"), QStringLiteral("EBAY-MY"), 207, QStringLiteral("MYR"),
         QStringLiteral("en"), QStringLiteral("Malaysia")},
        {QStringLiteral("ebay.ph"), QStringLiteral("EBAY-PH"), 211, QStringLiteral("PHP"),
         QStringLiteral("en"), QStringLiteral("Philippines")},
    };
    return sites;
}

// Linear search that ignores case: "EBAY.DE" finds the ebay.de entry. Returns null for any text
// that names no site.
const EbaySite *FindEbaySite(const QString &site) {
    for (const EbaySite &entry : EbaySites()) {
        if (entry.site.compare(site, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

QStringList AllSites() {
    QStringList sites;
    for (const EbaySite &entry : EbaySites())
        sites.append(entry.site);
    return sites;
}

// Empty for an unknown site.
QString SiteCountry(const QString &site) {
    const EbaySite *entry = FindEbaySite(site);
    return entry ? entry->country : QString();
}

// Works on a copy, so site itself is not changed: "befr.ebay.be" gives "befrebaybe".
QString SiteKey(const QString &site) {
    QString key = site;
    return key.remove(QLatin1Char('.'));
}

namespace {
bool IsDomainChar(QChar c) {
    // isLetterOrNumber counts letters and digits of any script, not only ASCII.
    return c.isLetterOrNumber() || c == u'-' || c == u'_';
}

// True when `site` occurs in `text` as a whole domain: after neither a letter
// nor a digit, and followed by neither a domain character nor "." and one
// ("ebay.com" in "ebay.com.au" is no match; "ebay.com." ending a sentence is).
bool HoldsDomain(const QString &text, const QString &site) {
    // After a rejected hit the search resumes one character further on, so a later whole
    // occurrence is still found.
    for (qsizetype at = text.indexOf(site, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(site, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + site.size();
        if (at > 0 && IsDomainChar(text[at - 1]))
            continue;
        if (end < text.size() && IsDomainChar(text[end]))
            continue;
        // Only a "." followed by a domain character extends the name; a "." that ends the text or
        // is followed by a space does not.
        if (end + 1 < text.size() && text[end] == u'.' && IsDomainChar(text[end + 1]))
            continue;
        return true;
    }
    return false;
}
} // namespace

// The first site in EbaySites order that the text holds wins; empty when the text holds none.
QString SiteInText(const QString &text) {
    for (const QString &site : AllSites()) {
        if (HoldsDomain(text, site))
            return site;
    }
    return QString();
}

// QUrl::toPercentEncoding leaves only unreserved ASCII characters as they are, so the result is
// ASCII and fromLatin1 reads it whole: "a&b c" becomes "a%26b%20c".
QString EncodeQueryValue(const QString &userText) {
    return QString::fromLatin1(QUrl::toPercentEncoding(userText));
}

// The query is appended as given, so its values must already be encoded.
QString SearchResultsAddress(const QString &site, bool titlesAndDescriptions,
                             const QString &query) {
    return QStringLiteral("https://www.") + site +
           (titlesAndDescriptions ? QStringLiteral("/dsc/i.html?")
                                  : QStringLiteral("/sch/i.html?")) +
           query;
}

// terms and minimumBids are joined without encoding; completed puts LH_Complete=1 first.
QString ResultsQuery(const QString &terms, const QString &minimumBids, bool completed) {
    return (completed ? QStringLiteral("LH_Complete=1&") : QString()) + terms +
           QStringLiteral("&_sabdlo=") + minimumBids + QStringLiteral("&_sabdhi=") +
           BidsUpperLimit + QStringLiteral("&_ipg=") + ItemsPerPage +
           QStringLiteral("&_dmd=1&LH_NOB=1");
}

QString KeywordResultsAddress(const QString &site, const QString &keyword, const QString &category,
                              const QString &minimumBids, bool completed,
                              bool titlesAndDescriptions) {
    // Only the keyword is encoded, after Trimmed; category goes in as passed.
    const QString terms = QStringLiteral("_nkw=") + EncodeQueryValue(Trimmed(keyword)) +
                          QStringLiteral("&_sacat=") + category;
    return SearchResultsAddress(site, titlesAndDescriptions,
                                ResultsQuery(terms, minimumBids, completed));
}

// baseAddress must already carry a query, because the page number is added with "&".
QString NextPageAddress(const QString &baseAddress, int pageNumber) {
    return baseAddress + QStringLiteral("&_pgn=") + QString::number(pageNumber);
}

QString CounterAddress(const QString &site, const QString &itemNumber) {
    return QStringLiteral("https://cgi.") + site +
           QStringLiteral("/ws/eBayISAPI.dll?VICounter&item=") + EncodeQueryValue(itemNumber);
}

// The item number is encoded as a whole, so a "/" in it becomes %2F and stays within one path
// segment.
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
    // Minimum bids "0", neither completed nor titles and descriptions. A page of 1 or lower gives
    // the first page, with no _pgn.
    const QString first =
        KeywordResultsAddress(site, keyword, category, QStringLiteral("0"), false, false);
    return page > 1 ? NextPageAddress(first, page) : first;
}

QString StandardSignInAddress(const QString &site) {
    return QStringLiteral("https://signin.") + site +
           QStringLiteral("/ws/eBayISAPI.dll?SignIn&UsingSSL=1&co_partnerId=2");
}

QString SiteSignInAddress(const QString &site, const QString &offered) {
    // An empty site means SiteUS. The offered address is used only when it parses, uses https with
    // no explicit port and names exactly the host "signin." plus the site; anything else gives the
    // standard sign-in address.
    const QString own = site.isEmpty() ? SiteUS : site;
    const QUrl url(offered);
    if (url.isValid() && url.scheme() == QLatin1String("https") && url.port() == -1 &&
        url.host() == QStringLiteral("signin.") + own)
        return offered;
    return StandardSignInAddress(own);
}

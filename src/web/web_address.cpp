#include "web/web_address.h"

#include "web/site_pages.h"

bool IsWebAddress(const QUrl &url) {
    // QUrl keeps the scheme in lower case, whatever the address's spelling.
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

namespace {
// eBay's search suggestions answer every site from one host.
const QString SuggestionHost = QStringLiteral("autosug.ebay.com");

bool IsHostOfSite(const QString &host, const QString &site) {
    return !site.isEmpty() &&
           (host == site || host.endsWith(u'.' + site) || host == SuggestionHost);
}

// eBay's Belgian host without a language, which links may name: its pages
// are read too. The program's own sites are AllSites().
const QStringList &OtherEbaySites() {
    static const QStringList sites = {QStringLiteral("ebay.be")};
    return sites;
}

bool IsOtherEbaySiteHost(const QString &host) {
    const QString name = host.toLower();
    return std::any_of(OtherEbaySites().begin(), OtherEbaySites().end(),
                       [&](const QString &site) { return IsHostOfSite(name, site); });
}
} // namespace

QString SiteOfHost(const QString &host) {
    QString name = host.toLower();
    if (name.startsWith(u'.'))
        name.remove(0, 1);
    for (const QString &site : AllSites()) {
        if (IsHostOfSite(name, site))
            return site;
    }
    return QString();
}

bool IsSharedEbayDomain(const QString &host) {
    QString name = host.toLower();
    if (name.startsWith(u'.'))
        name.remove(0, 1);
    return OtherEbaySites().contains(name);
}

QString SiteOfAddress(const QUrl &url) {
    return IsWebAddress(url) ? SiteOfHost(url.host()) : QString();
}

bool IsSiteAddress(const QString &address, const QString &site) {
    const QUrl url(address.trimmed());
    return IsWebAddress(url) && IsHostOfSite(url.host().toLower(), site);
}

bool IsSecureEbayAddress(const QUrl &url) {
    return url.scheme() == QLatin1String("https") && !SiteOfAddress(url).isEmpty();
}

bool IsAllowedRedirect(const QUrl &from, const QUrl &to) {
    // https on its default port only (an explicit :443 is the same address).
    if (to.scheme() != QLatin1String("https") || !IsWebAddress(to) || to.port(443) != 443)
        return false;
    const QString site = SiteOfAddress(from);
    if (site.isEmpty())
        return to.host().compare(from.host(), Qt::CaseInsensitive) == 0;
    // The suggestions' host belongs to every site: it may lead to any of them.
    if (from.host().compare(SuggestionHost, Qt::CaseInsensitive) == 0)
        return !SiteOfAddress(to).isEmpty();
    return IsSiteAddress(to.toString(), site);
}

QString WithHttps(const QString &address) {
    const QString trimmed = address.trimmed();
    if (trimmed.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        return QStringLiteral("https://") + trimmed.mid(7);
    return trimmed;
}

QUrl EbayLinkUrl(const QString &href) {
    QUrl url(href.trimmed(), QUrl::StrictMode);
    if (!IsWebAddress(url) || !url.userInfo().isEmpty())
        return QUrl();
    if (url.scheme() == QLatin1String("http")) {
        if (url.port() != -1 && url.port() != 80)
            return QUrl();
        url.setScheme(QStringLiteral("https"));
        url.setPort(-1);
    }
    if (url.port() != -1 && url.port() != 443)
        return QUrl();
    return IsSecureEbayAddress(url) || IsOtherEbaySiteHost(url.host()) ? url : QUrl();
}

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The domain texts of the four first eBay sites, lower case. SiteUS is a
// prefix of SiteAU, so a text is never tested for a site by a plain search.
inline const QString SiteUS = QStringLiteral("ebay.com");
inline const QString SiteUK = QStringLiteral("ebay.co.uk");
inline const QString SiteAU = QStringLiteral("ebay.com.au");
inline const QString SiteCA = QStringLiteral("ebay.ca");

// One eBay site a seller can sell on. `site` is the domain text every address
// is built on ("https://www." + site + path); Belgium has one per language,
// eBay's own "befr.ebay.be" and "benl.ebay.be".
struct EbaySite {
    QString site;
    QString globalId; // "EBAY-DE"
    int siteId = -1;  // the number the suggestion service and search pages use
    QString currency; // ISO code of the site's prices
    QString language; // ISO 639-1 code of the site's pages
    QString country;  // as the site boxes show it beside the domain
};

// Every site, in the order every site box lists them: the four first sites,
// then the others.
const QList<EbaySite> &EbaySites();
// The entry of a site text (compared without case); null for none.
const EbaySite *FindEbaySite(const QString &site);
// The site texts of EbaySites(), in their order.
QStringList AllSites();
// The country of a site as the site boxes show it; empty for no site.
QString SiteCountry(const QString &site);

// The site text without its dots; it prefixes the research tools' file names.
QString SiteKey(const QString &site);

// The first site text found in the text as a whole domain (not followed by
// ".au", not preceded by "my"), ignoring case, tried in the order of
// AllSites(); empty when none occurs.
QString SiteInText(const QString &text);

// The user's part of a query, percent-encoded (UTF-8, blanks as %20), so that
// it can neither add keys nor end the address.
QString EncodeQueryValue(const QString &userText);

// Search results: "/dsc/i.html?" searches titles and descriptions, "/sch/i.html?" titles only.
QString SearchResultsAddress(const QString &site, bool titlesAndDescriptions, const QString &query);
// The query of a first result page: completed listings only when asked, the
// search's own `terms` ("_nkw=...&_sacat=..."), listings with `minimumBids`
// (a whole number) bids or more, ItemsPerPage listings a page.
QString ResultsQuery(const QString &terms, const QString &minimumBids, bool completed);
// The first result page of a keyword search in a category ("-1" for all);
// the keyword is trimmed and percent-encoded.
QString KeywordResultsAddress(const QString &site, const QString &keyword, const QString &category,
                              const QString &minimumBids, bool completed,
                              bool titlesAndDescriptions);
// The same search at a later page.
QString NextPageAddress(const QString &baseAddress, int pageNumber);
// The page-view counter of one item; the item text is encoded as a query value.
QString CounterAddress(const QString &site, const QString &itemNumber);
// The item page of one item ("https://www.ebay.com/itm/<number>"); the item
// text is percent-encoded so that it stays one path part.
QString ItemAddress(const QString &site, const QString &itemNumber);
// The site's page of all its categories.
QString CategoryOverviewAddress(const QString &site);
// The result page the category analysis counts a category by: category
// `number` (its own page "/sch/<number>/i.html"; none: every category), the
// keyword (trimmed, percent-encoded; none: every listing) and, with `sold`,
// sold listings only.
QString CategoryCountAddress(const QString &site, const QString &number, const QString &keyword,
                             bool sold);
// Page `page` (from 1) of a category's current listings on the site, narrowed
// by an optional keyword: where the best sellers are read from.
QString BestSellersAddress(const QString &site, const QString &category, const QString &keyword,
                           int page);

// The site's standard sign-in page, on its https sign-in host.
QString StandardSignInAddress(const QString &site);
// Where the user signs in: the address a sign-in page offers when it is https
// on the site's own sign-in host ("signin." + site text), else the site's
// standard sign-in page (ebay.com's when the site is empty). A page never
// sends the user to another host.
QString SiteSignInAddress(const QString &site, const QString &offered);

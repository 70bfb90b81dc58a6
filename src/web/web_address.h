#pragma once

#include <QString>
#include <QUrl>

// True for an http or https address with a host: the only addresses the
// program downloads or hands to the desktop.
bool IsWebAddress(const QUrl &url);

// The eBay site (one of AllSites()) whose hosts hold the host: the
// site text itself or a host ending in "." + site text. Empty for any other
// host. A cookie's domain may start with a dot.
QString SiteOfHost(const QString &host);
// True for "ebay.be" (a cookie's ".ebay.be" too): the parent domain both
// Belgian sites share, and set their cookies on.
bool IsSharedEbayDomain(const QString &host);
// The same for a web address's host; empty for anything but a web address.
QString SiteOfAddress(const QUrl &url);

// True for an http or https address on the site's own hosts (the site text
// or a host ending in "." + site text, and the search suggestions' host,
// which serves every site). Addresses read from pages and lists lead nowhere
// else.
bool IsSiteAddress(const QString &address, const QString &site);

// True for an https address on one of the four sites' hosts: the only
// addresses that get eBay's cookies and the browser window's user agent.
bool IsSecureEbayAddress(const QUrl &url);

// True when a download of `from` may follow a redirect to `to`: an https
// address on the default port (443, named or not) on the hosts of the site
// being read (from the suggestions' host, of any site; off eBay, on its own
// host). Any other port is refused.
bool IsAllowedRedirect(const QUrl &from, const QUrl &to);

// The address with https for http: eBay's pages are read over https only,
// also where a list or an older page names them with http.
QString WithHttps(const QString &address);

// The address a link in a table or a tree may open, and the one a
// listing's title links to (search/listing_blocks.h): an https address on the
// hosts of eBay's sites (the four and the others whose pages are read), on the
// standard port. An http address on those
// hosts is opened over https; anything else (another host, "file:", a look-alike
// such as "ebay.com.example.net") gives an empty QUrl and opens nothing.
QUrl EbayLinkUrl(const QString &href);

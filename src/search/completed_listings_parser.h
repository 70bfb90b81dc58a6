#pragma once

#include "search/hot_table.h"
#include "web/markup_scanner.h"

#include <QList>

#include <functional>

// Reading result pages of completed (ended) listings. Pages come folded
// (web/markup_scanner.h): a page is folded once per download.

// Whether the first page of a run mentions "sold" anywhere: listings without
// an "item-status" of their own then count as sold.
bool FirstPageMentionsSold(const FoldedText &firstPage);

// Whether a results page lists completed listings, told by its markup alone
// (never by the words of titles or other seller text):
// - today's layouts ("s-item", "s-card"): a sold/unsold caption (its own or
//   an inner element's class "positive" or "negative") or an ended-date
//   element;
// - the older list and table layouts, when no element carries a "timeMs"
//   countdown: an element of class "item-status", "bidsold" or "binsold", or
//   a price cell marked itemprop="price".
// The page is given with its ASCII-lower-cased copy.
bool IsCompletedListingsPage(const FoldedText &page);
bool IsCompletedListingsPage(const QString &page);

// Calls `visit` once for every item block of the page, in page order, with
// the listing the block holds, or nullptr for a block that holds none.
void ForEachCompletedListing(const FoldedText &page, bool firstPageMentionsSold,
                             const std::function<void(const HotListing *listing)> &visit);
// Every listing of a page, the page taken as the first page of its run.
QList<HotListing> ReadCompletedListings(const FoldedText &page);
// Adds a page's listings to the table through the row-adding rule, the page
// taken as the first page of its run. Gives how many listings the page
// held, before the rule.
int ParseCompletedListingsPage(const FoldedText &page, Grid &table, int minimumBids, bool soldOnly);
// The same inside a page loop: window messages are processed after every
// 10th block.
int ParseCompletedListingsPage(const FoldedText &page, bool firstPageMentionsSold,
                               HotRowAdder &rows);

// True when eBay answered with its sign-in page: an element whose id or name
// is "SignInForm" (any case).
bool IsSignInPage(const FoldedText &page);
// The address to sign in at, from a sign-in page: its first "https" address
// from the sign-in form on, up to the "?", then "SignIn&UsingSSL=1&co_partnerId=2".
// Empty when the page holds no such address.
QString SignInAddress(const FoldedText &page);

#pragma once

#include <QString>

// Writes large result pages in the list layouts the parsers read, for the
// benchmark and for trying the program on realistic sizes: a page head of
// scripts and navigation, the result list, and a page foot, with about 4.5 KB
// of markup per listing (200 listings make about 1 MB).
enum class ListingLayout { Current, Completed };

QString GenerateListingPage(ListingLayout layout, int listings, quint32 seed = 1);

// A result page of eBay's 2026 layout ("search-evo"): div cards in the
// results column, attributes unquoted where eBay leaves them so, about 20 KB
// of markup per card (60 cards make about 1.2 MB), auctions and Buy It Now
// listings in turn, current or sold.
QString GenerateSearchEvoPage(ListingLayout layout, int listings, quint32 seed = 1);

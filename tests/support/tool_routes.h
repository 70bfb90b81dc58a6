#pragma once

#include "support/fixture_server.h"
#include "support/fixtures_dir.h"
#include "tools/best_sellers.h"
#include "tools/buyer_searches.h"
#include "web/site_pages.h"

#include <QList>
#include <QPair>

// The pages the research tools read, as the fixture server serves them.

// The list page of subcategory `number` in a category list file.
inline QString SubAddress(int number) {
    return "https://www.ebay.com/sch/" + QString::number(number) + "/i.html";
}

// A list page that counts `count` items.
inline QByteArray CountPage(int count) {
    return "<html><span class=\"rcnt\">" + QByteArray::number(count) + "</span></html>";
}

// `address` answered with the file tests/fixtures/tools/`fixture`.
inline FixtureRoute FileRoute(const QString &address, const QString &fixture) {
    FixtureRoute route = FixtureRoute::exact(address);
    route.filePath = FixturePath("tools/" + fixture);
    return route;
}

// `address` and every address it begins, answered with tests/fixtures/tools/`fixture`.
inline FixtureRoute FilePrefixRoute(const QString &address, const QString &fixture) {
    FixtureRoute route = FixtureRoute::prefix(address);
    route.filePath = FixturePath("tools/" + fixture);
    return route;
}

// The best sellers of Antiques (20081) on ebay.com, four pages: a search-evo
// page, an s-card page, then eBay's last page again past the end.
inline BestsellersRequest AntiquesBestsellers() {
    return {SiteUS, "20081", "Antiques", QString(), DefaultBestsellerPages};
}

inline void AddBestsellersRoutes(FixtureServer &server) {
    const BestsellersRequest request = AntiquesBestsellers();
    const QStringList pages = {"bs_evo_en.html", "bs_scard_en.html", "bs_scard_en.html",
                               "bs_scard_en.html"};
    for (int i = 0; i < pages.size(); ++i)
        server.addRoute(
            FileRoute(BestSellersAddress(request.site, request.category, request.keyword, i + 1),
                      pages.at(i)));
}

// What the best sellers of AntiquesBestsellers() store: the most sold first,
// each item once, listings without a quantity sold left out.
inline QString AntiquesBestsellersRecord() {
    return "Antiques^" + BestSellersAddress(SiteUS, "20081", QString(), 1) +
           "^1234^56^$24.99^Free delivery^https://www.ebay.com/itm/287200000001"
           "^Brass teapot &amp; stand"
           "^340^-^$15.00^-^https://www.ebay.com/itm/227600000004^Teapot &amp; cups"
           "^12^1^$40.00^+$8.00 delivery^https://www.ebay.com/itm/287200000003^Tea set^";
}

// eBay's suggestions on every site, in eBay's own form: for "Antiques", for
// "Antiques" and a letter, and one answer for every other keyword.
inline void AddPopularSearchesRoutes(FixtureServer &server) {
    server.addRoute(FileRoute(SuggestAddress(SiteUS, "Antiques"), "ps_answer_antiques.js"));
    server.addRoute(FilePrefixRoute(SuggestServiceAddress + "?kwd=Antiques%20",
                                    "ps_answer_antiques_letter.js"));
    server.addRoute(FilePrefixRoute(SuggestServiceAddress + "?kwd=", "ps_answer_books.js"));
}

// The terms of "Antiques" on ebay.com as a run stores them: weight 27 for a
// suggestion in every answer, 26 for one in the letters' answers only.
inline QString AntiquesSearchTerms() {
    QString fields;
    for (const auto &[term, weight] : QList<QPair<QString, int>>{{"antique furniture", 27},
                                                                 {"antiques a to z", 26},
                                                                 {"antiques and collectibles", 1},
                                                                 {"antique clocks", 1}})
        fields +=
            "^" + term + "^" + ListingsSearchAddress(SiteUS, term) + "^" + QString::number(weight);
    return fields;
}

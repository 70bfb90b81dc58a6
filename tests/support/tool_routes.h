#pragma once

#include "support/fixture_server.h"
#include "support/fixtures_dir.h"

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

// The best sellers of ebay.com: the index and its category pages.
inline void AddBestsellersRoutes(FixtureServer &server) {
    server.addRoute(FileRoute("http://www.ebay.com/ctg", "bs_index.html"));
    server.addRoute(FileRoute("http://www.ebay.com/ctg/digital-cameras", "bs_category_both.html"));
    server.addRoute(FileRoute("http://www.ebay.com/ctg/lenses", "bs_category_hyphen.html"));
    server.addRoute(FileRoute("http://www.ebay.com/ctg/fiction", "bs_category_none.html"));
}

// The demo's recorded eBay, read as the program reads it: through the fixture
// server as a proxy, over https, at the addresses the program builds.

#include "base/shared_values.h"
#include "base/status_panels.h"
#include "search/completed_listings_parser.h"
#include "search/current_listings_parser.h"
#include "search/hot_table.h"
#include "search/listing_layout.h"
#include "search/search_address.h"
#include "support/fixture_server.h"
#include "support/fixtures_dir.h"
#include "tables/grid.h"
#include "tools/buyer_searches.h"
#include "web/count_heading.h"
#include "web/markup_scanner.h"
#include "web/site_pages.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QtTest>

namespace {

struct Reply {
    int status = 0;
    QString location;
    QString body;
};

// The sites of the demo and how each writes its money.
const QMap<QString, QString> SiteMoney = {
    {"ebay.com", "$"},  {"ebay.co.uk", "£"}, {"ebay.com.au", "AU $"}, {"ebay.ca", "C $"},
    {"ebay.de", "EUR"}, {"ebay.fr", "EUR"},  {"ebay.it", "EUR"},      {"ebay.es", "€"},
};

// The site whose host the address is on; empty for another host.
QString SiteOf(const QString &address) {
    const QString host = QUrl(address).host();
    for (const QString &site : SiteMoney.keys())
        if (host == site || host.endsWith('.' + site))
            return site;
    return QString();
}

// Every currency a page writes a price in: "$", "AU $", "C $", "US $", "£",
// "EUR" (before or after the amount), "€".
QSet<QString> CurrenciesIn(const QString &page) {
    static const QRegularExpression before(
        QStringLiteral("(US \\$|AU \\$|C \\$|£|\\$|EUR|€) ?\\d"));
    static const QRegularExpression after(QStringLiteral("\\d,\\d\\d ?(EUR|€)"));
    QSet<QString> found;
    for (const QRegularExpression *pattern : {&before, &after}) {
        auto matches = pattern->globalMatch(page);
        while (matches.hasNext())
            found.insert(matches.next().captured(1));
    }
    return found;
}

// The eBay sites a page links to ("https://www.ebay.fr/itm/1" gives ebay.fr).
QSet<QString> SitesLinkedIn(const QString &page) {
    static const QRegularExpression link(QStringLiteral("[/.]ebay\\.([a-z]+(\\.[a-z]{2})?)/"));
    QSet<QString> found;
    auto matches = link.globalMatch(page);
    while (matches.hasNext())
        found.insert("ebay." + matches.next().captured(1));
    return found;
}

// The pages the route file serves for each site: site -> file paths.
QMap<QString, QStringList> PagesBySite() {
    const QString routes = FixturePath("demo/routes.txt");
    QFile file(routes);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QMap<QString, QStringList> pages;
    for (const QString &line : QString::fromUtf8(file.readAll()).split('\n')) {
        const QStringList words = line.split(' ', Qt::SkipEmptyParts);
        if (words.size() < 4 || line.startsWith('#') || words[2] != "file")
            continue;
        const QString site = SiteOf(words[1]);
        const QString path = QFileInfo(routes).absolutePath() + '/' + words[3];
        if (!site.isEmpty() && !pages[site].contains(path))
            pages[site].append(path);
    }
    return pages;
}

} // namespace

class TestDemoRoutes : public QObject {
    Q_OBJECT

private:
    FixtureServer server_;
    QNetworkAccessManager network_;

    // One request through the fixture server, redirects not followed.
    Reply fetch(const QString &address, const QByteArray &form = QByteArray()) {
        QNetworkRequest request{QUrl(address)};
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(FixtureServer::testAuthorityFile());
        request.setSslConfiguration(tls);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::ManualRedirectPolicy);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QNetworkReply *reply = form.isNull() ? network_.get(request) : network_.post(request, form);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            finished.wait(10000);
        Reply answer;
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.location = reply->header(QNetworkRequest::LocationHeader).toUrl().toString();
        answer.body = QString::fromUtf8(reply->readAll());
        // Finished and read: deleted at once, with its connection's TLS state,
        // rather than by an event loop that may not run again.
        delete reply;
        return answer;
    }

    // The listings of a result page as the search reads them.
    void readResults(const QString &page, bool completed, Grid &table) {
        StatusPanels status(HotPanelCount);
        SetHotGrid(table, status, completed ? ListingKind::Completed : ListingKind::Current);
        const FoldedPage folded(page);
        if (completed)
            ParseCompletedListingsPage(folded, table, 0, false);
        else
            ParseCurrentListingsPage(folded, table, 0);
    }

private slots:
    void initTestCase() {
        QVERIFY(server_.start());
        QString error;
        QVERIFY2(server_.loadRouteFile(FixturePath("demo/routes.txt"), &error), qPrintable(error));
        network_.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", server_.port()));
    }

    // Every page the demo serves on a site is that site's: its links stay on
    // the site and its prices are in the site's money.
    void pagesKeepTheirSitesHostAndMoney_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QStringList>("pages");
        const QMap<QString, QStringList> pages = PagesBySite();
        for (const QString &site : SiteMoney.keys())
            QTest::newRow(qPrintable(site)) << site << pages.value(site);
    }
    void pagesKeepTheirSitesHostAndMoney() {
        QFETCH(QString, site);
        QFETCH(QStringList, pages);
        QVERIFY(pages.size() > 10);
        for (const QString &path : pages) {
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            const QString page = QString::fromUtf8(file.readAll());
            const QSet<QString> sites = SitesLinkedIn(page);
            QVERIFY2(sites.isEmpty() || sites == QSet<QString>{site},
                     qPrintable(path + ": " + QStringList(sites.values()).join(' ')));
            const QSet<QString> money = CurrenciesIn(page);
            QVERIFY2(money.isEmpty() || money == QSet<QString>{SiteMoney[site]},
                     qPrintable(path + ": " + QStringList(money.values()).join(' ')));
        }
    }

    // A keyword search on the sites of other languages: two pages of three
    // listings each, current and completed, in the site's words.
    void keywordSearchesReadOnEverySite_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QString>("itemStart");
        const QList<QStringList> sites = {{"ebay.de", "teekanne", "405"},
                                          {"ebay.fr", "theiere", "406"},
                                          {"ebay.it", "teiera", "407"},
                                          {"ebay.es", "tetera", "408"},
                                          {"ebay.co.uk", "teapot", "402"}};
        for (const QStringList &s : sites)
            for (const bool completed : {false, true})
                QTest::addRow("%s %s", qPrintable(s[0]), completed ? "completed" : "current")
                    << s[0] << s[1] << completed << s[2];
    }
    void keywordSearchesReadOnEverySite() {
        QFETCH(QString, site);
        QFETCH(QString, keyword);
        QFETCH(bool, completed);
        QFETCH(QString, itemStart);
        KeywordSearchInput input;
        input.site = site;
        input.keyword = keyword;
        input.category = "-1";
        input.minimumBids = "0";
        input.completed = completed;
        const QString first = KeywordSearchAddress(input);
        QSet<QString> items;
        for (const int number : {1, 2}) {
            const QString address = number == 1 ? first : NextPageAddress(first, number);
            const Reply reply = fetch(address);
            QCOMPARE(reply.status, 200);
            // The page links under the results lead on, and stop at the last page.
            const QString next = NextPageLink(FoldedPage(reply.body));
            if (site == "ebay.co.uk" || number == 1)
                QCOMPARE(next, NextPageAddress(first, number + 1));
            else
                QCOMPARE(next, QString());
            QCOMPARE(CountHeadingTotal(FoldedPage(reply.body)), std::optional<int>(450));
            Grid table;
            readResults(reply.body, completed, table);
            QCOMPARE(table.rows(), 4); // the header and three listings
            for (int row = 1; row < table.rows(); ++row) {
                const QString item = table.cell(ColItem, row);
                QVERIFY2(item.startsWith(itemStart), qPrintable(item));
                items.insert(item);
            }
        }
        QCOMPARE(items.size(), 6);
    }

    // A category search on every site reads that site's page of four listings.
    void categorySearchesReadOnEverySite_data() {
        QTest::addColumn<QString>("site");
        for (const QString &site : SiteMoney.keys())
            QTest::newRow(qPrintable(site)) << site;
    }
    void categorySearchesReadOnEverySite() {
        QFETCH(QString, site);
        CategorySearchInput input;
        input.site = site;
        input.categoryNumber = "20081";
        input.minimumBids = "0";
        const Reply reply = fetch(CategorySearchAddress(input));
        QCOMPARE(reply.status, 200);
        Grid table;
        readResults(reply.body, false, table);
        QCOMPARE(table.rows(), 5);
        QVERIFY2(table.cell(ColPrice, 1).contains(SiteMoney[site]),
                 qPrintable(table.cell(ColPrice, 1)));
    }

    // Buyer Searches: each site's seeds with its own id, and any other seed a
    // generic answer in eBay's form that repeats it.
    void suggestionsAnswerAnySeed_data() {
        QTest::addColumn<int>("siteId");
        QTest::addColumn<QString>("seed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ebay.com lamp") << 0 << "lamp"
                                       << "lamp shade";
        QTest::newRow("ebay.de lampe") << 77 << "lampe"
                                       << "lampe wohnzimmer";
        QTest::newRow("ebay.fr luminaire") << 71 << "luminaire"
                                           << "luminaire suspension";
        QTest::newRow("expanded seed, ebay.fr") << 71 << "luminaire b"
                                                << "luminaire exterieur";
        QTest::newRow("ebay.it lampada") << 101 << "lampada"
                                         << "lampada da tavolo";
        QTest::newRow("ebay.es lampara") << 186 << "lampara"
                                         << "lampara de pie";
        QTest::newRow("expanded seed") << 77 << "lampe a"
                                       << "lampe wohnzimmer";
        QTest::newRow("any seed") << 0 << "garden chair"
                                  << "garden chair vintage";
        QTest::newRow("any seed, other site") << 3 << "Glühbirne \"E27\""
                                              << "Glühbirne \"E27\" set";
    }
    void suggestionsAnswerAnySeed() {
        QFETCH(int, siteId);
        QFETCH(QString, seed);
        QFETCH(QString, expected);
        const Reply reply = fetch(SuggestServiceAddress + "?kwd=" + EncodeQueryValue(seed) +
                                  "&sId=" + QString::number(siteId) + "&_jgr=1&_ch=0");
        QCOMPARE(reply.status, 200);
        QVERIFY2(reply.body.startsWith("/**/"), qPrintable(reply.body));
        const SuggestAnswer answer = ReadSuggestAnswer(reply.body);
        QCOMPARE(answer.kind, SuggestAnswer::Kind::Read);
        QVERIFY2(answer.suggestions.contains(expected), qPrintable(answer.suggestions.join('|')));
    }

    // eBay's sign-in on every site: the page, the form's post, and the end
    // where the real one ends, the site's home page.
    void signInEndsOnTheHomePage_data() {
        QTest::addColumn<QString>("site");
        for (const QString &site : SiteMoney.keys())
            QTest::newRow(qPrintable(site)) << site;
    }
    void signInEndsOnTheHomePage() {
        QFETCH(QString, site);
        const Reply page = fetch(StandardSignInAddress(site));
        QCOMPARE(page.status, 200);
        static const QRegularExpression action(QStringLiteral("<form[^>]*action=\"([^\"]+)\""));
        const QString post = action.match(page.body).captured(1);
        QCOMPARE(post, "https://signin." + site + "/signin/s");
        const Reply signedIn = fetch(post, "userid=demo_user");
        QCOMPARE(signedIn.status, 302);
        QCOMPARE(signedIn.location, "https://www." + site + "/");
        const Reply home = fetch(signedIn.location);
        QCOMPARE(home.status, 200);
        QVERIFY(home.body.contains("demo_user"));
    }

    // The links of the tables open item pages in the program's own browser
    // window: each site's item pages answer.
    void itemPagesAnswerOnEverySite_data() {
        QTest::addColumn<QString>("site");
        for (const QString &site : SiteMoney.keys())
            QTest::newRow(qPrintable(site)) << site;
    }
    void itemPagesAnswerOnEverySite() {
        QFETCH(QString, site);
        const Reply reply = fetch(ItemAddress(site, "405000000010"));
        QCOMPARE(reply.status, 200);
        QCOMPARE(CurrenciesIn(reply.body), QSet<QString>{SiteMoney[site]});
    }
};

QTEST_GUILESS_MAIN(TestDemoRoutes)
#include "test_demo_routes.moc"

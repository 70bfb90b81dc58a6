/*
 * Tests the Buyer Searches tool in two layers. The first calls the pure functions directly:
 * ReadSuggestAnswer parses reply text, SuggestAddress builds addresses, SuggestKeywords expands
 * the seed, and MergeSuggestions turns answers into ranked rows. The second drives
 * RunBuyerSearches and RunListingCounts through a real PageFetcher, with a local FixtureServer set
 * up as proxy. Its routes script each reply's body, status, chunking, delay, stall or cut-off.
 * init gives every test a fresh fetcher, fresh status panels, cleared routes and requests, and a
 * browser-window opener that records its calls. Assertions read back the server's recorded
 * requests, the BuyerSearchesCells table, the dialog texts and the status panel texts.
 */
#include "base/abort_flag.h"
#include "base/status_panels.h"
#include "search/bot_check.h"
#include "search/result_totals.h"
#include "support/fixture_server.h"
#include "support/fixtures_dir.h"
#include "support/scripted_dialogs.h"
#include "tools/buyer_searches.h"
#include "web/page_fetcher.h"
#include "web/site_pages.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

// The Buyer Searches tool: the answer reader, the addresses, the merge, and
// runs through the real fetcher against the fixture server.
namespace {
// Dialog text expected when a suggest reply's connection is cut before any byte arrives (the "no
// connection" row of unreadableAnswerIsAFailure).
const QString ConnectionText = "Quillory could not connect to autosug.ebay.com. Please check "
                               "your internet connection and try again.";

// Builds a reply in the shape the suggest service sends: a leading empty block comment, the
// wrapper call, and a JSON object whose res.sug holds the suggestions. Suggestions are wrapped in
// quotes without escaping, so they must not contain quotes or backslashes. category is pasted raw
// inside [[...]], so callers pass the pair's inner text: for example 100,"C" gives [[100,"C"]],
// which reads back as "C: 100".
QByteArray Answer(const QStringList &suggestions, const QString &category = QString()) {
    QStringList quoted;
    for (const QString &s : suggestions)
        quoted.append('"' + s + '"');
    const QString categories =
        category.isEmpty() ? QString() : ",\"categories\":[[" + category + "]]";
    return ("/**/"
            "vjo.darwin.domain.finding.autofill.AutoFill._do({\"prefix\":\"x\",\"res\":{\"sug\":[" +
            quoted.join(',') + "]" + categories + "}})")
        .toUtf8();
}

// Reads a fixture file whole, returning an empty array if it cannot be opened; an empty body still
// lands in an unreadable case of the parser.
QByteArray FileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Minimal search results page carrying only the count heading; the count text goes into the first
// bold span, for example "12,345".
QByteArray CountHeadingPage(const QByteArray &count) {
    return "<html><body><h1 class=\"srp-controls__count-heading\"><span class=\"BOLD\">" + count +
           "</span> results for <span class=\"BOLD\">x</span></h1></body></html>";
}

// Makes a Read-kind answer directly, so MergeSuggestions can be tested without going through the
// parser.
SuggestAnswer Read(const QStringList &suggestions, const QString &category = QString()) {
    SuggestAnswer answer;
    answer.kind = SuggestAnswer::Kind::Read;
    answer.suggestions = suggestions;
    answer.category = category;
    return answer;
}
} // namespace

// Registers the enum with the meta-type system so readsAnswers_data can use it as a QTest data
// column.
Q_DECLARE_METATYPE(SuggestAnswer::Kind)

class TestBuyerSearches : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readsAnswers_data();
    void readsAnswers();
    void refusesAnswersOverOneMegabyte();
    void addressKeepsTheKeywordInItsKey_data();
    void addressKeepsTheKeywordInItsKey();
    void expansionKeywords();
    void everySiteAsksWithItsOwnId_data();
    void everySiteAsksWithItsOwnId();
    void mergeCountsAndSorts();

    void expansionRequestsAndStableOrder_data();
    void expansionRequestsAndStableOrder();
    void keepsToTheDownloadLimit();
    void blankSeedAsksNothing_data();
    void blankSeedAsksNothing();
    void unreadableAnswerIsAFailure_data();
    void unreadableAnswerIsAFailure();
    void checkPageOpensTheBrowserWindow();
    void abortStopsQuicklyAndKeepsWhatCame();
    void countsListings_data();
    void countsListings();

private:
    // Bundles the per-test fetcher, dialogs, abort flag and status panels into a run context;
    // inFlight is the most requests the run may keep open at once. fetcher_ and status_ must
    // already exist, so call this only after init.
    ToolRunContext context(int inFlight) {
        return ToolRunContext{*fetcher_, dialogs_, abort_, *status_, inFlight};
    }
    // Addresses of every request the fixture server recorded since the last clearRequests, in
    // arrival order.
    QStringList requested() const {
        QStringList addresses;
        for (const FixtureRequest &request : server_.requests())
            addresses.append(request.address);
        return addresses;
    }

    // Started once for the whole case in initTestCase; its routes and recorded requests are
    // cleared before each test.
    FixtureServer server_;
    QTemporaryDir dir_;
    AbortFlag abort_;
    ScriptedDialogs dialogs_;
    // Rebuilt in every init and destroyed in cleanup, so no cookies, state or signal connections
    // carry from one test to the next.
    std::unique_ptr<PageFetcher> fetcher_;
    std::unique_ptr<StatusPanels> status_;
    // opened_, purposes_ and runs_ are parallel lists with one entry per call to the
    // browser-window opener, filled in call order.
    QStringList opened_;
    QList<BrowserWindowPurpose> purposes_;
    QList<CheckedRun> runs_;
};

void TestBuyerSearches::initTestCase() {
    QVERIFY(server_.start());
    QVERIFY(dir_.isValid());
}

// The proxy is set and the old routes, requests, abort flag, dialogs and opener records are
// cleared before the fetcher is made, so each test starts from an empty server and unset state.
// The cookie file lives in the temporary directory, and ProxyPolicy::System is passed to the
// fetcher.
void TestBuyerSearches::init() {
    server_.useAsProxy();
    server_.clearRoutes();
    server_.clearRequests();
    abort_.reset();
    dialogs_.messages.clear();
    opened_.clear();
    purposes_.clear();
    runs_.clear();
    fetcher_ = std::make_unique<PageFetcher>(abort_, dialogs_, dir_.filePath("cookies.txt"),
                                             ProxyPolicy::System);
    // Replaces the real browser window with a recorder, so checkPageOpensTheBrowserWindow can
    // assert what would have been opened and why.
    fetcher_->setBrowserWindowOpener(
        [this](const QString &address, BrowserWindowPurpose purpose, CheckedRun run) {
            opened_.append(address);
            purposes_.append(purpose);
            runs_.append(run);
        });
    // One status panel per Buyer Searches slot; tests read the phase and rows panels by index.
    status_ = std::make_unique<StatusPanels>(BuyerSearchesPanelTotal);
}

void TestBuyerSearches::cleanup() {
    fetcher_.reset();
    status_.reset();
}

// Table for the reply parser: the raw text, the expected kind, the suggestions, and the category
// rendered as "name: number". Rows up to "non-ASCII" must read; the rest must be Unreadable with
// empty suggestions and category.
void TestBuyerSearches::readsAnswers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<SuggestAnswer::Kind>("kind");
    QTest::addColumn<QStringList>("suggestions");
    QTest::addColumn<QString>("category");
    const auto read = SuggestAnswer::Kind::Read;
    const auto unreadable = SuggestAnswer::Kind::Unreadable;
    // One reply body shared by the wrapper rows. It lists two category pairs, and the expected
    // category comes from the first pair only.
    const QString today = R"({"prefix":"ipad d","res":{"sug":["ipad dock","ipad digitizer"],)"
                          R"("categories":[[176970,"iPad/Tablet/eBook Accessories"],[9355,"x"]]}})";
    const QStringList ipad = {"ipad dock", "ipad digitizer"};
    const QString ipadCategory = "iPad/Tablet/eBook Accessories: 176970";

    QTest::newRow("eBay's wrapper")
        << "vjo.darwin.domain.finding.autofill.AutoFill._do(" + today + ")" << read << ipad
        << ipadCategory;
    QTest::newRow("short wrapper, semicolon, blanks") << "  cb(" + today + ");\n"
                                                      << read << ipad << ipadCategory;
    QTest::newRow("bare") << today << read << ipad << ipadCategory;
    QTest::newRow("as eBay sends it")
        << "/**/vjo.darwin.domain.finding.autofill.AutoFill._do(" + today + ")" << read << ipad
        << ipadCategory;
    QTest::newRow("comments, blanks and semicolon")
        << "\r\n /* cached */\t/**/ \n cb(" + today + ") ;\n"
        << read << ipad << ipadCategory;
    QTest::newRow("comment before bare JSON") << "/**/ " + today << read << ipad << ipadCategory;
    QTest::newRow("comment with stars and slashes")
        << "/* a/b ** c */cb(" + today + ");" << read << ipad << ipadCategory;
    // Older reply form, where res is an array of objects each carrying its text under kwd.
    QTest::newRow("older list")
        << R"(cb({"prefix":"a","res":[{"kwd":"apple"},{"kwd":"ant farm"}]}))" << read
        << QStringList{"apple", "ant farm"} << QString();
    // A category number given as a string is accepted as long as it is a whole number.
    QTest::newRow("category number as text")
        << R"(cb({"res":{"sug":["k"],"categories":[["42","Keys"]]}}))" << read << QStringList{"k"}
        << "Keys: 42";
    // Numbers too large for a whole-number id, or with a fraction, leave the category empty but
    // the suggestions still read.
    QTest::newRow("category number past any whole number")
        << R"(cb({"res":{"sug":["k"],"categories":[[2.78556e+47,"Keys"]]}}))" << read
        << QStringList{"k"} << QString();
    QTest::newRow("category number with a fraction")
        << R"(cb({"res":{"sug":["k"],"categories":[[42.5,"Keys"]]}}))" << read << QStringList{"k"}
        << QString();
    QTest::newRow("no categories")
        << R"(cb({"res":{"sug":["k"]}}))" << read << QStringList{"k"} << QString();
    // A null or empty res is a valid answer with no suggestions, not a failure.
    QTest::newRow("null") << R"(cb({"prefix":"zzqx","res":null}))" << read << QStringList()
                          << QString();
    QTest::newRow("empty list") << R"(cb({"prefix":"zzqx","res":[]}))" << read << QStringList()
                                << QString();
    QTest::newRow("empty suggestions")
        << R"({"res":{"sug":[]}})" << read << QStringList() << QString();
    QTest::newRow("non-ASCII") << R"(cb({"res":{"sug":["caf\u00e9 mug","über"]}}))" << read
                               << QStringList{"café mug", "über"} << QString();

    QTest::newRow("broken JSON") << R"(cb({"res":{"sug":["a",}))" << unreadable << QStringList()
                                 << QString();
    QTest::newRow("cut off") << R"(cb({"res":{"sug":["a"]}})" << unreadable << QStringList()
                             << QString();
    QTest::newRow("HTML page") << "<html><body>Not found</body></html>" << unreadable
                               << QStringList() << QString();
    // The bot-check page is HTML, not JSON, so the parser calls it unreadable; spotting it as a
    // check page is the fetcher's job.
    QTest::newRow("check page") << QString::fromUtf8(
                                       FileBytes(FixturePath("search/bot_check_page.html")))
                                << unreadable << QStringList() << QString();
    QTest::newRow("empty") << QString() << unreadable << QStringList() << QString();
    QTest::newRow("no res") << R"(cb({"prefix":"a"}))" << unreadable << QStringList() << QString();
    QTest::newRow("res a text") << R"(cb({"res":"ipad"}))" << unreadable << QStringList()
                                << QString();
    QTest::newRow("suggestion not text")
        << R"(cb({"res":{"sug":["a",5]}}))" << unreadable << QStringList() << QString();
    // One older-form entry without kwd makes the whole answer unreadable, rather than just that
    // entry being skipped.
    QTest::newRow("older list without kwd")
        << R"(cb({"res":[{"kwd":"a"},{"k":"b"}]}))" << unreadable << QStringList() << QString();
    // Wrapper rules shown by these rows: only block comments and blanks may come before the call,
    // nothing may come between the name and its parenthesis, and only a semicolon and blanks may
    // follow the call.
    QTest::newRow("markup as wrapper")
        << R"(<script>cb({"res":{"sug":["a"]}}))" << unreadable << QStringList() << QString();
    QTest::newRow("comment not closed")
        << "/* cb(" + today + ");" << unreadable << QStringList() << QString();
    QTest::newRow("comment between name and call")
        << "cb/**/(" + today + ");" << unreadable << QStringList() << QString();
    QTest::newRow("comment after the call")
        << "/**/cb(" + today + ");/**/" << unreadable << QStringList() << QString();
    QTest::newRow("line comment before")
        << "// x\ncb(" + today + ");" << unreadable << QStringList() << QString();
    // The JSON inside the call must be an object; a top-level array is refused even when its
    // entries look like the older form.
    QTest::newRow("array at the top")
        << R"(cb([{"kwd":"a"}]))" << unreadable << QStringList() << QString();
}

void TestBuyerSearches::readsAnswers() {
    QFETCH(QString, text);
    QFETCH(SuggestAnswer::Kind, kind);
    QFETCH(QStringList, suggestions);
    QFETCH(QString, category);
    const SuggestAnswer answer = ReadSuggestAnswer(text);
    QCOMPARE(answer.kind, kind);
    QCOMPARE(answer.suggestions, suggestions);
    QCOMPARE(answer.category, category);
}

void TestBuyerSearches::refusesAnswersOverOneMegabyte() {
    const QString head = R"(cb({"res":{"sug":["a"]},"pad":")";
    const QString tail = R"("}))";
    // Pads with x so the whole text is exactly MaxSuggestAnswerChars long. This shows the limit is
    // inclusive: a text at the limit still reads.
    const QString fits =
        head + QString(MaxSuggestAnswerChars - head.size() - tail.size(), 'x') + tail;
    QCOMPARE(fits.size(), MaxSuggestAnswerChars);
    QCOMPARE(ReadSuggestAnswer(fits).kind, SuggestAnswer::Kind::Read);
    // A text past the limit is refused as TooLarge, not Unreadable, and yields no suggestions.
    const QString over = head + QString(MaxSuggestAnswerChars, 'x') + tail;
    QCOMPARE(ReadSuggestAnswer(over).kind, SuggestAnswer::Kind::TooLarge);
    QVERIFY(ReadSuggestAnswer(over).suggestions.isEmpty());
}

void TestBuyerSearches::addressKeepsTheKeywordInItsKey_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("siteId");
    QTest::newRow("us") << SiteUS << "ipad"
                        << "0";
    QTest::newRow("ca") << SiteCA << "ipad"
                        << "2";
    QTest::newRow("uk") << SiteUK << "ipad"
                        << "3";
    QTest::newRow("au") << SiteAU << "ipad"
                        << "15";
    // Keywords carrying &, #, ?, + and % must stay inside the kwd value; the keyword text must not
    // add query items or a fragment.
    QTest::newRow("ampersand") << SiteUS << "m&m&sId=3"
                               << "0";
    QTest::newRow("hash") << SiteUK << "#1 mug#sId=0"
                          << "3";
    QTest::newRow("question mark") << SiteAU << "what?kwd=x"
                                   << "15";
    QTest::newRow("non-ASCII") << SiteCA << "crème brûlée Ærø"
                               << "2";
    QTest::newRow("plus and percent") << SiteUS << "c++ 100% %26"
                                      << "0";
    // eBay's own numbers of its other sites (EBAY-DE 77 ... EBAY-SG 216).
    const QList<QPair<QString, QString>> others = {
        {"ebay.de", "77"},      {"ebay.fr", "71"},       {"ebay.it", "101"}, {"ebay.es", "186"},
        {"ebay.at", "16"},      {"ebay.ch", "193"},      {"ebay.ie", "205"}, {"ebay.nl", "146"},
        {"befr.ebay.be", "23"}, {"benl.ebay.be", "123"}, {"ebay.pl", "212"}, {"ebay.com.sg", "216"},
        {"ebay.com.hk", "201"}, {"ebay.com.my", "207"},  {"ebay.ph", "211"}};
    // Every other site gets the same non-ASCII keyword with an ampersand, paired with the id the
    // test expects for that site.
    for (const auto &[site, id] : others)
        QTest::newRow(qPrintable(site)) << site << "Fahrrad & Zubehör" << id;
}

void TestBuyerSearches::addressKeepsTheKeywordInItsKey() {
    QFETCH(QString, site);
    QFETCH(QString, keyword);
    QFETCH(QString, siteId);
    // Blanks around the keyword are added so the comparison below proves they are trimmed before
    // the address is built.
    const QString address = SuggestAddress(site, "  " + keyword + " ");
    QVERIFY(address.startsWith("https://autosug.ebay.com/autosug?kwd="));
    const QUrl url(address);
    QVERIFY(url.isValid());
    QVERIFY(!url.hasFragment());
    QCOMPARE(url.host(), "autosug.ebay.com");
    const QUrlQuery query(url);
    QStringList keys;
    for (const auto &item : query.queryItems())
        keys.append(item.first);
    // The query must hold exactly these four keys in this order, so no part of the keyword has
    // leaked out as an extra key.
    QCOMPARE(keys, QStringList({"kwd", "sId", "_jgr", "_ch"}));
    // Decoding fully must give back the trimmed keyword unchanged, which proves it was escaped on
    // the way in.
    QCOMPARE(query.queryItemValue("kwd", QUrl::FullyDecoded), keyword);
    QCOMPARE(query.queryItemValue("sId"), siteId);
    QCOMPARE(query.queryItemValue("_jgr"), "1");
    QCOMPARE(query.queryItemValue("_ch"), "0");
}

// The ids follow AllSites() order; the size check fails the data function if a site is added or
// dropped without its expected id.
void TestBuyerSearches::everySiteAsksWithItsOwnId_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("siteId");
    const QStringList ids = {"0",   "3",   "15", "2",   "77",  "71",  "101", "186", "16", "193",
                             "205", "146", "23", "123", "212", "216", "201", "207", "211"};
    QCOMPARE(AllSites().size(), ids.size());
    for (int i = 0; i < ids.size(); ++i)
        QTest::newRow(qPrintable(AllSites().at(i))) << AllSites().at(i) << ids.at(i);
}

void TestBuyerSearches::everySiteAsksWithItsOwnId() {
    QFETCH(QString, site);
    QFETCH(QString, siteId);
    // Only the exact address SuggestAddress gives for this site answers, so a wrong sId would find
    // no route.
    server_.addRoute(FixtureRoute::exact(SuggestAddress(site, "lamp"), Answer({"lamp shade"})));
    ToolRunContext ctx = context(1);
    QList<SuggestionRow> rows;
    // The options are seed, site, whether to expand the seed and whether to count listings;
    // neither is on here, so one request is expected.
    QCOMPARE(RunBuyerSearches(ctx, {"lamp", site, false, false}, rows, ReadItemTotal),
             SearchOutcome::Done);
    QCOMPARE(requested().size(), 1);
    const QUrlQuery query{QUrl(requested().first())};
    QCOMPARE(query.queryItemValue("sId"), siteId);
    QCOMPARE(query.queryItemValue("kwd"), "lamp");
    // One suggestion from one answer: it appears once, at rank 1, with no category.
    QCOMPARE(BuyerSearchesCells(rows, false), QList<QStringList>({{"lamp shade", "1", "1", ""}}));
    QVERIFY(dialogs_.messages.isEmpty());
}

void TestBuyerSearches::expansionKeywords() {
    QCOMPARE(SuggestKeywords(" lamp ", false), QStringList{"lamp"});
    const QStringList expanded = SuggestKeywords(" lamp ", true);
    // Worked count: the seed itself plus the seed followed by each of 26 letters and 10 digits
    // gives 1 + 26 + 10 = 37. That is why index 1 is "a", index 26 is "z", index 27 is "0" and the
    // last is "9".
    QCOMPARE(expanded.size(), 37);
    QCOMPARE(expanded.first(), "lamp");
    QCOMPARE(expanded.at(1), "lamp a");
    QCOMPARE(expanded.at(26), "lamp z");
    QCOMPARE(expanded.at(27), "lamp 0");
    QCOMPARE(expanded.last(), "lamp 9");
}

void TestBuyerSearches::mergeCountsAndSorts() {
    const QList<SuggestAnswer> answers = {
        Read({"lamp shade", "lamp oil", "lamp post"}, "Lamps: 112581"),
        Read({"Lamp Oil ", "lamp arm", "lamp oil", "  "}, "Oils: 7"),
        Read({"lamp arm", "lamp post", "lamp base"}),
        Read({}),
    };
    // Worked merge. "Lamp Oil " and "lamp oil" fold into one key and count once within the second
    // answer, so lamp oil appears 2 times with best rank 1. The category comes from the first
    // answer that brought the row in, and the blank "  " is dropped. Rows sort by appearances
    // (descending), then best rank (ascending), then first arrival.
    const QList<SuggestionRow> rows = MergeSuggestions(answers);
    QCOMPARE(BuyerSearchesCells(rows, false),
             QList<QStringList>({
                 {"lamp oil", "2", "1", "Lamps: 112581"}, // case and blanks ignored; counted once
                 {"lamp arm", "2", "1", "Oils: 7"},       // rank ties keep the first-come order
                 {"lamp post", "2", "2", "Lamps: 112581"},
                 {"lamp shade", "1", "1", "Lamps: 112581"},
                 {"lamp base", "1", "3", ""},
             }));
    // Passing true adds the Listings column to the captions.
    QCOMPARE(BuyerSearchesCaptions(true),
             QStringList({"Suggestion", "Appearances", "Best rank", "Category", "Listings"}));
    QVERIFY(MergeSuggestions({}).isEmpty());
}

void TestBuyerSearches::expansionRequestsAndStableOrder_data() {
    QTest::addColumn<int>("inFlight");
    QTest::newRow("one at a time") << 1;
    QTest::newRow("four in flight") << 4;
}

void TestBuyerSearches::expansionRequestsAndStableOrder() {
    QFETCH(int, inFlight);
    const QString seed = "m&m #1?";
    // Answers later in the list come first; the table must not follow them.
    server_.addRoute(FixtureRoute::prefix("http://autosug.ebay.com/autosug", "cb({\"res\":null})"));
    const QStringList keywords = SuggestKeywords(seed, true);
    for (int i = 0; i < 3; ++i) {
        FixtureRoute route = FixtureRoute::exact(
            SuggestAddress(SiteUK, keywords.at(i)),
            Answer({"first " + QString::number(i), "shared"}, QString::number(100 + i) + ",\"C\""));
        route.chunkSize = 8;
        // The answers are sent in 8-byte chunks with delays of 120, 80 and 40 ms for keywords 0, 1
        // and 2. With four in flight, keyword 2 finishes first, yet the table below still follows
        // keyword order.
        route.chunkDelayMs = 40 * (3 - i);
        server_.addRoute(route);
    }
    ToolRunContext ctx = context(inFlight);
    QList<SuggestionRow> rows;
    QCOMPARE(RunBuyerSearches(ctx, {seed, SiteUK, true, false}, rows, ReadItemTotal),
             SearchOutcome::Done);

    QStringList expected;
    for (const QString &keyword : keywords)
        expected.append(FixtureServer::normalizedAddress(SuggestAddress(SiteUK, keyword)));
    QStringList got = requested();
    // With several requests in flight, arrival order at the server is not fixed, so only the set
    // of addresses is compared. One at a time must keep keyword order.
    if (inFlight > 1)
        got.sort(), expected.sort();
    QCOMPARE(got, expected);
    for (const QString &address : requested()) {
        const QUrlQuery query{QUrl(address)};
        QCOMPARE(query.queryItemValue("sId"), "3");
        QVERIFY(query.queryItemValue("kwd", QUrl::FullyDecoded).startsWith(seed));
    }
    // "shared" is at rank 2 in all three answers, so it gets 3 appearances and best rank 2. Its
    // category is "C: 100", from keyword 0, which came first by keyword order even though it
    // finished last.
    QCOMPARE(BuyerSearchesCells(rows, false), QList<QStringList>({
                                                  {"shared", "3", "2", "C: 100"},
                                                  {"first 0", "1", "1", "C: 100"},
                                                  {"first 1", "1", "1", "C: 101"},
                                                  {"first 2", "1", "1", "C: 102"},
                                              }));
    QVERIFY(dialogs_.messages.isEmpty());
    QCOMPARE(status_->text(BuyerSearchesPanelPhase), "Done");
}

void TestBuyerSearches::keepsToTheDownloadLimit() {
    // Every answer is held back, so requests pile up as far as the run lets them.
    const QByteArray body = Answer({"a"});
    for (const QString &keyword : SuggestKeywords("tv", true)) {
        FixtureRoute route = FixtureRoute::exact(SuggestAddress(SiteAU, keyword), body);
        // Splits each body into two chunks 30 ms apart (for example, a 100-byte body goes as 51
        // then 49). Each request stays open long enough for the others to stack up behind it.
        route.chunkSize = int(body.size()) / 2 + 1;
        route.chunkDelayMs = 30;
        server_.addRoute(route);
    }
    // open counts requests received whose body has not yet gone out in full; most is the highest
    // value it reached.
    int open = 0;
    int most = 0;
    // The watchers live as long as the test.
    QObject watchers;
    connect(&server_, &FixtureServer::requestReceived, &watchers,
            [&] { most = qMax(most, ++open); });
    connect(&server_, &FixtureServer::bodyBytesSent, &watchers, [&](const QString &, qint64 bytes) {
        // An answer counts as closed once the reported byte count equals the whole body's size.
        if (bytes == body.size())
            --open;
    });
    ToolRunContext ctx = context(3);
    QList<SuggestionRow> rows;
    QCOMPARE(RunBuyerSearches(ctx, {"tv", SiteAU, true, false}, rows, ReadItemTotal),
             SearchOutcome::Done);
    QCOMPARE(server_.requests().size(), 37);
    // Proves the run both reached its limit of three open requests and never went past it.
    QCOMPARE(most, 3);
    // All 37 expansion answers return "a" at rank 1, so it merges into one row with 37
    // appearances.
    QCOMPARE(BuyerSearchesCells(rows, false), QList<QStringList>({{"a", "37", "1", ""}}));
}

void TestBuyerSearches::blankSeedAsksNothing_data() {
    QTest::addColumn<QString>("seed");
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << " \t ";
}

void TestBuyerSearches::blankSeedAsksNothing() {
    QFETCH(QString, seed);
    ToolRunContext ctx = context(4);
    QList<SuggestionRow> rows;
    // Even with expansion and listing counts on, an empty or blank seed ends the run as BadInput:
    // one dialog, and no request at all.
    QCOMPARE(RunBuyerSearches(ctx, {seed, SiteUS, true, true}, rows, ReadItemTotal),
             SearchOutcome::BadInput);
    QCOMPARE(dialogs_.texts(), QStringList{NoSeedText});
    QVERIFY(server_.requests().isEmpty());
}

void TestBuyerSearches::unreadableAnswerIsAFailure_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<SearchOutcome>("outcome");
    const SearchOutcome failed = SearchOutcome::ConnectionFailed;
    QTest::newRow("HTML") << QByteArray("<html>Sorry</html>") << 200 << SuggestUnreadableText
                          << failed;
    QTest::newRow("broken JSON") << QByteArray("cb({\"res\":") << 200 << SuggestUnreadableText
                                 << failed;
    // A body over the size limit is a failure with its own message, even though the HTTP status is
    // 200.
    QTest::newRow("over 1 MB") << QByteArray(MaxSuggestAnswerChars + 10, 'x') << 200
                               << SuggestTooLargeText << failed;
    QTest::newRow("no connection") << QByteArray() << 0 << ConnectionText << failed;
    // An error for an answer is named as one, not as a missing connection.
    QTest::newRow("server error") << QByteArray("Sorry") << 500
                                  << "eBay answered 500 Internal Server Error for autosug.ebay.com."
                                  << SearchOutcome::HttpError;
}

void TestBuyerSearches::unreadableAnswerIsAFailure() {
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(SearchOutcome, outcome);
    const QStringList keywords = SuggestKeywords("pen", true);
    server_.addRoute(FixtureRoute::exact(SuggestAddress(SiteUS, keywords.at(0)), Answer({"pen"})));
    FixtureRoute bad = FixtureRoute::exact(SuggestAddress(SiteUS, keywords.at(1)), body);
    // A status of 0 stands for cutting the connection before any body byte; any other status is
    // sent as the reply's HTTP status.
    if (status == 0)
        bad.cutAfterBytes = 0;
    else
        bad.status = status;
    server_.addRoute(bad);
    // Every keyword after the failing one would add "later", so its absence proves the run stops
    // merging at the first failure. The run has two in flight, so some later requests may already
    // be under way.
    server_.addRoute(FixtureRoute::prefix("http://autosug.ebay.com/", Answer({"later"})));
    ToolRunContext ctx = context(2);
    QList<SuggestionRow> rows;
    QCOMPARE(RunBuyerSearches(ctx, {"pen", SiteUS, true, false}, rows, ReadItemTotal), outcome);
    QCOMPARE(dialogs_.texts(), QStringList{message});
    // What came before the failure stays; nothing after it is added.
    QCOMPARE(BuyerSearchesCells(rows, false), QList<QStringList>({{"pen", "1", "1", ""}}));
    // The phase panel ends on the text EndStatusText gives for this outcome.
    QCOMPARE(status_->text(BuyerSearchesPanelPhase), EndStatusText(outcome));
}

void TestBuyerSearches::checkPageOpensTheBrowserWindow() {
    const QString address = SuggestAddress(SiteUS, "pen");
    // Serves the stored check page at the suggest address itself, so the very first and only
    // request meets the check.
    FixtureRoute check = FixtureRoute::exact(address);
    check.filePath = FixturePath("search/bot_check_page.html");
    server_.addRoute(check);
    ToolRunContext ctx = context(4);
    QList<SuggestionRow> rows;
    QCOMPARE(RunBuyerSearches(ctx, {"pen", SiteUS, false, false}, rows, ReadItemTotal),
             SearchOutcome::BotCheck);
    QCOMPARE(dialogs_.texts(),
             QStringList{"eBay wants to check this browser before it shows results. Quillory "
                         "opens the page in its browser window: finish the check or sign in "
                         "there, then press Continue in that window to get the buyer searches "
                         "again."});
    // The window is opened once, on the suggest address that met the check.
    QCOMPARE(opened_, QStringList() << address);
    // Continue there runs Buyer Searches again, not a search.
    QCOMPARE(purposes_, QList<BrowserWindowPurpose>{BrowserWindowPurpose::BrowserCheck});
    QCOMPARE(runs_, QList<CheckedRun>{CheckedRun::BuyerSearches});
    QVERIFY(rows.isEmpty());
}

// The second keyword's answer stalls after 3 bytes, so the run cannot finish on its own. The stop
// is requested 200 ms after the phase panel shows the first answer read, and the run must end
// within a second of that.
void TestBuyerSearches::abortStopsQuicklyAndKeepsWhatCame() {
    const QStringList keywords = SuggestKeywords("cup", true);
    server_.addRoute(FixtureRoute::exact(SuggestAddress(SiteUS, keywords.at(0)), Answer({"cup"})));
    FixtureRoute stalled =
        FixtureRoute::exact(SuggestAddress(SiteUS, keywords.at(1)), Answer({"x"}));
    stalled.stallAfterBytes = 3;
    server_.addRoute(stalled);
    server_.addRoute(FixtureRoute::prefix("http://autosug.ebay.com/", Answer({"later"})));
    QElapsedTimer clock;
    // Watches the phase panel; the first "Reading suggestions 1 of" text arms a single timer that
    // starts the clock and sets the abort flag.
    connect(status_.get(), &StatusPanels::textChanged, this, [&](int panel) {
        if (panel == BuyerSearchesPanelPhase &&
            status_->text(panel).startsWith("Reading suggestions 1 of")) {
            QTimer::singleShot(200, this, [&] {
                clock.start();
                abort_.requestStop();
            });
        }
    });
    // Run once strictly one at a time and once with four in flight. Both must return Aborted and
    // keep only the row from the answer that came before the stop.
    for (int inFlight : {1, 4}) {
        ToolRunContext ctx = context(inFlight);
        QList<SuggestionRow> rows;
        QCOMPARE(RunBuyerSearches(ctx, {"cup", SiteUS, true, false}, rows, ReadItemTotal),
                 SearchOutcome::Aborted);
        // The stalled answer would hold the run for a minute.
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(BuyerSearchesCells(rows, false), QList<QStringList>({{"cup", "1", "1", ""}}));
        QVERIFY(dialogs_.messages.isEmpty());
    }
}

void TestBuyerSearches::countsListings_data() {
    QTest::addColumn<QStringList>("suggestions");
    QTest::addColumn<QList<QStringList>>("cells"); // the first rows' cells
    QTest::addColumn<QStringList>("searched");     // the counted suggestions, sorted
    QTest::addColumn<QString>("rowsStatus");
    // The "lamp shade" listings page is a stored fixture that reads as 1800, "lamp & oil" reads
    // the heading "12,345" as 12345, and "lamp x" has no heading, so its cell stays empty. Each
    // suggestion is asked for once, with its rank in answer order.
    QTest::newRow("three") << QStringList({"lamp shade", "lamp & oil", "lamp x"})
                           << QList<QStringList>({
                                  {"lamp shade", "1", "1", "", "1800"},
                                  {"lamp & oil", "1", "2", "", "12345"},
                                  {"lamp x", "1", "3", "", ""},
                              })
                           << QStringList({"lamp & oil", "lamp shade", "lamp x"})
                           << "Suggestions: 3";
    // An answer of 2,000 suggestions: only the first 100 by weight (here the
    // answer's order) are counted, and the status says so.
    QStringList many;
    for (int i = 0; i < 2000; ++i)
        many.append("lamp " + QString::number(i));
    // The expected set of searched keywords is the first MaxCountedSuggestions suggestions in
    // answer order, sorted so it can be compared with the sorted request list.
    QStringList first = many.first(MaxCountedSuggestions);
    first.sort();
    QTest::newRow("more than the bound") << many
                                         << QList<QStringList>({
                                                {"lamp 0", "1", "1", "", "7"},
                                                {"lamp 1", "1", "2", "", "7"},
                                            })
                                         << first << "Counted the first 100 of 2000 suggestions";
}

void TestBuyerSearches::countsListings() {
    QFETCH(QStringList, suggestions);
    QFETCH(QList<QStringList>, cells);
    QFETCH(QStringList, searched);
    QFETCH(QString, rowsStatus);
    // The suggest reply for the seed "lamp" on the Canadian site returns the row's suggestions, in
    // order.
    server_.addRoute(FixtureRoute::exact(SuggestAddress(SiteCA, "lamp"), Answer(suggestions)));
    FixtureRoute current = FixtureRoute::exact(ListingsSearchAddress(SiteCA, "lamp shade"));
    current.filePath = FixturePath("search/scard_current.html");
    server_.addRoute(current);
    server_.addRoute(FixtureRoute::exact(ListingsSearchAddress(SiteCA, "lamp & oil"),
                                         CountHeadingPage("12,345")));
    server_.addRoute(
        FixtureRoute::exact(ListingsSearchAddress(SiteCA, "lamp x"), "<html>no heading</html>"));
    // Every other listings search gets a heading of 7; this is the value shown in the "more than
    // the bound" rows.
    server_.addRoute(FixtureRoute::prefix("http://www.ebay.ca/", CountHeadingPage("7")));
    // The suggestions whose searches were asked for: the search's keyword is
    // the suggestion, whole.
    const auto searchedSuggestions = [this] {
        QStringList keywords;
        for (const QString &address : requested()) {
            const QUrl url(address);
            // Only requests to the listings host are searches; _nkw holds the searched keyword,
            // which must equal the whole suggestion text.
            if (url.host() == "www.ebay.ca")
                keywords.append(QUrlQuery(url).queryItemValue("_nkw", QUrl::FullyDecoded));
        }
        keywords.sort();
        return keywords;
    };
    ToolRunContext ctx = context(2);
    QList<SuggestionRow> rows;
    QCOMPARE(RunBuyerSearches(ctx, {"lamp", SiteCA, false, true}, rows, ReadItemTotal),
             SearchOutcome::Done);
    const QList<QStringList> got = BuyerSearchesCells(rows, true);
    // Every suggestion becomes a row, even those past the counting bound.
    QCOMPARE(got.size(), suggestions.size());
    QCOMPARE(got.first(cells.size()), cells);
    // Past the bound, the Listings cells stay empty.
    for (qsizetype i = MaxCountedSuggestions; i < got.size(); ++i)
        QVERIFY2(got[i].last().isEmpty(), qPrintable(got[i].join('|')));
    QCOMPARE(searchedSuggestions(), searched);
    QCOMPARE(status_->text(BuyerSearchesPanelRows), rowsStatus);
    QCOMPARE(status_->text(BuyerSearchesPanelPhase), "Done");
    QVERIFY(dialogs_.messages.isEmpty());

    // Count listings again on the rows (the page's button): the same bound.
    server_.clearRequests();
    // Counting again on the same rows, with requests cleared, must ask for the same searches and
    // leave the cells and the rows status unchanged.
    QCOMPARE(RunListingCounts(ctx, SiteCA, rows, ReadItemTotal), SearchOutcome::Done);
    QCOMPARE(BuyerSearchesCells(rows, true), got);
    QCOMPARE(searchedSuggestions(), searched);
    QCOMPARE(status_->text(BuyerSearchesPanelRows), rowsStatus);
}

// Runs the case under a QCoreApplication, with no GUI; the event loop it provides is what the
// fetcher's network replies and the timers need.
QTEST_GUILESS_MAIN(TestBuyerSearches)
#include "test_buyer_searches.moc"

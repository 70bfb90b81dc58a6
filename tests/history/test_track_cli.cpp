/*
 * Runs the built quillory-cli as a separate process for the track, history and compare commands,
 * serving its page requests from a fixture server used as its proxy. initTestCase copies the
 * program into a temporary bin folder, so its settings file and its history database in qdata sit
 * beside that copy. Each test starts from an empty history, drives the CLI through CliRunner, and
 * then checks exit codes, standard-error text, recorded requests and the history file opened
 * directly. Some tests damage the database through SqlHistoryStore first, to see how the commands
 * report failures.
 */
#include "history/history_store.h"
#include "history/history_store_sql.h"
#include "history/keyword_compare.h"
#include "history/tracked_searches.h"
#include "support/fixture_server.h"
#include "support/fixtures_dir.h"
#include "web/site_pages.h"

#include "../cli/cli_runner.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// quillory-cli track, history and compare, run as a process of their own
// against the fixture server, with the history in the data folder beside a
// copy of the program.
namespace {
// Returns an empty array when the fixture cannot be opened, so a missing fixture shows up as a
// route that serves nothing.
QByteArray FixtureBytes(const QString &relativePath) {
    QFile file(FixturePath(relativePath));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds the key that `track add --keyword` is expected to store for this keyword, so FirstPage
// can give the address the CLI will fetch.
SearchKey Keyword(const QString &keyword) {
    KeywordSearchInput input;
    input.site = SiteUS;
    input.keyword = keyword;
    input.category = "-1";
    return KeywordSearchKey(input);
}

// The planning error is dropped; a key that cannot be planned gives whatever address the failed
// plan holds.
QString FirstPage(const SearchKey &key) {
    QString error;
    return PlanOfKey(key, &error).address;
}
} // namespace

class TestTrackCli : public QObject {
    Q_OBJECT

private slots:
    // Copies the built CLI under the temporary folder, so the copy's own folder, and not the build
    // folder, holds the history and any quillory.ini written by a test.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(server_.start());
        QVERIFY(QDir().mkpath(binPath(".")));
        cli_.program = binPath("quillory-cli");
        cli_.proxy = server_.proxyAddress();
        cli_.dataHome = dir_.filePath("xdg");
        QVERIFY(QFile::copy(BuiltCliPath(), cli_.program));
    }

    // Removing the history file also removes the tracked searches, since they are read back from
    // the same store, so every test starts with nothing tracked and no routes.
    void init() {
        server_.clearRoutes();
        server_.clearRequests();
        QFile::remove(historyFile());
    }

    void trackedSearchesAreAddedListedAndRemoved() {
        for (const char *keyword : {"lamp", "brass kettle"})
            QCOMPARE(cli_.run({"track", "add", "--keyword", keyword}).exitCode, 0);
        CliResult listed = cli_.run({"track", "list"});
        QCOMPARE(listed.exitCode, 0);
        // Column 3 of the listing is the keyword and column 0 the id that `track remove` takes;
        // the order of adding is kept.
        QCOMPARE(listed.column(3), QStringList({"lamp", "brass kettle"}));
        const QString kettleId = listed.column(0).at(1);
        QCOMPARE(cli_.run({"track", "remove", kettleId}).exitCode, 0);
        QCOMPARE(cli_.run({"track", "list"}).column(3), QStringList({"lamp"}));
        // A number that names no tracked search, and a search the pages refuse.
        QCOMPARE(cli_.run({"track", "remove", kettleId}).exitCode, 2);
        QCOMPARE(cli_.run({"track", "add", "--keyword", "lamp", "--min-bids", "x"}).exitCode, 2);
    }

    // One tracked search fails: the others are stored, the failure is named
    // and the exit code says it.
    void trackRunStoresTheOthersWhenOneFails() {
        // Three searches, with the middle one served a 503, so a failure falls between two
        // successes.
        for (const char *keyword : {"lamp", "brass kettle", "desk lamp"})
            QCOMPARE(cli_.run({"track", "add", "--keyword", keyword}).exitCode, 0);
        const QByteArray page = FixtureBytes("search/scard_sold_watchers.html");
        server_.addRoute(FixtureRoute::exact(FirstPage(Keyword("lamp")), page));
        server_.addRoute(FixtureRoute::exact(FirstPage(Keyword("desk lamp")), page));
        FixtureRoute failing = FixtureRoute::exact(FirstPage(Keyword("brass kettle")), "busy");
        failing.status = 503;
        server_.addRoute(failing);

        const CliResult result = cli_.run({"track", "run"});
        // Exit code 1 even though two of the three searches were stored.
        QCOMPARE(result.exitCode, 1);
        // Each search's line as it ends: a failure's message right above it.
        QCOMPARE(result.err.split(u'\n', Qt::SkipEmptyParts),
                 QStringList({"Stored: keyword \"lamp\" on ebay.com",
                              "eBay answered 503 Service Unavailable for www.ebay.com.",
                              "keyword \"brass kettle\" on ebay.com: Failed: error from eBay",
                              "Stored: keyword \"desk lamp\" on ebay.com"}));
        // Not signed in: no sold listings were asked for.
        for (const FixtureRequest &request : server_.requests())
            QVERIFY2(!request.address.contains("LH_Sold"), qPrintable(request.address));

        QString error;
        const auto store = HistoryStore::open(historyFile(), &error);
        QVERIFY2(store, qPrintable(error));
        QMap<QString, int> runs;
        // Searches are keyed by terms; the failed search is still listed, with no runs.
        for (const StoredSearch &search : store->searches())
            runs[search.key.terms] = search.runCount;
        QCOMPARE(runs, (QMap<QString, int>{{"lamp", 1}, {"desk lamp", 1}, {"brass kettle", 0}}));
    }

    // The history opens but its searches cannot be read: the commands say
    // so and fail, never "nothing is tracked" or "no such search".
    void unreadableHistoryIsAFailure_data() {
        // One row for each command that has to read the searches first.
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("run") << QStringList({"track", "run"});
        QTest::newRow("remove") << QStringList({"track", "remove", "1"});
        QTest::newRow("list") << QStringList({"track", "list"});
    }
    void unreadableHistoryIsAFailure() {
        QFETCH(QStringList, arguments);
        // Adding a search creates the history file, so the store opens and only reading from it
        // can fail.
        QCOMPARE(cli_.run({"track", "add", "--keyword", "lamp"}).exitCode, 0);
        {
            QString error;
            const auto store = SqlHistoryStore::open(historyFile(), &error);
            QVERIFY2(store, qPrintable(error));
            QSqlQuery query(store->database());
            // run_rows is dropped before runs; the block then closes the store before the CLI
            // opens the file.
            QVERIFY(query.exec("DROP TABLE run_rows") && query.exec("DROP TABLE runs"));
        }
        const CliResult result = cli_.run(arguments);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains("could not read the searches: no such table: runs"),
                 qPrintable(result.err));
        // A single newline means the whole report is the one error line.
        QCOMPARE(result.err.count(u'\n'), 1);
        // The failure comes before any search is fetched.
        QVERIFY(server_.requests().isEmpty());
    }

    // The run is stored but the runs older than the kept days cannot be
    // removed: the message says just that, not that the run was lost.
    void trackRunSaysWhenOlderRunsStay() {
        QCOMPARE(cli_.run({"track", "add", "--keyword", "lamp"}).exitCode, 0);
        // Dated 30 days back, past the 7 days that the settings file below keeps.
        RunRecord old;
        old.search = Keyword("lamp");
        old.ranAt = QDateTime::currentDateTimeUtc().addDays(-30);
        old.captions = QStringList({"Item #"});
        {
            QString error;
            const auto store = SqlHistoryStore::open(historyFile(), &error);
            QVERIFY2(store, qPrintable(error));
            QVERIFY(store->storeRun(old));
            QSqlQuery query(store->database());
            // The trigger aborts every delete on runs, so pruning old runs fails while inserting
            // the new run still works.
            QVERIFY(query.exec("CREATE TRIGGER kept BEFORE DELETE ON runs "
                               "BEGIN SELECT RAISE(ABORT, 'runs are kept here'); END"));
        }
        // The settings file goes beside the program copy, in the INI layout the CLI reads, with
        // CRLF line ends.
        QFile ini(binPath("quillory.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly) &&
                ini.write("[SETTINGS]\r\nHistoryKeepDays=7\r\n") > 0);
        ini.close();
        server_.addRoute(FixtureRoute::exact(FirstPage(Keyword("lamp")),
                                             FixtureBytes("search/scard_sold_watchers.html")));
        const CliResult result = cli_.run({"track", "run"});
        // Removed straight after the run so that later tests run with default settings.
        QFile::remove(binPath("quillory.ini"));

        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains("The run was stored, but the runs older than 7 days could "
                                     "not be removed: ") &&
                     result.err.endsWith("runs are kept here\n"),
                 qPrintable(result.err));
        QString error;
        const auto store = HistoryStore::open(historyFile(), &error);
        QVERIFY2(store, qPrintable(error));
        // Both the old run that could not be pruned and the new run are in the history.
        QCOMPARE(store->runsOf(old.searchId).size(), 2);
    }

    // Two runs of a tracked search, the page changed in between.
    void historyDiffListsTheChanges() {
        QCOMPARE(cli_.run({"track", "add", "--keyword", "lamp"}).exitCode, 0);
        QByteArray page = FixtureBytes("search/scard_sold_watchers.html");
        server_.addRoute(FixtureRoute::exact(FirstPage(Keyword("lamp")), page));
        QCOMPARE(cli_.run({"track", "run"}).exitCode, 0);
        QTest::qWait(1100); // runs are told apart by their time
        // Changes one listing's price and bids between the two runs, so the diff has two lines to
        // show.
        page.replace("$30.00", "$32.50");
        page.replace("2 bids", "4 bids");
        server_.clearRoutes();
        server_.addRoute(FixtureRoute::exact(FirstPage(Keyword("lamp")), page));
        QCOMPARE(cli_.run({"track", "run"}).exitCode, 0);

        const CliResult searches = cli_.run({"history", "list"});
        QCOMPARE(searches.exitCode, 0);
        // Column 0 of `history list` is the search id, and column 0 of `history show` lists that
        // search's run ids.
        const CliResult runs = cli_.run({"history", "show", searches.column(0).at(0)});
        QCOMPARE(runs.column(0).size(), 2);
        const CliResult diff =
            cli_.run({"history", "diff", runs.column(0).at(0), runs.column(0).at(1)});
        QCOMPARE(diff.exitCode, 0);
        // The first line of the diff output is skipped; each remaining line is tab-separated:
        // field, item number, title, old value, new value.
        QCOMPARE(diff.lines().mid(1),
                 QStringList({"Price\t227500000002\tPiano lamp\t$30.00\t$32.50",
                              "Bids\t227500000002\tPiano lamp\t2\t4"}));
    }

    void compareStoresTheComparison() {
        // Both keywords are served the same teapot pages, so their figures must come out equal.
        for (const char *keyword : {"teapot", "kettle"}) {
            server_.addRoute(
                FixtureRoute::exact(CurrentListingsAddress(SiteUS, keyword),
                                    FixtureBytes("history/compare_current_teapot.html")));
            server_.addRoute(FixtureRoute::exact(SoldListingsAddress(SiteUS, keyword),
                                                 FixtureBytes("history/compare_sold_teapot.html")));
        }
        const CliResult result = cli_.run({"compare", "teapot", "kettle", "--site", "ebay.com"});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.column(0), QStringList({"teapot", "kettle"}));
        // Column 1 of the comparison holds the same 1250 for each keyword, because both keywords
        // were served the same pages.
        QCOMPARE(result.column(1), QStringList({"1250", "1250"}));
        QString error;
        const auto store = HistoryStore::open(historyFile(), &error);
        QVERIFY2(store, qPrintable(error));
        const QList<StoredSearch> searches = store->searches();
        // The whole comparison is stored as one search of kind "comparison", with its keywords
        // joined by ", ".
        QCOMPARE(searches.size(), 1);
        QCOMPARE(searches[0].key.kind, QString("comparison"));
        QCOMPARE(searches[0].key.terms, QString("teapot, kettle"));
    }

private:
    QString binPath(const QString &name) const { return dir_.filePath("bin/" + name); }
    // The history lives in the qdata folder beside the program copy, not in the dataHome passed to
    // the CLI.
    QString historyFile() const { return DefaultHistoryFile(binPath("qdata/")); }

    QTemporaryDir dir_;
    FixtureServer server_;
    CliRunner cli_;
};

QTEST_MAIN(TestTrackCli)
#include "test_track_cli.moc"

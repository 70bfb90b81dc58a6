#include "cli/cli_runner.h"
#include "history/history_store.h"
#include "history/history_store_sql.h"
#include "history_test_runs.h"
#include "support/fixture_server.h"
#include "support/fixtures_dir.h"
#include "support/postgres_cluster.h"
#include "tables/table_file_form.h"
#include "tables/table_formats.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {
const QString LampAddress = "https://www.ebay.com/sch/i.html?_nkw=lamp&_sacat=-1&_sabdlo=0&"
                            "_sabdhi=100000&_ipg=240&_dmd=1&LH_NOB=1";

QByteArray FileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<QStringList> TabLines(const QString &text) {
    QList<QStringList> rows;
    for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts))
        rows.append(line.split(u'\t'));
    return rows;
}
} // namespace

// quillory-cli's side of the history: complete searches stored, the history
// commands, and the team server's failures as a script sees them.
class HistoryCliTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    FixtureServer server_;
    PostgresCluster cluster_;
    CliRunner cli_;
    int databases_ = 0;

    QString newLocation(const QString &engine) {
        ++databases_;
        if (engine == QLatin1String("sqlite"))
            return dir_.filePath(QStringLiteral("history%1.sqlite").arg(databases_));
        const QString name = QStringLiteral("cli%1").arg(databases_);
        QString error;
        if (!cluster_.createDatabase(name, &error))
            qWarning("%s", qPrintable(error));
        return cluster_.address(name);
    }

    static void addEngineRows() {
        QTest::addColumn<QString>("engine");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }

    void routeLampPages(bool failOnSecond = false) {
        server_.clearRoutes();
        for (int page = 1; page <= 3; ++page) {
            const QString address =
                page == 1 ? LampAddress : LampAddress + QStringLiteral("&_pgn=%1").arg(page);
            if (failOnSecond && page == 2) {
                server_.addRoute(FixtureRoute::redirect(address, address)); // a page that fails
                continue;
            }
            FixtureRoute route = FixtureRoute::exact(address);
            route.filePath =
                FixturePath(QStringLiteral("search/multipage_450_page%1.html").arg(page));
            server_.addRoute(route);
        }
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(server_.start());
        cli_.proxy = server_.proxyAddress();
        cli_.dataHome = dir_.filePath("data");
        cli_.timeZone = "UTC";
        QString error;
        QVERIFY2(cluster_.start(&error), qPrintable(error));
        qputenv("PGPASSFILE", QFile::encodeName(cluster_.passwordFile()));
        qunsetenv("PGPASSWORD");
    }

    // A complete search is stored with every column, and the history
    // commands give it back: list, show, export.
    void completeSearchIsStored_data() { addEngineRows(); }
    void completeSearchIsStored() {
        QFETCH(QString, engine);
        const QString location = newLocation(engine);
        routeLampPages();
        const CliResult search = cli_.run({"search", "--keyword", "lamp", "--database", location});
        QVERIFY2(search.exitCode == 0, qPrintable(search.err));
        const QList<QStringList> printed = TabLines(search.out);
        QVERIFY(printed.size() > 3);

        const CliResult list = cli_.run({"history", "list", "--database", location});
        QCOMPARE(list.exitCode, 0);
        const QList<QStringList> searches = TabLines(list.out);
        QCOMPARE(searches.size(), 2);
        QCOMPARE(searches[0].value(3), QStringLiteral("Terms"));
        QCOMPARE(searches[1].mid(1, 10), QStringList({"ebay.com", "keyword", "lamp", "-1", "no",
                                                      "no", "0", "no", "no", "1"}));

        const CliResult show =
            cli_.run({"history", "show", searches[1][0], "--database", location});
        QCOMPARE(show.exitCode, 0);
        const QList<QStringList> runs = TabLines(show.out);
        QCOMPARE(runs.size(), 2);
        QCOMPARE(runs[1].value(2), QString::number(printed.size() - 1)); // listings

        const QString csv = dir_.filePath(QStringLiteral("run%1.csv").arg(databases_));
        const CliResult exported =
            cli_.run({"history", "export", runs[1][0], "--output", csv, "--database", location});
        QVERIFY2(exported.exitCode == 0, qPrintable(exported.err));
        const ParsedTable table = ParseCsv(FileBytes(csv));
        QCOMPARE(table.status, ReadStatus::Ok);
        // The file holds values and each listing's address in a Link column;
        // read back, it is the table that was printed.
        QCOMPARE(table.table.rows.value(0).value(printed.value(0).size()), QString("Link"));
        TableContent content;
        content.cols = int(table.table.rows.value(0).size());
        content.rows = table.table.rows;
        QCOMPARE(TableOfFileForm(content).rows, printed);

        const CliResult toOutput =
            cli_.run({"history", "export", runs[1][0], "--database", location});
        QCOMPARE(toOutput.exitCode, 0);
        QCOMPARE(ParseCsv(toOutput.out.toUtf8()).table.rows, table.table.rows);
    }

    // A search that fails part-way prints what it read and stores nothing:
    // the history file is byte for byte as it was.
    void failedSearchStoresNothing() {
        const QString location = newLocation("sqlite");
        routeLampPages();
        QCOMPARE(cli_.run({"search", "--keyword", "lamp", "--database", location}).exitCode, 0);
        const QByteArray before = FileBytes(location);
        routeLampPages(true);
        const CliResult failed = cli_.run({"search", "--keyword", "lamp", "--database", location});
        QCOMPARE(failed.exitCode, 1);
        QCOMPARE(FileBytes(location), before);
        const CliResult list = cli_.run({"history", "list", "--database", location});
        QCOMPARE(TabLines(list.out).value(1).value(10), QStringLiteral("1"));
    }

    // A personal history copied into the team's store; the second copy adds nothing.
    void copyRunsTwiceCopiesOnce_data() { addEngineRows(); }
    void copyRunsTwiceCopiesOnce() {
        QFETCH(QString, engine);
        const QString source = newLocation("sqlite");
        {
            QString error;
            auto store = HistoryStore::open(source, &error);
            QVERIFY2(store, qPrintable(error));
            const QDateTime at(QDate(2026, 2, 1), QTime(9, 30), Qt::UTC);
            RunRecord first = TestRun(TestKey("nikon f3"), at, 40, "x");
            RunRecord second = TestRun(TestKey("nikon f3"), at.addDays(1), 30, "y");
            RunRecord tracked = TestRun(TestKey("leica"), at, 5);
            QVERIFY(store->storeRun(first) && store->storeRun(second) && store->storeRun(tracked));
            QVERIFY(store->setTracked(tracked.search, true));
        }
        const QString target = newLocation(engine);
        const CliResult copy = cli_.run({"history", "copy", "--from", source, "--to", target});
        QVERIFY2(copy.exitCode == 0, qPrintable(copy.err));
        QVERIFY2(copy.err.startsWith("Copied 3 runs ") &&
                     copy.err.endsWith("0 were there already.\n"),
                 qPrintable(copy.err));
        const CliResult again = cli_.run({"history", "copy", "--from", source, "--to", target});
        QCOMPARE(again.exitCode, 0);
        QVERIFY2(again.err.startsWith("Copied 0 runs ") &&
                     again.err.endsWith("3 were there already.\n"),
                 qPrintable(again.err));

        QString error;
        auto store = HistoryStore::open(target, &error);
        QVERIFY2(store, qPrintable(error));
        const QList<StoredSearch> searches = store->searches();
        QCOMPARE(searches.size(), 2);
        QCOMPARE(searches[0].runCount + searches[1].runCount, 3);
        QCOMPARE(store->trackedSearches().size(), 1);
        const QList<RunHeader> runs = store->runsOf(searches[0].id);
        RunRecord read;
        QVERIFY(store->readRun(runs.value(0).id, &read));
        QCOMPARE(read.rows, TestRows(40, "x"));
    }

    // A file to copy from that is no history, or a damaged one, is refused
    // and left where it is, as it was: it is not the history being written.
    void copyLeavesASourceThatIsNoHistoryAlone_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("text file") << QByteArray("item\ttitle\n1\tlamp\n");
        QTest::newRow("damaged history")
            << QByteArray("SQLite format 3\0", 16) + QByteArray(4000, 'x');
    }
    void copyLeavesASourceThatIsNoHistoryAlone() {
        QFETCH(QByteArray, content);
        QTemporaryDir folder;
        const QString source = folder.filePath("notes.txt");
        {
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        }
        const QString target = newLocation("sqlite");
        const CliResult copy = cli_.run({"history", "copy", "--from", source, "--to", target});
        QCOMPARE(copy.exitCode, 1);
        QCOMPARE(FileBytes(source), content);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList({"notes.txt"}));
        QVERIFY2(copy.err.contains(QDir::toNativeSeparators(source)) &&
                     copy.err.contains("left as it is"),
                 qPrintable(copy.err));
        QCOMPARE(copy.err.count(u'\n'), 1);
    }

    // A history whose first search's runs cannot be read (a value fails as
    // it is read); the second search's runs can.
    QString historyWithUnreadableRuns() {
        const QString location = newLocation("sqlite");
        QString error;
        auto store = SqlHistoryStore::open(location, &error);
        if (!store)
            return error;
        const QDateTime at(QDate(2026, 2, 1), QTime(9, 30), Qt::UTC);
        RunRecord unreadable = TestRun(TestKey("nikon f3"), at, 3, "x");
        RunRecord first = TestRun(TestKey("leica"), at, 3, "y");
        RunRecord second = TestRun(TestKey("leica"), at.addDays(1), 4, "z");
        if (!store->storeRun(unreadable) || !store->storeRun(first) || !store->storeRun(second))
            return store->lastError();
        QSqlQuery query(store->database());
        query.exec("ALTER TABLE runs RENAME TO stored_runs");
        query.exec("CREATE VIEW runs AS SELECT id, search_id, ran_at, pages_found, "
                   "total_results, captions, summary, content_hash, listings, sold, "
                   "sell_through, median_price, average_bids, CASE WHEN search_id = 1 "
                   "THEN abs(-9223372036854775807 - 1) ELSE currency END AS currency "
                   "FROM stored_runs");
        return location;
    }

    // A read that fails part-way is a failure with the store's message,
    // never a success or a run that "is not there".
    void failedReadIsReported_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("copy") << QStringList(
            {"history", "copy", "--from", "SOURCE", "--to", "TARGET"});
        QTest::newRow("diff") << QStringList({"history", "diff", "1", "2", "--database", "SOURCE"});
    }
    void failedReadIsReported() {
        QFETCH(QStringList, arguments);
        const QString source = historyWithUnreadableRuns();
        QVERIFY2(QFileInfo::exists(source), qPrintable(source));
        arguments.replaceInStrings("SOURCE", source);
        arguments.replaceInStrings("TARGET", newLocation("sqlite"));
        const CliResult result = cli_.run(arguments);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.startsWith("SQLite: " + QDir::toNativeSeparators(source) +
                                       ": could not read the run") &&
                     result.err.contains("integer overflow"),
                 qPrintable(result.err));
    }

    // A run number the history does not hold is a refused command line, as
    // a search number is; the store's reason is said once.
    void unknownRunIsRefused_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("export") << QStringList({"history", "export", "99"});
        QTest::newRow("diff") << QStringList({"history", "diff", "1", "99"});
    }
    void unknownRunIsRefused() {
        QFETCH(QStringList, arguments);
        const QString location = newLocation("sqlite");
        {
            QString error;
            auto store = HistoryStore::open(location, &error);
            QVERIFY2(store, qPrintable(error));
            RunRecord run =
                TestRun(TestKey("leica"), QDateTime(QDate(2026, 2, 1), QTime(9, 30), Qt::UTC), 3);
            QVERIFY(store->storeRun(run));
            QCOMPARE(run.id, 1);
        }
        const CliResult result = cli_.run(arguments + QStringList({"--database", location}));
        QCOMPARE(result.exitCode, 2);
        QCOMPARE(result.err, QString("The history holds no run 99; history show lists them.\n"));
    }

    // The team server refuses the password: the search still prints its
    // table, ends with one message naming the server, and the password is
    // nowhere in the output or the settings file.
    void wrongPasswordEndsWithOneMessage() {
        const QString location = newLocation("postgresql");
        routeLampPages();
        const QByteArray secret = "not-the-password-31415";
        qputenv("PGPASSFILE", "/nonexistent/pgpass");
        qputenv("PGPASSWORD", secret);
        const CliResult search = cli_.run({"search", "--keyword", "lamp", "--database", location});
        const CliResult list = cli_.run({"history", "list", "--database", location});
        qputenv("PGPASSFILE", QFile::encodeName(cluster_.passwordFile()));
        qunsetenv("PGPASSWORD");

        QCOMPARE(search.exitCode, 1);
        QVERIFY(TabLines(search.out).size() > 3); // the rows are not lost
        const QString server =
            QStringLiteral("quillory@127.0.0.1:%1/cli%2").arg(cluster_.port()).arg(databases_);
        QCOMPARE(search.err.count(u'\n'), 1);
        QVERIFY2(search.err.contains(server) &&
                     search.err.contains("password authentication failed"),
                 qPrintable(search.err));
        QCOMPARE(list.exitCode, 1);
        QVERIFY2(list.err.contains(server), qPrintable(list.err));
        for (const CliResult *result : {&search, &list})
            QVERIFY(!result->out.contains(secret) && !result->err.contains(secret));
        for (const QString &file :
             QDir(QFileInfo(BuiltCliPath()).path()).entryList({"*.ini"}, QDir::Files))
            QVERIFY(!FileBytes(QFileInfo(BuiltCliPath()).path() + u'/' + file).contains(secret));

        QString error;
        auto store = HistoryStore::open(location, &error);
        QVERIFY2(store, qPrintable(error));
        QVERIFY(store->searches().isEmpty());
    }

    void addressWithPasswordIsRefusedBeforeSearching() {
        server_.clearRequests();
        const CliResult search =
            cli_.run({"search", "--keyword", "lamp", "--database",
                      QStringLiteral("postgresql://quillory:hunter2@127.0.0.1:%1/postgres")
                          .arg(cluster_.port())});
        QCOMPARE(search.exitCode, 2);
        QVERIFY(!search.err.contains("hunter2"));
        QVERIFY(server_.requests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(HistoryCliTest)
#include "test_history_cli.moc"

#include "history/history_store.h"
#include "history/history_store_address.h"
#include "history/history_store_sql.h"
#include "history/keyword_compare.h"
#include "history_test_runs.h"
#include "support/postgres_cluster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {
QDateTime At(int day, int hour = 12) {
    return QDateTime(QDate(2026, 3, day), QTime(hour, 0, 0, 123), Qt::UTC);
}

QByteArray FileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteBytes(const QString &path, const QByteArray &bytes, qint64 at = 0) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.seek(at) && file.write(bytes) == bytes.size();
}

// Statements run on the store's own connection; false with a warning.
bool RunSql(SqlHistoryStore &store, const QStringList &statements) {
    for (const QString &statement : statements) {
        QSqlQuery query(store.database());
        if (!query.exec(statement)) {
            qWarning("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
            return false;
        }
    }
    return true;
}

int CountOf(SqlHistoryStore &store, const QString &table) {
    QSqlQuery query(store.database());
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table) || !query.next())
        return -1;
    return query.value(0).toInt();
}

// A fault part-way through storing a run's rows (the 300th row), as a full
// disk or a refused write would be, in each engine's trigger language.
QStringList FailOnRow300(const QString &engine) {
    if (engine == QLatin1String("sqlite"))
        return {"CREATE TRIGGER fail_rows BEFORE INSERT ON run_rows WHEN NEW.row_no = 300 "
                "BEGIN SELECT RAISE(ABORT, 'no space left on device'); END"};
    return {"CREATE FUNCTION fail_rows() RETURNS trigger AS $$ BEGIN IF NEW.row_no = 300 THEN "
            "RAISE EXCEPTION 'no space left on device'; END IF; RETURN NEW; END $$ "
            "LANGUAGE plpgsql",
            "CREATE TRIGGER fail_rows BEFORE INSERT ON run_rows FOR EACH ROW EXECUTE FUNCTION "
            "fail_rows()"};
}

void CompareRuns(const RunRecord &read, const RunRecord &stored) {
    QCOMPARE(read.id, stored.id);
    QCOMPARE(read.searchId, stored.searchId);
    QCOMPARE(read.search.site, stored.search.site);
    QCOMPARE(read.search.kind, stored.search.kind);
    QCOMPARE(read.search.terms, stored.search.terms);
    QCOMPARE(read.search.category, stored.search.category);
    QCOMPARE(read.search.completed, stored.search.completed);
    QCOMPARE(read.search.soldOnly, stored.search.soldOnly);
    QCOMPARE(read.search.minimumBids, stored.search.minimumBids);
    QCOMPARE(read.search.titlesAndDescriptions, stored.search.titlesAndDescriptions);
    QCOMPARE(read.ranAt, stored.ranAt);
    QCOMPARE(read.pagesFound, stored.pagesFound);
    QCOMPARE(read.totalResults, stored.totalResults);
    QCOMPARE(read.captions, stored.captions);
    QCOMPARE(read.rows, stored.rows);
    QCOMPARE(read.figures.listings, stored.figures.listings);
    QCOMPARE(read.figures.sold, stored.figures.sold);
    QCOMPARE(read.figures.sellThrough, stored.figures.sellThrough);
    QCOMPARE(read.figures.medianPrice, stored.figures.medianPrice);
    QCOMPARE(read.figures.averageBids, stored.figures.averageBids);
    QCOMPARE(read.figures.currency, stored.figures.currency);
    QCOMPARE(read.summaryLines, stored.summaryLines);
}
} // namespace

class HistoryStoreTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    PostgresCluster cluster_;
    int databases_ = 0;

    // A new, empty history of the engine the row names: a file, or a new
    // database on the test cluster.
    QString newLocation(const QString &engine) {
        ++databases_;
        if (engine == QLatin1String("sqlite"))
            return dir_.filePath(QStringLiteral("history%1.sqlite").arg(databases_));
        const QString name = QStringLiteral("history%1").arg(databases_);
        QString error;
        if (!cluster_.createDatabase(name, &error))
            qWarning("%s", qPrintable(error));
        return cluster_.address(name);
    }

    std::unique_ptr<SqlHistoryStore> openSql(const QString &location,
                                             int version = CurrentSchemaVersion) {
        QString error;
        std::unique_ptr<SqlHistoryStore> store = SqlHistoryStore::open(location, &error, version);
        if (!store)
            qWarning("%s", qPrintable(error));
        return store;
    }

    std::unique_ptr<HistoryStore> openStore(const QString &location) {
        QString error;
        std::unique_ptr<HistoryStore> store = HistoryStore::open(location, &error);
        if (!store)
            qWarning("%s", qPrintable(error));
        return store;
    }

    static void addEngineRows() {
        QTest::addColumn<QString>("engine");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }

private slots:
    // The server tests need the server: they fail here when it cannot start.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QString error;
        QVERIFY2(cluster_.start(&error), qPrintable(error));
        qputenv("PGPASSFILE", QFile::encodeName(cluster_.passwordFile()));
        qunsetenv("PGPASSWORD");
    }

    // A comparison of many keywords is stored on either engine (a server
    // refuses an index entry of a few kilobytes), and two long lists that
    // differ only at their end stay two searches.
    void longComparisonIsStored_data() { addEngineRows(); }
    void longComparisonIsStored() {
        QFETCH(QString, engine);
        QList<KeywordFigures> rows;
        for (int i = 0; i < 400; ++i) {
            KeywordFigures figures;
            figures.keyword = QStringLiteral("keyword %1 %2").arg(i).arg(qHash(i), 0, 36);
            rows.append(figures);
        }
        RunRecord first = ComparisonRun(QStringLiteral("ebay.com"), rows);
        rows.last().keyword = QStringLiteral("another keyword");
        RunRecord second = ComparisonRun(QStringLiteral("ebay.com"), rows);
        auto store = openStore(newLocation(engine));
        QVERIFY(store);
        QVERIFY2(store->storeRun(first), qPrintable(store->lastError()));
        QVERIFY2(store->storeRun(second), qPrintable(store->lastError()));
        QVERIFY(first.searchId != second.searchId);
        const QList<StoredSearch> searches = store->searches();
        QCOMPARE(searches.size(), 2);
        QVERIFY2(searches[0].key.terms.startsWith(rows[0].keyword + QStringLiteral(", ") +
                                                  rows[1].keyword + QStringLiteral(", ")),
                 qPrintable(searches[0].key.terms));
        RunRecord read;
        QVERIFY(store->readRun(second.id, &read));
        QCOMPARE(read.rows.size(), 400);
        QCOMPARE(read.rows.last().first(), QStringLiteral("another keyword"));
    }

    void storedRunReadsBackExactly_data() { addEngineRows(); }
    void storedRunReadsBackExactly() {
        QFETCH(QString, engine);
        const QString location = newLocation(engine);
        RunRecord first = TestRun(TestKey(QStringLiteral("nikon f3")), At(3), 600, "a");
        first.rows[7][1] = QStringLiteral("nul\u0000inside").replace(u'\u0000', QChar(0));
        first.rows[8] =
            QStringList{QString(), QString(), QString(), QString(), QString(), QString()};
        RunRecord second = TestRun(TestKey(QStringLiteral("nikon f3")), At(4), 3, "b");
        RunRecord other = TestRun(TestKey(QStringLiteral("canon ae-1"), false), At(3, 13), 0);
        other.totalResults.clear();
        other.figures.currency.clear();
        other.captions.clear();
        other.summaryLines.clear();
        other.figures.sellThrough = -1;
        other.figures.medianPrice = -1;
        auto writer = openStore(location);
        QVERIFY(writer);
        QVERIFY2(writer->storeRun(first), qPrintable(writer->lastError()));
        QVERIFY2(writer->storeRun(second), qPrintable(writer->lastError()));
        // A second store object (another desktop on the shared server, or the
        // next start) reads them while the first one is still open.
        auto store = openStore(location);
        QVERIFY(store);
        QVERIFY2(store->storeRun(other), qPrintable(store->lastError()));
        QCOMPARE(second.searchId, first.searchId);
        QVERIFY(other.searchId != first.searchId);
        QCOMPARE(writer->searches().size(), 2);
        for (const RunRecord *stored : {&first, &second, &other}) {
            RunRecord read;
            QVERIFY2(store->readRun(stored->id, &read), qPrintable(store->lastError()));
            CompareRuns(read, *stored);
        }
        const QList<RunHeader> runs = store->runsOf(first.searchId);
        QCOMPARE(runs.size(), 2);
        QCOMPARE(runs[0].id, first.id);
        QCOMPARE(runs[0].ranAt, At(3));
        QCOMPARE(runs[1].id, second.id);
        QCOMPARE(runs[1].figures.listings, 3);
        const QList<StoredSearch> searches = store->searches();
        QCOMPARE(searches.size(), 2);
        QCOMPARE(searches[0].key.terms, QStringLiteral("nikon f3"));
        QCOMPARE(searches[0].runCount, 2);
        QCOMPARE(searches[0].lastRunAt, At(4));
        QCOMPARE(searches[1].key.completed, false);
        QVERIFY(store->containsRun(first));
        RunRecord changed = first;
        changed.rows[0][3] = QStringLiteral("$1.00");
        QVERIFY(!store->containsRun(changed));
    }

    void forgetAndRetention_data() { addEngineRows(); }
    void forgetAndRetention() {
        QFETCH(QString, engine);
        auto store = openStore(newLocation(engine));
        QVERIFY(store);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        RunRecord old = TestRun(TestKey(QStringLiteral("old")), now.addDays(-40), 5);
        RunRecord recentOfOld = TestRun(TestKey(QStringLiteral("old")), now.addDays(-2), 5);
        RunRecord onlyOld = TestRun(TestKey(QStringLiteral("gone")), now.addDays(-31), 5);
        RunRecord trackedOld = TestRun(TestKey(QStringLiteral("tracked")), now.addDays(-50), 5);
        RunRecord forgotten = TestRun(TestKey(QStringLiteral("forget me")), now, 5);
        for (RunRecord *run : {&old, &recentOfOld, &onlyOld, &trackedOld, &forgotten})
            QVERIFY2(store->storeRun(*run), qPrintable(store->lastError()));
        QVERIFY(store->setTracked(trackedOld.search, true));

        QVERIFY(store->forgetSearch(forgotten.searchId));
        QVERIFY(store->runsOf(forgotten.searchId).isEmpty());
        RunRecord read;
        QVERIFY(!store->readRun(forgotten.id, &read));
        QVERIFY(store->keepRunsYoungerThan(0)); // keeps everything
        QCOMPARE(store->searches().size(), 3 + 0);

        QVERIFY2(store->keepRunsYoungerThan(30), qPrintable(store->lastError()));
        QVERIFY(!store->readRun(old.id, &read));
        QVERIFY(store->readRun(recentOfOld.id, &read));
        QCOMPARE(read.rows, recentOfOld.rows);
        QStringList left;
        for (const StoredSearch &search : store->searches())
            left << search.key.terms + u':' + QString::number(search.runCount);
        // A tracked search stays without runs; an untracked one goes with its last run.
        QCOMPARE(left, QStringList({"old:1", "tracked:0"}));
        QCOMPARE(store->trackedSearches().size(), 1);
    }

    // Storing a run with the settings' retention removes the runs older than it.
    void storingKeepsTheSetDays() {
        auto store = openStore(newLocation("sqlite"));
        QVERIFY(store);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        RunRecord old = TestRun(TestKey(QStringLiteral("lamp")), now.addDays(-8), 5);
        RunRecord recent = TestRun(TestKey(QStringLiteral("lamp")), now.addDays(-6), 5);
        QCOMPARE(StoreRunKeeping(*store, old, 0), QString());
        QCOMPARE(StoreRunKeeping(*store, recent, 0), QString());
        QCOMPARE(store->runsOf(old.searchId).size(), 2);
        RunRecord latest = TestRun(TestKey(QStringLiteral("lamp")), now, 5);
        QCOMPARE(StoreRunKeeping(*store, latest, 7), QString());
        const QList<RunHeader> runs = store->runsOf(old.searchId);
        QCOMPARE(runs.size(), 2);
        QCOMPARE(runs[0].id, recent.id);
        QCOMPARE(runs[1].id, latest.id);
    }

    // A fault part-way through a run's rows: the run fails with one message
    // and nothing of it is stored; a SQLite file stays byte for byte as it was.
    void failedRunStoresNothing_data() { addEngineRows(); }
    void failedRunStoresNothing() {
        QFETCH(QString, engine);
        const QString location = newLocation(engine);
        RunRecord kept = TestRun(TestKey(QStringLiteral("kept")), At(1), 10);
        {
            auto store = openSql(location);
            QVERIFY(store);
            QVERIFY(store->storeRun(kept));
            QVERIFY(RunSql(*store, FailOnRow300(engine)));
        }
        {
            auto store = openSql(location);
            QVERIFY(store);
            RunRecord failing = TestRun(TestKey(QStringLiteral("new search")), At(2), 600);
            QVERIFY(!store->storeRun(failing));
            QVERIFY2(store->lastError().contains(QStringLiteral("no space left on device")),
                     qPrintable(store->lastError()));
            QVERIFY(store->lastError().startsWith(store->describe()));
            QCOMPARE(failing.id, 0);
            QCOMPARE(CountOf(*store, "searches"), 1);
            QCOMPARE(CountOf(*store, "runs"), 1);
            QCOMPARE(CountOf(*store, "run_rows"), 10);
            // The store goes on after a failed run.
            RunRecord next = TestRun(TestKey(QStringLiteral("kept")), At(3), 10);
            QVERIFY2(store->storeRun(next), qPrintable(store->lastError()));
            QVERIFY(store->forgetSearch(next.searchId));
            QVERIFY(store->storeRun(kept));
        }
        if (engine == QLatin1String("sqlite")) {
            const QByteArray before = FileBytes(location);
            QVERIFY(!before.isEmpty());
            auto store = openSql(location);
            QVERIFY(store);
            RunRecord failing = TestRun(TestKey(QStringLiteral("new search")), At(2), 600);
            QVERIFY(!store->storeRun(failing));
            store.reset();
            QVERIFY(FileBytes(location) == before);
            QVERIFY(!QFile::exists(location + QStringLiteral("-wal")) ||
                    FileBytes(location + QStringLiteral("-wal")).isEmpty());
        }
    }

    // Two processes store runs of one search at the same time: every run of
    // both is there, whole.
    void twoWritersLoseNothing_data() { addEngineRows(); }
    void twoWritersLoseNothing() {
        QFETCH(QString, engine);
        const QString location = newLocation(engine);
        constexpr int RunsEach = 15;
        QProcess first;
        QProcess second;
        first.start(HISTORY_WRITER_PATH, {location, "first", QString::number(RunsEach)});
        second.start(HISTORY_WRITER_PATH, {location, "second", QString::number(RunsEach)});
        for (QProcess *writer : {&first, &second}) {
            QVERIFY(writer->waitForFinished(120000));
            QVERIFY2(writer->exitCode() == 0, writer->readAllStandardError().constData());
        }
        auto store = openStore(location);
        QVERIFY(store);
        const QList<StoredSearch> searches = store->searches();
        QCOMPARE(searches.size(), 1);
        const QList<RunHeader> runs = store->runsOf(searches[0].id);
        QCOMPARE(runs.size(), 2 * RunsEach);
        QStringList tags;
        for (const RunHeader &header : runs) {
            RunRecord run;
            QVERIFY(store->readRun(header.id, &run));
            QCOMPARE(run.rows.size(), 300);
            const QString tag = run.rows[0][0].mid(12);
            for (const QStringList &row : run.rows)
                QVERIFY(row[0].endsWith(tag)); // no rows of another run mixed in
            tags.append(tag);
        }
        tags.sort();
        tags.removeDuplicates();
        QCOMPARE(tags.size(), 2 * RunsEach);
    }

    // A history written at schema version 1 (before tracked searches and run
    // identities) opens at version 2 with its runs intact.
    void migratesFromVersion1_data() { addEngineRows(); }
    void migratesFromVersion1() {
        QFETCH(QString, engine);
        const QString location = newLocation(engine);
        RunRecord old = TestRun(TestKey(QStringLiteral("leica m3")), At(5), 3);
        {
            auto store = openSql(location, 1);
            QVERIFY(store);
            QCOMPARE(store->schemaVersion(), 1);
            QStringList statements = {
                "INSERT INTO searches (site, kind, terms, category, completed, sold_only, "
                "minimum_bids, titles_descriptions) VALUES ('ebay.com', 'keyword', 'leica m3', "
                "'-1', 1, 0, '0', 0)",
                QStringLiteral("INSERT INTO runs (search_id, ran_at, pages_found, total_results, "
                               "captions, summary, listings, sold, sell_through, median_price, "
                               "average_bids, currency) VALUES (1, %1, %2, '%3', '%4', '%5', 3, 1, "
                               "50, 34.99, 2.75, '$')")
                    .arg(old.ranAt.toMSecsSinceEpoch())
                    .arg(old.pagesFound)
                    .arg(old.totalResults, JoinCells(old.captions), JoinCells(old.summaryLines))};
            for (int i = 0; i < old.rows.size(); ++i)
                statements << QStringLiteral("INSERT INTO run_rows (run_id, row_no, cells) "
                                             "VALUES (1, %1, '%2')")
                                  .arg(i)
                                  .arg(JoinCells(old.rows[i]).replace(u'\'', QStringLiteral("''")));
            QVERIFY(RunSql(*store, statements));
        }
        auto store = openSql(location);
        QVERIFY(store);
        QCOMPARE(store->schemaVersion(), 2);
        RunRecord read;
        QVERIFY2(store->readRun(1, &read), qPrintable(store->lastError()));
        QCOMPARE(read.rows, old.rows);
        QCOMPARE(read.captions, old.captions);
        QCOMPARE(read.summaryLines, old.summaryLines);
        QCOMPARE(read.ranAt, old.ranAt);
        QCOMPARE(read.figures.medianPrice, 34.99);
        // What version 2 adds works on the old runs: their identity, tracking.
        QVERIFY(store->containsRun(old));
        QVERIFY(!store->storeRun(old));
        QVERIFY(store->setTracked(old.search, true));
        QCOMPARE(store->trackedSearches().size(), 1);
        QCOMPARE(store->trackedSearches()[0].runCount, 1);
        // Opening again migrates nothing twice.
        store.reset();
        store = openSql(location);
        QVERIFY(store);
        QCOMPARE(store->schemaVersion(), 2);
    }

    void newerSchemaIsRefused() {
        const QString location = newLocation("sqlite");
        {
            auto store = openSql(location);
            QVERIFY(store);
            QVERIFY(RunSql(*store, {"UPDATE schema_version SET version = 7"}));
        }
        QString error;
        QVERIFY(!HistoryStore::open(location, &error));
        QVERIFY2(error.contains(QStringLiteral("newer Quillory")), qPrintable(error));
        QVERIFY(QFile::exists(location)); // left as it is, not moved aside
    }

    // A damaged file is moved aside with one message naming where; nothing
    // is recreated over it, and the next open starts a new history.
    void damagedFileMovedAside_data() {
        QTest::addColumn<QByteArray>("damage");
        QTest::addColumn<qint64>("at");
        QTest::newRow("not a database") << QByteArray("Item\tTitle\n1\tNikon F3\n") << qint64(-1);
        QTest::newRow("schema page overwritten") << QByteArray(3000, '\xff') << qint64(100);
        QTest::newRow("header overwritten") << QByteArray(16, 'x') << qint64(0);
    }
    void damagedFileMovedAside() {
        QFETCH(QByteArray, damage);
        QFETCH(qint64, at);
        const QString location = newLocation("sqlite");
        if (at < 0) {
            QVERIFY(WriteBytes(location, damage));
        } else {
            {
                auto store = openStore(location);
                QVERIFY(store);
                RunRecord run = TestRun(TestKey(QStringLiteral("nikon")), At(1), 50);
                QVERIFY(store->storeRun(run));
            }
            QVERIFY(WriteBytes(location, damage, at));
        }
        const QByteArray damaged = FileBytes(location);
        QString error;
        QVERIFY(!HistoryStore::open(location, &error));
        const QStringList aside =
            QDir(dir_.path())
                .entryList({QFileInfo(location).fileName() + QStringLiteral(".damaged-*")},
                           QDir::Files);
        QCOMPARE(aside.size(), 1);
        const QString asidePath = dir_.filePath(aside[0]);
        QCOMPARE(FileBytes(asidePath), damaged);
        QVERIFY2(error.contains(location) && error.contains(asidePath), qPrintable(error));
        QVERIFY(!QFile::exists(location));
        auto fresh = openStore(location);
        QVERIFY(fresh);
        QVERIFY(fresh->searches().isEmpty());
        QCOMPARE(FileBytes(asidePath), damaged);
    }

    // The server's failures end a run with one message naming the server,
    // never the password.
    void serverFailuresNameTheServer_data() {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QByteArray>("password"); // PGPASSWORD; empty: the password file
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("port"); // 0: the cluster's
        QTest::newRow("wrong password") << "postgres" << QByteArray("wrong-secret-2718")
                                        << "password authentication failed" << 0;
        QTest::newRow("missing database")
            << "no_such_history" << QByteArray() << "does not exist" << 0;
        QTest::newRow("unreachable") << "postgres" << QByteArray() << "could not connect" << 1;
    }
    void serverFailuresNameTheServer() {
        QFETCH(QString, database);
        QFETCH(QByteArray, password);
        QFETCH(QString, expected);
        QFETCH(int, port);
        QString address = cluster_.address(database);
        if (port != 0)
            address.replace(QStringLiteral(":%1/").arg(cluster_.port()),
                            QStringLiteral(":%1/").arg(port));
        if (!password.isEmpty()) {
            qputenv("PGPASSFILE", "/nonexistent/pgpass");
            qputenv("PGPASSWORD", password);
        }
        QString error;
        const bool opened = bool(HistoryStore::open(address, &error));
        qputenv("PGPASSFILE", QFile::encodeName(cluster_.passwordFile()));
        qunsetenv("PGPASSWORD");
        QVERIFY(!opened);
        const QString server = QStringLiteral("PostgreSQL: quillory@127.0.0.1:%1/%2")
                                   .arg(port != 0 ? port : cluster_.port())
                                   .arg(database);
        QVERIFY2(error.startsWith(server) && error.contains(expected), qPrintable(error));
        QVERIFY(!password.isEmpty() || !error.contains(cluster_.password()));
        QVERIFY(password.isEmpty() || !error.contains(QString::fromLatin1(password)));
    }

    void addressWithPasswordIsRefused() {
        QString error;
        QVERIFY(!HistoryStore::open(
            QStringLiteral("postgresql://team:hunter2@127.0.0.1:%1/postgres").arg(cluster_.port()),
            &error));
        QVERIFY2(error.contains(QStringLiteral("PGPASSWORD")) && !error.contains("hunter2"),
                 qPrintable(error));
    }

    // The connection cut part-way through a run's rows (as when the server
    // stops), then the server itself stopped: each run ends with one message
    // naming the server and nothing of it is stored.
    void serverStoppedPartWay() {
        const QString location = newLocation("postgresql");
        auto store = openSql(location);
        QVERIFY(store);
        QVERIFY(RunSql(*store,
                       {"CREATE FUNCTION cut_connection() RETURNS trigger AS $$ BEGIN "
                        "IF NEW.row_no = 300 THEN PERFORM pg_terminate_backend(pg_backend_pid()); "
                        "END IF; RETURN NEW; END $$ LANGUAGE plpgsql",
                        "CREATE TRIGGER cut_connection BEFORE INSERT ON run_rows FOR EACH ROW "
                        "EXECUTE FUNCTION cut_connection()"}));
        RunRecord cut = TestRun(TestKey(QStringLiteral("cut")), At(6), 600);
        QVERIFY(!store->storeRun(cut));
        const QString server = QStringLiteral("PostgreSQL: quillory@127.0.0.1:");
        QVERIFY2(store->lastError().startsWith(server), qPrintable(store->lastError()));
        QVERIFY2(!store->lastError().contains(QLatin1Char('\n')), qPrintable(store->lastError()));

        auto second = openSql(location);
        QVERIFY(second);
        QCOMPARE(CountOf(*second, "runs"), 0);
        QCOMPARE(CountOf(*second, "run_rows"), 0);
        QCOMPARE(CountOf(*second, "searches"), 0);

        QVERIFY(cluster_.stop());
        RunRecord stopped = TestRun(TestKey(QStringLiteral("stopped")), At(7), 10);
        const bool stored = second->storeRun(stopped);
        const QString message = second->lastError();
        QString error;
        QVERIFY2(cluster_.restart(&error), qPrintable(error));
        QVERIFY(!stored);
        QVERIFY2(message.startsWith(server), qPrintable(message));
        auto third = openSql(location);
        QVERIFY(third);
        QVERIFY(third->searches().isEmpty());
        // The store whose server went away works again once the server is back.
        QVERIFY2(second->storeRun(stopped), qPrintable(second->lastError()));
        QCOMPARE(second->lastError(), QString()); // the lost connection is no failure of the run
        QCOMPARE(third->runsOf(stopped.searchId).size(), 1);
    }

    // A misspelt address is no file name: nothing is created in its name,
    // and the message does not repeat it (it may hold a password).
    void misspeltAddressIsRefused() {
        const QDir folder(dir_.filePath(QStringLiteral("misspelt")));
        QVERIFY(folder.mkpath(QStringLiteral(".")));
        const QString before = QDir::currentPath();
        QDir::setCurrent(folder.path());
        QString error;
        const bool opened = bool(HistoryStore::open(
            QStringLiteral("postgresq://ana:s3cret@db.example.org/team"), &error));
        QDir::setCurrent(before);
        QVERIFY(!opened);
        QVERIFY2(
            error.startsWith(QStringLiteral("The history database address is not of the form")),
            qPrintable(error));
        QVERIFY(!error.contains(QStringLiteral("s3cret")));
        QCOMPARE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // The server's address: its parts as libpq takes them, sslmode as given,
    // and what cannot be used refused without repeating the address.
    void addressesAreRead_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("parts"); // user@host:port/database sslmode, or the error's start
        QTest::newRow("verify-full")
            << "postgresql://ana@db.example.org:6543/team?sslmode=verify-full"
            << "ana@db.example.org:6543/team verify-full";
        QTest::newRow("default port, no sslmode") << "postgres://ana@db.example.org/team"
                                                  << "ana@db.example.org:5432/team ";
        QTest::newRow("IPv6 host") << "postgresql://ana@[::1]:5433/team?sslmode=require"
                                   << "ana@::1:5433/team require";
        QTest::newRow("password") << "postgresql://ana:s3cret@db.example.org/team"
                                  << "The history database address holds a password.";
        QTest::newRow("no database") << "postgresql://ana@db.example.org/"
                                     << "The history database address needs a user";
        QTest::newRow("no user") << "postgresql://db.example.org/team"
                                 << "The history database address needs a user";
        QTest::newRow("unknown sslmode") << "postgresql://ana@db.example.org/team?sslmode=on"
                                         << "sslmode must be one of";
        QTest::newRow("misspelt scheme") << "postgresq://ana:s3cret@db.example.org/team"
                                         << "The history database address is not of the form";
        QTest::newRow("other parameter")
            << "postgresql://ana@db.example.org/team?password=s3cret"
            << "The history database address takes only the sslmode parameter";
    }
    void addressesAreRead() {
        QFETCH(QString, address);
        QFETCH(QString, parts);
        QVERIFY(IsPostgresAddress(address));
        QString error;
        const std::optional<PostgresAddress> read = ParsePostgresAddress(address, &error);
        const QString got = read ? ServerName(*read) + u' ' + read->sslMode : error;
        QVERIFY2(got.startsWith(parts), qPrintable(got));
        QVERIFY(!got.contains(QStringLiteral("s3cret")));
    }
};

QTEST_GUILESS_MAIN(HistoryStoreTest)
#include "test_history_store.moc"

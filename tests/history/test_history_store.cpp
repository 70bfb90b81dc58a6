#include "history/history_store.h"
#include "history/history_store_sql.h"
#include "history_test_runs.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {
QDateTime At(int day, int hour = 12) {
    return QDateTime(QDate(2026, 3, day), QTime(hour, 0, 0, 123), Qt::UTC);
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
    int databases_ = 0;

    // A new, empty history of the engine the row names.
    QString newLocation(const QString &engine) {
        Q_UNUSED(engine);
        return dir_.filePath(QStringLiteral("history%1.sqlite").arg(++databases_));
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
    }

private slots:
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
        {
            auto store = openStore(location);
            QVERIFY(store);
            QVERIFY2(store->storeRun(first), qPrintable(store->lastError()));
            QVERIFY2(store->storeRun(second), qPrintable(store->lastError()));
            QVERIFY2(store->storeRun(other), qPrintable(store->lastError()));
            QCOMPARE(second.searchId, first.searchId);
            QVERIFY(other.searchId != first.searchId);
        }
        // A second store object (the next start, or another desktop) reads them.
        auto store = openStore(location);
        QVERIFY(store);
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
};

QTEST_GUILESS_MAIN(HistoryStoreTest)
#include "test_history_store.moc"

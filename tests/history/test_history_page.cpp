#include "app/main_form.h"
#include "base/abort_flag.h"
#include "base/status_panels.h"
#include "history/history_page.h"
#include "history/history_store.h"
#include "history/history_store_sql.h"
#include "history/keyword_compare_page.h"
#include "history/tracked_searches.h"
#include "search/hot_items_page.h"
#include "search/keyword_search_page.h"
#include "support/fixture_server.h"
#include "support/fixtures_dir.h"
#include "support/recording_sign_in.h"
#include "support/scripted_dialogs.h"
#include "tables/grid.h"
#include "tables/grid_view.h"
#include "tools/buyer_searches_page.h"
#include "web/page_fetcher.h"
#include "web/site_pages.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

Q_DECLARE_METATYPE(RunRecord)

// The History tab on a SQLite store of hand-made runs, and the window that
// stores its complete searches and opens a run into the hot items table.
namespace {
SearchKey Lamp() {
    SearchKey key;
    key.site = SiteUS;
    key.kind = "keyword";
    key.terms = "lamp <b>";
    key.category = "-1";
    key.minimumBids = "0";
    return key;
}

RunRecord Run(const QDateTime &ranAt, const QList<QStringList> &rows, int listings) {
    RunRecord run;
    run.search = Lamp();
    run.ranAt = ranAt;
    run.captions = {"Bids", "Item #",     "Price", "BIN Price", "Shipping",
                    "Time", "Item Title", "Sold",  "Watchers"};
    run.rows = rows;
    run.figures.listings = listings;
    run.figures.sold = 1;
    run.figures.medianPrice = 10;
    run.figures.currency = "$";
    return run;
}

QStringList Row(const QString &item, const QString &bids, const QString &price) {
    return {bids, item, price, "-", "Free", "1d 2h", "Lamp " + item, "-", "-"};
}

QByteArray FixtureBytes(const QString &relativePath) {
    QFile file(FixturePath(relativePath));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QDialog *OpenDiffDialog() {
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == "RunDiffDialog" && window->isVisible())
            return qobject_cast<QDialog *>(window);
    }
    return nullptr;
}
} // namespace

class TestHistoryPage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir_.isValid());
        QVERIFY(server_.start());
    }

    void init() {
        dialogs_.messages.clear();
        dialogs_.answers.clear();
        QFile::remove(dir_.filePath("page.sqlite"));
        QString error;
        store_ = HistoryStore::open(dir_.filePath("page.sqlite"), &error);
        QVERIFY2(store_, qPrintable(error));
        const QDateTime day = QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC);
        earlier_ = Run(day, {Row("1", "2", "$10.00"), Row("2", "0", "$5.00")}, 2);
        later_ = Run(day.addDays(1), {Row("1", "3", "$10.00"), Row("3", "0", "$7.00")}, 2);
        later_.figures.listings = 5;
        QVERIFY(store_->storeRun(earlier_));
        QVERIFY(store_->storeRun(later_));
        page_ = std::make_unique<HistoryPage>(dialogs_, [this](QString *) { return store_.get(); });
        page_->resize(800, 500);
        page_->show();
        QVERIFY(QTest::qWaitForWindowExposed(page_.get()));
    }

    void cleanup() {
        if (QDialog *dialog = OpenDiffDialog())
            dialog->close();
        page_.reset();
        store_.reset();
    }

    void listsTheSearchWithItsRunsAndChart() {
        QCOMPARE(page_->HistoryStoreLabel->text(), "History: " + store_->describe());
        QCOMPARE(page_->HistoryStoreLabel->textFormat(), Qt::PlainText);
        QCOMPARE(page_->HistorySearchTree->topLevelItemCount(), 1);
        QTreeWidgetItem *search = page_->HistorySearchTree->topLevelItem(0);
        QCOMPARE(search->text(0), QString("lamp <b>"));
        QCOMPARE(search->text(1), QString("ebay.com"));
        QCOMPARE(search->text(3), QString("2"));
        // The newest run on top.
        QCOMPARE(page_->HistoryRunsTable->rowCount(), 2);
        QCOMPARE(page_->HistoryRunsTable->item(0, 1)->text(), QString("5"));
        QCOMPARE(page_->HistoryRunsTable->item(1, 1)->text(), QString("2"));
        // The chart: one point per run of the figure chosen, oldest first.
        auto *line = qobject_cast<QLineSeries *>(page_->HistoryChartView->chart()->series().at(0));
        QVERIFY(line);
        QCOMPARE(line->count(), 2);
        QCOMPARE(line->at(0).y(), 2.0);
        QCOMPARE(line->at(1).y(), 5.0);
        page_->HistoryFigureCB->setCurrentIndex(int(RunFigure::MedianPrice));
        line = qobject_cast<QLineSeries *>(page_->HistoryChartView->chart()->series().at(0));
        QCOMPARE(line->at(1).y(), 10.0);
        // The search's terms are outside text: the title shows them as text.
        QVERIFY(page_->HistoryChartView->chart()->title().contains("&lt;b&gt;"));
    }

    // A list that cannot be read is no empty history: the label says why.
    void unreadableHistorySaysSo_data() {
        QTest::addColumn<QStringList>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("searches") << QStringList({"DROP TABLE run_rows", "DROP TABLE runs"})
                                  << "could not read the searches: no such table: runs";
        QTest::newRow("runs") << QStringList({"ALTER TABLE runs DROP COLUMN currency"})
                              << "could not read the runs: no such column: currency";
    }
    void unreadableHistorySaysSo() {
        QFETCH(QStringList, damage);
        QFETCH(QString, reason);
        auto *sql = dynamic_cast<SqlHistoryStore *>(store_.get());
        QVERIFY(sql);
        QSqlQuery query(sql->database());
        for (const QString &statement : damage)
            QVERIFY2(query.exec(statement), qPrintable(statement));
        page_->refresh();
        const QString label = page_->HistoryStoreLabel->text();
        QVERIFY2(label.startsWith("The history could not be read: " + store_->describe() + ": ") &&
                     label.endsWith(reason),
                 qPrintable(label));
        QCOMPARE(page_->HistoryRunsTable->rowCount(), 0);
    }

    void openAndCompareFollowTheSelection() {
        QVERIFY(!page_->HistoryOpenBtn->isEnabled());
        QVERIFY(!page_->HistoryCompareBtn->isEnabled());
        page_->HistoryRunsTable->selectRow(1);
        QVERIFY(page_->HistoryOpenBtn->isEnabled());
        QSignalSpy opened(page_.get(), &HistoryPage::openRun);
        page_->HistoryOpenBtn->click();
        QCOMPARE(opened.size(), 1);
        const RunRecord run = opened.at(0).at(0).value<RunRecord>();
        QCOMPARE(run.rows, earlier_.rows);

        page_->HistoryRunsTable->setSelectionMode(QAbstractItemView::MultiSelection);
        page_->HistoryRunsTable->selectRow(0);
        QVERIFY(page_->HistoryCompareBtn->isEnabled());
        QVERIFY(!page_->HistoryOpenBtn->isEnabled());
        page_->HistoryCompareBtn->click();
        QDialog *dialog = OpenDiffDialog();
        QVERIFY(dialog);
        auto *table = dialog->findChild<QTableWidget *>("RunDiffTable");
        QStringList lines;
        for (int r = 0; r < table->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->columnCount(); ++c)
                cells.append(table->item(r, c)->text());
            lines.append(cells.join('|'));
        }
        lines.sort();
        QCOMPARE(lines,
                 QStringList({"Bids|1|Lamp 1|2|3", "Gone|2|Lamp 2|$5.00|", "New|3|Lamp 3||$7.00"}));
    }

    void forgetAsksThenRemovesTheSearch() {
        dialogs_.answers.enqueue(false);
        page_->HistoryForgetBtn->click();
        QCOMPARE(store_->searches().size(), 1);
        dialogs_.answers.enqueue(true);
        page_->HistoryForgetBtn->click();
        QVERIFY(store_->searches().isEmpty());
        QCOMPARE(page_->HistorySearchTree->topLevelItemCount(), 0);
        QVERIFY(!page_->HistoryForgetBtn->isEnabled());
    }

    void trackedBoxMarksTheSearch() {
        QVERIFY(!page_->HistoryTrackChk->isChecked());
        page_->HistoryTrackChk->click();
        QCOMPARE(store_->trackedSearches().size(), 1);
        QCOMPARE(store_->trackedSearches().at(0).key.terms, QString("lamp <b>"));
        QVERIFY(page_->HistoryTrackChk->isChecked());
        page_->HistoryTrackChk->click();
        QVERIFY(store_->trackedSearches().isEmpty());
    }

    void busyLocksTheCommands() {
        page_->HistoryRunsTable->selectRow(0);
        page_->setBusy(true);
        QVERIFY(!page_->HistoryOpenBtn->isEnabled());
        QVERIFY(!page_->HistoryForgetBtn->isEnabled());
        page_->setBusy(false);
        QVERIFY(page_->HistoryOpenBtn->isEnabled());
    }

    // The window stores a complete search, never a failed one, and Open puts
    // a stored run into the hot items table.
    void windowStoresCompleteSearchesOnly() {
        page_.reset();
        QTemporaryDir dir;
        server_.useAsProxy();
        server_.clearRoutes();
        TMainForm::Options options;
        options.showSplash = false;
        options.signIn = &signIn_;
        TMainForm form(SharedValues::forExecutable(dir.filePath("quillory")), dialogs_, options);
        form.MainOfficePager->setCurrentIndex(1);
        KeywordSearchInput input;
        input.site = SiteUS;
        input.keyword = "lamp";
        input.category = "-1";
        input.minimumBids = "0";
        input.pages = "all";
        server_.addRoute(FixtureRoute::exact(PlanKeywordSearch(input).address,
                                             FixtureBytes("search/scard_sold_watchers.html")));
        input.keyword = "kettle";
        FixtureRoute failing = FixtureRoute::exact(PlanKeywordSearch(input).address, "busy");
        failing.status = 503;
        server_.addRoute(failing);

        for (const char *keyword : {"lamp", "kettle"}) {
            form.keywordPage->KeyKeywordCB->setEditText(keyword);
            form.keywordPage->KeywordSearchBtn->click();
        }
        QString error;
        auto stored = HistoryStore::open(DefaultHistoryFile(form.values().DataDir), &error);
        QVERIFY2(stored, qPrintable(error));
        const QList<StoredSearch> searches = stored->searches();
        QCOMPARE(searches.size(), 1);
        QCOMPARE(searches[0].key.terms, QString("lamp"));
        const QList<RunHeader> runs = stored->runsOf(searches[0].id);
        QCOMPARE(runs.size(), 1);
        RunRecord run;
        QVERIFY(stored->readRun(runs[0].id, &run));
        QVERIFY(!run.rows.isEmpty());

        // The failed search left its rows in the table: Open asks before it replaces them.
        form.MainOfficePager->setCurrentWidget(form.historyPage);
        QCOMPARE(form.historyPage->HistorySearchTree->topLevelItemCount(), 1);
        form.historyPage->HistoryRunsTable->selectRow(0);
        dialogs_.answers.enqueue(true);
        form.historyPage->HistoryOpenBtn->click();
        QCOMPARE(form.hotItemsPage->HotGrid->allRows().mid(1), run.rows);
        QCOMPARE(form.MainOfficePager->currentIndex(), 1);
        // An opened table is no search: nothing more is stored.
        QCOMPARE(stored->runsOf(searches[0].id).size(), 1);
        // Its rows are kept in the history: opening the run again, or
        // another table, asks nothing.
        const qsizetype messages = dialogs_.messages.size();
        form.historyPage->HistoryOpenBtn->click();
        QCOMPARE(dialogs_.messages.size(), messages);
        QVERIFY(form.hotItemsPage->mayDiscardRows());
    }

    void buyerSearchesHandsItsSelectionToCompare() {
        page_.reset();
        QTemporaryDir dir;
        TMainForm::Options options;
        options.showSplash = false;
        options.signIn = &signIn_;
        TMainForm form(SharedValues::forExecutable(dir.filePath("quillory")), dialogs_, options);
        BuyerSearchesPage *buyer = form.buyerSearchesPage;
        buyer->grid()->resetToEmpty(2);
        buyer->grid()->setCaptions({"Suggestion", "Appearances"});
        buyer->grid()->setDataRows({{"brass &amp; lamp", "3"}, {"oil lamp", "2"}, {"shade", "1"}});
        buyer->SuggestCompareBtn->click();
        QCOMPARE(dialogs_.messages.size(), 1); // nothing selected yet
        buyer->gridView()->table()->selectRow(0);
        auto *table = buyer->gridView()->table();
        table->selectionModel()->select(table->model()->index(2, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        buyer->SuggestCompareBtn->click();
        QCOMPARE(form.keywordComparePage->CompareKeywordsEdit->toPlainText(),
                 QString("brass & lamp\nshade"));
        QCOMPARE(form.ToolsOfficePager->currentWidget(), form.keywordComparePage);
    }

    // A keywords file is read whole or refused: read up to the size limit it
    // would give a keyword cut in two, and lose those after it unsaid.
    void keywordsFileIsReadWholeOrRefused() {
        AbortFlag abort;
        PageFetcher fetcher(abort, dialogs_, QString(), ProxyPolicy::System);
        KeywordComparePage compare(abort, dialogs_, fetcher, signIn_, dir_.path());
        compare.CompareKeywordsEdit->setPlainText("teapot");
        const auto write = [this](const QByteArray &text) {
            QFile file(dir_.filePath("keywords.txt"));
            return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
        };
        QByteArray large;
        for (int i = 0; large.size() <= MaxKeywordsFileBytes; ++i)
            large += "keyword " + QByteArray::number(100000 + i) + '\n';
        QVERIFY(write(large));
        QVERIFY(!compare.addKeywordsFile(dir_.filePath("keywords.txt")));
        QCOMPARE(compare.CompareKeywordsEdit->toPlainText(), QString("teapot"));
        QCOMPARE(dialogs_.messages.size(), 1);
        QVERIFY2(dialogs_.messages[0].text.contains("larger than 1 MB"),
                 qPrintable(dialogs_.messages[0].text));

        QVERIFY(write("Kettle\r\nTEAPOT\n\nlamp\tshade\n"));
        QVERIFY(compare.addKeywordsFile(dir_.filePath("keywords.txt")));
        QCOMPARE(compare.CompareKeywordsEdit->toPlainText(), QString("teapot\nKettle\nlamp"));
    }

    // Compare keywords stores a complete comparison, and nothing of a failed one.
    void compareStoresOnlyCompleteComparisons() {
        page_.reset();
        server_.useAsProxy();
        server_.clearRoutes();
        for (const char *keyword : {"teapot", "kettle"}) {
            server_.addRoute(
                FixtureRoute::exact(CurrentListingsAddress(SiteUS, keyword),
                                    FixtureBytes("history/compare_current_teapot.html")));
            server_.addRoute(FixtureRoute::exact(SoldListingsAddress(SiteUS, keyword),
                                                 FixtureBytes("history/compare_sold_teapot.html")));
        }
        FixtureRoute failing = FixtureRoute::exact(SoldListingsAddress(SiteUS, "vase"), "busy");
        failing.status = 503;
        server_.addRoute(failing);
        server_.addRoute(FixtureRoute::exact(CurrentListingsAddress(SiteUS, "vase"),
                                             FixtureBytes("history/compare_current_teapot.html")));
        AbortFlag abort;
        PageFetcher fetcher(abort, dialogs_, QString(), ProxyPolicy::System);
        KeywordComparePage compare(abort, dialogs_, fetcher, signIn_, dir_.path());
        compare.setHistory([this](QString *) { return store_.get(); });
        QSignalSpy stored(&compare, &KeywordComparePage::comparisonStored);
        const int searchesBefore = int(store_->searches().size());

        compare.CompareKeywordsEdit->setPlainText("teapot\nvase");
        compare.CompareBtn->click();
        QCOMPARE(compare.status()->text(ComparePanelPhase).left(7), QString("Failed:"));
        QCOMPARE(stored.size(), 0);
        QCOMPARE(int(store_->searches().size()), searchesBefore);

        dialogs_.answers.enqueue(true); // the rows of the failed run go
        compare.CompareKeywordsEdit->setPlainText("teapot\nkettle");
        compare.CompareBtn->click();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(compare.grid()->rows(), 3);
        bool found = false;
        for (const StoredSearch &search : store_->searches())
            found |= search.key.kind == "comparison" && search.key.terms == "teapot, kettle";
        QVERIFY(found);
    }

    // A complete comparison the history cannot take: the message says why.
    void compareSaysWhyItWasNotStored() {
        page_.reset();
        server_.useAsProxy();
        server_.clearRoutes();
        server_.addRoute(FixtureRoute::exact(CurrentListingsAddress(SiteUS, "teapot"),
                                             FixtureBytes("history/compare_current_teapot.html")));
        server_.addRoute(FixtureRoute::exact(SoldListingsAddress(SiteUS, "teapot"),
                                             FixtureBytes("history/compare_sold_teapot.html")));
        AbortFlag abort;
        PageFetcher fetcher(abort, dialogs_, QString(), ProxyPolicy::System);
        KeywordComparePage compare(abort, dialogs_, fetcher, signIn_, dir_.path());
        compare.setHistory([](QString *error) {
            *error = "PostgreSQL: ana@db:5432/team: could not connect: <no route>";
            return nullptr;
        });
        compare.CompareKeywordsEdit->setPlainText("teapot");
        compare.CompareBtn->click();
        QCOMPARE(compare.grid()->rows(), 2); // the table stays
        QCOMPARE(dialogs_.messages.size(), 1);
        QCOMPARE(dialogs_.messages[0].text,
                 QString("The comparison was not stored in the history: PostgreSQL: "
                         "ana@db:5432/team: could not connect: <no route>"));
    }

private:
    QTemporaryDir dir_;
    FixtureServer server_;
    ScriptedDialogs dialogs_;
    RecordingSignIn signIn_;
    std::unique_ptr<HistoryStore> store_;
    std::unique_ptr<HistoryPage> page_;
    RunRecord earlier_;
    RunRecord later_;
};

QTEST_MAIN(TestHistoryPage)
#include "test_history_page.moc"

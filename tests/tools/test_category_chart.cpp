/*
 * Opens a real CategoryAnalysisPage on a tree file in a temporary data folder and checks the chart
 * it draws. The tests cover the start-up title, labels and values, the switch between item counts
 * and percentages, how single values are formatted, and that every label and value is drawn whole
 * and apart from the others. init gives each test an empty folder, fresh shared values, a cleared
 * dialog record and a new fetcher, so startPage can write a tree and open the page on it. cleanup
 * drops the fetcher. Drawn texts are checked through the ChartTextProblems and VisibleChartTexts
 * support helpers.
 */
#include "base/abort_flag.h"
#include "base/shared_values.h"
#include "support/chart_texts.h"
#include "support/scripted_dialogs.h"
#include "tools/category_analysis_page.h"
#include "tools/category_chart_view.h"
#include "tools/tool_files.h"
#include "web/page_fetcher.h"

#include <QChart>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QtTest>

#include <memory>

// The category analysis chart as the user sees it: shown at once, switched
// at once between counts and percentages, every name and value readable.
class TestCategoryChart : public QObject {
    Q_OBJECT
private:
    // Holds everything a test writes; init removes and remakes it, so no tree file carries over
    // from one test to the next.
    QTemporaryDir dir_;
    // Rebuilt in init from an executable path inside dir_, so its DataDir also lies in the
    // temporary folder.
    SharedValues values_;
    AbortFlag abort_;
    // Records the messages the page would show, so tests can check that none was raised.
    ScriptedDialogs dialogs_;
    // Kept by pointer so that init builds a new one per test and cleanup destroys it; startPage
    // dereferences it, so it must exist before a page is made.
    std::unique_ptr<PageFetcher> fetcher_;

    // An empty tree writes no file, which is how the empty-start test gets a page with nothing to
    // load.
    std::unique_ptr<CategoryAnalysisPage> startPage(const TreeLines &tree) {
        if (!tree.isEmpty())
            [&] { QVERIFY(SaveTreeFile(values_.DataDir + "ebaycom_cats.qdf", tree).isEmpty()); }();
        auto page = std::make_unique<CategoryAnalysisPage>(values_, abort_, dialogs_, *fetcher_);
        page->resize(800, 520);
        page->show();
        page->LoadOlderTree();
        page->LoadSiteTree();
        return page;
    }
    static QString AxisTitle(const CategoryAnalysisPage &page) {
        // value(0) yields null when the chart has no horizontal axis, and qobject_cast yields null
        // for any other axis type; either way the title is empty.
        auto *axis = qobject_cast<QValueAxis *>(page.CatChart->axes(Qt::Horizontal).value(0));
        return axis != nullptr ? axis->titleText() : QString();
    }
    static QString StatsTitle(const CategoryAnalysisPage &page) {
        return page.findChild<QGroupBox *>("QuickStatsPanel")->title();
    }

    // Names and values not shown whole, and texts on one another.
    static QStringList ChartReadProblems(const CategoryAnalysisPage &page, bool percentages) {
        // Starts from the helper's own problem list. A label must equal a visible text exactly, so
        // a cut-off label counts as not shown.
        QStringList problems = ChartTextProblems(page.CatChart);
        const QStringList shown = TextsOf(VisibleChartTexts(page.CatChart));
        for (const QString &label : page.chartLabels()) {
            if (!shown.contains(label))
                problems.append(label + " is not shown whole");
        }
        for (double value : page.chartValues()) {
            // Values are looked for in the chart's own format, e.g. 8.62069 as a percentage must
            // appear as "8.6 %".
            const QString text = CategoryChartView::ValueText(value, percentages);
            if (!shown.contains(text))
                problems.append(text + " is not shown");
        }
        // The drawn texts are added only on failure, so a failing check prints what was actually
        // on screen.
        if (!problems.isEmpty())
            problems.append("shown: " + shown.join(" | "));
        return problems;
    }

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }
    void init() {
        // removeRecursively deletes the folder itself as well, so the next line makes it again.
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.path());
        values_ = SharedValues::forExecutable(dir_.filePath("quillory"));
        // Made before any test saves a tree file into it.
        QDir().mkpath(values_.DataDir);
        dialogs_.messages.clear();
        fetcher_ = std::make_unique<PageFetcher>(abort_, dialogs_, QString(), ProxyPolicy::System);
    }
    // Each page lives in a unique_ptr local to its test and is gone by now; the fetcher the page
    // was given goes next.
    void cleanup() { fetcher_.reset(); }

    void rootChartShowsAtStartUp() {
        // Three categories with items 206, 1074 and 1111; the largest caption must therefore name
        // category 3 with 1111.
        auto page = startPage(ManyCategoriesTree(3));
        QCOMPARE(page->chartTitle(), QString("All Categories"));
        QCOMPARE(page->chartLabels(), QStringList({"1: Collectibles & Vintage Things 1",
                                                   "2: Collectibles & Vintage Things 2",
                                                   "3: Collectibles & Vintage Things 3"}));
        QCOMPARE(page->chartValues(), QList<double>({206, 1074, 1111}));
        QVERIFY(page->LargestLabel->text().contains("Vintage Things 3 (1111)"));
        QVERIFY(dialogs_.messages.isEmpty());
        // Cleared, the chart is empty and the captions keep their case.
        page->CatAnClearBtn->click();
        QVERIFY(page->chartValues().isEmpty());
        // After clearing, the caption ends at the colon with no number.
        QCOMPARE(page->AverageLabel->text(), QString("Category Average Number of Items: "));
    }

    // No tree file was written, so there is no chart, no title and no message dialog.
    void emptyStartShowsNoChartAndNoMessage() {
        auto page = startPage({});
        QVERIFY(page->chartValues().isEmpty());
        QCOMPARE(page->chartTitle(), QString());
        QVERIFY(dialogs_.messages.isEmpty());
    }

    void percentageSwitchesAtOnce() {
        // Thirty-five top categories: enough rows for the chart to need scrolling.
        auto page = startPage(ManyCategoriesTree(35));
        // A top-level category: its one subcategory; then the root again.
        page->catViewClick(1);
        QCOMPARE(page->chartLabels(), QStringList("1: Other"));
        page->catViewClick(0);
        QCOMPARE(AxisTitle(*page), QString("Number of items"));
        QCOMPARE(StatsTitle(*page), QString("Quick Stats (in number of items)"));
        const QList<double> counts = page->chartValues();
        QCOMPARE(counts.size(), 35);

        // Checking the radio button alone switches units; no other click is needed.
        page->CatAnPercTotalRB->setChecked(true);
        QCOMPARE(page->chartTitle(), QString("All Categories"));
        QCOMPARE(AxisTitle(*page), QString("Percentage of total items (%)"));
        QCOMPARE(StatsTitle(*page), QString("Quick Stats (in % of total items)"));
        const QList<double> percentages = page->chartValues();
        QCOMPARE(percentages.size(), 35);
        QCOMPARE(percentages.first(), 8.6);
        double sum = 0;
        for (double value : percentages)
            sum += value;
        // Each value is rounded to one decimal, so each may be off by up to 0.05; 35 of them may
        // miss 100 by up to 35 × 0.05 = 1.75.
        QVERIFY2(qAbs(sum - 100) < 35 * 0.05, qPrintable(QString::number(sum)));
        // QTRY waits, since the drawn texts follow the values in a queued layout step.
        QTRY_VERIFY(TextsOf(VisibleChartTexts(page->CatChart)).contains("8.6 %"));

        // And back.
        page->CatAnItemCountsRB->setChecked(true);
        // The counts must equal those read before the switch exactly.
        QCOMPARE(page->chartValues(), counts);
        QCOMPARE(AxisTitle(*page), QString("Number of items"));
        QTRY_VERIFY(
            TextsOf(VisibleChartTexts(page->CatChart)).contains(QString::number(counts.first())));
    }

    void valueTexts_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("percentages");
        QTest::addColumn<QString>("text");
        // Counts are written whole with no grouping; percentages get one decimal and " %".
        QTest::newRow("count") << 1234567.0 << false << "1234567";
        QTest::newRow("percentage") << 8.62069 << true << "8.6 %";
        // A whole percentage shows no decimal, and 0.04 rounds to "0 %".
        QTest::newRow("whole percentage") << 100.0 << true << "100 %";
        QTest::newRow("tiny percentage") << 0.04 << true << "0 %";
    }
    void valueTexts() {
        QFETCH(double, value);
        QFETCH(bool, percentages);
        QFETCH(QString, text);
        QCOMPARE(CategoryChartView::ValueText(value, percentages), text);
    }

    // Every name and every value readable, nothing on top of another, in
    // both units; the chart scrolls rather than squeeze its rows.
    void everyLabelReads_data() {
        QTest::addColumn<int>("categories");
        QTest::addColumn<bool>("percentages");
        QTest::newRow("2 counts") << 2 << false;
        QTest::newRow("35 counts") << 35 << false;
        QTest::newRow("35 percentages") << 35 << true;
    }
    void everyLabelReads() {
        QFETCH(int, categories);
        QFETCH(bool, percentages);
        auto page = startPage(ManyCategoriesTree(categories));
        // With percentages false this only leaves the count button checked, the default.
        page->CatAnPercTotalRB->setChecked(percentages);
        QCOMPARE(page->chartLabels().size(), categories);
        // Nothing can be read from the chart before the plot area has a height.
        QTRY_VERIFY(page->CatChart->plotArea().height() > 0);
        // The axis range and the names follow the plot area in a queued call.
        QTRY_VERIFY2(ChartReadProblems(*page, percentages).isEmpty(),
                     qPrintable(ChartReadProblems(*page, percentages).join("\n")));
    }
};

// QTEST_MAIN makes a full application object, which the shown widgets need.
QTEST_MAIN(TestCategoryChart)
#include "test_category_chart.moc"

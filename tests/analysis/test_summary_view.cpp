/*
 * Drives the Summary window of the main form from end to end. Each test gets a fresh TMainForm
 * whose hot items grid holds CompletedRows, and presses the Summary button through openSummary. It
 * then checks the figures text, the price and week charts, saving, copying and the naming of the
 * search the table came from. ScriptedDialogs and ScriptedFileDialogs record each message and file
 * request and answer from queued values, so a test queues its answers before acting and reads back
 * what was asked. The window is found as a child of the form, so it goes away with the form in
 * cleanup.
 */
#include "analysis/search_summary.h"
#include "analysis/summary_view.h"
#include "app/main_form.h"
#include "search/hot_items_page.h"
#include "search/market_columns.h"
#include "search/search_address.h"
#include "support/chart_texts.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_file_dialogs.h"
#include "tables/grid.h"
#include "tables/table_files.h"

#include <QChartView>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

// The Summary window opened from the hot items page of the main window.
namespace {
// Captions of a completed-listings table; they are the first row of every table handed to
// setTable, whose first argument is their count.
const QStringList CompletedCaptions = {"Bids",     "Item #", "Price",     "BIN",
                                       "Shipping", "Ended",  "Item Title"};
// With these captions in place of "BIN" and "Ended", the summary reports current listings, as
// pressingAgainRefreshesAndEscapeCloses checks.
const QStringList CurrentCaptions = {"Bids",     "Item #", "Price",     "BIN Price",
                                     "Shipping", "Time",   "Item Title"};

// The price sits in a font tag whose colour CompletedRows uses to tell sold from unsold: green
// #006600 for sold, red #FF0000 for the unsold row; date, shipping and title link are the same in
// every row.
QStringList Row(int item, const QString &bids, const QString &price, const QString &colour) {
    return {
        bids,   QString::number(item), "<font color=\"" + colour + "\">" + price + "</font>", "-",
        "Free", "Nov 2, 2025",         "<a href=\"https://www.ebay.com/itm/1\">Lamp</a>"};
}

// Sold at 12, 18, 25, 31, 44 and 95 pounds, one unsold.
QList<QStringList> CompletedRows() {
    // The caption row goes first; item is incremented before use, so the sold rows are 101 to 106
    // and the unsold one is 107.
    QList<QStringList> rows{CompletedCaptions};
    int item = 100;
    for (const QString price : {"£12.00", "£18.00", "£25.00", "£31.00", "£44.00", "£95.00"})
        rows.append(Row(++item, "3", price, "#006600"));
    // The single unsold row makes sell-through 6 of 7, or 85.7%; its £9.00 is no sold price, so it
    // stays out of the histogram.
    rows.append(Row(++item, "0", "£9.00", "#FF0000"));
    return rows;
}

// Twelve sellers' sales over two weeks (Sunday 2025-12-28 and 2026-01-04),
// in a table with the market columns.
QList<QStringList> MarketRows() {
    // Each row has the 7 completed cells followed by 6 market cells, the fifth of which names the
    // seller.
    QList<QStringList> rows{CompletedCaptions + MarketCaptions()};
    // Rows 0 to 3 end Dec 30, in the week of Sunday Dec 28, at $10 to $13; rows 4 to 11 end Jan 5,
    // in the week of Jan 4, at $14 to $21; every row is green like the sold rows of CompletedRows.
    for (int i = 0; i < 12; ++i) {
        rows.append({"0", QString::number(300 + i),
                     "<font color=\"#006600\">$" + QString::number(10 + i) + ".00</font>", "-",
                     "Free", i < 4 ? "Dec 30, 2025" : "Jan 5, 2026",
                     "<a href=\"https://www.ebay.com/itm/1\">Lamp</a>", "Used",
                     "seller" + QString::number(i), "99.0", "10", "United States", "-"});
    }
    return rows;
}
} // namespace

// Holds one main form per test together with the scripted dialogs it is given; dir_ lasts the
// whole run and holds the path the form is created for.
class TestSummaryView : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    ScriptedDialogs dialogs_;
    ScriptedFileDialogs files_;
    std::unique_ptr<TMainForm> form_;

    Grid *hotGrid() { return form_->hotItemsPage->HotGrid; }
    // Looks the window up by object name, so it is null while the form has no such child.
    SummaryView *view() { return form_->findChild<SummaryView *>("SummaryWindow"); }

    // Returns null when the Summary button is disabled. After the click the window is looked up
    // anew and given files_, so its save requests reach the scripted file dialog; later presses
    // return the same window.
    SummaryView *openSummary() {
        QPushButton *button = form_->hotItemsPage->HotSummaryBtn;
        if (!button->isEnabled())
            return nullptr;
        button->click();
        SummaryView *summary = view();
        if (summary != nullptr)
            summary->setFileDialogs(&files_);
        return summary;
    }

private slots:
    void initTestCase() {
        // Test mode keeps QStandardPaths away from the user's real settings and data folders.
        QStandardPaths::setTestModeEnabled(true);
        // Weeks start on Sunday here, whatever the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // The queues are emptied so that answers or records left by an earlier test cannot reach this
    // one; the pager is switched to index 1 before the hot grid is filled.
    void init() {
        dialogs_.messages.clear();
        files_.requests.clear();
        files_.names.clear();
        TMainForm::Options options;
        options.showSplash = false;
        form_ = std::make_unique<TMainForm>(SharedValues::forExecutable(dir_.filePath("quillory")),
                                            dialogs_, options);
        form_->MainOfficePager->setCurrentIndex(1);
        hotGrid()->setTable(CompletedCaptions.size(), CompletedRows());
    }

    // Dropping the form also drops the Summary window found among its children, so no state of the
    // window carries into the next test.
    void cleanup() { form_.reset(); }

    void buttonShowsFiguresAndHistogram() {
        // Nothing shows the window before the button is pressed.
        QVERIFY(view() == nullptr || !view()->isVisible());
        SummaryView *summary = openSummary();
        QVERIFY(summary != nullptr);
        QVERIFY(summary->isVisible());
        const QString figures = summary->SummaryFigures->toPlainText();
        // The median £28.00 is the mean of the middle prices 25 and 31. The upper quartile £40.75
        // lies at position 3.75 of the six sorted prices: 31 + 0.75 × (44 − 31).
        for (const QString &text : QStringList{"Sell-through", "85.7% (6 of 7)", "Sold prices (6)",
                                               "£28.00", "Upper quartile", "£40.75"})
            QVERIFY2(figures.contains(text), qPrintable(text + "\n" + figures));
        // Prices from 12 to 95 in bars of 20 pounds.
        QCOMPARE(summary->barLabels(), QStringList({"0", "20", "40", "60", "80"}));
        // Bar 0 holds 12 and 18, bar 20 holds 25 and 31, bar 40 holds 44, bar 60 is empty and bar
        // 80 holds 95; the empty bar still gets its label.
        QCOMPARE(summary->barCounts(), QList<int>({2, 2, 1, 0, 1}));
        QVERIFY(summary->SummaryChartView->isVisible());
    }

    // At the window's size on an 800x600 screen no text of the chart covers another.
    void chartTextsDoNotOverlap() {
        SummaryView *summary = openSummary();
        QVERIFY(summary != nullptr);
        // 780 by 560 leaves room for the window frame on an 800 by 600 screen.
        summary->resize(780, 560);
        // Waiting for the window to be exposed and then processing events lets the layout place
        // the chart texts before their rectangles are read.
        QVERIFY(QTest::qWaitForWindowExposed(summary));
        QCoreApplication::processEvents();
        const QList<ChartText> texts = VisibleChartTexts(summary->SummaryChart);
        const QStringList shown = TextsOf(texts);
        // Every bar label must be on screen, so texts cannot be made to pass by being dropped.
        for (const QString &label : summary->barLabels())
            QVERIFY2(shown.contains(label), qPrintable(label + " | " + shown.join(" | ")));
        // Each pair of texts is compared once.
        for (int i = 0; i < texts.size(); ++i) {
            for (int k = i + 1; k < texts.size(); ++k)
                QVERIFY2(!texts[i].rect.intersects(texts[k].rect),
                         qPrintable(texts[i].text + " / " + texts[k].text));
        }
    }

    // Each row names the save menu action, the file name the scripted dialog returns and a line
    // the written file must contain.
    void saveWritesCsvAndHtml_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("CSV") << "Save as CSV"
                             << "summary.csv"
                             << "Sell-through,85.7% (6 of 7)";
        QTest::newRow("HTML") << "Save as HTML"
                              << "summary.html"
                              << "<td>Sell-through</td><td>85.7% (6 of 7)</td>";
    }
    void saveWritesCsvAndHtml() {
        QFETCH(QString, caption);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        SummaryView *summary = openSummary();
        QVERIFY(summary != nullptr);
        QTemporaryDir out;
        files_.names.enqueue(out.filePath(name));
        QAction *item = nullptr;
        // The loop keeps the last action whose text is the caption.
        for (QAction *action : summary->SummarySavePopup->actions())
            item = action->text() == caption ? action : item;
        QVERIFY(item != nullptr);
        item->trigger();
        // One file request is made, with the generic title and a proposed name taken from the type
        // the file name's extension stands for.
        QCOMPARE(files_.requests.size(), 1);
        QCOMPARE(files_.requests[0].title, "Save file...");
        QCOMPARE(files_.requests[0].proposedName, ProposedTableFileName(TableFileTypeOfName(name)));
        QFile file(out.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = DecodeText(file.readAll()).text;
        QVERIFY2(text.contains(expected), qPrintable(text));
        // A successful save shows no message at all.
        QVERIFY2(dialogs_.messages.isEmpty(), qPrintable(dialogs_.texts().join("\n")));
    }

    // A file that cannot be written gets the message a table save gets.
    void saveFailureIsShown() {
        SummaryView *summary = openSummary();
        QVERIFY(summary != nullptr);
        // The folder "no folder" does not exist in dir_, so the write must fail.
        const QString target = dir_.filePath("no folder/summary.csv");
        files_.names.enqueue(target);
        // SaveAs takes the menu caption directly, without going through the popup.
        summary->SaveAs("Save as CSV");
        QCOMPARE(dialogs_.messages.size(), 1);
        QCOMPARE(dialogs_.messages[0].icon, ScriptedDialogs::Icon::Error);
        QVERIFY2(dialogs_.messages[0].text.contains("summary.csv"),
                 qPrintable(dialogs_.messages[0].text));
        // A failed save leaves no partial file behind.
        QVERIFY(!QFile::exists(target));
    }

    void copyPutsTheTextOnTheClipboard() {
        SummaryView *summary = openSummary();
        QVERIFY(summary != nullptr);
        // Clearing first keeps text left from earlier on the clipboard from passing the check.
        QGuiApplication::clipboard()->clear();
        summary->SummaryCopyBtn->click();
        const QString copied = QGuiApplication::clipboard()->text();
        // The copied text uses two-space indented "label: value" lines and equals SummaryText of
        // the summary the window holds.
        QVERIFY2(copied.contains("  Sell-through: 85.7% (6 of 7)\n"), qPrintable(copied));
        QCOMPARE(copied, SummaryText(summary->summary()));
    }

    // After a search the summary names it while the table holds its listings
    // (also with rows deleted); a stopped search is a partial run. A table of
    // other listings comes from no known search.
    void namesTheSearchWhileTheTableHoldsIt() {
        // The window exists before Summary is first pressed, so searchEnded can reach it.
        SummaryView *summary = view();
        QVERIFY(summary != nullptr);
        SearchPlan plan;
        plan.site = "ebay.co.uk";
        plan.address =
            "https://www.ebay.co.uk/sch/i.html?LH_Complete=1&_nkw=brass%20lamp&_sacat=-1";
        plan.completed = true;
        // The Aborted outcome makes the run partial with the reason "Stopped"; the search words
        // come from the address's _nkw parameter, and the end time is shown in UTC.
        summary->searchEnded(plan, SearchOutcome::Aborted,
                             QDateTime(QDate(2026, 12, 13), QTime(22, 5), Qt::UTC));
        QCOMPARE(openSummary(), summary);
        QString figures = summary->SummaryFigures->toPlainText();
        for (const QString &text :
             QStringList{"brass lamp", "ebay.co.uk", "2026-12-13 22:05 UTC",
                         "partial run (Stopped)", "the search did not read all its pages"})
            QVERIFY2(figures.contains(text), qPrintable(text + "\n" + figures));
        QVERIFY(summary->summary().origin.partial == "Stopped");

        // With a data row deleted, the summary still names the search and adds a note about the
        // deletion.
        hotGrid()->removeDataRows(1, 1);
        openSummary();
        figures = summary->SummaryFigures->toPlainText();
        QVERIFY2(figures.contains("brass lamp") && figures.contains("rows were deleted after"),
                 qPrintable(figures));

        // A current-listings table holds none of the search's listings, so the search is no longer
        // named.
        hotGrid()->setTable(CurrentCaptions.size(),
                            {CurrentCaptions, {"2", "201", "$10.00", "-", "Free", "1d", "Lamp"}});
        openSummary();
        figures = summary->SummaryFigures->toPlainText();
        QVERIFY2(!figures.contains("brass lamp") &&
                     figures.contains("not known (not a search of this session)"),
                 qPrintable(figures));
    }

    // Sales by week as bars and their median price as a line; the window
    // names ten sellers, Copy all of them.
    void weeksChartAndSellers() {
        // The column count is the size of the caption row, 13.
        hotGrid()->setTable(int(MarketRows().first().size()), MarketRows());
        SummaryView *summary = openSummary();
        QVERIFY(summary != nullptr);
        // Each week is labelled with the month and day of its Sunday.
        QCOMPARE(summary->weekLabels(), QStringList({"12-28", "01-04"}));
        QCOMPARE(summary->weekCounts(), QList<int>({4, 8}));
        // $10 to $13 give a median of (11 + 12) / 2 = 11.5; $14 to $21 give (17 + 18) / 2 = 17.5.
        QCOMPARE(summary->weekMedians(), QList<double>({11.5, 17.5}));
        const QString figures = summary->SummaryFigures->toPlainText();
        // One sale each: the highest totals first, seller11 to seller2.
        QVERIFY2(figures.contains("seller11") && figures.contains("seller2") &&
                     !figures.contains("seller0") && figures.contains("More sellers"),
                 qPrintable(figures));
        summary->SummaryCopyBtn->click();
        const QString copied = QGuiApplication::clipboard()->text();
        // The copied text lists all twelve sellers and has no "More sellers" line.
        QVERIFY2(copied.contains("  seller0: 1 sold") && !copied.contains("More sellers"),
                 qPrintable(copied));

        summary->resize(780, 560);
        // Index 1 of the chart tabs shows the week chart, which is only visible and laid out once
        // selected.
        summary->SummaryCharts->setCurrentIndex(1);
        QVERIFY(QTest::qWaitForWindowExposed(summary));
        QCoreApplication::processEvents();
        QVERIFY(summary->SummaryWeekChartView->isVisible());
        const QList<ChartText> texts = VisibleChartTexts(summary->SummaryWeekChart);
        const QStringList shown = TextsOf(texts);
        for (const QString &label : summary->weekLabels())
            QVERIFY2(shown.contains(label), qPrintable(label + " | " + shown.join(" | ")));
        for (int i = 0; i < texts.size(); ++i) {
            for (int k = i + 1; k < texts.size(); ++k)
                QVERIFY2(!texts[i].rect.intersects(texts[k].rect),
                         qPrintable(texts[i].text + " / " + texts[k].text));
        }
    }

    // The window shows the table as it was when Summary was pressed; pressing
    // it again reads the table anew. Escape closes it.
    void pressingAgainRefreshesAndEscapeCloses() {
        // The first press reads CompletedRows.
        SummaryView *summary = openSummary();
        QVERIFY(summary != nullptr);
        hotGrid()->setTable(CurrentCaptions.size(),
                            {CurrentCaptions,
                             {"2", "201", "$10.00", "-", "Free", "1d", "Lamp"},
                             {"0", "202", "$30.00", "-", "Free", "2d", "Lamp"}});
        // Replacing the table leaves the figures as they were until Summary is pressed again.
        QVERIFY(summary->SummaryFigures->toPlainText().contains("Sell-through"));
        QCOMPARE(openSummary(), summary);
        const QString figures = summary->SummaryFigures->toPlainText();
        // The two prices 10 and 30 give $20.00 as both mean and median.
        QVERIFY2(figures.contains("Current listings") && figures.contains("$20.00") &&
                     !figures.contains("Sell-through"),
                 qPrintable(figures));
        // With no sold prices there are no bars, so the stack shows the explaining label instead
        // of the chart.
        QVERIFY(summary->barCounts().isEmpty());
        auto *stack = qobject_cast<QStackedWidget *>(summary->SummaryNoChartLabel->parentWidget());
        QCOMPARE(stack->currentWidget(), summary->SummaryNoChartLabel);
        QVERIFY(!summary->SummaryNoChartLabel->text().isEmpty());

        QVERIFY(QTest::qWaitForWindowExposed(summary));
        // Escape hides the window.
        QTest::keyClick(summary, Qt::Key_Escape);
        QVERIFY(!summary->isVisible());
    }
};

QTEST_MAIN(TestSummaryView)
#include "test_summary_view.moc"

// Text from pages, answers and files that names a local file, shown by every
// window that shows such text: none of them may open the file. Each window
// that shows outside text adds its sink here.
#include "analysis/summary_view.h"
#include "base/abort_flag.h"
#include "base/message_box_dialogs.h"
#include "history/history_page.h"
#include "history/history_store.h"
#include "history/run_diff.h"
#include "history/run_diff_view.h"
#include "support/fixture_server.h"
#include "support/open_spy.h"
#include "support/scripted_dialogs.h"
#include "tables/grid.h"
#include "tables/grid_view.h"
#include "tables/table_files.h"
#include "tools/category_analysis.h"
#include "tools/category_chart_view.h"
#include "tools/tool_tree_view.h"
#include "web/page_fetcher.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolTip>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace {
// Where outside text reaches the screen.
enum class Sink {
    SummaryWindow,   // prices of a loaded or searched table: figures, chart and axis titles
    DownloadMessage, // a failed download's message box, with the server's reason phrase
    FileNameMessage, // a table file's message box, with the file's name
    CellToolTip,     // the tooltip of a cut table cell
    TreeToolTip,     // the tooltip of a cut tree node
    CategoryChart,   // the category chart: title, bar names, Quick Stats
    HistoryTab, // the History tab (search list, its tooltips, chart title) and a run comparison
};

// Markup naming the file %1 in the ways a rich-text layout would load it.
const QStringList HostileTexts = {
    QStringLiteral("<img src=\"%1\">"),
    QStringLiteral("<a href=\"#top\"><img src=\"%1\" width=64></a>"),
    QStringLiteral("<style>@import url(%1);</style><span style=\"background-image: url(%1)\">x"),
    QStringLiteral("<img src=\"file:%1\">"),
};

// A tooltip now on screen, laid out and painted.
bool PaintShownToolTip() {
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return !widget->grab().isNull();
    }
    return false;
}

// Asks a widget for its tooltip at a point, as hovering does.
void HoverFor(QWidget *widget, const QPoint &at) {
    QHelpEvent event(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
}

bool Paint(QWidget &widget) {
    widget.resize(800, 600);
    widget.show();
    QApplication::setActiveWindow(&widget);
    return QTest::qWaitForWindowExposed(&widget) && !widget.grab().isNull();
}
} // namespace

Q_DECLARE_METATYPE(Sink)

class TestOutsideText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QImage red(64, 64, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(dir_.filePath("red.png")));
        // A file name holds no "/": relative names are read from here.
        QVERIFY(QDir::setCurrent(dir_.path()));
        QVERIFY(QDir(dir_.path()).mkpath("files"));
        spy_ = std::make_unique<OpenSpy>(dir_.path());
        QVERIFY(spy_->isWatching());
        QVERIFY(server_.start());
        server_.useAsProxy();
    }

    void cleanup() {
        QToolTip::hideText();
        for (QWidget *widget : QApplication::topLevelWidgets())
            widget->close();
    }

    void outsideTextOpensNoFile_data() {
        QTest::addColumn<Sink>("sink");
        QTest::addColumn<QString>("text");
        const QList<QPair<Sink, QString>> sinks = {
            {Sink::SummaryWindow, "summary"},     {Sink::DownloadMessage, "download"},
            {Sink::FileNameMessage, "file name"}, {Sink::CellToolTip, "cell tooltip"},
            {Sink::TreeToolTip, "tree tooltip"},  {Sink::CategoryChart, "category chart"},
            {Sink::HistoryTab, "history"},
        };
        for (const auto &[sink, name] : sinks) {
            // A file's name can hold no "/", so it names the file relatively.
            const QString file = sink == Sink::FileNameMessage ? QStringLiteral("red.png")
                                                               : dir_.filePath("red.png");
            for (int i = 0; i < HostileTexts.size(); ++i) {
                const QString text = HostileTexts.at(i).arg(file);
                if (sink == Sink::FileNameMessage && text.contains(u'/'))
                    continue;
                QTest::addRow("%s, markup %d", qPrintable(name), i + 1) << sink << text;
            }
        }
    }
    void outsideTextOpensNoFile() {
        QFETCH(Sink, sink);
        QFETCH(QString, text);
        spy_->opened();
        switch (sink) {
        case Sink::SummaryWindow:
            showSummary(text);
            break;
        case Sink::DownloadMessage:
            showMessage(failedDownloadMessage(text), text);
            break;
        case Sink::FileNameMessage:
            showMessage(fileNameMessage(text), text);
            break;
        case Sink::CellToolTip:
            showCellToolTip(text);
            break;
        case Sink::TreeToolTip:
            showTreeToolTip(text);
            break;
        case Sink::CategoryChart:
            showCategoryChart(text);
            break;
        case Sink::HistoryTab:
            showHistory(text);
            break;
        }
        QCOMPARE(spy_->opened(), QStringList());
    }

private:
    // A completed search whose price cells hold the markup as page text.
    void showSummary(const QString &text) {
        const QString escaped = text.toHtmlEscaped();
        Grid table;
        // The market cells (seller, condition, location) reach the summary's
        // sections as the page wrote them.
        table.setTable(10, {{"Bids", "Item #", "Price", "BIN", "Shipping", "Ended", "Item Title",
                             "Condition", "Seller", "Location"},
                            {"1", "101", "<font color=\"#006600\">" + escaped + "$25.00</font>",
                             "-", "Free", "Nov 2, 2025", escaped, escaped, escaped, escaped},
                            {"2", "102", "<font color=\"#006600\">$30.00</font>", "-", "Free",
                             "Nov 3, 2025", "Lamp", "Used", text, text}});
        ScriptedDialogs dialogs;
        QString workingDir = dir_.path();
        SummaryView view(table, dialogs, workingDir);
        view.showSummary();
        QVERIFY(Paint(view));
    }

    // The message of a download whose answer's status line carries the text.
    QString failedDownloadMessage(const QString &text) {
        const QString address = QStringLiteral("https://www.ebay.com/sch/i.html?_nkw=lamp");
        FixtureRoute route = FixtureRoute::exact(address, "<html></html>");
        route.status = 418;
        route.reason = text.toUtf8();
        server_.clearRoutes();
        server_.addRoute(route);
        AbortFlag abort;
        ScriptedDialogs dialogs;
        PageFetcher fetcher(abort, dialogs, QString(), ProxyPolicy::System);
        Download download;
        fetcher.FetchPage(address, &download, FetchMessages::Quiet);
        return download.failureText;
    }

    // The message of a table file that is no table, named by the text.
    QString fileNameMessage(const QString &text) {
        // Not in the folder the spy watches: only the message may not open a file there.
        const QString path = dir_.filePath("files/" + text + ".grd");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("no table") < 0)
            return QString();
        file.close();
        Grid table;
        ScriptedDialogs dialogs;
        LoadTable(table, path, TableFileType::Grd, dialogs);
        QFile::remove(path);
        return dialogs.texts().join(QLatin1Char('\n'));
    }

    void showMessage(const QString &message, const QString &text) {
        // The message quotes the text, or this row would show nothing.
        QVERIFY2(message.contains(text), qPrintable(message));
        const std::unique_ptr<QMessageBox> box =
            MakeMessageBox(nullptr, QMessageBox::Critical, message);
        QCOMPARE(box->textFormat(), Qt::PlainText);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        QVERIFY(!box->grab().isNull());
    }

    void showCellToolTip(const QString &text) {
        Grid grid;
        grid.resetToEmpty(3);
        // A narrow column between two others: the last one takes the room left.
        grid.setDataRows({{"1", "Lamp " + text.toHtmlEscaped() + QString(40, u'x'), "1"}});
        GridView view(&grid);
        QVERIFY(Paint(view));
        view.table()->setColumnWidth(1, 60);
        HoverFor(view.table()->viewport(),
                 view.table()->visualRect(view.table()->model()->index(0, 1)).center());
        QVERIFY(PaintShownToolTip());
    }

    void showTreeToolTip(const QString &text) {
        // One column: a node's text is not split into fields at its ";".
        ToolTreeView tree({"Category"});
        tree.setNodes({{0, "All"}, {1, text.toHtmlEscaped() + QString(200, u'x')}});
        tree.expandTopNode();
        QVERIFY(Paint(tree));
        tree.header()->setStretchLastSection(false);
        tree.setColumnWidth(0, 160);
        const QTreeWidgetItem *node = tree.itemAtIndex(1);
        QVERIFY(node != nullptr);
        HoverFor(tree.viewport(), tree.visualItemRect(node).topLeft() + QPoint(20, 4));
        QVERIFY(PaintShownToolTip());
    }

    void showCategoryChart(const QString &text) {
        CategoryChartView chart;
        CategoryStats stats;
        stats.title = text;
        stats.bars = {{5, "1", text}, {3, "2", "Lamps"}};
        stats.largestText = text;
        stats.smallestText = text;
        stats.averageText = text;
        chart.showStats(stats, false);
        QVERIFY(Paint(chart));
    }

    // A stored search named by the text, two runs whose titles hold it, compared.
    void showHistory(const QString &text) {
        QTemporaryDir storeDir; // not watched: only the page may not open a file
        QString error;
        auto store = HistoryStore::open(storeDir.filePath("history.sqlite"), &error);
        QVERIFY2(store, qPrintable(error));
        RunRecord runs[2];
        for (int i = 0; i < 2; ++i) {
            runs[i].search = {"ebay.com", "keyword", text, "-1", false, false, "0", false};
            runs[i].ranAt = QDateTime(QDate(2026, 12, 1 + i), QTime(9, 0), Qt::UTC);
            runs[i].captions = {"Item #", "Price", "Item Title"};
            runs[i].rows = {
                {QString::number(i), "$" + QString::number(i + 1), text.toHtmlEscaped()}};
            runs[i].figures.listings = i + 1;
            QVERIFY(store->storeRun(runs[i]));
        }
        ScriptedDialogs dialogs;
        HistoryPage page(dialogs, [&store](QString *) { return store.get(); });
        QVERIFY(Paint(page));
        QTreeWidget *tree = page.HistorySearchTree;
        HoverFor(tree->viewport(), tree->visualItemRect(tree->topLevelItem(0)).center());
        PaintShownToolTip();
        QVERIFY(
            !ShowRunDiff(nullptr, runs[0], runs[1], DiffRuns(runs[0], runs[1]))->grab().isNull());
        // A store that cannot be opened: its reason (a server's message) in the label.
        HistoryPage failed(dialogs, [&text](QString *why) {
            *why = text;
            return nullptr;
        });
        failed.refresh();
        QVERIFY(failed.HistoryStoreLabel->text().endsWith(text));
        QVERIFY(Paint(failed));
    }

    QTemporaryDir dir_;
    std::unique_ptr<OpenSpy> spy_;
    FixtureServer server_;
};

QTEST_MAIN(TestOutsideText)
#include "test_outside_text.moc"

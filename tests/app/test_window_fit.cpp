/*
 * Checks that the main window, at its 800 by 600 first-start size, shows its captions, cells,
 * status texts, tabs, trees and chart labels whole. initTestCase starts a fixture server for the
 * demo's pages and writes a 35-category tree and a best-sellers list for the program. It then
 * builds one TMainForm that every later test shares, so each test selects its own pages and puts
 * back what it changes, such as window size, check boxes and grid contents. VerifyReadable is the
 * common check: each visible button, label and header section of a page must be wide enough for
 * its text. Cells are checked by asking the table's delegate for a tooltip, where an empty one
 * counts as a whole cell.
 */
#include "analysis/filter_panel_view.h"
#include "analysis/word_counts_page.h"
#include "app/main_form.h"
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "search/category_search_page.h"
#include "search/hot_items_page.h"
#include "search/hot_table.h"
#include "search/keyword_search_page.h"
#include "support/chart_texts.h"
#include "support/fixture_server.h"
#include "support/fixtures_dir.h"
#include "support/scripted_dialogs.h"
#include "tables/find_bar_view.h"
#include "tables/grid.h"
#include "tables/grid_view.h"
#include "tables/html_cell_delegate.h"
#include "tables/status_bar_view.h"
#include "tools/category_analysis_page.h"
#include "tools/list_tool_page.h"
#include "tools/tool_tree_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxyFactory>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {
// Two count columns after the title, "Sold" and "Watchers", as a listing
// layout with those counts gives them.
void AddCountColumns(Grid &grid) {
    // Copies every data row, starting at 1 because row 0 holds the captions, and appends two
    // counts. Row 1 gets 137 and 1009, row 2 gets 274 and 2018, so the new columns hold numbers of
    // growing width.
    QList<QStringList> rows;
    for (int row = 1; row < grid.rows(); ++row) {
        QStringList cells;
        for (int column = 0; column < grid.cols(); ++column)
            cells.append(grid.cell(column, row));
        cells << QString::number(row * 137) << QString::number(row * 1009);
        rows.append(cells);
    }
    QStringList captions;
    for (int column = 0; column < grid.cols(); ++column)
        captions.append(grid.cell(column, 0));
    captions << "Sold"
             << "Watchers";
    // The grid is emptied to the wider column count before the captions and then the copied rows
    // are put back.
    grid.resetToEmpty(captions.size());
    grid.setCaptions(captions);
    grid.setDataRows(rows);
}
} // namespace

// The window at its first-start size: what the user must be able to read.
class TestWindowFit : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    ScriptedDialogs dialogs_;
    FixtureServer server_;
    // Declared last, form_ is destroyed first, before the server, the dialogs it reports to and
    // the directory holding its files.
    std::unique_ptr<TMainForm> form_;

    // The option a view gives its delegate for a cell.
    static QStyleOptionViewItem CellOption(const QTableView *table, const QModelIndex &index) {
        // Built as the view builds it, with the cell's current rectangle, so toolTipFor measures
        // the text against the width the cell has now.
        QStyleOptionViewItem option;
        option.initFrom(table);
        option.widget = table;
        option.font = table->font();
        option.rect = table->visualRect(index);
        return option;
    }
    static void VerifyInside(const QWidget *widget, const QWidget *page) {
        // The widget's rectangle in page coordinates. A 100 by 20 button whose corner maps to
        // (700, 10) in a 750 px wide page reaches x 799 and fails.
        const QRect inPage(widget->mapTo(page, QPoint(0, 0)), widget->size());
        QVERIFY2(page->rect().contains(inPage),
                 qPrintable(widget->objectName() + " lies outside its page"));
    }

    // Every caption of the page in full: buttons, labels and (unless told
    // otherwise) column headers.
    static void VerifyReadable(QWidget *page, bool headers = true) {
        // Waits until the page is shown, as the callers switch pages just before calling this.
        QTRY_VERIFY(page->isVisible());
        // findChildren searches every level below the page, so buttons inside group boxes and
        // panels are checked too.
        for (QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
            if (!button->isVisible() || button->text().isEmpty())
                continue;
            // A radio button or check box also needs room for its mark.
            const int needed = qobject_cast<QPushButton *>(button) != nullptr
                                   ? button->fontMetrics().horizontalAdvance(button->text())
                                   : button->sizeHint().width();
            QVERIFY2(button->width() >= needed, qPrintable(button->text() + " is cut"));
            VerifyInside(button, page);
        }
        for (QLabel *label : page->findChildren<QLabel *>()) {
            // Word-wrapped labels may take more lines, so their width alone says nothing about a
            // cut; hidden and empty labels show nothing.
            if (!label->isVisible() || label->wordWrap() || label->text().isEmpty())
                continue;
            // Also right for rich text, whose markup takes no room.
            QVERIFY2(label->width() >= label->minimumSizeHint().width(),
                     qPrintable(label->text() + " is cut"));
        }
        for (QHeaderView *header : page->findChildren<QHeaderView *>()) {
            if (!headers || !header->isVisible())
                continue;
            // The style's margin applies on each side of a section: a 90 px section with a 4 px
            // margin leaves 82 px for the caption.
            const int margin =
                header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            // A header that wraps its captions may use its lines.
            const bool wraps = header->defaultAlignment() & Qt::TextWordWrap;
            for (int section = 0; section < header->count(); ++section) {
                // A column the user (or the default choice) hides shows nothing.
                if (header->isSectionHidden(section))
                    continue;
                const QString caption =
                    header->model()->headerData(section, header->orientation()).toString();
                // The 1000 px height lets only the width bound the text; the needed height is
                // compared with the header's own height instead.
                const QRect room(0, 0, header->sectionSize(section) - 2 * margin, 1000);
                const QRect needed =
                    header->fontMetrics().boundingRect(room, wraps ? Qt::TextWordWrap : 0, caption);
                QVERIFY2(needed.width() <= room.width() && needed.height() <= header->height(),
                         qPrintable(caption + " does not fit its header"));
            }
        }
    }

private slots:
    void initTestCase() {
        // Searches read the demo's pages; the category analysis holds 35 categories.
        QVERIFY(server_.start());
        QVERIFY(server_.loadRouteFile(FixturePath("demo/routes.txt")));
        server_.useAsProxy();
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        // Paths are taken from a program placed in the temporary directory, and the form built
        // below is given the same values.
        const SharedValues values = SharedValues::forExecutable(dir_.filePath("quillory"));
        QDir().mkpath(values.DataDir);
        // SaveTreeFile answers with an error text, which is empty on success.
        QVERIFY(
            SaveTreeFile(values.DataDir + "ebaycom_cats.qdf", ManyCategoriesTree(35)).isEmpty());
        // Best sellers read the first category of the list beside the program.
        QFile list(values.AppDir + "catanalysisdata.txt");
        QVERIFY(list.open(QIODevice::WriteOnly));
        // One category line of the list, ended by CR LF.
        list.write("ebay.com|Antiques and Architectural Salvage|20081{Antiquities|37903|"
                   "https://www.ebay.com/sch/i.html?_sacat=37903^}\r\n");
        list.close();
        TMainForm::Options options;
        options.showSplash = false;
        // The one window every test below uses; each test selects its pages and puts back what it
        // changes.
        form_ = std::make_unique<TMainForm>(values, dialogs_, options);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        // The first-start size the layout checks are meant for; tests that resize the window
        // return it to this size.
        QCOMPARE(form_->size(), QSize(800, 600));
        // The second page of the main pager holds the search forms and data pages, and its third
        // page holds the tools, as the tests below select them.
        form_->MainOfficePager->setCurrentIndex(1);
    }

    // Shipping texts may give way to keep the title in view; a cut one shows
    // its whole text as a tooltip.
    void hotItemsCellsReadable_data() {
        // All rows ask for the whole text; a row with whole false would accept a cut cell as long
        // as its tooltip gives the full text.
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("whole");
        QTest::newRow("bids") << ColBids << true;
        QTest::newRow("item number") << ColItem << true;
        QTest::newRow("price") << ColPrice << true;
        QTest::newRow("buy it now") << ColBIN << true;
        QTest::newRow("shipping") << ColShip << true;
        QTest::newRow("time") << ColTime << true;
        QTest::newRow("sold") << ColSold << true;
        QTest::newRow("watchers") << ColWatchers << true;
    }
    void hotItemsCellsReadable() {
        QFETCH(int, column);
        QFETCH(bool, whole);
        HotItemsPage *page = form_->hotItemsPage;
        form_->DataPager->setCurrentWidget(page);
        page->SetHotGrid(ListingKind::Current);
        HotListing listing;
        listing.bids = "125";
        listing.item = "256123456789";
        listing.price = "$1,234.56";
        listing.bin = "Buy It Now";
        listing.ship = "+$14.95 shipping";
        listing.time = "12/31/2016 10:22:10 PM";
        listing.quantitySold = "12345";
        listing.watchers = "1234";
        listing.titleLink = "<a href=\"http://www.ebay.com/itm/256123456789\">Vintage brass table "
                            "lamp with pleated linen shade, rewired, works great</a>";
        QVERIFY(AddHotRow(*page->HotGrid, listing, 0));
        // Column widths are fitted after events are handled, so the test waits for the title
        // column to get a width.
        QTRY_VERIFY(page->hotGridView->table()->columnWidth(ColTitle) > 0);

        QTableView *table = page->hotGridView->table();
        // Model rows start at the first data row, while Grid::cell counts the caption row as 0, so
        // index(0, c) and cell(c, 1) are the same cell.
        const QModelIndex cell = page->HotGrid->index(0, column);
        // The text's width in the table's own font, the width the column must reach.
        const int textWidth = table->fontMetrics().horizontalAdvance(cell.data().toString());
        const QString tooltip =
            page->hotGridView->cellDelegate()->toolTipFor(CellOption(table, cell), cell);
        if (!whole && !tooltip.isEmpty()) {
            QCOMPARE(tooltip, cell.data().toString());
            return;
        }
        QVERIFY2(table->columnWidth(column) >= textWidth,
                 qPrintable(QString("column %1 is %2 px for a %3 px text")
                                .arg(column)
                                .arg(table->columnWidth(column))
                                .arg(textWidth)));
        // The delegate agrees: the cell is not cut, so it needs no tooltip.
        QCOMPARE(page->hotGridView->cellDelegate()->toolTipFor(CellOption(table, cell), cell),
                 QString());
        // Row 0 of the grid holds the caption, which the column must also fit in the header's
        // font.
        const QString caption = page->HotGrid->cell(column, 0);
        QVERIFY(table->columnWidth(column) >=
                table->horizontalHeader()->fontMetrics().horizontalAdvance(caption));
    }

    void cutTitleShowsItsTextAsTooltip() {
        // Uses the row hotItemsCellsReadable added: QtTest runs the slots in the order they are
        // declared, and every test shares form_.
        HotItemsPage *page = form_->hotItemsPage;
        QTableView *table = page->hotGridView->table();
        QVERIFY(table->columnWidth(ColTitle) >= HotItemsPage::ReadableTitleWidth);
        const QModelIndex title = page->HotGrid->index(0, ColTitle);
        // At 60 px the long title is cut, and the tooltip gives its plain text without the link
        // around it.
        table->setColumnWidth(ColTitle, 60);
        QCOMPARE(
            page->hotGridView->cellDelegate()->toolTipFor(CellOption(table, title), title),
            QString("Vintage brass table lamp with pleated linen shade, rewired, works great"));
    }

    void wordCountsHeadersAndButtonsReadable() {
        WordCountsPage *page = form_->wordCountsPage;
        form_->DataPager->setCurrentWidget(page);
        page->SetWordGrid(true, form_->hotItemsPage->tableWidth());
        QTableView *table = page->wordGridView->table();
        QHeaderView *header = table->horizontalHeader();
        QTRY_VERIFY(table->columnWidth(0) > 0);
        // Six columns, each caption measured with word wrap because this table's headers wrap.
        QCOMPARE(page->WordGrid->cols(), 6);
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int column = 0; column < page->WordGrid->cols(); ++column) {
            const QString caption = page->WordGrid->cell(column, 0);
            const QRect room(0, 0, header->sectionSize(column) - 2 * margin, 1000);
            const QRect needed =
                header->fontMetrics().boundingRect(room, Qt::TextWordWrap, caption);
            QVERIFY2(needed.width() <= room.width() && needed.height() <= header->height(),
                     qPrintable(caption + " does not fit its header"));
        }
        // Each visible button must hold its text's width and lie inside the page. For a check box
        // the text alone is measured here, so UseHitDataCB is checked again below against its size
        // hint, which includes its mark.
        for (QWidget *control : page->findChildren<QAbstractButton *>()) {
            if (!control->isVisible())
                continue;
            auto *button = static_cast<QAbstractButton *>(control);
            QVERIFY2(button->width() >= button->fontMetrics().horizontalAdvance(button->text()),
                     qPrintable(button->objectName() + " is cut"));
            VerifyInside(button, page);
        }
        QVERIFY(page->UseHitDataCB->width() >= page->UseHitDataCB->sizeHint().width());
    }

    void toolPagesReadable_data() {
        QTest::addColumn<int>("page");
        // Data functions run after initTestCase, so form_ exists here and gives one row per tool
        // tab, named by its tab text.
        for (int page = 0; page < form_->ToolsOfficePager->count(); ++page)
            QTest::newRow(qPrintable(form_->ToolsOfficePager->tabText(page))) << page;
    }
    void toolPagesReadable() {
        QFETCH(int, page);
        form_->MainOfficePager->setCurrentIndex(2);
        form_->ToolsOfficePager->setCurrentIndex(page);
        VerifyReadable(form_->ToolsOfficePager->currentWidget());
    }

    // The tool pages' controls start at the same place on every page: the
    // top-left corner of what each page shows is its margin.
    void toolPagesShareTheirMargins() {
        form_->MainOfficePager->setCurrentIndex(2);
        QList<QPoint> starts;
        for (int index = 0; index < form_->ToolsOfficePager->count(); ++index) {
            form_->ToolsOfficePager->setCurrentIndex(index);
            QWidget *page = form_->ToolsOfficePager->currentWidget();
            QTRY_VERIFY(page->isVisible());
            // Starts at the page's size so that any visible child lowers it: children at (9, 12)
            // and (11, 9) give (9, 9).
            QPoint start(page->width(), page->height());
            // Only direct children count, since the margin is where the page's own layout places
            // its first controls.
            for (QWidget *child : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (!child->isVisible())
                    continue;
                start.setX(std::min(start.x(), child->x()));
                start.setY(std::min(start.y(), child->y()));
            }
            starts.append(start);
        }
        for (const QPoint &start : starts)
            QCOMPARE(start, starts.first());
    }

    void searchPagesReadable_data() {
        QTest::addColumn<int>("page");
        QTest::newRow("keyword") << 0;
        QTest::newRow("category") << 1;
    }
    void searchPagesReadable() {
        QFETCH(int, page);
        form_->MainOfficePager->setCurrentIndex(1);
        form_->HotItemsSearchOfficePager->setCurrentIndex(page);
        VerifyReadable(form_->HotItemsSearchOfficePager->currentWidget());
    }

    // The hot items columns scroll sideways and the word counts headers
    // wrap; their own tests above read them.
    void dataPagesReadable_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("headers");
        QTest::newRow("hot items") << 0 << false;
        QTest::newRow("hit counts") << 1 << true;
        QTest::newRow("word counts") << 2 << false;
    }
    void dataPagesReadable() {
        QFETCH(int, page);
        QFETCH(bool, headers);
        form_->MainOfficePager->setCurrentIndex(1);
        form_->DataPager->setCurrentIndex(page);
        VerifyReadable(form_->DataPager->currentWidget(), headers);
    }

    // The filter panel beside the search form: every check box, label, list
    // and tab reads whole on each of its pages.
    // With every row ticked both tabs carry their longest marked texts.
    void filterPanelReadable_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("listing") << 0 << false;
        QTest::newRow("condition, seller, delivery") << 1 << false;
        QTest::newRow("listing, tabs marked") << 0 << true;
        QTest::newRow("condition, seller, delivery, tabs marked") << 1 << true;
    }
    void filterPanelReadable() {
        QFETCH(int, page);
        QFETCH(bool, ticked);
        form_->MainOfficePager->setCurrentIndex(1);
        form_->DataPager->setCurrentWidget(form_->hotItemsPage);
        // The search form is shown, because its button offers to hide it.
        QVERIFY(form_->SearchPaneBtn->text().startsWith("Hide"));
        auto *panel = form_->findChild<FilterPanelView *>("FilterPanel");
        QVERIFY(panel != nullptr);
        form_->hotItemsPage->HotFilterBtn->setChecked(true);
        // The fourteen rows listed here, all ticked or all cleared together according to the data
        // row.
        const QList<QCheckBox *> rows = {
            panel->TitleCB,         panel->BidsCB,        panel->SoldCB,     panel->WatchersCB,
            panel->PriceCB,         panel->BINCB,         panel->ShipCB,     panel->TimeCB,
            panel->ConditionCB,     panel->SellerCB,      panel->FeedbackCB, panel->FeedbackCountCB,
            panel->OfferAcceptedCB, panel->FreeDeliveryCB};
        for (QCheckBox *row : rows)
            row->setChecked(ticked);
        // Tab 1's caption ends in " (6)" exactly when the rows are ticked, matching the six rows
        // from ConditionCB to FreeDeliveryCB.
        QCOMPARE(panel->pages()->tabText(1).endsWith(" (6)"), ticked);
        panel->pages()->setCurrentIndex(page);
        VerifyReadable(panel);
        VerifyInside(panel, form_->hotItemsPage);
        for (QComboBox *box : panel->findChildren<QComboBox *>()) {
            if (!box->isVisible())
                continue;
            // A list shows its longest item whole; a box to type in has room to.
            const int needed =
                box->isEditable() ? box->minimumSizeHint().width() : box->sizeHint().width();
            QVERIFY2(box->width() >= needed, qPrintable(box->objectName() + " is cut"));
            VerifyInside(box, panel);
        }
        QTabBar *tabs = panel->pages()->tabBar();
        // Strictly wider than the text, which leaves room for the tab's own padding.
        for (int tab = 0; tab < tabs->count(); ++tab)
            QVERIFY2(tabs->tabRect(tab).width() >
                         tabs->fontMetrics().horizontalAdvance(tabs->tabText(tab)),
                     qPrintable(tabs->tabText(tab) + " is cut"));
        // No tab pushed out of sight behind scroll arrows.
        for (int tab = 0; tab < tabs->count(); ++tab)
            QVERIFY2(tabs->rect().contains(tabs->tabRect(tab)),
                     qPrintable(tabs->tabText(tab) + " lies outside the tab bar"));
        // Cleared and hidden again, so the shared window is left as the test found it.
        for (QCheckBox *row : rows)
            row->setChecked(false);
        form_->hotItemsPage->HotFilterBtn->setChecked(false);
    }

    void listingsPerPageLabelReadable() {
        form_->MainOfficePager->setCurrentIndex(1);
        form_->HotItemsSearchOfficePager->setCurrentWidget(form_->categoryPage);
        auto *label = form_->categoryPage->findChild<QLabel *>("CatListingsPerPageLabel");
        QVERIFY(label != nullptr);
        QTRY_VERIFY(label->isVisible());
        // The full text is checked first, so the width below is measured against the whole text.
        QCOMPARE(label->text(), QString("(240 listings per page)"));
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
        VerifyInside(label, form_->categoryPage);
    }

    // A search as the user makes it, with the demo's realistic rows: the
    // search form stays where it is, the table starts at its first column
    // and scrolls sideways to the rest, every caption and panel reads whole,
    // and so does every cell but the title's (which is wide enough to read).
    // Current listings have the Sold and Watchers columns after the title; a
    // completed table given two such columns keeps the rule too.
    void hotItemsAfterSearch_data() {
        QTest::addColumn<bool>("completed");
        QTest::addColumn<bool>("counts");
        QTest::newRow("current, with sold and watchers") << false << false;
        QTest::newRow("completed") << true << false;
        QTest::newRow("completed, with two count columns") << true << true;
    }
    void hotItemsAfterSearch() {
        QFETCH(bool, completed);
        QFETCH(bool, counts);
        form_->MainOfficePager->setCurrentIndex(1);
        form_->HotItemsSearchOfficePager->setCurrentWidget(form_->keywordPage);
        // Clicked only when its state differs, so the box changes as a user changes it and ends at
        // the row's value.
        if (form_->keywordPage->KeyCompletedCB->isChecked() != completed)
            form_->keywordPage->KeyCompletedCB->click();
        form_->keywordPage->KeyKeywordCB->setEditText("lamp");
        dialogs_.messages.clear();
        form_->keywordPage->KeywordSearchBtn->click();
        HotItemsPage *page = form_->hotItemsPage;
        // An empty grid fails with the texts of any messages the search raised.
        QVERIFY2(page->HotGrid->hasData(), qPrintable(dialogs_.texts().join("\n")));
        QTableView *table = page->hotGridView->table();
        QTRY_VERIFY(table->isVisible());
        QCOMPARE(page->HotGrid->cols(),
                 completed ? CompletedHotColumnCount : CurrentHotColumnCount);
        // The two added columns go after the completed layout's columns, and the widths are fitted
        // again for them.
        if (counts) {
            AddCountColumns(*page->HotGrid);
            page->applyColumnWidths();
            QCOMPARE(page->HotGrid->cols(), CompletedHotColumnCount + 2);
        }
        QTRY_VERIFY2(table->columnWidth(ColTitle) >= HotItemsPage::ReadableTitleWidth,
                     qPrintable(QString("title %1 px").arg(table->columnWidth(ColTitle))));
        // Scroll value 0 puts the table's first column in view.
        QCOMPARE(table->horizontalScrollBar()->value(), 0);
        QVERIFY(form_->SearchPaneBtn->isVisible());
        QVERIFY(form_->SearchPaneBtn->isChecked());
        QVERIFY(form_->hotItemsSplitter->sizes().value(0) > 0);

        if (counts) {
            // A wider window widens the title (the prices and shipping get
            // their whole texts back first), never the last count column.
            const int last = page->HotGrid->cols() - 1;
            const int lastWidth = table->columnWidth(last);
            const int titleWidth = page->titleWidth();
            form_->resize(1000, 600);
            // The result is kept and checked only after the window is back at 800 by 600, because
            // a failing QVERIFY returns at once and would leave the shared window wide for every
            // later test.
            const bool widened =
                QTest::qWaitFor([&] { return page->titleWidth() > titleWidth + 50; });
            const int widerLast = table->columnWidth(last);
            form_->resize(800, 600);
            QVERIFY(widened);
            // The last count column keeps its width, so the extra 200 px went to other columns.
            QCOMPARE(widerLast, lastWidth);
            QTRY_COMPARE(page->titleWidth(), titleWidth);
        }
        // The status texts of the search's end are laid out once the events
        // of the run have been handled.
        QTRY_VERIFY([&] {
            // Called in place inside QTRY_VERIFY, which evaluates its expression again on each
            // try, so the panels are checked anew until none is cut.
            for (int panel = 0; panel < page->statusBarView()->panelCount(); ++panel)
                if (page->statusBarView()->isCut(panel))
                    return false;
            return true;
        }());
        VerifyReadable(page);
        for (int panel = 0; panel < page->statusBarView()->panelCount(); ++panel)
            QVERIFY2(!page->statusBarView()->isCut(panel),
                     qPrintable(page->HotStatusBar->text(panel) + " is cut"));
        int binCells = 0;
        for (int row = 1; row < page->HotGrid->rows(); ++row) {
            // The fixed columns that must read whole, plus every column from HotColumnCount up to
            // the grid's last one.
            QList<int> whole = {ColBids, ColItem, ColPrice, ColBIN, ColShip, ColTime};
            for (int column = HotColumnCount; column < page->HotGrid->cols(); ++column)
                whole.append(column);
            for (int column : std::as_const(whole)) {
                if (table->isColumnHidden(column))
                    continue;
                // Model row row - 1 is this grid row, since the grid counts its captions as row 0.
                const QModelIndex cell = page->HotGrid->index(row - 1, column);
                const QString shown =
                    page->hotGridView->cellDelegate()->toolTipFor(CellOption(table, cell), cell);
                QVERIFY2(shown.isEmpty(), qPrintable(shown + " is cut"));
                // Each cell whose plain text holds "Buy It Now" adds one, the bool counting as 1.
                binCells += page->hotGridView->cellDelegate()
                                ->plainTextOf(page->HotGrid->cell(column, row))
                                .contains("Buy It Now");
            }
        }
        // A completed search must show some Buy It Now texts among the cells read whole.
        if (completed)
            QVERIFY(binCells > 0);

        // The find box beside the narrow table is one a word fits in.
        page->hotGridView->showFindBar();
        FindBarView *find = page->hotGridView->findBar();
        QTRY_VERIFY(find->isVisible());
        QVERIFY(find->textBox()->width() >= FindBarView::MinimumTextBoxWidth);
        VerifyReadable(page);
        // Hidden again for the tests that follow.
        page->hotGridView->hideFindBar();
    }

    // The longest texts of a run read whole beside the search form, in the
    // window's smallest size: the status bar runs under the whole window.
    void runStatusReadsWhole() {
        form_->MainOfficePager->setCurrentIndex(1);
        HotItemsPage *page = form_->hotItemsPage;
        form_->DataPager->setCurrentWidget(page);
        QVERIFY(form_->hotItemsSplitter->sizes().value(0) > 0);
        StatusPanels *status = page->HotStatusBar;
        // These texts stand for the longest a run shows; the first holds its number in rich text.
        status->setText(HotPanelItems, "Hot Items: <font color=\"#FF0000\">21840</font>");
        status->setText(HotPanelPage, "Processing Page 91 of 95");
        status->setText(HotPanelTime, "Estimated Time Left: 00:04:12");
        status->setText(HotPanelPages, "Total Pages Found: 91");
        StatusBarView *bar = page->statusBarView();
        QTRY_VERIFY(bar->isVisible());
        for (int panel = 0; panel < bar->panelCount(); ++panel)
            QTRY_VERIFY2(!bar->isCut(panel), qPrintable(status->text(panel) + " is cut"));
        // It belongs to the Hot Items table and goes with it.
        form_->DataPager->setCurrentIndex(1);
        QVERIFY(!bar->isVisible());
        form_->DataPager->setCurrentWidget(page);
        QVERIFY(bar->isVisible());
        // Cleared, so later tests find none of this run's texts.
        status->clearAll();
    }

    // In a window wide enough for every column, the rows of a search bring
    // the vertical scroll bar after the columns were fitted: the columns fit
    // again, and the last one (Watchers) stays whole in view.
    void lastColumnStaysInViewBesideTheScrollBar() {
        // Wide enough for every column, so no sideways scrolling hides the case: the columns'
        // total must fit beside the vertical bar.
        form_->resize(1280, 800);
        form_->MainOfficePager->setCurrentIndex(1);
        HotItemsPage *page = form_->hotItemsPage;
        form_->DataPager->setCurrentWidget(page);
        QTableView *table = page->hotGridView->table();
        page->SetHotGrid(ListingKind::Current);
        // An empty current grid first, which shows no vertical bar.
        QTRY_VERIFY(!table->verticalScrollBar()->isVisible());
        QList<QStringList> rows;
        // Two hundred rows of nine cells, more than the view can show, so the vertical bar has to
        // appear.
        for (int row = 0; row < 200; ++row)
            rows.append({"3", QString::number(256000000000LL + row), "$12.50", "-",
                         "+$4.50 postage", "2d 4h", "Lamp " + QString::number(row), "12", "1234"});
        page->HotGrid->setDataRows(rows);
        // As a search ends: fitted before the view has laid out its rows.
        page->applyColumnWidths();
        // The bar comes after the columns were fitted and takes width from the viewport; the
        // header's total length must then fit into what is left.
        QTRY_VERIFY(table->verticalScrollBar()->isVisible());
        QTRY_VERIFY2(table->horizontalHeader()->length() <= table->viewport()->width(),
                     qPrintable(QString("columns %1 px in a %2 px view")
                                    .arg(table->horizontalHeader()->length())
                                    .arg(table->viewport()->width())));
        // Its caption and numbers whole.
        QTRY_VERIFY2(table->columnWidth(ColWatchers) >= page->neededWidth(ColWatchers),
                     qPrintable(QString("Watchers %1 px of %2")
                                    .arg(table->columnWidth(ColWatchers))
                                    .arg(page->neededWidth(ColWatchers))));
        const QModelIndex watchers = page->HotGrid->index(0, ColWatchers);
        QCOMPARE(
            page->hotGridView->cellDelegate()->toolTipFor(CellOption(table, watchers), watchers),
            QString());
        // The first-start size and an empty grid again, for the later tests.
        form_->resize(800, 600);
        page->SetHotGrid(ListingKind::Current);
    }

    // Only the user folds the search form: searches of every kind leave it
    // and the buttons of the table where they are; folded by its button, it
    // stays folded through a search and comes back with the button.
    void searchPaneStaysAsTheUserLeavesIt() {
        form_->MainOfficePager->setCurrentIndex(1);
        form_->DataPager->setCurrentWidget(form_->hotItemsPage);
        QSplitter *splitter = form_->hotItemsSplitter;
        QToolButton *button = form_->SearchPaneBtn;
        KeywordSearchPage *keyword = form_->keywordPage;
        QPushButton *summary = form_->hotItemsPage->HotSummaryBtn;
        QTRY_VERIFY(summary->isVisible());
        QVERIFY(splitter->sizes().value(0) > 0);
        // The summary button's place in window coordinates, which every search must leave
        // unchanged.
        const QPoint summaryAt = summary->mapTo(form_.get(), QPoint(0, 0));
        keyword->KeyKeywordCB->setEditText("lamp");
        // Current listings, completed ones, and sold ones only.
        for (int kind = 0; kind < 3; ++kind) {
            if (keyword->KeyCompletedCB->isChecked() != (kind > 0))
                keyword->KeyCompletedCB->click();
            keyword->KeywordSoldCB->setChecked(kind == 2);
            keyword->KeywordSearchBtn->click();
            QVERIFY(form_->hotItemsPage->HotGrid->hasData());
            // A short wait lets a search's layout changes show before the button's place is
            // compared.
            QTest::qWait(50);
            QCOMPARE(summary->mapTo(form_.get(), QPoint(0, 0)), summaryAt);
            QVERIFY(splitter->sizes().value(0) > 0);
            QVERIFY(button->isChecked());
            // The "&m" marks the button's keyboard shortcut letter.
            QCOMPARE(button->text(), QString("Hide search for&m"));
        }
        button->click();
        QTRY_COMPARE(splitter->sizes().value(0), 0);
        QCOMPARE(button->text(), QString("Show search for&m"));
        keyword->KeywordSearchBtn->click();
        QTest::qWait(50);
        QCOMPARE(splitter->sizes().value(0), 0);
        button->click();
        QTRY_VERIFY(!form_->HotItemsSearchOfficePager->visibleRegion().isEmpty());
        // Shown again, the form comes back at least as wide as its minimum size hint.
        QVERIFY(splitter->sizes().value(0) >=
                form_->HotItemsSearchOfficePager->minimumSizeHint().width());
        QCOMPARE(button->text(), QString("Hide search for&m"));
        VerifyReadable(form_->keywordPage);
        // The kind boxes are set back to current listings for the later tests.
        keyword->KeywordSoldCB->setChecked(false);
        if (keyword->KeyCompletedCB->isChecked())
            keyword->KeyCompletedCB->click();
    }

    // A new search shows its table from the first column, with no sort mark
    // left from the last table's order.
    void newSearchStartsAtTheFirstColumn() {
        form_->MainOfficePager->setCurrentIndex(1);
        HotItemsPage *page = form_->hotItemsPage;
        form_->DataPager->setCurrentWidget(page);
        form_->keywordPage->KeyKeywordCB->setEditText("lamp");
        form_->keywordPage->KeywordSearchBtn->click();
        QTableView *table = page->hotGridView->table();
        QTRY_VERIFY(table->horizontalScrollBar()->maximum() > 0);
        // Sorts by bids, descending, so the grid's first data row then holds 1024, the highest bid
        // count in the demo's rows.
        table->horizontalHeader()->setSortIndicator(ColBids, Qt::DescendingOrder);
        QCOMPARE(page->HotGrid->cell(ColBids, 1), QString("1024"));
        // Scrolled to the far end, so the next search has to bring the view back to the first
        // column.
        table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
        form_->keywordPage->KeywordSearchBtn->click();
        QVERIFY(page->HotGrid->hasData());
        QCOMPARE(table->horizontalScrollBar()->value(), 0);
        // -1 means no section carries a sort indicator.
        QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), -1);
        // The rows in the order eBay gave them.
        QCOMPARE(page->HotGrid->cell(ColBids, 1), QString("13"));
    }

    // Best sellers' category names read whole in the tree and the table.
    void bestSellersNamesReadable() {
        form_->MainOfficePager->setCurrentIndex(2);
        BestsellersPage *page = form_->bestsellersPage;
        form_->ToolsOfficePager->setCurrentWidget(page);
        // Reads the category list written beside the program in initTestCase.
        page->GetDataBtn->click();
        QVERIFY(page->TreeView->nodes().size() > 1);
        // Clicks the first node, which fills the grid checked next.
        page->TreeViewClick(0);
        QVERIFY(page->grid()->hasData());
        // Lets the tree and the table lay out their widths before cells are measured.
        QCoreApplication::processEvents();
        for (int node = 0; node < page->TreeView->nodes().size(); ++node) {
            const QModelIndex index =
                page->TreeView->indexFromItem(page->TreeView->itemAtIndex(node));
            QVERIFY2(page->TreeView->cutCellText(index).isEmpty(),
                     qPrintable(page->TreeView->cutCellText(index) + " is cut"));
        }
        QTableView *table = page->gridView()->table();
        // Row 0 holds the captions; the first column of each data row must need no tooltip.
        for (int row = 1; row < page->grid()->rows(); ++row) {
            const QModelIndex cell = page->grid()->index(row - 1, 0);
            const QString cut =
                page->gridView()->cellDelegate()->toolTipFor(CellOption(table, cell), cell);
            QVERIFY2(cut.isEmpty(), qPrintable(cut + " is cut"));
        }
        VerifyReadable(page);
    }

    // The category tree shows its names and numbers whole beside the chart,
    // also once every node is open.
    void categoryTreeNamesReadable_data() {
        QTest::addColumn<bool>("expanded");
        QTest::newRow("top node open") << false;
        QTest::newRow("every node open") << true;
    }
    void categoryTreeNamesReadable() {
        QFETCH(bool, expanded);
        form_->MainOfficePager->setCurrentIndex(2);
        CategoryAnalysisPage *page = form_->categoryAnalysisPage;
        form_->ToolsOfficePager->setCurrentWidget(page);
        ToolTreeView *tree = page->catView;
        QTRY_VERIFY(tree->isVisible());
        // More than 35 nodes are expected for the 35 categories written in initTestCase.
        QVERIFY(tree->nodes().size() > 35);
        if (expanded)
            tree->expandAll();
        else
            tree->collapseAll();
        // After a collapse, the top node is opened, so its children show in both rows.
        tree->expandTopNode();
        QCoreApplication::processEvents();
        int shown = 0;
        for (int node = 0; node < tree->nodes().size(); ++node) {
            QTreeWidgetItem *item = tree->itemAtIndex(node);
            // A node whose parent is closed is not shown and is skipped; only the direct parent is
            // looked at.
            if (item->parent() != nullptr && !item->parent()->isExpanded())
                continue;
            for (int column = 0; column < tree->columnCount(); ++column) {
                const QModelIndex index = tree->indexFromItem(item, column);
                QVERIFY2(tree->cutCellText(index).isEmpty(),
                         qPrintable(tree->cutCellText(index) + " is cut"));
            }
            ++shown;
        }
        QVERIFY(shown > (expanded ? 70 : 35));
        // Every column in view, without scrolling sideways.
        const int right = tree->header()->sectionPosition(tree->columnCount() - 1) +
                          tree->header()->sectionSize(tree->columnCount() - 1);
        // The last column's right edge is its position plus its width, and it must lie inside the
        // viewport.
        QVERIFY2(right <= tree->viewport()->width(),
                 qPrintable(QString("columns end at %1 in a %2 px tree")
                                .arg(right)
                                .arg(tree->viewport()->width())));
        VerifyReadable(page);
    }

    void categoryChartReadable_data() {
        QTest::addColumn<bool>("percentages");
        QTest::newRow("number of items") << false;
        QTest::newRow("percentage of total items") << true;
    }
    void categoryChartReadable() {
        QFETCH(bool, percentages);
        form_->MainOfficePager->setCurrentIndex(2);
        CategoryAnalysisPage *page = form_->categoryAnalysisPage;
        form_->ToolsOfficePager->setCurrentWidget(page);
        (percentages ? page->CatAnPercTotalRB : page->CatAnItemCountsRB)->setChecked(true);
        // The root's chart from the start.
        QCOMPARE(page->chartLabels().size(), 35);
        // The 35 labels are the categories written in initTestCase; the check is retried until
        // ChartTextProblems finds none.
        QTRY_VERIFY2(ChartTextProblems(page->CatChart).isEmpty(),
                     qPrintable(ChartTextProblems(page->CatChart).join("\n")));
        const QStringList shown = TextsOf(VisibleChartTexts(page->CatChart));
        for (const QString &label : page->chartLabels())
            QVERIFY2(shown.contains(label), qPrintable(label + " is not shown whole"));
        // The percentage view must show the given percentage text, and the count view the first
        // value as a plain number.
        QVERIFY(shown.contains(percentages ? "8.6 %" : QString::number(page->chartValues()[0])));
        VerifyReadable(page);
    }
};

QTEST_MAIN(TestWindowFit)
#include "test_window_fit.moc"

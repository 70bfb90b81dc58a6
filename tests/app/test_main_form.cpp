/*
 * Starts the main window with StartMainForm in a temporary folder and checks what persists between
 * starts: the INI settings written on close and read at start, the entry histories of the editable
 * boxes, the stored data of the research tools and the search form's fold. It also covers files
 * that are old, bad or cannot be written, the question asked before rows only the window holds are
 * dropped, and the Ctrl+S and Ctrl+O keys. dir_ lives for the whole run, so data files written by
 * one test stay for later ones; init removes only the settings file and empties the scripted
 * dialogs. A test that needs a second start closes the first window inside a block, since closing
 * writes the settings the next start reads.
 */
#include "analysis/filter_panel_view.h"
#include "analysis/word_counts_page.h"
#include "app/entry_histories.h"
#include "app/main_form.h"
#include "app/main_form_start.h"
#include "base/ini_file.h"
#include "notices/welcome_view.h"
#include "search/category_lists.h"
#include "search/category_search_page.h"
#include "search/hot_items_page.h"
#include "search/keyword_search_page.h"
#include "search/search_address.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_file_dialogs.h"
#include "tables/grid.h"
#include "tables/table_file_menus_view.h"
#include "tools/buyer_searches_page.h"
#include "tools/category_analysis.h"
#include "tools/category_analysis_page.h"
#include "tools/list_tool_page.h"
#include "tools/tool_files.h"
#include "tools/tool_tree_view.h"

#include "web/site_pages.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWebEngineView>

#include <QtTest>

#include <memory>

namespace {
// An empty array when the file cannot be opened, so a missing file reads the same before and
// after.
QByteArray ReadAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The texts of the keyword page's category box, in list order, for comparison with CategoryList.
QStringList CategoryListOf(TMainForm &form) {
    QStringList items;
    for (int i = 0; i < form.keywordPage->KeyCategoryCB->count(); ++i)
        items.append(form.keywordPage->KeyCategoryCB->itemText(i));
    return items;
}

// Opening write-only truncates the file, so the bytes given become the whole file.
void WriteAll(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
} // namespace

class TestMainForm : public QObject {
    Q_OBJECT
private:
    // Shared by every test in the run; the data folder and tool files in it outlive each test.
    QTemporaryDir dir_;
    ScriptedDialogs dialogs_;

    // The paths and values that StartMainForm uses for this folder.
    SharedValues values() const { return ValuesIn(dir_); }
    std::unique_ptr<TMainForm> start() { return StartMainForm(dir_, dialogs_); }
    QString settingsFile() const { return values().SettingsFile; }
    // qFatal ends the whole run when a name is not found, rather than handing back a null pointer.
    template <typename T> static T *child(TMainForm &form, const char *name) {
        T *found = form.findChild<T *>(name);
        if (found == nullptr)
            qFatal("no control %s", name);
        return found;
    }

private slots:
    void init() {
        // Each test starts either without a settings file or with one it writes itself.
        QFile::remove(settingsFile());
        dialogs_.messages.clear();
        dialogs_.answers.clear();
    }

    void firstStartShowsDefaults() {
        // Removed so the check below proves that starting creates the data folder.
        QDir(values().DataDir).removeRecursively();
        auto form = start();
        QCOMPARE(form->windowTitle(),
                 QString("Quillory - Bidquarry ( Version %1 )").arg(values().AppVersion));
        // The version must be four dot-separated numbers.
        QVERIFY(QRegularExpression("^\\d+\\.\\d+\\.\\d+\\.\\d+$")
                    .match(values().AppVersion)
                    .hasMatch());
        QVERIFY(QFileInfo(values().DataDir).isDir());
        QCOMPARE(values().DataDir, dir_.path() + "/qdata/");
        QCOMPARE(form->MainOfficePager->currentIndex(), 0);
        QCOMPARE(form->MainOfficePager->tabText(0), QString("Welcome "));
        QCOMPARE(form->HotItemsSearchOfficePager->tabText(
                     form->HotItemsSearchOfficePager->currentIndex()),
                 QString("&Keyword"));
        QCOMPARE(form->DataPager->currentIndex(), 0);
        QCOMPARE(form->ToolsOfficePager->tabText(form->ToolsOfficePager->currentIndex()),
                 QString("&Bestsellers"));

        const Grid *hot = form->hotItemsPage->HotGrid;
        // A header row and one more row, which holds no data.
        QCOMPARE(hot->rows(), 2);
        QCOMPARE(hot->row(0),
                 QStringList({"Bids", "Item #", "Price", "BIN Price", "Shipping", "Time",
                              "Item Title", "Sold", "Watchers", "Condition", "Seller", "Feedback",
                              "Feedback Count", "Location", "Offer"}));
        QVERIFY(!hot->hasData());

        QCOMPARE(form->keywordPage->KeyEbaySiteCB->currentText(), QString("ebay.com"));
        QCOMPARE(form->keywordPage->KeyNumPagesCB->currentText(), QString("All"));
        QCOMPARE(form->keywordPage->KeyCategoryCB->currentText(), QString("All Categories"));
        QVERIFY(form->categoryPage->CatCurrentRB->isChecked());
        QVERIFY(!form->categoryPage->CatCompletedRB->isChecked());
        // Disabled until KeyCompletedCB is ticked, as the round trip test shows.
        QVERIFY(!form->keywordPage->KeywordSoldCB->isEnabled());
        QVERIFY(!form->filterPanel->isVisible());
        form->show();
        // Shown at no less than 800 by 600.
        QVERIFY(form->width() >= 800 && form->height() >= 600);
        // The welcome page ships with the program.
        QTRY_COMPARE_WITH_TIMEOUT(form->WelcomeBrowser->title(), QString("Welcome to Quillory"),
                                  15000);
    }

    void settingsRoundTripRestoresEveryKey() {
        {
            // Closed at the end of this block, which writes the settings the second start reads.
            auto form = start();
            // As a user picks them: the site first, then a category of its list.
            form->keywordPage->KeyEbaySiteCB->setCurrentIndex(2);
            // The handler is called directly, so the category box holds the new site's list before
            // index 1 is picked in it.
            form->keywordPage->KeyEbaySiteCBChange();
            form->keywordPage->KeyCategoryCB->setCurrentIndex(1);
            form->keywordPage->KeyMinBidsCB->setCurrentIndex(4);
            form->keywordPage->KeyNumPagesCB->setCurrentIndex(5);
            form->categoryPage->CatEbaySiteCB->setCurrentIndex(3);
            form->categoryPage->CatMinBidsCB->setCurrentIndex(6);
            form->categoryPage->CatNumPagesCB->setCurrentIndex(7);
            const QStringList lists = {"BidsTypeLB", "PriceTypeLB", "BINTypeLB",
                                       "ShipTypeLB", "TimeTypeLB",  "TitleTypeLB"};
            // Index 2 in each type list; after the restart TitleTypeLB reads "Exact Match" at that
            // index.
            for (const QString &name : lists)
                child<QComboBox>(*form, name.toLatin1())->setCurrentIndex(2);
            form->filterPanel->TimeSearchLB->setCurrentIndex(9);
            form->keywordPage->KeyTitlesDescCB->setChecked(true);
            // click() also emits clicked, unlike setChecked, so handlers tied to the click run
            // before the sold box is checked.
            form->keywordPage->KeyCompletedCB->click();
            form->keywordPage->KeywordSoldCB->setChecked(true);
            form->categoryPage->CatCompletedRB->click();
            form->categoryPage->CategorySoldCB->setChecked(true);
            for (const char *name :
                 {"BidsCB", "PriceCB", "BINCB", "ShipCB", "TimeCB", "CaseLB", "TitleCB"})
                child<QCheckBox>(*form, name)->setChecked(true);
            // The condition, seller and delivery page: a choice, typed values
            // with their histories (a value goes in as the focus leaves its box).
            FilterPanelView *panel = form->filterPanel;
            panel->ConditionLB->setCurrentIndex(panel->ConditionLB->findText("Refurbished"));
            panel->BidsSearchLB->setEditText("7");
            panel->TitleLB->setEditText("brass lamp");
            const QList<QPair<QComboBox *, QString>> typed = {
                {panel->SellerLB, "acme"},       {panel->SellerLB, "lamp shop"},
                {panel->FeedbackLB, "98.5"},     {panel->FeedbackLB, "101"},
                {panel->FeedbackCountLB, "250"}, {panel->FeedbackCountLB, "2.5"}};
            // Each value is typed and then the focus leaves with a Tab reason, as it does in use;
            // values a row cannot take, such as 101 for feedback and 2.5 for a count, stay as
            // current text but never join the history.
            for (const auto &[box, text] : typed) {
                box->setEditText(text);
                QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
                QCoreApplication::sendEvent(box, &focusOut);
            }
            for (QCheckBox *row : {panel->ConditionCB, panel->SellerCB, panel->FeedbackCB,
                                   panel->FeedbackCountCB, panel->FreeDeliveryCB})
                row->setChecked(true);
            // No rows are held, so close asks nothing and returns true.
            QVERIFY(form->close());
        }
        const QByteArray file = ReadAll(settingsFile());
        // The file starts with the SETTINGS section and its WorkingDir key, with CRLF line ends.
        QVERIFY(file.startsWith("[SETTINGS]\r\nWorkingDir="));
        // Keys are written in a fixed order, the site's before TitleCB.
        QVERIFY(file.indexOf("KeyEbaySiteCB=2") < file.indexOf("TitleCB=1"));

        auto form = start();
        QCOMPARE(form->keywordPage->KeyEbaySiteCB->currentIndex(), 2);
        QCOMPARE(form->keywordPage->KeyCategoryCB->currentIndex(), 1);
        QCOMPARE(form->keywordPage->KeyMinBidsCB->currentIndex(), 4);
        QCOMPARE(form->keywordPage->KeyNumPagesCB->currentIndex(), 5);
        QCOMPARE(form->categoryPage->CatEbaySiteCB->currentIndex(), 3);
        QCOMPARE(form->categoryPage->CatMinBidsCB->currentIndex(), 6);
        QCOMPARE(form->categoryPage->CatNumPagesCB->currentIndex(), 7);
        QCOMPARE(form->filterPanel->TitleTypeLB->currentText(), QString("Exact Match"));
        QCOMPARE(form->filterPanel->BidsTypeLB->currentIndex(), 2);
        QCOMPARE(form->filterPanel->ShipTypeLB->currentIndex(), 2);
        QCOMPARE(form->filterPanel->TimeSearchLB->currentText(), QString("1 day"));
        QVERIFY(form->keywordPage->KeyTitlesDescCB->isChecked());
        QVERIFY(form->keywordPage->KeyCompletedCB->isChecked());
        QVERIFY(form->keywordPage->KeywordSoldCB->isChecked());
        QVERIFY(form->keywordPage->KeywordSoldCB->isEnabled());
        QVERIFY(!form->categoryPage->CatCurrentRB->isChecked());
        QVERIFY(form->categoryPage->CatCompletedRB->isChecked());
        QVERIFY(form->categoryPage->CategorySoldCB->isEnabled());
        QVERIFY(form->categoryPage->CategorySoldCB->isChecked());
        for (const char *name :
             {"BidsCB", "PriceCB", "BINCB", "ShipCB", "TimeCB", "CaseLB", "TitleCB"})
            QVERIFY2(child<QCheckBox>(*form, name)->isChecked(), name);
        FilterPanelView *panel = form->filterPanel;
        QCOMPARE(panel->BidsSearchLB->currentText(), QString("7"));
        QCOMPARE(panel->TitleLB->currentText(), QString("brass lamp"));
        QCOMPARE(panel->ConditionLB->currentText(), QString("Refurbished"));
        // The current text is the last value typed, even when the history did not keep it.
        QCOMPARE(panel->SellerLB->currentText(), QString("lamp shop"));
        QCOMPARE(panel->FeedbackLB->currentText(), QString("101"));
        QCOMPARE(panel->FeedbackCountLB->currentText(), QString("2.5"));
        for (QCheckBox *row : {panel->ConditionCB, panel->SellerCB, panel->FeedbackCB,
                               panel->FeedbackCountCB, panel->FreeDeliveryCB})
            QVERIFY2(row->isChecked(), qPrintable(row->objectName()));
        QVERIFY(!panel->OfferAcceptedCB->isChecked());
        // Only values the rows take are remembered, the latest first.
        QCOMPARE(panel->SellerLB->itemText(0), QString("lamp shop"));
        QCOMPARE(panel->SellerLB->itemText(1), QString("acme"));
        QCOMPARE(panel->FeedbackLB->itemText(0), QString("98.5"));
        QCOMPARE(panel->FeedbackLB->findText("101"), -1);
        QCOMPARE(panel->FeedbackCountLB->itemText(0), QString("250"));
        QCOMPARE(panel->FeedbackCountLB->findText("2.5"), -1);
        // Both pages tell of their ticked rows from the start.
        QCOMPARE(panel->pages()->tabText(0), QString("Listing (6)"));
        // The five rows ticked above give the count 5.
        QCOMPARE(panel->pages()->tabText(1), QString("Condition, seller, delivery (5)"));
        // Site and category agree: the list shown, and so the number a
        // search sends, are the restored site's.
        QCOMPARE(form->keywordPage->KeyEbaySiteCB->currentText(), QString("ebay.com.au"));
        QCOMPARE(CategoryListOf(*form), CategoryList("ebay.com.au"));
        QCOMPARE(form->keywordPage->KeyCategoryCB->currentText(), QString("Antiques: 20081"));
        // The category number is taken from the end of the entry, here "Antiques: 20081" giving
        // "20081".
        QCOMPARE(CategoryFromEntry(form->keywordPage->KeyCategoryCB->currentText()),
                 QString("20081"));
        // Changing the site swaps in the new site's list and resets the choice to "All
        // Categories".
        form->keywordPage->KeyEbaySiteCB->setCurrentIndex(1);
        form->keywordPage->KeyEbaySiteCBChange();
        QCOMPARE(form->keywordPage->KeyCategoryCB->currentText(), QString("All Categories"));
        QCOMPARE(CategoryListOf(*form), CategoryList("ebay.co.uk"));
    }

    // A site past the first four comes back after a restart with its own
    // category list and the category chosen in it.
    void germanSiteComesBackWithItsCategories() {
        {
            auto form = start();
            QComboBox *site = form->keywordPage->KeyEbaySiteCB;
            // The box lists every site in AllSites.
            QCOMPARE(site->count(), AllSites().size());
            site->setCurrentIndex(site->findText("ebay.de"));
            form->keywordPage->KeyEbaySiteCBChange();
            form->keywordPage->KeyCategoryCB->setCurrentIndex(2);
            QComboBox *catSite = form->categoryPage->CatEbaySiteCB;
            catSite->setCurrentIndex(catSite->findText("benl.ebay.be"));
            QVERIFY(form->close());
        }
        auto form = start();
        QCOMPARE(form->keywordPage->KeyEbaySiteCB->currentText(), QString("ebay.de"));
        QCOMPARE(CategoryListOf(*form), CategoryList("ebay.de"));
        QCOMPARE(form->keywordPage->KeyCategoryCB->currentText(),
                 QString("Auto & Motorrad: Fahrzeuge: 9800"));
        // The number after the last ": " is taken, even though the name holds colons of its own.
        QCOMPARE(CategoryFromEntry(form->keywordPage->KeyCategoryCB->currentText()),
                 QString("9800"));
        QCOMPARE(form->categoryPage->CatEbaySiteCB->currentText(), QString("benl.ebay.be"));
    }

    // A typed value joins the box's list for the session and moves the
    // standard choices; both boxes still come back as the user left them.
    void pagesBoxesComeBackAsLeft() {
        {
            auto form = start();
            QComboBox *keyPages = form->keywordPage->KeyNumPagesCB;
            QComboBox *catPages = form->categoryPage->CatNumPagesCB;
            for (QComboBox *box : {keyPages, catPages}) {
                // Typed values, not items of the standard list.
                box->setEditText(box == keyPages ? "3" : "7");
                QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
                QCoreApplication::sendEvent(box, &focusOut);
                // A value that is kept goes to the top of its box's list.
                QCOMPARE(box->itemText(0), box == keyPages ? QString("3") : QString("7"));
            }
            catPages->setCurrentIndex(catPages->findText("All")); // now the second item
            QVERIFY(form->close());
        }
        IniFile ini;
        ini.load(settingsFile());
        // Older readers get "All" for the typed value and the standard index otherwise.
        QCOMPARE(ini.readString("SETTINGS", "KeyNumPagesCB"), QString("0"));
        QCOMPARE(ini.readString("SETTINGS", "CatNumPagesCB"), QString("0"));
        auto form = start();
        // The typed 3 comes back as text, although the index key reads 0.
        QCOMPARE(form->keywordPage->KeyNumPagesCB->currentText(), QString("3"));
        QCOMPARE(form->categoryPage->CatNumPagesCB->currentText(), QString("All"));
    }

    void pagesIndexOfAnOlderFileStillApplies() {
        // A file with only index keys, as older writers leave it.
        WriteAll(settingsFile(), "[SETTINGS]\r\nKeyNumPagesCB=2\r\nCatNumPagesCB=0\r\n");
        auto form = start();
        // Index 2 of the standard list reads "5", and index 0 reads "All".
        QCOMPARE(form->keywordPage->KeyNumPagesCB->currentText(), QString("5"));
        QCOMPARE(form->categoryPage->CatNumPagesCB->currentText(), QString("All"));
    }

    void workingDirIsRestoredUnlessNone() {
        WriteAll(settingsFile(), "[SETTINGS]\r\nWorkingDir=NONE\r\n");
        // NONE stands for no folder and gives the program's own folder; any other value is taken
        // as written.
        QCOMPARE(start()->values().WorkingDir, values().AppDir);
        WriteAll(settingsFile(), "[SETTINGS]\r\nWorkingDir=/home/someone/tables\r\n");
        QCOMPARE(start()->values().WorkingDir, QString("/home/someone/tables"));
    }

    void missingRadioKeysLeaveBothClear() {
        // A file that exists but lacks the radio keys differs from a first start, where the
        // current items button is checked.
        WriteAll(settingsFile(), "[SETTINGS]\r\nKeyEbaySiteCB=1\r\n");
        auto form = start();
        QVERIFY(!form->categoryPage->CatCurrentRB->isChecked());
        QVERIFY(!form->categoryPage->CatCompletedRB->isChecked());
        // With neither radio button checked, the sold box stays disabled.
        QVERIFY(!form->categoryPage->CategorySoldCB->isEnabled());
        QCOMPARE(form->keywordPage->KeyEbaySiteCB->currentIndex(), 1);
    }

    void badSettingsFallBack_data() {
        QTest::addColumn<QByteArray>("file");
        // Non-numbers, an empty value and words where 0 or 1 are expected.
        QTest::newRow("garbage values") << QByteArray(
            "[SETTINGS]\nKeyEbaySiteCB=uk\nTitleTypeLB=\nKeyCompletedCB=yes\nConditionCB=yes\n");
        QTest::newRow("indices out of range")
            << QByteArray("[SETTINGS]\nKeyEbaySiteCB=99\nTitleTypeLB=-5\nKeyNumPagesCB="
                          "2147483647\nConditionLB=6\n");
        QTest::newRow("unknown keys") << QByteArray("[SETTINGS]\nNoSuchCB=3\n[OTHER]\nx=1\n");
        QTest::newRow("truncated") << QByteArray("[SETTINGS]\nKeyEbaySiteCB");
        // The explicit length keeps the embedded zero bytes, which a plain C string would stop at.
        QTest::newRow("binary") << QByteArray("\x00\x01\xfe\xff[SET\x00TINGS]\n=\n", 16);
    }
    // Every row must give the same defaults as a start without a file.
    void badSettingsFallBack() {
        QFETCH(QByteArray, file);
        WriteAll(settingsFile(), file);
        auto form = start();
        QCOMPARE(form->keywordPage->KeyEbaySiteCB->currentIndex(), 0);
        QCOMPARE(form->filterPanel->TitleTypeLB->currentIndex(), 0);
        QCOMPARE(form->keywordPage->KeyNumPagesCB->currentText(), QString("All"));
        QVERIFY(!form->keywordPage->KeyCompletedCB->isChecked());
        QCOMPARE(form->filterPanel->ConditionLB->currentIndex(), 0);
        QVERIFY(!form->filterPanel->ConditionCB->isChecked());
    }

    // A file written before the condition, seller and delivery rows were
    // kept: its own rows come back, the newer ones start clear.
    void olderFileLeavesNewerFilterRowsClear() {
        // Only the bids row and one FILTERBIDS history item are present.
        WriteAll(settingsFile(), "[SETTINGS]\r\nWorkingDir=NONE\r\nBidsTypeLB=2\r\nBidsCB=1\r\n"
                                 "[FILTERBIDS]\r\nItem1=12\r\n");
        auto form = start();
        FilterPanelView *panel = form->filterPanel;
        QVERIFY(panel->BidsCB->isChecked());
        QCOMPARE(panel->BidsTypeLB->currentIndex(), 2);
        // The history item is restored, but the box starts with no current text.
        QCOMPARE(panel->BidsSearchLB->itemText(0), QString("12"));
        QCOMPARE(panel->BidsSearchLB->currentText(), QString());
        for (QCheckBox *row :
             {panel->ConditionCB, panel->SellerCB, panel->FeedbackCB, panel->FeedbackCountCB,
              panel->OfferAcceptedCB, panel->FreeDeliveryCB})
            QVERIFY2(!row->isChecked(), qPrintable(row->objectName()));
        // The condition list starts on "New" when no key names another choice.
        QCOMPARE(panel->ConditionLB->currentText(), QString("New"));
        for (QComboBox *box : {panel->SellerLB, panel->FeedbackLB, panel->FeedbackCountLB}) {
            QCOMPARE(box->currentText(), QString());
            // A box without history starts with its blank item at the top.
            QCOMPARE(box->itemText(0), QString(" "));
        }
        // The count shows only on a tab with ticked rows: one here, none on the second tab.
        QCOMPARE(panel->pages()->tabText(0), QString("Listing (1)"));
        QCOMPARE(panel->pages()->tabText(1), QString("Condition, seller, delivery"));
    }

    void clearHistoryEmptiesListAndSection() {
        // Two keyword entries and one category number, each in its own section.
        WriteAll(settingsFile(), "[KEYWORD]\r\nItem1=ipod\r\nItem2=red lamp\r\n\r\n"
                                 "[CATNUMBER]\r\nItem1=20081\r\n");
        {
            auto form = start();
            QComboBox *box = form->keywordPage->KeyKeywordCB;
            // Four items: the two entries, a blank item and the clear command.
            QCOMPARE(box->count(), 4);
            QCOMPARE(box->itemText(1), QString("red lamp"));
            QCOMPARE(box->itemText(2), QString(" "));
            QCOMPARE(box->itemText(3), QString("-- clear history --"));
            QCOMPARE(box->currentText(), QString());

            box->setCurrentIndex(3);
            // Setting the index alone does not emit activated, so the signal is emitted as a
            // user's pick would emit it.
            emit box->activated(3);
            // Only the blank item and the clear command remain, and the current text stays empty.
            QCOMPARE(box->count(), 2);
            QCOMPARE(box->currentText(), QString());
            IniFile ini;
            ini.load(settingsFile());
            // The section is emptied in the file at once, before the window closes, and the other
            // section is left as it was.
            QVERIFY(!ini.hasKey("KEYWORD", "Item1"));
            QCOMPARE(ini.readString("CATNUMBER", "Item1"), QString("20081"));
            QVERIFY(form->close());
        }
        auto form = start();
        QComboBox *box = form->keywordPage->KeyKeywordCB;
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->itemText(0), QString(" "));
        QCOMPARE(form->categoryPage->CatCategoryNumberCB->itemText(0), QString("20081"));
    }

    void historiesKeepOnlyRealEntries_data() {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("text");
        // Stored as an int, since the column needs a type that QFETCH can read; cast back to
        // Qt::FocusReason below.
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("kept");
        QTest::newRow("keyword, to another control") << "KeyKeywordCB"
                                                     << "lamp" << int(Qt::TabFocusReason) << true;
        QTest::newRow("blank") << "KeyKeywordCB"
                               << "   " << int(Qt::TabFocusReason) << false;
        // A focus that leaves only for the box's own drop-down or for another window adds nothing.
        QTest::newRow("the box's drop-down opened") << "KeyKeywordCB"
                                                    << "lamp" << int(Qt::PopupFocusReason) << false;
        QTest::newRow("the window lost the focus")
            << "KeyKeywordCB"
            << "lamp" << int(Qt::ActiveWindowFocusReason) << false;
        QTest::newRow("category number") << "CatCategoryNumberCB"
                                         << "20081" << int(Qt::MouseFocusReason) << true;
        QTest::newRow("category number that fails its check")
            << "CatCategoryNumberCB"
            << "12x" << int(Qt::TabFocusReason) << false;
        QTest::newRow("filter keywords") << "TitleLB"
                                         << "red" << int(Qt::TabFocusReason) << true;
        // The filter's number boxes keep only values the filter takes.
        QTest::newRow("filter bids") << "BidsSearchLB"
                                     << "5" << int(Qt::TabFocusReason) << true;
        QTest::newRow("filter bids, no whole number") << "BidsSearchLB"
                                                      << "4.5" << int(Qt::TabFocusReason) << false;
        QTest::newRow("filter price") << "PriceSearchLB"
                                      << "4.95" << int(Qt::TabFocusReason) << true;
        QTest::newRow("filter price, no number") << "PriceSearchLB"
                                                 << "5,5 each" << int(Qt::TabFocusReason) << false;
        QTest::newRow("filter shipping, no number") << "ShipSearchLB"
                                                    << "free" << int(Qt::TabFocusReason) << false;
        QTest::newRow("seller words") << "SellerLB"
                                      << "lamp shop" << int(Qt::TabFocusReason) << true;
        // A decimal comma counts as a number; a feedback value over 100 does not.
        QTest::newRow("feedback, decimal comma") << "FeedbackLB"
                                                 << "99,5" << int(Qt::TabFocusReason) << true;
        QTest::newRow("feedback over a hundred") << "FeedbackLB"
                                                 << "150" << int(Qt::TabFocusReason) << false;
        QTest::newRow("ratings, no whole number") << "FeedbackCountLB"
                                                  << "many" << int(Qt::TabFocusReason) << false;
        QTest::newRow("pages") << "KeyNumPagesCB"
                               << "3" << int(Qt::TabFocusReason) << true;
        // Zero pages is not kept.
        QTest::newRow("pages, none") << "CatNumPagesCB"
                                     << "0" << int(Qt::TabFocusReason) << false;
    }

    void historiesKeepOnlyRealEntries() {
        QFETCH(QString, boxName);
        QFETCH(QString, text);
        QFETCH(int, reason);
        QFETCH(bool, kept);
        auto form = start();
        QComboBox *box = child<QComboBox>(*form, qPrintable(boxName));
        const int before = box->count();
        box->setEditText(text);
        QFocusEvent focusOut(QEvent::FocusOut, Qt::FocusReason(reason));
        QCoreApplication::sendEvent(box, &focusOut);
        // A kept value adds exactly one item, at the top; a refused one adds nothing and is not
        // item 0.
        QCOMPARE(box->count(), before + (kept ? 1 : 0));
        QCOMPARE(box->findText(text) == 0, kept);
    }

    void typedTextJoinsHistoryWhenFocusLeaves() {
        {
            auto form = start();
            form->show();
            // setFocus moves the focus only in an active window, so the test waits for activation.
            QVERIFY(QTest::qWaitForWindowActive(form.get()));
            QComboBox *box = form->keywordPage->KeyKeywordCB;
            form->MainOfficePager->setCurrentIndex(1);
            box->setFocus();
            QTRY_VERIFY(box->hasFocus());
            box->setEditText("usb cable");
            form->keywordPage->KeyMinBidsCB->setFocus();
            // Focus-out events come through the event loop, so the test polls for the new item.
            QTRY_COMPARE(box->itemText(0), QString("usb cable"));
            box->setFocus();
            QTRY_VERIFY(box->hasFocus());
            // A second focus-out with the same text adds no duplicate: three items are the entry,
            // the blank item and the clear command.
            form->keywordPage->KeyMinBidsCB->setFocus();
            QTRY_VERIFY(!box->hasFocus());
            QCOMPARE(box->findText("usb cable"), 0);
            QCOMPARE(box->count(), 3);
            QVERIFY(form->close());
        }
        IniFile ini;
        ini.load(settingsFile());
        QCOMPARE(ini.readString("KEYWORD", "Item1"), QString("usb cable"));
        // The file stores the whole list, the blank item and the clear command included, so the
        // command is Item3.
        QCOMPARE(ini.readString("KEYWORD", "Item3"), QString("-- clear history --"));
    }

    void closeWithDataAnsweredNoChangesNothing() {
        WriteAll(settingsFile(), "[SETTINGS]\r\nKeyEbaySiteCB=1\r\n");
        const QByteArray before = ReadAll(settingsFile());
        auto form = start();
        form->show();
        // A changed site, so a write of the settings would show in the file.
        form->keywordPage->KeyEbaySiteCB->setCurrentIndex(3);
        // A data row makes closing ask before the rows go.
        form->hotItemsPage->HotGrid->appendDataRow({"5", "123", "$1", "-", "-", "-", "t"});
        dialogs_.answers.enqueue(false);
        // With No, close returns false and the window stays open.
        QVERIFY(!form->close());
        QVERIFY(form->isVisible());
        QCOMPARE(dialogs_.messages.size(), 1);
        QCOMPARE(dialogs_.messages[0].icon, ScriptedDialogs::Icon::Question);
        // What goes and what stays, in so many words.
        QCOMPARE(dialogs_.messages[0].text,
                 QString("The rows in the Hot Items table will be removed.\r\n"
                         "Saved files and the Tools pages' research data stay as they are.\r\n"
                         "Click 'Yes' to continue, or 'No' to keep the rows and save them "
                         "first."));
        // The file is unchanged, so nothing is written before the question is answered.
        QCOMPARE(ReadAll(settingsFile()), before);

        dialogs_.answers.enqueue(true);
        // With Yes, the window closes and the settings are written with the new site.
        QVERIFY(form->close());
        QVERIFY(ReadAll(settingsFile()).contains("KeyEbaySiteCB=3"));
    }

    void failedHistoryClearIsReported() {
        // A folder where the file should be: every write of it fails.
        QVERIFY(QDir().mkpath(settingsFile()));
        auto form = start();
        QComboBox *box = form->keywordPage->KeyKeywordCB;
        const int clear = box->findText("-- clear history --");
        QVERIFY(clear >= 0);
        box->setCurrentIndex(clear);
        emit box->activated(clear);
        QCOMPARE(dialogs_.messages.size(), 1);
        QCOMPARE(dialogs_.messages[0].icon, ScriptedDialogs::Icon::Warning);
        QVERIFY2(dialogs_.messages[0].text.startsWith("The settings could not be saved:\r\n"),
                 qPrintable(dialogs_.messages[0].text));
        // The box is emptied even though the save failed.
        QCOMPARE(box->count(), 2);
        // Removed here because init removes only a file and would leave the folder for the next
        // tests.
        QVERIFY(QDir(settingsFile()).removeRecursively());
    }

    // The research tools show what earlier runs stored for the first site
    // as soon as the window opens; the older shared category file gives way
    // to the site's own.
    void toolsShowStoredDataAtStart() {
        const QString data = values().DataDir;
        QVERIFY(QDir().mkpath(data));
        // Each line is a depth and its text; the older shared file has only a root line.
        const TreeLines older = {{0, CatRootText(1)}};
        const TreeLines us = {{0, CatRootText(2)}, {1, CatTopText(1, "Antiques", "20081", "2")}};
        // These helpers return an empty string on success, so a non-empty result fails the check.
        QVERIFY(SaveTreeFile(data + CatsFileName, older).isEmpty());
        // The site's own file sits beside the shared one, and its lines, not the older file's, are
        // expected in the view.
        QVERIFY(SaveTreeFile(SiteFileName("ebay.com", data + CatsFileName), us).isEmpty());
        QVERIFY(WriteListToolFiles(SiteFileName("ebay.com", data + PopSearchesCatsFileName),
                                   SiteFileName("ebay.com", data + PopSearchesDataFileName),
                                   PopSearchesHeaders, {"antiques^old clock^"})
                    .isEmpty());
        QVERIFY(WriteListToolFiles(SiteFileName("ebay.com", data + BestsellersCatsFileName),
                                   SiteFileName("ebay.com", data + BestsellersDataFileName),
                                   BestsellersHeaders, {"cameras^Camera X^"})
                    .isEmpty());

        auto form = start();
        QCOMPARE(form->categoryAnalysisPage->catView->nodes(), us);
        // Three nodes from the one stored record, the last of which is "antiques".
        QCOMPARE(form->popularSearchesPage->TreeView->nodes().size(), 3);
        QCOMPARE(form->popularSearchesPage->TreeView->nodes().last().text, QString("antiques"));
        QCOMPARE(form->bestsellersPage->TreeView->nodes().size(), 2);
        QCOMPARE(form->bestsellersPage->TreeView->nodes().last().text, QString("cameras"));
        // Nothing read at start gives rise to a message.
        QVERIFY(dialogs_.messages.isEmpty());
    }

    // Ctrl+S and Ctrl+O act on the table in view, wherever the focus is.
    void saveAndOpenKeysReachTheTableInView() {
        auto form = start();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // Shortcuts reach the window only while it is active.
        form->activateWindow();
        form->MainOfficePager->setCurrentIndex(1);
        QLineEdit *keyword = form->keywordPage->KeyKeywordCB->lineEdit();
        keyword->setFocus();
        // Ctrl+O is pressed while the keyword edit has the focus, yet it opens the load menu for
        // the table in view, HotGrid.
        QTest::keyClick(keyword, Qt::Key_O, Qt::ControlModifier);
        QTRY_VERIFY(form->tableMenus->LoadPopup->isVisible());
        QCOMPARE(form->tableMenus->target(), QString("HotGrid"));
        // The menu is hidden so that the next key goes to the window.
        form->tableMenus->LoadPopup->hide();

        form->DataPager->setCurrentWidget(form->wordCountsPage);
        keyword->setFocus();
        QTest::keyClick(keyword, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(form->tableMenus->target(), QString("WordGrid"));
        // The word counts table is empty, so saving stops with a message.
        QCOMPARE(dialogs_.texts(), QStringList({"Table is empty."}));
    }

    // The keyword left in its box and the research tools' sites come back
    // after a restart.
    void keywordAndToolSitesComeBack() {
        const QStringList sites = {"BestsellersSiteCB", "PopSearchesSiteCB", "CatAnEbaySiteCB",
                                   "SuggestSiteCB"};
        QList<int> chosen;
        {
            auto form = start();
            // Only set as text, without a focus-out, yet it still comes back after the restart.
            form->keywordPage->KeyKeywordCB->setEditText("brass lamp");
            // Each box's last site: never the first, which a reset would give.
            for (const QString &name : sites) {
                QComboBox *box = child<QComboBox>(*form, name.toLatin1());
                QVERIFY(box->count() > 1);
                // The last site, since the first is also what a reset gives.
                box->setCurrentIndex(box->count() - 1);
                chosen.append(box->count() - 1);
            }
            QVERIFY(form->close());
        }
        auto form = start();
        QCOMPARE(form->keywordPage->KeyKeywordCB->currentText(), QString("brass lamp"));
        for (int i = 0; i < sites.size(); ++i)
            QCOMPARE(child<QComboBox>(*form, sites[i].toLatin1())->currentIndex(), chosen[i]);
        QVERIFY(dialogs_.messages.isEmpty());
    }

    // A text used again goes back to the top; the oldest give way past the
    // bound, in the window and in the file.
    void historiesMostRecentFirstAndBounded() {
        const auto leave = [](QComboBox *box, const QString &text) {
            box->setEditText(text);
            QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(box, &focusOut);
        };
        const auto entries = [](QComboBox *box) {
            QStringList items;
            for (int i = 0; i < box->count(); ++i)
                items.append(box->itemText(i));
            return items;
        };
        // The list shown is bound + 2 long, counting the blank item and the clear command.
        const int bound = EntryHistories::MaxHistoryEntries;
        QStringList expected;
        {
            auto form = start();
            QComboBox *box = form->keywordPage->KeyKeywordCB;
            for (const char *text : {"lamp", "desk", "mug"})
                leave(box, text);
            // Reusing "lamp" moves it to the top without making a second copy.
            leave(box, "lamp");
            QCOMPARE(entries(box),
                     QStringList({"lamp", "mug", "desk", " ", "-- clear history --"}));
            // bound + 5 new entries push out everything older and the first five items: with a
            // bound of 20, items 25 down to 6 are left.
            for (int i = 1; i <= bound + 5; ++i)
                leave(box, QString("item %1").arg(i));
            for (int i = bound + 5; i > 5; --i)
                expected.append(QString("item %1").arg(i));
            QCOMPARE(entries(box), expected + QStringList({" ", "-- clear history --"}));
            QVERIFY(form->close());
        }
        auto form = start();
        QCOMPARE(entries(form->keywordPage->KeyKeywordCB).mid(0, bound), expected);
        // After the restart the list holds the bound plus the blank item and the clear command.
        QCOMPARE(form->keywordPage->KeyKeywordCB->count(), bound + 2);
    }

    // A search started with Enter never moves the focus on: it is remembered
    // as it starts, the keyword's or the category number's by the page.
    void searchStartRemembersItsEntry() {
        auto form = start();
        form->keywordPage->KeyKeywordCB->setEditText("teapot");
        form->categoryPage->CatCategoryNumberCB->setEditText("20081");
        // Emitted directly; with the keyword page showing, only the keyword is remembered.
        emit form->hotItemsPage->searchStarting();
        QCOMPARE(form->keywordPage->KeyKeywordCB->itemText(0), QString("teapot"));
        QVERIFY(form->categoryPage->CatCategoryNumberCB->findText("20081") < 0);
        // With the category page showing, the category number is remembered instead.
        form->HotItemsSearchOfficePager->setCurrentWidget(form->categoryPage);
        emit form->hotItemsPage->searchStarting();
        QCOMPARE(form->categoryPage->CatCategoryNumberCB->itemText(0), QString("20081"));
    }

    // Rows saved to a file (or opened from one) go without a question until
    // they change; rows only the window holds are asked for, Buyer Searches'
    // too.
    void discardQuestionOnlyForRowsNotInAFile() {
        auto form = start();
        // Hands queued file names to the save dialog.
        ScriptedFileDialogs files;
        form->tableMenus->setFileDialogs(&files);
        HotItemsPage *hot = form->hotItemsPage;
        hot->HotGrid->appendDataRow({"5", "123", "$1", "-", "-", "-", "t", "-", "-"});
        dialogs_.answers.enqueue(false);
        // The row is held only by the window, so the test asks, and the No answer refuses the
        // discard.
        QVERIFY(!hot->mayDiscardRows());
        QCOMPARE(dialogs_.texts(), QStringList({DiscardDataQuestion(HotItemsTableName)}));

        files.names.enqueue(dir_.filePath("hot.csv"));
        // Opens the save menu for HotGrid; the CSV action is then found by its caption and
        // triggered once the menu is hidden.
        form->tableMenus->SaveBtnClick("HotGrid");
        QAction *saveCsv = nullptr;
        for (QAction *action : form->tableMenus->SavePopup->actions())
            if (action->text() == "Save as CSV")
                saveCsv = action;
        QVERIFY(saveCsv != nullptr);
        form->tableMenus->SavePopup->hide();
        saveCsv->trigger();
        QVERIFY(QFileInfo::exists(dir_.filePath("hot.csv")));
        dialogs_.messages.clear();
        // Just after the save, the rows may go without a question.
        QVERIFY(hot->mayDiscardRows());
        QVERIFY(dialogs_.messages.isEmpty());

        // A changed row is no longer the saved one.
        hot->HotGrid->appendDataRow({"7", "124", "$2", "-", "-", "-", "u", "-", "-"});
        dialogs_.answers.enqueue(false);
        QVERIFY(!hot->mayDiscardRows());
        QCOMPARE(dialogs_.messages.size(), 1);

        // Quitting asks for the hot items, then for the buyer searches.
        form->buyerSearchesPage->grid()->setDataRows({{"lamp shade", "1", "1", ""}});
        dialogs_.messages.clear();
        dialogs_.answers.enqueue(true);
        dialogs_.answers.enqueue(false);
        // Yes for the hot items and No for the buyer searches: close is refused after both
        // questions, asked in that order.
        QVERIFY(!form->close());
        QCOMPARE(dialogs_.texts(), QStringList({DiscardDataQuestion(HotItemsTableName),
                                                DiscardDataQuestion(BuyerSearchesTableName)}));
        dialogs_.messages.clear();
        // No answers are queued, and the close still asks both questions before it goes ahead.
        QVERIFY(form->close());
        QCOMPARE(dialogs_.messages.size(), 2);
    }

    // The search form folds only when the user folds it, and stays so after
    // a restart; a fold stored by an earlier version, which folded it by
    // itself, is undone.
    void searchFormFoldComesBack() {
        {
            auto form = start();
            form->show();
            form->MainOfficePager->setCurrentIndex(1);
            // The splitter's sizes settle after the window is shown, so the test polls for them.
            QTRY_VERIFY(form->hotItemsSplitter->sizes().value(0) > 0);
            // A fold made by the user through the button is stored as SearchFormHidden.
            form->SearchPaneBtn->click();
            QTRY_COMPARE(form->hotItemsSplitter->sizes().value(0), 0);
            QVERIFY(form->close());
        }
        {
            auto form = start();
            form->show();
            form->MainOfficePager->setCurrentIndex(1);
            QTRY_VERIFY(form->DataPager->isVisible());
            QCOMPARE(form->hotItemsSplitter->sizes().value(0), 0);
            // The caption changes with the fold and keeps its Alt letter.
            QCOMPARE(form->SearchPaneBtn->text(), QString("Show search for&m"));
            QVERIFY(!form->SearchPaneBtn->isChecked());
            QVERIFY(form->close());
        }
        IniFile ini;
        ini.load(settingsFile());
        QVERIFY(ini.readBool("SETTINGS", "SearchFormHidden", false));
        // A file with a zero-width first pane but no SearchFormHidden key: the form opens
        // unfolded.
        WriteAll(settingsFile(), "[SETTINGS]\r\nWindowLeft=10\r\nWindowTop=10\r\n"
                                 "WindowWidth=800\r\nWindowHeight=600\r\n"
                                 "HotItemsSplitter=0,780\r\n");
        auto form = start();
        form->show();
        form->MainOfficePager->setCurrentIndex(1);
        QTRY_VERIFY(form->DataPager->isVisible());
        QTRY_VERIFY(form->hotItemsSplitter->sizes().value(0) > 0);
        QCOMPARE(form->SearchPaneBtn->text(), QString("Hide search for&m"));
    }

    void unwritableSettingsDoNotBlockClose() {
        QVERIFY(QDir().mkpath(settingsFile()));
        auto form = start();
        // Close still succeeds and shows a single warning.
        QVERIFY(form->close());
        QCOMPARE(dialogs_.messages.size(), 1);
        QCOMPARE(dialogs_.messages[0].icon, ScriptedDialogs::Icon::Warning);
        // Removed so that later tests' init, which deletes only a file, finds no folder in the
        // way.
        QVERIFY(QDir(settingsFile()).removeRecursively());
    }
};

QTEST_MAIN(TestMainForm)
#include "test_main_form.moc"

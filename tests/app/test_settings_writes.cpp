/*
 * Runs the main window against a temporary program directory, with scripted dialogs, and checks
 * what its settings file holds afterwards. In the failed-write test, a start and close first
 * writes a fresh file and IniFile adds a history item to it. A second window then changes a
 * setting and, while a WriteFailure is in scope, either closes or clears a history. The file and
 * the directory must stay unchanged and one warning must be shown, and once the scope ends the
 * same step must succeed with no message. The column test shows and hides columns, then reads them
 * back in a new window.
 */
#include "app/main_form.h"
#include "app/main_form_start.h"
#include "base/ini_file.h"
#include "search/hot_items_page.h"
#include "search/keyword_search_page.h"
#include "search/market_columns.h"
#include "support/scripted_dialogs.h"
#include "support/write_faults.h"
#include "tables/column_chooser_view.h"
#include "tables/grid.h"
#include "tables/grid_view.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Registered so WriteFault can be a test data column and be read with QFETCH.
Q_DECLARE_METATYPE(WriteFault)

// The window's writes of the settings file, with its input histories, when
// the disk refuses them: clearing a history and closing the window.
class TestSettingsWrites : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    ScriptedDialogs dialogs_;

    SharedValues values() const { return ValuesIn(dir_); }
    std::unique_ptr<TMainForm> start() { return StartMainForm(dir_, dialogs_); }
    QString settingsFile() const { return values().SettingsFile; }

    // setCurrentIndex alone does not emit activated, the signal of a user's choice, so it is
    // emitted by hand with the same index.
    static void clearHistory(TMainForm &form) {
        QComboBox *box = form.keywordPage->KeyKeywordCB;
        const int clear = box->findText("-- clear history --");
        QVERIFY(clear >= 0);
        box->setCurrentIndex(clear);
        emit box->activated(clear);
    }

private slots:
    void failedWriteKeepsSettingsFile_data() {
        QTest::addColumn<bool>("close");
        QTest::addColumn<WriteFault>("fault");
        for (const auto &[name, fault] : WriteFaults) {
            QTest::addRow("clear a history, %s", name) << false << fault;
            QTest::addRow("close the window, %s", name) << true << fault;
        }
    }

    void failedWriteKeepsSettingsFile() {
        QFETCH(bool, close);
        QFETCH(WriteFault, fault);
        QFile::remove(settingsFile());
        dialogs_.messages.clear();
        QVERIFY(start()->close());
        IniFile ini;
        QVERIFY(ini.load(settingsFile()));
        // A history item the clear step must remove, so its absence afterwards shows that the
        // later write reached the file.
        ini.writeString("KEYWORD", "Item1", "red lamp");
        QVERIFY(ini.save(settingsFile()).isEmpty());
        const QByteArray old = FileBytes(settingsFile());
        // The file has real content, so the equal bytes compared later prove more than two empty
        // files matching.
        QVERIFY(old.size() > 64);
        // The directory listing, compared later to show that the failed write left no other file
        // behind.
        const QStringList files = FilesIn(dir_.path());

        auto form = start();
        form->keywordPage->KeyEbaySiteCB->setCurrentIndex(2);
        QVERIFY(dialogs_.messages.isEmpty());
        {
            // The fault lasts only for this block; its end lets the disk take writes again for the
            // second half of the test.
            const WriteFailure failure(fault);
            if (close)
                QVERIFY(form->close());
            else
                clearHistory(*form);
        }
        QCOMPARE(FileBytes(settingsFile()), old);
        QCOMPARE(FilesIn(dir_.path()), files);
        QCOMPARE(dialogs_.messages.size(), 1);
        QCOMPARE(dialogs_.messages[0].icon, ScriptedDialogs::Icon::Warning);
        // The warning must name the file and then go on with more text after this prefix.
        const QString named =
            "The settings could not be saved:\r\nCannot create file \"" + settingsFile() + "\". ";
        QVERIFY2(dialogs_.texts()[0].startsWith(named) && dialogs_.texts()[0].size() > named.size(),
                 qPrintable(dialogs_.texts()[0]));

        // Once the disk takes it again, the same step is written.
        dialogs_.messages.clear();
        if (close) {
            form = start();
            form->keywordPage->KeyEbaySiteCB->setCurrentIndex(2);
            QVERIFY(form->close());
            QVERIFY(FileBytes(settingsFile()).contains("KeyEbaySiteCB=2"));
        } else {
            clearHistory(*form);
            QVERIFY(!FileBytes(settingsFile()).contains("red lamp"));
        }
        QVERIFY(dialogs_.messages.isEmpty());
    }

    // The hot items header's column menu: the market columns start hidden, and
    // what the user shows or hides is there again in the next window.
    void columnChoiceOutlivesTheWindow() {
        QFile::remove(settingsFile());
        const QStringList captions = HotHeaders(ListingKind::Current) + MarketCaptions();
        // Gives the hot items grid its captions, market ones included, so the header and its
        // column menu have those columns to hide or show.
        const auto fill = [&captions](TMainForm &form) {
            form.hotItemsPage->HotGrid->resetToEmpty(int(captions.size()));
            form.hotItemsPage->HotGrid->setCaptions(captions);
            return form.hotItemsPage->hotGridView->table();
        };
        auto form = start();
        QTableView *table = fill(*form);
        QVERIFY(table->isColumnHidden(int(captions.indexOf("Seller"))));
        QVERIFY(!table->isColumnHidden(int(captions.indexOf("Watchers"))));
        QMenu *menu = form->columnChoosers->menuFor(form->hotItemsPage->hotGridView);
        // Triggering toggles each of the two: Seller goes from hidden to shown, Watchers from
        // shown to hidden.
        for (QAction *item : menu->actions()) {
            if (item->text() == "Seller" || item->text() == "Watchers")
                item->trigger();
        }
        QVERIFY(!table->isColumnHidden(int(captions.indexOf("Seller"))));
        QVERIFY(form->close());
        form.reset();

        form = start();
        table = fill(*form);
        QVERIFY(!table->isColumnHidden(int(captions.indexOf("Seller"))));
        QVERIFY(table->isColumnHidden(int(captions.indexOf("Watchers"))));
        // Offer, left alone, keeps its default hidden state.
        QVERIFY(table->isColumnHidden(int(captions.indexOf("Offer"))));
        QVERIFY(dialogs_.messages.isEmpty());
    }
};

QTEST_MAIN(TestSettingsWrites)
#include "test_settings_writes.moc"

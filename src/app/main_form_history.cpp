/*
 * Ties the window to the stored run history. The History tab and Compare keywords reach the store
 * through history(), which opens it from the location in the settings file the first time it is
 * needed. When a keyword or category search ends, its key is kept in lastSearchKey_ and its
 * outcome goes to storeSearch. storeSearch saves the hot items table as a run only when the search
 * completed, then refreshes the History tab. openRun works the other way, loading a stored run
 * back into the hot items grid or the comparison page.
 */
#include "app/main_form.h"

#include "app/settings_table.h"

#include "base/busy_state.h"
#include "base/dialogs.h"
#include "base/ini_file.h"
#include "base/status_panels.h"
#include "history/history_page.h"
#include "history/history_store.h"
#include "history/keyword_compare_page.h"
#include "history/tracked_searches.h"
#include "search/category_search_page.h"
#include "search/hot_items_page.h"
#include "search/keyword_search_page.h"
#include "tables/grid.h"
#include "tools/buyer_searches_page.h"

#include <QComboBox>
#include <QDateTime>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

// The window's part of the history: the History tab, Compare keywords on the
// Tools tab, and storing every complete search of the search pages.

QWidget *TMainForm::buildHistoryPage() {
    // The page is given a callback rather than a store, so the database is opened by history()
    // when the tab first asks for it, not while the page is built.
    historyPage = new HistoryPage(dialogs_, [this](QString *error) { return history(error); });
    connect(historyPage, &HistoryPage::openRun, this, &TMainForm::openRun);
    return historyPage;
}

void TMainForm::connectHistory() {
    KeywordComparePage *compare = keywordComparePage;
    compare->setHistory([this](QString *error) { return history(error); });
    // The Suggest compare button is locked along with the page's own controls because it fills
    // this page's keywords.
    busyLocked_ << compare->CompareKeywordsEdit << compare->CompareSiteCB << compare->CompareFileBtn
                << compare->CompareBtn << compare->CompareClearBtn
                << buyerSearchesPage->SuggestCompareBtn;
    // Pairing the page with its Abort button lets the busy handling keep that button usable while
    // the comparison runs.
    toolAborts_.append({compare, compare->CompareAbortBtn});
    runToolAsBusy(compare->CompareBtn, compare, QStringLiteral("the keyword comparison"),
                  [compare] { compare->CompareBtnClick(); });
    connect(compare, &KeywordComparePage::comparisonStored, historyPage, &HistoryPage::refresh);
    connect(buyerSearchesPage, &BuyerSearchesPage::compareRequested, this,
            [this](const QStringList &keywords, const QString &site) {
                keywordComparePage->setKeywords(keywords, site);
                ToolsOfficePager->setCurrentWidget(keywordComparePage);
                keywordComparePage->CompareKeywordsEdit->setFocus();
            });
    // The key is built from the input when the search ends and is kept, so repeatLastSearch can
    // store a rerun under the same key.
    keywordPage->searchEnded = [this](const KeywordSearchInput &input, SearchOutcome outcome) {
        lastSearchKey_ = std::make_unique<SearchKey>(KeywordSearchKey(input));
        storeSearch(*lastSearchKey_, outcome);
    };
    categoryPage->searchEnded = [this](const CategorySearchInput &input, SearchOutcome outcome) {
        lastSearchKey_ = std::make_unique<SearchKey>(CategorySearchKey(input));
        storeSearch(*lastSearchKey_, outcome);
    };
}

HistoryStore *TMainForm::history(QString *error) {
    // While history_ is null, after a failed open as well as before the first one, each call reads
    // the settings file again and tries to open the store again, replacing historyError_.
    if (!history_) {
        IniFile ini;
        ini.load(values_.SettingsFile);
        const QString setting = ini.readString(SettingsSection, HistoryDatabaseKey, QString());
        history_ = HistoryStore::open(HistoryLocation(setting, values_.DataDir), &historyError_);
    }
    if (error)
        *error = historyError_;
    return history_.get();
}

int TMainForm::keepDays() const {
    IniFile ini;
    ini.load(values_.SettingsFile);
    // A value that is not a number gives 0 from toInt, and a negative one is raised to 0: "30"
    // gives 30, while "-5" and "abc" both give 0.
    return std::max(0, ini.readString(SettingsSection, HistoryKeepDaysKey, QString()).toInt());
}

void TMainForm::repeatLastSearch() {
    const SearchOutcome outcome = hotItemsPage->repeatLastSearch();
    // Nothing is stored when no search page search has ended yet, because there is then no key to
    // store under.
    if (lastSearchKey_)
        storeSearch(*lastSearchKey_, outcome);
}

// Only a complete search is stored (one that found nothing is complete too);
// a stopped, failed or partial one leaves the history as it was.
void TMainForm::storeSearch(const SearchKey &key, SearchOutcome outcome) {
    if (outcome != SearchOutcome::Done && outcome != SearchOutcome::NoItems)
        return;
    QString error;
    HistoryStore *store = history(&error);
    const Grid &table = *hotItemsPage->HotGrid;
    // The run is a snapshot of the current hot items table, stamped with the current UTC time,
    // with the page count parsed from the status bar's pages panel.
    RunRecord run =
        RunOfTable(table, key, QDateTime::currentDateTimeUtc(),
                   PagesFoundOf(hotItemsPage->HotStatusBar->text(HotPanelPages)), QString());
    // An empty string from StoreRunKeeping means success. A store that could not be opened becomes
    // a warning carrying the open error.
    const QString failure = store
                                ? StoreRunKeeping(*store, run, keepDays())
                                : QStringLiteral("The run was not stored in the history: ") + error;
    if (!failure.isEmpty()) {
        dialogs_.ShowWarning(failure);
        return;
    }
    // The tab is refreshed only after a successful store; a warning leaves it as it was.
    historyPage->refresh();
}

// "Open" on the History tab: a search's run becomes the hot items table, as a
// table opened from a file does; a comparison goes back to Compare keywords.
void TMainForm::openRun(const RunRecord &run) {
    // Nothing is opened while a run goes on, so a table that is being filled is never replaced.
    if (RefuseWhileBusy(busy_, dialogs_))
        return;
    if (run.search.kind == QLatin1String("comparison")) {
        // Replacing a comparison that holds data needs a yes; a no leaves the page and the tabs as
        // they were.
        if (keywordComparePage->grid()->hasData() && !dialogs_.AskYesNo(DiscardDataQuestion()))
            return;
        keywordComparePage->showStoredComparison(run.search.site, run.captions, run.rows);
        MainOfficePager->setCurrentWidget(ToolsOfficePager);
        ToolsOfficePager->setCurrentWidget(keywordComparePage);
        return;
    }
    if (!hotItemsPage->mayDiscardRows())
        return;
    Grid &table = *hotItemsPage->HotGrid;
    // The grid is reset to the stored column count before the captions and rows go in, so both fit
    // its columns.
    table.resetToEmpty(int(run.captions.size()));
    table.setCaptions(run.captions);
    // A run stored from a search that found nothing has captions but no rows, which leaves just
    // the header.
    if (!run.rows.isEmpty())
        table.setDataRows(run.rows);
    // The rows are kept in the history, as a table opened from a file is.
    hotItemsPage->markSaved();
    hotItemsPage->applyColumnWidths();
    // The hot items page can sit inside a nested tab, so the top-level tab that contains it is
    // looked for before its data tab is selected.
    for (int tab = 0; tab < MainOfficePager->count(); ++tab) {
        if (MainOfficePager->widget(tab)->isAncestorOf(hotItemsPage))
            MainOfficePager->setCurrentIndex(tab);
    }
    DataPager->setCurrentWidget(hotItemsPage);
}

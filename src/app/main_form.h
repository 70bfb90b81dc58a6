#pragma once

#include "base/abort_flag.h"
#include "base/shared_values.h"
#include "notices/maker_addresses.h"
#include "web/check_pages.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class BestsellersPage;
class BusyState;
class BuyerSearchesPage;
class CategoryAnalysisPage;
class CategorySearchPage;
class DeferredSplitterSizes;
class Dialogs;
class EntryHistories;
class FilterPanelView;
class HistoryPage;
class HistoryStore;
class HitCountsPage;
class KeywordComparePage;
class HotItemsPage;
class IniFile;
class SettingsStore;
struct SettingKey;
class KeywordSearchPage;
class Notices;
class PageFetcher;
class PopularSearchesPage;
class QAbstractButton;
class QComboBox;
class QSplitter;
class QTabWidget;
class QToolButton;
class RowCommandsView;
class ColumnChoosers;
class TableFileMenus;
class TCatForm;
class Shell;
class SignInPrompt;
class WelcomeView;
class WordCountsPage;
struct RunRecord;
struct SearchKey;
struct WindowPlacement;
enum class SearchOutcome;

// The main window: toolbar, the page structure, start-up and close, the
// settings file and the input histories. Each page is its own class.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    struct Options {
        bool showSplash = true;
        MakerAddresses makerAddresses = MakerAddresses::fromBuild();
        Shell *shell = nullptr; // the desktop's when not given
        // Where the shared cookies (an eBay sign-in) outlive the program; none
        // are kept when empty.
        QString cookieFile;
        // The sign-in step of completed-listings searches; the explanation
        // window and a browser window when null.
        SignInPrompt *signIn = nullptr;
        // The demo runs against recorded pages: the caption says so.
        bool demo = false;
    };
    TMainForm(const SharedValues &values, Dialogs &dialogs, Options options,
              QWidget *parent = nullptr);
    ~TMainForm() override;

    const SharedValues &values() const { return values_; }
    AbortFlag &abortFlag() { return abortFlag_; }
    PageFetcher &fetcher() { return *fetcher_; }
    BusyState &busyState() { return *busy_; }
    // The session is ending (SIGTERM, SIGHUP): the window closes as after
    // Exit, its settings written, without a question nobody may be there to
    // answer, and the program quits.
    void endSession();

    QTabWidget *MainOfficePager;
    QTabWidget *HotItemsSearchOfficePager;
    QTabWidget *DataPager;
    QTabWidget *ToolsOfficePager;
    WelcomeView *WelcomeBrowser;
    KeywordSearchPage *keywordPage;
    CategorySearchPage *categoryPage;
    HotItemsPage *hotItemsPage;
    HitCountsPage *hitCountsPage;
    WordCountsPage *wordCountsPage;
    FilterPanelView *filterPanel;
    TableFileMenus *tableMenus;
    ColumnChoosers *columnChoosers;
    RowCommandsView *hotRowCommands;
    RowCommandsView *hitRowCommands;
    RowCommandsView *wordRowCommands;
    Notices *notices;
    TCatForm *catForm;
    BestsellersPage *bestsellersPage;
    PopularSearchesPage *popularSearchesPage;
    CategoryAnalysisPage *categoryAnalysisPage;
    BuyerSearchesPage *buyerSearchesPage;
    KeywordComparePage *keywordComparePage;
    HistoryPage *historyPage;
    QSplitter *hotItemsSplitter;
    // Shows or hides the search pane beside the data pages.
    QToolButton *SearchPaneBtn;
    DeferredSplitterSizes *hotItemsSplitterSizes;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool mayDiscardRows();
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate(const Options &options);
    void FormShow();
    void CatCategoriesBtnClick();
    void setCommandStates();
    void collectBusyControls();
    void runToolAsBusy(QAbstractButton *button, QObject *page, const QString &what,
                       const std::function<void()> &run);
    void continueCheckedRun(CheckedRun run);
    void buildToolbar();
    // The history (main_form_history.cpp): the tab, Compare keywords, storing complete searches.
    QWidget *buildHistoryPage();
    void connectHistory();
    HistoryStore *history(QString *error);
    void storeSearch(const SearchKey &key, SearchOutcome outcome);
    void openRun(const RunRecord &run);
    int keepDays() const;
    // Continue after eBay's check: the last search again, stored when complete.
    void repeatLastSearch();
    QWidget *buildHotItemsPage();
    QWidget *withHotStatusBelow(QSplitter *splitter);
    QWidget *buildToolsPage();
    void connectItemAnalysis();
    void buildSearchPaneToggle();
    void setSearchPaneShown(bool shown);
    void showSearchPaneState(bool shown);
    void connectTableCommands();
    void loadToolData(const IniFile &ini);
    void setFirstItems();
    void applySettings(const IniFile &ini);
    void applySetting(const IniFile &ini, const SettingKey &setting);
    bool applyPagesText(const IniFile &ini, const QString &key, QComboBox *box);
    void writeSettings(IniFile &ini) const;
    void setUpHistories();
    void showSplash();
    bool restorePlacement(const IniFile &ini);
    WindowPlacement placement() const;
    void centreOnScreen();

    SharedValues values_;
    Dialogs &dialogs_;
    AbortFlag abortFlag_;
    BusyState *busy_;
    // Disabled while any run goes on: what changes a table or starts a run.
    QList<QWidget *> busyLocked_;
    // The tool pages and their Abort buttons.
    QList<QPair<QObject *, QWidget *>> toolAborts_;
    QPointer<QWidget> focusBeforeRun_;
    PageFetcher *fetcher_;
    std::unique_ptr<SignInPrompt> ownSignIn_;
    SignInPrompt *signIn_ = nullptr;
    std::unique_ptr<SettingsStore> settings_;
    EntryHistories *histories_;
    bool shown_ = false;
    bool sessionEnding_ = false;
    std::unique_ptr<Shell> desktopShell_;
    // Opened when first needed; a failure is kept and said where the history is used.
    std::unique_ptr<HistoryStore> history_;
    QString historyError_;
    std::unique_ptr<SearchKey> lastSearchKey_; // the last search a search page ran
};

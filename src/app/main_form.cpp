#include "app/main_form.h"

#include "analysis/filter_panel_view.h"
#include "analysis/hit_counter.h"
#include "analysis/hit_counts_page.h"
#include "analysis/summary_view.h"
#include "analysis/word_analysis.h"
#include "analysis/word_counts_page.h"
#include "app/deferred_splitter_sizes.h"
#include "app/entry_histories.h"
#include "app/settings_table.h"
#include "app/window_placement.h"
#include "base/busy_state.h"
#include "base/dialogs.h"
#include "base/ini_file.h"
#include "base/pump_events.h"
#include "base/settings_store.h"
#include "catbrowser/cat_form.h"
#include "history/history_page.h"
#include "history/keyword_compare_page.h"
#include "notices/notices.h"
#include "notices/welcome_view.h"
#include "search/category_search_page.h"
#include "search/hot_items_page.h"
#include "search/keyword_search_page.h"
#include "search/listing_cards.h"
#include "search/market_columns.h"
#include "search/message_form.h"
#include "search/result_totals.h"
#include "search/search_address.h"
#include "tables/column_chooser_view.h"
#include "tables/grid.h"
#include "tables/grid_view.h"
#include "tables/row_commands_view.h"
#include "tables/status_bar_view.h"
#include "tables/table_file_menus_view.h"
#include "tools/buyer_searches_page.h"
#include "tools/category_analysis_page.h"
#include "tools/list_tool_page.h"
#include "tools/tool_tree_view.h"
#include "web/browser_window_form.h"
#include "web/desktop.h"
#include "web/ordered_pages.h"
#include "web/page_fetcher.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplashScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString WelcomeLoadingHtml =
    QStringLiteral("<html><body><strong>Welcome page is loading... </strong></body></html>");
constexpr int SplashMilliseconds = 3000;
const QString DemoCaption = QStringLiteral(" - DEMO: recorded pages, not eBay");

QTabWidget *Pager(const QString &name, QWidget *parent) {
    auto *pager = new QTabWidget(parent);
    pager->setObjectName(name);
    return pager;
}

QPixmap SplashPicture() {
    QPixmap picture(420, 240);
    picture.fill(QColor("#1f4e79"));
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPointSize(28);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect().adjusted(0, 0, 0, -40), Qt::AlignCenter, "Quillory");
    font.setPointSize(11);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(picture.rect().adjusted(0, 80, 0, 0), Qt::AlignCenter,
                     "Find the listings that attract bids");
    return picture;
}
} // namespace

// The welcome page lives in the ui library's resources.
static void InitResources() {
    Q_INIT_RESOURCE(app);
}

TMainForm::TMainForm(const SharedValues &values, Dialogs &dialogs, Options options, QWidget *parent)
    : QMainWindow(parent), values_(values), dialogs_(dialogs) {
    InitResources();
    setObjectName("MainForm");
    FormCreate(options);
}

TMainForm::~TMainForm() = default;

void TMainForm::FormCreate(const Options &options) {
    QDir().mkpath(values_.DataDir);
    QDir().mkpath(QFileInfo(values_.SettingsFile).absolutePath());
    if (options.showSplash)
        showSplash();
    setWindowTitle(QStringLiteral("Quillory - Bidquarry ( Version ") + values_.AppVersion +
                   QStringLiteral(" )") + (options.demo ? DemoCaption : QString()));
    auto *quit = new QAction(QStringLiteral("Quit"), this);
    quit->setObjectName("QuitMI");
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, this, &QWidget::close);
    addAction(quit);
    abortFlag_.reset();
    busy_ = new BusyState(this);
    fetcher_ = new PageFetcher(abortFlag_, dialogs_, options.cookieFile, ProxyPolicy::System, this);
    // Continue in the window after eBay's check or sign-in runs again what met it.
    InstallBrowserWindowOpener(*fetcher_, [this](CheckedRun run) { continueCheckedRun(run); });
    signIn_ = options.signIn;
    if (signIn_ == nullptr) {
        ownSignIn_ = std::make_unique<MessageFormSignIn>(this, *fetcher_);
        signIn_ = ownSignIn_.get();
    }

    // The demo's links stay on the machine: eBay's pages open in the
    // program's own browser window, through the fixture server.
    if (!options.shell && options.demo)
        desktopShell_ = std::make_unique<DemoShell>(*fetcher_, dialogs_);
    else if (!options.shell)
        desktopShell_ = std::make_unique<DesktopShell>(dialogs_);
    Shell &shell = options.shell ? *options.shell : *desktopShell_;
    notices =
        new Notices(options.makerAddresses, values_.AppVersion, *fetcher_, abortFlag_, shell, this);
    connect(notices, &Notices::closeSoftwareRequested, this, &QWidget::close, Qt::QueuedConnection);
    buildToolbar();
    notices->connectToolbar(findChild<QToolBar *>("MainMenu"));
    MainOfficePager = Pager("MainOfficePager", this);
    WelcomeBrowser = new WelcomeView(shell, MainOfficePager);
    WelcomeBrowser->setObjectName("WelcomeBrowser");
    MainOfficePager->addTab(WelcomeBrowser, "Welcome ");
    MainOfficePager->addTab(buildHotItemsPage(), "&Hot Items ");
    MainOfficePager->addTab(buildToolsPage(), "&Tools ");
    // No Alt key: every letter of the name has one on the Hot Items tab; Ctrl+Tab reaches it.
    MainOfficePager->addTab(buildHistoryPage(), "History ");
    setCentralWidget(MainOfficePager);
    catForm = new TCatForm(shell, options.makerAddresses.HelpPageAddress, dialogs_, this);
    connect(categoryPage->CatCategoriesBtn, &QPushButton::clicked, this,
            &TMainForm::CatCategoriesBtnClick);
    // Every table's links (item titles, popular searches) go through the same shell.
    for (GridView *view : findChildren<GridView *>())
        view->setLinkOpener([&shell](const QUrl &url) { shell.openUrl(url); });
    collectBusyControls();
    connect(busy_, &BusyState::changed, this, &TMainForm::setCommandStates);

    setFirstItems();
    MainOfficePager->setCurrentIndex(0);
    HotItemsSearchOfficePager->setCurrentIndex(0);
    DataPager->setCurrentIndex(0);
    ToolsOfficePager->setCurrentIndex(0);
    keywordPage->KeyEbaySiteCBChange();

    settings_ = std::make_unique<SettingsStore>(values_.SettingsFile);
    settings_->read();
    columnChoosers->read(settings_->ini());
    if (settings_->existed())
        applySettings(settings_->ini());
    setUpHistories();

    hotItemsPage->SetHotGrid(ListingKind::Current);
    hitCountsPage->SetHitGrid();
    wordCountsPage->SetWordGrid(wordCountsPage->UseHitDataCB->isChecked(),
                                hotItemsPage->hotGridView->table()->viewport()->width());
    loadToolData(settings_->ini());

    setMinimumSize(800, 600);
    if (!restorePlacement(settings_->ini())) {
        resize(784, 561);
        centreOnScreen();
    }
}

void TMainForm::buildToolbar() {
    auto *bar = addToolBar("Main Menu");
    bar->setObjectName("MainMenu");
    bar->setMovable(false);
    const QList<QPair<QString, QString>> buttons = {{"ExitBtn", "Exit"},
                                                    {"HelpBtn", "Help"},
                                                    {"UpdatesBtn", "Updates"},
                                                    {"AboutBtn", "About"},
                                                    {"AffiliatesBtn", "Affiliates"},
                                                    {"ResourcesBtn", "Resources"},
                                                    {"MysteryBtn", "Special Offer!"},
                                                    {"TarnwellBtn", "Tarnwell"}};
    for (const auto &[name, caption] : buttons) {
        auto *button = new QPushButton(caption, bar);
        button->setObjectName(name);
        bar->addWidget(button);
        if (name == "ExitBtn")
            connect(button, &QPushButton::clicked, this, &QWidget::close);
    }
}

QWidget *TMainForm::buildHotItemsPage() {
    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName("HotItemsPage");
    hotItemsSplitter = splitter;
    HotItemsSearchOfficePager = Pager("HotItemsSearchOfficePager", splitter);
    keywordPage = new KeywordSearchPage(HotItemsSearchOfficePager);
    categoryPage = new CategorySearchPage(HotItemsSearchOfficePager);
    HotItemsSearchOfficePager->addTab(keywordPage, "&Keyword");
    HotItemsSearchOfficePager->addTab(categoryPage, "C&ategory");

    DataPager = Pager("DataPager", splitter);
    hotItemsPage = new HotItemsPage(abortFlag_, dialogs_, *fetcher_, *signIn_, values_, DataPager);
    hotItemsPage->setBusyState(busy_);
    keywordPage->setHotItemsPage(hotItemsPage);
    categoryPage->setHotItemsPage(hotItemsPage, keywordPage->KeyTitlesDescCB);
    connect(hotItemsPage, &HotItemsPage::searchStarting, this,
            [this] { DataPager->setCurrentWidget(hotItemsPage); });
    filterPanel = new FilterPanelView;
    hotItemsPage->setFilterPanel(filterPanel);
    hitCountsPage = new HitCountsPage(DataPager);
    wordCountsPage = new WordCountsPage(DataPager);
    DataPager->addTab(hotItemsPage, "Hot Items ");
    DataPager->addTab(hitCountsPage, "Hit &Counts ");
    DataPager->addTab(wordCountsPage, "W&ord Counts ");
    for (QPushButton *abort : {hitCountsPage->HitAbortBtn, wordCountsPage->WordAbortBtn})
        connect(abort, &QPushButton::clicked, hotItemsPage, &HotItemsPage::AbortBtnClick);
    connectItemAnalysis();
    connectTableCommands();

    splitter->addWidget(HotItemsSearchOfficePager);
    splitter->addWidget(DataPager);
    splitter->setStretchFactor(1, 1);
    buildSearchPaneToggle();
    return withHotStatusBelow(splitter);
}

// The hot items status bar runs along the whole window under the search form
// and the data pages: beside the search form its four texts of a run would
// not fit a window of 800 pixels. It shows while the Hot Items table does.
QWidget *TMainForm::withHotStatusBelow(QSplitter *splitter) {
    auto *page = new QWidget;
    page->setObjectName("HotItemsTab");
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(splitter, 1);
    QWidget *status = hotItemsPage->statusBarView();
    layout->addWidget(status);
    connect(DataPager, &QTabWidget::currentChanged, status,
            [this, status] { status->setVisible(DataPager->currentWidget() == hotItemsPage); });
    return page;
}

// The search pane can fold away to give the tables the window's width: the
// button beside the data pages' tabs (Alt+M), or the splitter's handle dragged
// to the left. Only the user folds it; the window keeps the choice, also
// across a restart (the splitter's widths are stored with the window).
void TMainForm::buildSearchPaneToggle() {
    hotItemsSplitter->setCollapsible(0, true);
    hotItemsSplitter->setCollapsible(1, false);
    SearchPaneBtn = new QToolButton(DataPager);
    SearchPaneBtn->setObjectName("SearchPaneBtn");
    SearchPaneBtn->setCheckable(true);
    SearchPaneBtn->setChecked(true);
    SearchPaneBtn->setToolButtonStyle(Qt::ToolButtonTextOnly);
    SearchPaneBtn->setToolTip(QStringLiteral("Show or hide the search form (Alt+M)"));
    DataPager->setCornerWidget(SearchPaneBtn, Qt::TopRightCorner);
    showSearchPaneState(true);
    connect(SearchPaneBtn, &QToolButton::toggled, this, &TMainForm::setSearchPaneShown);
    connect(hotItemsSplitter, &QSplitter::splitterMoved, this,
            [this] { showSearchPaneState(hotItemsSplitter->sizes().value(0) > 0); });
}

void TMainForm::showSearchPaneState(bool shown) {
    const QSignalBlocker block(SearchPaneBtn);
    SearchPaneBtn->setChecked(shown);
    SearchPaneBtn->setText(shown ? QStringLiteral("Hide search for&m")
                                 : QStringLiteral("Show search for&m"));
}

void TMainForm::setSearchPaneShown(bool shown) {
    const int total = hotItemsSplitter->sizes().value(0) + hotItemsSplitter->sizes().value(1);
    const int pane = shown ? qMax(HotItemsSearchOfficePager->minimumSizeHint().width(), 250) : 0;
    hotItemsSplitter->setSizes({pane, qMax(0, total - pane)});
    showSearchPaneState(shown);
}

// The filter panel, the hit counts and the word counts work on the hot items table.
void TMainForm::connectItemAnalysis() {
    filterPanel->setTables(hotItemsPage->HotGrid, hotItemsPage->UndoGrid, hotItemsPage->FilterGrid,
                           hotItemsPage->HotStatusBar, &dialogs_);
    QTableView *hotTable = hotItemsPage->hotGridView->table();
    auto *filterItem = new QAction(QStringLiteral("Filter Results"), hotTable);
    filterItem->setObjectName("HotFilterMI");
    hotTable->addAction(filterItem);
    hotTable->setContextMenuPolicy(Qt::ActionsContextMenu);
    filterPanel->setToggles(hotItemsPage->HotFilterBtn, filterItem);
    auto *summary = new SummaryView(*hotItemsPage->HotGrid, dialogs_, values_.WorkingDir, this);
    connect(hotItemsPage->HotSummaryBtn, &QPushButton::clicked, summary, &SummaryView::showSummary);
    connect(hotItemsPage, &HotItemsPage::searchFinished, summary, [this, summary] {
        summary->searchEnded(*hotItemsPage->lastPlan(), hotItemsPage->lastOutcome(),
                             QDateTime::currentDateTime());
    });
    hitCountsPage->setSources(hotItemsPage->HotGrid, hotItemsPage->hotGridView, fetcher_, &dialogs_,
                              &abortFlag_);
    wordCountsPage->setSources(hotItemsPage->HotGrid, hitCountsPage->HitGrid, &dialogs_,
                               &abortFlag_);
    hitCountsPage->setBusyState(busy_);
    wordCountsPage->setBusyState(busy_);
    connect(hitCountsPage, &HitCountsPage::runStarting, this,
            [this] { DataPager->setCurrentWidget(hitCountsPage); });
    connect(wordCountsPage, &WordCountsPage::runStarting, this,
            [this] { DataPager->setCurrentWidget(wordCountsPage); });
}

namespace {
// What Open takes into each table: a table of its own kind, current or
// completed listings, with or without the columns added since.
QList<QStringList> HotHeaderStarts(const QStringList &before) {
    QList<QStringList> starts;
    for (const ListingKind kind : {ListingKind::Current, ListingKind::Completed})
        starts.append(before + HotHeaders(kind).mid(0, HotColumnCount));
    return starts;
}
} // namespace

// Save, Open, Find, Row(s), Clear and the context menus of the three tables.
void TMainForm::connectTableCommands() {
    tableMenus = new TableFileMenus(dialogs_, values_.WorkingDir, this);
    tableMenus->addTable("HotGrid", hotItemsPage->hotGridView, hotItemsPage->HotSaveBtn,
                         hotItemsPage->HotLoadBtn, "hot items", {"hot items", HotHeaderStarts({})});
    tableMenus->addTable("HitGrid", hitCountsPage->hitGridView, hitCountsPage->HitSaveBtn,
                         hitCountsPage->HitLoadBtn, "hit counts",
                         {"hit counts", HotHeaderStarts({HitsCaption})});
    tableMenus->addTable("WordGrid", wordCountsPage->wordGridView, wordCountsPage->WordSaveBtn,
                         wordCountsPage->WordLoadBtn, "word counts",
                         {"word counts", {WordCaptions().mid(0, 4)}});
    hotRowCommands = new RowCommandsView(
        hotItemsPage->hotGridView, "Hot",
        {hotItemsPage->HotFindBtn, hotItemsPage->HotDelRowBtn, hotItemsPage->HotClearBtn}, dialogs_,
        [this] { hotItemsPage->SetHotGrid(ListingKind::Current); }, true);
    if (auto *filterItem = hotItemsPage->hotGridView->table()->findChild<QAction *>("HotFilterMI"))
        hotRowCommands->placeFilterItem(filterItem);
    hitRowCommands = new RowCommandsView(
        hitCountsPage->hitGridView, "Hit",
        {hitCountsPage->HitFindBtn, hitCountsPage->HitDelRowBtn, hitCountsPage->HitClearBtn},
        dialogs_, [this] { hitCountsPage->SetHitGrid(); }, false);
    wordRowCommands = new RowCommandsView(
        wordCountsPage->wordGridView, "Word",
        {wordCountsPage->WordFindBtn, wordCountsPage->WordDelRowBtn, wordCountsPage->WordClearBtn},
        dialogs_, [this] { wordCountsPage->SetWordGrid(false, hotItemsPage->tableWidth()); },
        false);
    // A new user sees the columns that fit the smallest window; the market
    // columns are a header right-click away, or the last item of the table's
    // context menu.
    columnChoosers = new ColumnChoosers(MarketCaptions(), this);
    columnChoosers->addTable("HotGrid", hotItemsPage->hotGridView);
    columnChoosers->addTable("HitGrid", hitCountsPage->hitGridView);
    columnChoosers->addTable("WordGrid", wordCountsPage->wordGridView);
}

QWidget *TMainForm::buildToolsPage() {
    ToolsOfficePager = Pager("ToolsOfficePager", nullptr);
    bestsellersPage =
        new BestsellersPage(values_, abortFlag_, dialogs_, *fetcher_, ReadListingCards);
    popularSearchesPage = new PopularSearchesPage(values_, abortFlag_, dialogs_, *fetcher_);
    categoryAnalysisPage = new CategoryAnalysisPage(values_, abortFlag_, dialogs_, *fetcher_);
    ToolsOfficePager->addTab(bestsellersPage, "&Bestsellers");
    ToolsOfficePager->addTab(popularSearchesPage, "&Popular Searches");
    ToolsOfficePager->addTab(categoryAnalysisPage, "Category A&nalysis ");
    buyerSearchesPage = new BuyerSearchesPage(abortFlag_, dialogs_, *fetcher_, ReadItemTotal);
    ToolsOfficePager->addTab(buyerSearchesPage, "B&uyer Searches");
    keywordComparePage =
        new KeywordComparePage(abortFlag_, dialogs_, *fetcher_, *signIn_, values_.DataDir);
    ToolsOfficePager->addTab(keywordComparePage, "Compare &Keywords");
    tableMenus->addToolTable("CompareGrid", keywordComparePage->gridView(),
                             keywordComparePage->CompareSaveBtn);
    tableMenus->addToolTable("SuggestGrid", buyerSearchesPage->gridView(),
                             buyerSearchesPage->SuggestSaveBtn);
    tableMenus->addToolTable("PopSearchesGrid", popularSearchesPage->gridView(),
                             popularSearchesPage->SaveBtn);
    tableMenus->addToolTable("BestsellersGrid", bestsellersPage->gridView(),
                             bestsellersPage->SaveBtn);
    // A table in a file is no loss when its rows go.
    connect(tableMenus, &TableFileMenus::tableInFile, this, [this](const Grid *table) {
        if (table == hotItemsPage->HotGrid)
            hotItemsPage->markSaved();
        else if (table == buyerSearchesPage->grid())
            buyerSearchesPage->markSaved();
    });
    return ToolsOfficePager;
}

// The research tools' stored data of their first sites: the older category
// tree first, then best sellers, popular searches and the site's own tree.
// "ToolDownloads" in the settings sets the downloads a run keeps in flight.
void TMainForm::loadToolData(const IniFile &ini) {
    const int inFlight = DownloadsInFlightValue(ini.readString(
        SettingsSection, "ToolDownloads", QString::number(DefaultDownloadsInFlight)));
    hitCountsPage->setDownloadsInFlight(inFlight);
    bestsellersPage->setDownloadsInFlight(inFlight);
    popularSearchesPage->setDownloadsInFlight(inFlight);
    categoryAnalysisPage->setDownloadsInFlight(inFlight);
    buyerSearchesPage->setDownloadsInFlight(inFlight);
    keywordComparePage->setDownloadsInFlight(inFlight);
    categoryAnalysisPage->LoadOlderTree();
    bestsellersPage->LoadStoredData();
    popularSearchesPage->LoadStoredData();
    categoryAnalysisPage->LoadSiteTree();
}

void TMainForm::setFirstItems() {
    const QList<QComboBox *> boxes = {
        keywordPage->KeyEbaySiteCB, categoryPage->CatEbaySiteCB, keywordPage->KeyMinBidsCB,
        categoryPage->CatMinBidsCB, filterPanel->BidsTypeLB,     filterPanel->PriceTypeLB,
        filterPanel->BINTypeLB,     filterPanel->ShipTypeLB,     filterPanel->TimeTypeLB,
        filterPanel->TitleTypeLB,   filterPanel->TimeSearchLB,   filterPanel->SoldTypeLB,
        filterPanel->WatchersTypeLB};
    for (QComboBox *box : boxes)
        box->setCurrentIndex(0);
}

void TMainForm::showSplash() {
    auto *splash = new QSplashScreen(SplashPicture());
    splash->setObjectName("Splash");
    splash->show();
    QTimer::singleShot(SplashMilliseconds, splash, &QObject::deleteLater);
}

// The size, position and splitter widths the window was left with, fitted to
// the screens there are now. False when the settings hold no placement.
bool TMainForm::restorePlacement(const IniFile &ini) {
    QList<int> sizes = ReadSplitterSizes(ini, hotItemsSplitter->count());
    if (sizes.isEmpty())
        sizes = {250, 550};
    hotItemsSplitterSizes = new DeferredSplitterSizes(hotItemsSplitter, sizes);
    showSearchPaneState(sizes.value(0) > 0);
    const std::optional<QRect> saved = ReadWindowGeometry(ini);
    if (!saved)
        return false;
    QList<QRect> areas;
    QScreen *primary = QGuiApplication::primaryScreen();
    if (primary != nullptr)
        areas.append(primary->availableGeometry());
    for (QScreen *screen : QGuiApplication::screens())
        if (screen != primary)
            areas.append(screen->availableGeometry());
    setGeometry(FitToScreens(*saved, areas, minimumSize()));
    if (ReadWindowMaximized(ini))
        setWindowState(windowState() | Qt::WindowMaximized);
    return true;
}

WindowPlacement TMainForm::placement() const {
    return {isMaximized() ? normalGeometry() : geometry(), isMaximized(),
            hotItemsSplitterSizes->sizes()};
}

void TMainForm::centreOnScreen() {
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TMainForm::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        QTimer::singleShot(0, this, &TMainForm::FormShow);
    }
}

void TMainForm::FormShow() {
    // The widths stored with the window may hold a folded search pane.
    showSearchPaneState(hotItemsSplitterSizes->sizes().value(0) > 0);
    WelcomeBrowser->showHtml(WelcomeLoadingHtml);
    PumpEvents();
    notices->FormShowCheck();
    WelcomeBrowser->setUrl(QUrl(values_.WelcomePageAddress));
}

void TMainForm::CatCategoriesBtnClick() {
    const QString chosen = catForm->ChooseCategory(categoryPage->CatEbaySiteCB->currentText());
    if (chosen.isEmpty())
        return;
    categoryPage->CatCategoryNumberCB->setEditText(chosen);
    histories_->remember(categoryPage->CatCategoryNumberCB);
}

// Everything that changes a table or starts a run, on every page; the tool
// pages' runs go through the window's busy state.
void TMainForm::collectBusyControls() {
    busyLocked_ = {keywordPage->KeywordSearchBtn,   keywordPage->KeyEbaySiteCB,
                   categoryPage->KeywordSearchBtn2, categoryPage->CatEbaySiteCB,
                   hotItemsPage->HotLoadBtn,        hitCountsPage->HitLoadBtn,
                   hitCountsPage->GetHitsBtn,       wordCountsPage->WordLoadBtn,
                   wordCountsPage->GetWordsBtn,     wordCountsPage->UseHitDataCB};
    for (ListToolPage *page : {static_cast<ListToolPage *>(bestsellersPage),
                               static_cast<ListToolPage *>(popularSearchesPage)}) {
        busyLocked_ << page->SiteCB << page->GetDataBtn << page->ClearBtn << page->TreeView;
        toolAborts_.append({page, page->AbortBtn});
        runToolAsBusy(page->GetDataBtn, page,
                      page == bestsellersPage ? QStringLiteral("the best sellers collection")
                                              : QStringLiteral("the popular searches collection"),
                      [page] { page->GetDataBtnClick(); });
    }
    busyLocked_ << bestsellersPage->CategoryCB << bestsellersPage->KeywordEdit
                << bestsellersPage->PagesSE;
    busyLocked_ << categoryAnalysisPage->CatAnEbaySiteCB << categoryAnalysisPage->CatAnKeywordEdit
                << categoryAnalysisPage->CatAnDepthSE << categoryAnalysisPage->CatAnSoldCB
                << categoryAnalysisPage->CatAnGetBtn << categoryAnalysisPage->CatAnClearBtn;
    toolAborts_.append({categoryAnalysisPage, categoryAnalysisPage->CatAnAbortBtn});
    runToolAsBusy(categoryAnalysisPage->CatAnGetBtn, categoryAnalysisPage,
                  QStringLiteral("the category analysis"),
                  [this] { categoryAnalysisPage->CatAnGetBtnClick(); });
    BuyerSearchesPage *buyer = buyerSearchesPage;
    busyLocked_ << buyer->SuggestSeedCB << buyer->SuggestSiteCB << buyer->SuggestGetDataBtn
                << buyer->SuggestCountBtn << buyer->SuggestClearBtn;
    toolAborts_.append({buyer, buyer->SuggestAbortBtn});
    runToolAsBusy(buyer->SuggestGetDataBtn, buyer, QStringLiteral("the buyer searches"),
                  [buyer] { buyer->GetDataBtnClick(); });
    runToolAsBusy(buyer->SuggestCountBtn, buyer, QStringLiteral("the listing counts"),
                  [buyer] { buyer->CountBtnClick(); });
    connectHistory();
}

// The run that met eBay's check, again, on its own page; only that run.
void TMainForm::continueCheckedRun(CheckedRun run) {
    const auto showTool = [this](QWidget *page) {
        MainOfficePager->setCurrentIndex(MainOfficePager->indexOf(ToolsOfficePager));
        ToolsOfficePager->setCurrentWidget(page);
    };
    // A tool's Get Data is disabled while another run goes on: refused here,
    // with the message every refused run gets.
    if (run != CheckedRun::Search && RefuseWhileBusy(busy_, dialogs_))
        return;
    switch (run) {
    case CheckedRun::None:
        break;
    case CheckedRun::Search:
        // The window's own: the search, once complete, goes into the history.
        repeatLastSearch();
        break;
    case CheckedRun::CategoryAnalysis:
        showTool(categoryAnalysisPage);
        categoryAnalysisPage->repeatLastRun();
        break;
    case CheckedRun::Bestsellers:
        showTool(bestsellersPage);
        bestsellersPage->repeatLastRun();
        break;
    case CheckedRun::BuyerSearches:
        showTool(buyerSearchesPage);
        buyerSearchesPage->repeatLastRun();
        break;
    case CheckedRun::KeywordComparison:
        // The keywords stay in their box: the comparison runs on them again.
        showTool(keywordComparePage);
        keywordComparePage->CompareBtn->click();
        break;
    }
}

// The button starts the page's run inside a run of the window's busy state;
// while another run goes on it is refused.
void TMainForm::runToolAsBusy(QAbstractButton *button, QObject *page, const QString &what,
                              const std::function<void()> &run) {
    disconnect(button, &QAbstractButton::clicked, page, nullptr);
    connect(button, &QAbstractButton::clicked, this, [this, page, what, run] {
        const BusyRun busyRun(busy_, page, what, dialogs_);
        if (busyRun.started())
            run();
    });
}

// The one place that sets what the user may do from what is running: the
// running page shows only its Abort, every other command that changes a
// table or starts a run waits, and the focus comes back where it was.
void TMainForm::setCommandStates() {
    const bool busy = busy_->isBusy();
    QObject *owner = busy_->owner();
    if (busy && focusBeforeRun_.isNull())
        focusBeforeRun_ = QApplication::focusWidget();
    for (DataPage *page :
         {static_cast<DataPage *>(hotItemsPage), static_cast<DataPage *>(hitCountsPage),
          static_cast<DataPage *>(wordCountsPage)})
        page->setBusy(owner == page);
    for (QWidget *control : std::as_const(busyLocked_))
        control->setEnabled(!busy);
    for (const auto &[page, abort] : std::as_const(toolAborts_))
        abort->setEnabled(owner == page);
    for (RowCommandsView *rows : {hotRowCommands, hitRowCommands, wordRowCommands})
        rows->setLocked(busy);
    filterPanel->setBusy(busy);
    historyPage->setBusy(busy);
    if (!busy && focusBeforeRun_) {
        if (focusBeforeRun_->isEnabled() && focusBeforeRun_->isVisible())
            focusBeforeRun_->setFocus();
        focusBeforeRun_.clear();
    }
}

void TMainForm::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    // FormActivate: after the event, so the check never runs inside it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        QTimer::singleShot(0, notices, &Notices::FormActivate);
}

// Escape stops the run of the page in view, as its Abort button does; other
// windows and the find bar take their own Escape before it comes here.
void TMainForm::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        const QList<QPushButton *> buttons = findChildren<QPushButton *>();
        for (QPushButton *button : buttons) {
            if (button->objectName().endsWith("AbortBtn") && button->isVisible() &&
                button->isEnabled()) {
                button->click();
                return;
            }
        }
    }
    QMainWindow::keyPressEvent(event);
}

void TMainForm::endSession() {
    sessionEnding_ = true;
    close();
    QCoreApplication::quit();
}

// The tables whose rows exist only in the window: each asks, unless the
// session is ending.
bool TMainForm::mayDiscardRows() {
    return sessionEnding_ ||
           (hotItemsPage->mayDiscardRows() && buyerSearchesPage->mayDiscardRows());
}

void TMainForm::closeEvent(QCloseEvent *event) {
    if (!mayDiscardRows()) {
        event->ignore();
        return;
    }
    // A search or count still running ends at once instead of holding the
    // closed window's program open.
    abortFlag_.requestStop();
    IniFile &ini = settings_->read();
    writeSettings(ini);
    WriteWindowPlacement(ini, placement());
    histories_->save(ini);
    if (const QString error = settings_->write(); !error.isEmpty())
        dialogs_.ShowWarning(SettingsNotSavedText(error));
    event->accept();
}

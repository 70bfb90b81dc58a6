/*
 * Builds the filter panel's controls, lays them out on two tabs, and passes their values to
 * ExecuteFilter and UndoFilter. Each filter row is a check box with, on most rows, a comparison
 * list and a value box; typing or picking a value ticks the row, and each tick renumbers its
 * page's tab. The Execute and Undo clicks are connected only in setTables, and setToggles ties an
 * outside button and menu item to the panel's visibility. Undo stays available only while the hot
 * items table keeps the version it had right after a filter that left an undo copy.
 */
#include "analysis/filter_panel_view.h"

#include "tables/grid.h"
#include "tables/named_controls_view.h"

#include <QAction>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
NumberFilter RowFilter(const QCheckBox *check, const QComboBox *type, const QString &value) {
    NumberFilter filter;
    filter.checked = check->isChecked();
    // currentIndex() is -1 when nothing is chosen; the bound turns that into 0 and caps any index
    // past 2.
    filter.comparison = FilterComparison(qBound(0, type->currentIndex(), 2));
    filter.value = value;
    return filter;
}

// A page without ticked rows shows its bare name.
QString PageTabText(const QString &name, int ticked) {
    return ticked > 0 ? QStringLiteral("%1 (%2)").arg(name).arg(ticked) : name;
}
} // namespace

// Every control is created before the page builders run, since listingPage() and marketPage() only
// place existing widgets into their grids.
FilterPanelView::FilterPanelView(QWidget *parent) : QGroupBox("Filter Options", parent) {
    setObjectName("FilterPanel");
    setStyleSheet("QGroupBox#FilterPanel { font-weight: bold; }");
    TitleCB = NamedCheck("TitleCB", "Tit&le:", this, "Filter by item title");
    TitleTypeLB = NamedList("TitleTypeLB", TitleMatchItems(), this);
    TitleLB = NamedEditBox("TitleLB", {}, this, "Enter keyword or phrase");
    CaseLB = NamedCheck("CaseLB", "Case Sensitive", this, "Allow case sensitive keyword matching");
    BidsCB = NamedCheck("BidsCB", "&Bids:", this, "Filter by number of bids");
    BidsTypeLB = NamedList("BidsTypeLB", FilterComparisonItems(), this);
    BidsSearchLB = NamedEditBox("BidsSearchLB", {}, this, "Enter number of bids");
    SoldCB = NamedCheck("SoldCB", "Sol&d:", this, "Filter by quantity sold");
    SoldTypeLB = NamedList("SoldTypeLB", FilterComparisonItems(), this);
    SoldSearchLB = NamedEditBox("SoldSearchLB", {}, this, "Enter quantity sold");
    WatchersCB = NamedCheck("WatchersCB", "Watche&rs:", this, "Filter by number of watchers");
    WatchersTypeLB = NamedList("WatchersTypeLB", FilterComparisonItems(), this);
    WatchersSearchLB = NamedEditBox("WatchersSearchLB", {}, this, "Enter number of watchers");
    PriceCB = NamedCheck("PriceCB", "&Price:", this, "Filter by item price");
    PriceTypeLB = NamedList("PriceTypeLB", FilterComparisonItems(), this);
    PriceSearchLB = NamedEditBox("PriceSearchLB", {}, this, "Enter item price");
    BINCB = NamedCheck("BINCB", "BIN:", this, "Filter by buy it now price");
    BINTypeLB = NamedList("BINTypeLB", FilterComparisonItems(), this);
    BINSearchLB = NamedEditBox("BINSearchLB", {}, this, "Enter buy it now price");
    ShipCB = NamedCheck("ShipCB", "&Ship:", this, "Filter by shipping cost");
    ShipTypeLB = NamedList("ShipTypeLB", FilterComparisonItems(), this);
    ShipSearchLB = NamedEditBox("ShipSearchLB", {}, this, "Enter shipping cost");
    TimeCB = NamedCheck("TimeCB", "Time:", this, "Filter by time");
    TimeTypeLB = NamedList("TimeTypeLB", FilterComparisonItems(), this);
    TimeSearchLB = NamedList("TimeSearchLB", TimeLimitItems(), this);
    TimeSearchLB->setToolTip("Select time limit");
    QStringList classes;
    // The condition list holds the class names in this fixed order; options() maps the chosen text
    // back to a class by its name.
    for (const ConditionClass each :
         {ConditionClass::New, ConditionClass::Used, ConditionClass::Refurbished,
          ConditionClass::OpenBox, ConditionClass::ForParts, ConditionClass::Other})
        classes << ConditionClassName(each);
    ConditionCB = NamedCheck("ConditionCB", "Cond&ition:", this, "Filter by condition");
    ConditionLB = NamedList("ConditionLB", classes, this);
    SellerCB = NamedCheck("SellerCB", "Seller word:", this,
                          "Keep sellers whose name holds any of the words");
    SellerLB = NamedEditBox("SellerLB", {}, this, "Enter words of the seller's name");
    FeedbackCB = NamedCheck("FeedbackCB", QString::fromUtf8("Feedback ≥ %:"), this,
                            "Keep sellers with at least this percent of positive feedback");
    FeedbackLB = NamedEditBox("FeedbackLB", {}, this, "Enter the least percent, such as 98.5");
    FeedbackCountCB = NamedCheck("FeedbackCountCB", QString::fromUtf8("Ratings ≥:"), this,
                                 "Keep sellers with at least this many ratings");
    FeedbackCountLB =
        NamedEditBox("FeedbackCountLB", {}, this, "Enter the least number of ratings");
    OfferAcceptedCB = NamedCheck("OfferAcceptedCB", "Offer accepted", this,
                                 "Keep listings sold with an accepted offer");
    FreeDeliveryCB =
        NamedCheck("FreeDeliveryCB", "Free deli&very", this, "Keep listings with free delivery");
    ExecuteFilterBtn = new QPushButton("&Execute", this);
    ExecuteFilterBtn->setObjectName("ExecuteFilterBtn");
    ExecuteFilterBtn->setToolTip("Click here to filter your hot item list");
    FilterUndoBtn = new QPushButton("&Undo", this);
    FilterUndoBtn->setObjectName("FilterUndoBtn");
    FilterUndoBtn->setToolTip("Under the last filter execution");
    // Undo starts disabled; updateButtons() enables it once a filter has kept an undo copy.
    FilterUndoBtn->setEnabled(false);

    // Two pages side by side would not fit beside the search form at the
    // window's first size: the listing's rows and the market rows are tabs,
    // Execute and Undo stand beside the tabs and work on both.
    pages_ = new QTabWidget(this);
    pages_->setObjectName("FilterPages");
    // Tab stops at the tabs themselves, not a second time on their frame.
    pages_->setFocusPolicy(Qt::NoFocus);
    // The bare names are kept so that markTickedPages() can rebuild each tab's text with its
    // count.
    pageNames_ = QStringList({"Listing", "Condition, seller, delivery"});
    pages_->addTab(listingPage(), pageNames_[0]);
    pages_->addTab(marketPage(), pageNames_[1]);
    // As the corner widget of the tabs, the buttons stay visible whichever page is shown.
    auto *buttons = new QWidget(pages_);
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 2);
    buttonRow->addWidget(ExecuteFilterBtn);
    buttonRow->addWidget(FilterUndoBtn);
    pages_->setCornerWidget(buttons, Qt::TopRightCorner);
    // Close rows and thin margins leave the table below as much room as can be.
    auto *panelLayout = new QVBoxLayout(this);
    panelLayout->setContentsMargins(4, 4, 4, 4);
    panelLayout->addWidget(pages_);

    const QList<QPair<QComboBox *, QCheckBox *>> inputs = {
        {TitleLB, TitleCB},         {BidsSearchLB, BidsCB},
        {SoldSearchLB, SoldCB},     {WatchersSearchLB, WatchersCB},
        {PriceSearchLB, PriceCB},   {BINSearchLB, BINCB},
        {ShipSearchLB, ShipCB},     {TimeSearchLB, TimeCB},
        {ConditionLB, ConditionCB}, {SellerLB, SellerCB},
        {FeedbackLB, FeedbackCB},   {FeedbackCountLB, FeedbackCountCB}};
    // Only the value boxes tick their rows; the comparison lists, Case Sensitive and the two rows
    // without a value are not connected here.
    for (const auto &[box, row] : inputs)
        tickOnInput(box, row);
    // Ticked by the user, by a typed value or by the stored settings alike.
    for (int page = 0; page < pages_->count(); ++page) {
        for (QCheckBox *row : pageRows(page))
            connect(row, &QCheckBox::toggled, this, &FilterPanelView::markTickedPages);
    }
    // Tab goes in reading order: the tabs, Execute and Undo beside them,
    // then the rows of the page shown.
    const QList<QWidget *> order = {
        pages_->tabBar(), ExecuteFilterBtn, FilterUndoBtn, TitleCB,       TitleTypeLB,
        TitleLB,          CaseLB,           BidsCB,        BidsTypeLB,    BidsSearchLB,
        SoldCB,           SoldTypeLB,       SoldSearchLB,  WatchersCB,    WatchersTypeLB,
        WatchersSearchLB, PriceCB,          PriceTypeLB,   PriceSearchLB, BINCB,
        BINTypeLB,        BINSearchLB,      ShipCB,        ShipTypeLB,    ShipSearchLB,
        TimeCB,           TimeTypeLB,       TimeSearchLB,  ConditionCB,   ConditionLB,
        SellerCB,         SellerLB,         FeedbackCB,    FeedbackLB,    FeedbackCountCB,
        FeedbackCountLB,  OfferAcceptedCB,  FreeDeliveryCB};
    // Each call chains one widget after the previous, so the pairs build the whole order in one
    // pass.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// The title and number rows, with the labels of the title row's lists.
QWidget *FilterPanelView::listingPage() {
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(2);
    // Row 0 holds only the column labels, so the title row is row 1 and the number rows start at
    // row 2.
    grid->addWidget(new QLabel("Match Type:", page), 0, 1);
    grid->addWidget(new QLabel("Keyword(s):", page), 0, 2);
    grid->addWidget(TitleCB, 1, 0);
    grid->addWidget(TitleTypeLB, 1, 1);
    grid->addWidget(TitleLB, 1, 2);
    grid->addWidget(CaseLB, 1, 3);
    const QList<QList<QWidget *>> rows = {{BidsCB, BidsTypeLB, BidsSearchLB},
                                          {SoldCB, SoldTypeLB, SoldSearchLB},
                                          {WatchersCB, WatchersTypeLB, WatchersSearchLB},
                                          {PriceCB, PriceTypeLB, PriceSearchLB},
                                          {BINCB, BINTypeLB, BINSearchLB},
                                          {ShipCB, ShipTypeLB, ShipSearchLB},
                                          {TimeCB, TimeTypeLB, TimeSearchLB}};
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c)
            grid->addWidget(rows[r][c], r + 2, c);
    }
    // Extra width goes mostly to the empty right, not to boxes of a number.
    grid->setColumnStretch(2, 1);
    // Column 3 holds Case Sensitive and column 4 nothing; with stretches 1 and 2, a third of any
    // extra width goes to the keyword column and two thirds to the empty column 4.
    grid->setColumnStretch(4, 2);
    // With the rows at grid rows 2 to 8, the stretch on row 9 keeps them packed at the top.
    grid->setRowStretch(rows.size() + 2, 1);
    return page;
}

// The rows of the item's condition, its seller and how it sold or is sent.
QWidget *FilterPanelView::marketPage() {
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(2);
    const QList<QPair<QWidget *, QWidget *>> rows = {
        {ConditionCB, ConditionLB},         {SellerCB, SellerLB},       {FeedbackCB, FeedbackLB},
        {FeedbackCountCB, FeedbackCountLB}, {OfferAcceptedCB, nullptr}, {FreeDeliveryCB, nullptr}};
    for (int r = 0; r < rows.size(); ++r) {
        if (rows[r].second == nullptr) {
            // A row without a value widget is a lone check box spanning both columns.
            grid->addWidget(rows[r].first, r, 0, 1, 2);
            continue;
        }
        grid->addWidget(rows[r].first, r, 0);
        grid->addWidget(rows[r].second, r, 1);
    }
    grid->setColumnStretch(1, 1);
    // Column 2 stays empty; with stretches 1 and 2 the value column gets a third of any extra
    // width.
    grid->setColumnStretch(2, 2);
    // The row after the last takes the leftover height, keeping the rows at the top.
    grid->setRowStretch(rows.size(), 1);
    return page;
}

// The check boxes that make a row of the filter on each page; "Case
// Sensitive" only qualifies the title row.
QList<QCheckBox *> FilterPanelView::pageRows(int page) const {
    // Any page index other than 0 gives the second page's rows.
    if (page == 0)
        return {TitleCB, BidsCB, SoldCB, WatchersCB, PriceCB, BINCB, ShipCB, TimeCB};
    return {ConditionCB, SellerCB, FeedbackCB, FeedbackCountCB, OfferAcceptedCB, FreeDeliveryCB};
}

void FilterPanelView::markTickedPages() {
    // Every toggle recounts all pages, so one handler serves every row; a page with nothing ticked
    // has its tool tip cleared.
    for (int page = 0; page < pages_->count(); ++page) {
        const QList<QCheckBox *> rows = pageRows(page);
        const auto ticked = std::count_if(rows.begin(), rows.end(),
                                          [](QCheckBox *row) { return row->isChecked(); });
        pages_->setTabText(page, PageTabText(pageNames_[page], int(ticked)));
        pages_->setTabToolTip(page, ticked > 0
                                        ? QStringLiteral("Ticked rows on this page: %1").arg(ticked)
                                        : QString());
    }
}

// A value the user types or picks in a row means that row.
void FilterPanelView::tickOnInput(QComboBox *box, QCheckBox *row) {
    // activated is emitted for a user's pick, not for a choice set in code, so restoring settings
    // does not tick rows through this path.
    connect(box, &QComboBox::activated, row, [row] { row->setChecked(true); });
    if (QLineEdit *edit = box->lineEdit()) {
        // textEdited, unlike textChanged, is not emitted for text set in code. Blank text leaves
        // the row as it is, and clearing a box never unticks it.
        connect(edit, &QLineEdit::textEdited, row, [row](const QString &text) {
            if (!text.trimmed().isEmpty())
                row->setChecked(true);
        });
    }
}

void FilterPanelView::setTables(Grid *hotGrid, Grid *undoGrid, Grid *filterGrid,
                                StatusPanels *hotStatus, Dialogs *dialogs) {
    // The click handlers dereference all five pointers once hotGrid_ is set, so a hot grid must
    // come with the other four.
    hotGrid_ = hotGrid;
    undoGrid_ = undoGrid;
    filterGrid_ = filterGrid;
    hotStatus_ = hotStatus;
    dialogs_ = dialogs;
    // Qt::UniqueConnection keeps a second call from connecting the same handler again, which would
    // run it twice per click.
    connect(ExecuteFilterBtn, &QPushButton::clicked, this, &FilterPanelView::ExecuteFilterBtnClick,
            Qt::UniqueConnection);
    connect(FilterUndoBtn, &QPushButton::clicked, this, &FilterPanelView::FilterUndoBtnClick,
            Qt::UniqueConnection);
    // Every version change of the hot table rechecks Undo, so an edit after a filter turns Undo
    // off.
    connect(hotGrid, &Grid::versionChanged, this, &FilterPanelView::updateButtons,
            Qt::UniqueConnection);
}

void FilterPanelView::setToggles(QPushButton *filterButton, QAction *filterMenuItem) {
    filterButton_ = filterButton;
    filterMenuItem_ = filterMenuItem;
    filterButton->setCheckable(true);
    filterMenuItem->setCheckable(true);
    // setShown() sets both checked states in turn; setting an unchanged state emits no toggled
    // signal, so the exchange stops after one round.
    connect(filterButton, &QPushButton::toggled, this, &FilterPanelView::setShown);
    connect(filterMenuItem, &QAction::toggled, this, &FilterPanelView::setShown);
    // The panel starts hidden, with both toggles unchecked.
    setShown(false);
}

void FilterPanelView::setShown(bool shown) {
    setVisible(shown);
    // The toggles stay null until setToggles() runs.
    if (filterButton_ != nullptr)
        filterButton_->setChecked(shown);
    if (filterMenuItem_ != nullptr)
        filterMenuItem_->setChecked(shown);
}

FilterOptions FilterPanelView::options() const {
    FilterOptions o;
    o.titleChecked = TitleCB->isChecked();
    // The same bound as in RowFilter maps a missing choice to the first match type.
    o.titleMatch = TitleMatch(qBound(0, TitleTypeLB->currentIndex(), 2));
    o.titleText = TitleLB->currentText();
    o.caseSensitive = CaseLB->isChecked();
    o.bids = RowFilter(BidsCB, BidsTypeLB, BidsSearchLB->currentText());
    o.sold = RowFilter(SoldCB, SoldTypeLB, SoldSearchLB->currentText());
    o.watchers = RowFilter(WatchersCB, WatchersTypeLB, WatchersSearchLB->currentText());
    o.price = RowFilter(PriceCB, PriceTypeLB, PriceSearchLB->currentText());
    o.bin = RowFilter(BINCB, BINTypeLB, BINSearchLB->currentText());
    o.ship = RowFilter(ShipCB, ShipTypeLB, ShipSearchLB->currentText());
    // The time row carries the minutes TimeLimitMinutes() reads from the chosen limit's text, not
    // the text itself.
    o.time = RowFilter(TimeCB, TimeTypeLB, TimeLimitMinutes(TimeSearchLB->currentText()));
    o.conditionChecked = ConditionCB->isChecked();
    // The class is written through the pointer into o.conditionClass; the returned value is not
    // used.
    ConditionClassFromName(ConditionLB->currentText(), &o.conditionClass);
    o.sellerChecked = SellerCB->isChecked();
    o.sellerText = SellerLB->currentText();
    o.feedback = {FeedbackCB->isChecked(), FeedbackLB->currentText()};
    o.feedbackCount = {FeedbackCountCB->isChecked(), FeedbackCountLB->currentText()};
    o.offerAccepted = OfferAcceptedCB->isChecked();
    o.freeDelivery = FreeDeliveryCB->isChecked();
    return o;
}

void FilterPanelView::ExecuteFilterBtnClick() {
    // Nothing runs before setTables() has given the tables, nor while a run is busy.
    if (hotGrid_ == nullptr || busy_)
        return;
    const FilterOutcome outcome =
        ExecuteFilter(*hotGrid_, *undoGrid_, *filterGrid_, *hotStatus_, options(), *dialogs_);
    // Only these two outcomes keep an undo copy; any other outcome leaves undoKept_ and
    // filteredVersion_ as an earlier filter set them.
    if (outcome == FilterOutcome::Filtered || outcome == FilterOutcome::NoMatch) {
        undoKept_ = true;
        // The version right after the run; any later change to the hot table makes it differ, and
        // canUndo() then fails.
        filteredVersion_ = hotGrid_->version();
    }
    updateButtons();
}

void FilterPanelView::FilterUndoBtnClick() {
    if (!canUndo())
        return;
    // Cleared before restoring, so each filter can be undone only once.
    undoKept_ = false;
    UndoFilter(*hotGrid_, *undoGrid_);
    updateButtons();
}

void FilterPanelView::setBusy(bool busy) {
    busy_ = busy;
    updateButtons();
}

bool FilterPanelView::canUndo() const {
    // For example, a filter leaves the table at version 7 and a later edit moves it to 8: Undo is
    // refused although undoKept_ is still set.
    return !busy_ && undoKept_ && hotGrid_ != nullptr && hotGrid_->version() == filteredVersion_;
}

void FilterPanelView::updateButtons() {
    // Execute depends only on the busy state, and Undo on all of canUndo()'s conditions.
    ExecuteFilterBtn->setEnabled(!busy_);
    FilterUndoBtn->setEnabled(canUndo());
}

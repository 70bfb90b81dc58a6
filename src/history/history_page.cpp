/*
 * Builds the History tab and keeps its widgets in step with a history store that is fetched
 * through the getter each time it is needed. The store is first opened when the tab is shown.
 * refresh() then reads the searches into searches_ and rebuilds the tree. Each change of the
 * current tree item calls showSearch(), which reads that search's runs into runs_, fills the runs
 * table newest first, sets the tracked box, redraws the chart and recomputes which buttons are
 * enabled. runs_ stays oldest first, so table rows and selections map back to it by reversing the
 * row index.
 */
#include "history/history_page.h"

#include "base/dialogs.h"
#include "history/run_diff.h"
#include "history/run_diff_view.h"
#include "history/tracked_searches.h"
#include "web/sealed_text_view.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {
// The figure box index and runs table columns 1 to 5 both index into this list, so its order must
// match RunFigure and the table's captions.
const QList<RunFigure> AllFigures = {RunFigure::Listings, RunFigure::Sold, RunFigure::SellThrough,
                                     RunFigure::MedianPrice, RunFigure::AverageBids};

// Column indices of the search tree; the ColSearch column also holds the search id under
// Qt::UserRole.
enum SearchColumn { ColSearch, ColSite, ColKind, ColRuns, ColTracked };

// A comparison shows its kind alone. Other kinds get the sold or completed flag appended, and
// sold-only wins when both are set: a keyword search with soldOnly gives "keyword, sold".
QString KindText(const SearchKey &key) {
    if (key.kind == QLatin1String("comparison"))
        return QStringLiteral("comparison");
    QString kind = key.kind;
    if (key.soldOnly)
        kind += QStringLiteral(", sold");
    else if (key.completed)
        kind += QStringLiteral(", completed");
    return kind;
}

// A negative value marks a figure the run cannot give and becomes an empty cell; 42.36 with 1
// decimal gives "42.4".
QString FigureText(double value, int decimals) {
    return value < 0 ? QString() : QString::number(value, 'f', decimals);
}

// No edit flag is set, so cells can be selected but not edited.
QTableWidgetItem *Item(const QString &text) {
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}
} // namespace

QString RunFigureCaption(RunFigure figure) {
    switch (figure) {
    case RunFigure::Listings:
        return QStringLiteral("Listings");
    case RunFigure::Sold:
        return QStringLiteral("Sold");
    case RunFigure::SellThrough:
        return QStringLiteral("Sell-through %");
    case RunFigure::MedianPrice:
        return QStringLiteral("Median Price");
    case RunFigure::AverageBids:
        return QStringLiteral("Average Bids");
    }
    return QString();
}

double RunFigureValue(const RunFigures &figures, RunFigure figure) {
    switch (figure) {
    case RunFigure::Listings:
        return figures.listings;
    case RunFigure::Sold:
        return figures.sold;
    case RunFigure::SellThrough:
        return figures.sellThrough;
    case RunFigure::MedianPrice:
        return figures.medianPrice;
    case RunFigure::AverageBids:
        return figures.averageBids;
    }
    // -1 follows the "cannot say" convention, so showChart skips the value.
    return -1;
}

// Cells follow the table's column order: local time, then the figures in AllFigures order.
// Listings and sold are always shown, and the other figures are blank when negative. The median is
// the currency text directly followed by two decimals.
QStringList RunHeaderCells(const RunHeader &run) {
    const RunFigures &f = run.figures;
    return {run.ranAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
            QString::number(f.listings),
            QString::number(f.sold),
            FigureText(f.sellThrough, 1),
            f.medianPrice < 0 ? QString() : f.currency + FigureText(f.medianPrice, 2),
            FigureText(f.averageBids, 2)};
}

// Widgets are built and laid out before any signal is connected, because the connects below use
// the box, table, buttons and check box that buildRunsPane creates. No store is opened here; the
// first showEvent triggers the first refresh.
HistoryPage::HistoryPage(Dialogs &dialogs, HistoryGetter history, QWidget *parent)
    : QWidget(parent), dialogs_(dialogs), history_(std::move(history)) {
    setObjectName(QStringLiteral("HistoryPage"));
    HistoryStoreLabel = new QLabel(this);
    HistoryStoreLabel->setObjectName(QStringLiteral("HistoryStoreLabel"));
    HistoryStoreLabel->setTextFormat(Qt::PlainText);
    HistoryStoreLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The Ignored horizontal policy keeps a long store description or error from widening the
    // window; the text is clipped instead.
    HistoryStoreLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    HistoryRefreshBtn = new QPushButton(QStringLiteral("&Refresh"), this);
    HistoryRefreshBtn->setObjectName(QStringLiteral("HistoryRefreshBtn"));
    HistoryRefreshBtn->setToolTip(QStringLiteral("List the stored searches again"));
    auto *top = new QHBoxLayout;
    top->addWidget(HistoryStoreLabel, 1);
    top->addWidget(HistoryRefreshBtn);

    HistorySearchTree = new QTreeWidget(this);
    HistorySearchTree->setObjectName(QStringLiteral("HistorySearchTree"));
    HistorySearchTree->setRootIsDecorated(false);
    HistorySearchTree->setHeaderLabels({QStringLiteral("Search"), QStringLiteral("Site"),
                                        QStringLiteral("Kind"), QStringLiteral("Runs"),
                                        QStringLiteral("Tracked")});
    // Rows are kept sorted by site, so a search is found by the id stored in its item, never by
    // its position.
    HistorySearchTree->setSortingEnabled(true);
    HistorySearchTree->sortByColumn(ColSite, Qt::AscendingOrder);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("HistorySplitter"));
    splitter->addWidget(HistorySearchTree);
    // This must run before the connects below, which use the widgets it creates.
    splitter->addWidget(buildRunsPane());
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);

    connect(HistoryRefreshBtn, &QPushButton::clicked, this, &HistoryPage::refresh);
    connect(HistorySearchTree, &QTreeWidget::currentItemChanged, this, &HistoryPage::showSearch);
    connect(HistoryFigureCB, &QComboBox::currentIndexChanged, this, &HistoryPage::showChart);
    // A selection change only re-enables buttons; Open and Compare read the selection again when
    // clicked.
    connect(HistoryRunsTable, &QTableWidget::itemSelectionChanged, this,
            &HistoryPage::setCommandStates);
    connect(HistoryOpenBtn, &QPushButton::clicked, this, &HistoryPage::OpenBtnClick);
    connect(HistoryCompareBtn, &QPushButton::clicked, this, &HistoryPage::CompareBtnClick);
    connect(HistoryForgetBtn, &QPushButton::clicked, this, &HistoryPage::ForgetBtnClick);
    connect(HistoryTrackChk, &QCheckBox::clicked, this, &HistoryPage::TrackChkClick);
    // With no current search yet, this leaves every command disabled.
    setCommandStates();
}

// Builds the right pane (figure chooser with the tracked box, chart, runs table, command buttons)
// and assigns the member pointers that the constructor connects afterwards.
QWidget *HistoryPage::buildRunsPane() {
    auto *pane = new QWidget(this);
    HistoryFigureCB = new QComboBox(pane);
    HistoryFigureCB->setObjectName(QStringLiteral("HistoryFigureCB"));
    for (RunFigure figure : AllFigures)
        HistoryFigureCB->addItem(RunFigureCaption(figure));
    HistoryFigureCB->setToolTip(QStringLiteral("The figure the chart shows over the runs"));
    auto *figureLabel = new QLabel(QStringLiteral("C&hart:"), pane);
    figureLabel->setBuddy(HistoryFigureCB);
    HistoryTrackChk = new QCheckBox(QStringLiteral("&Tracked"), pane);
    HistoryTrackChk->setObjectName(QStringLiteral("HistoryTrackChk"));
    HistoryTrackChk->setToolTip(
        QStringLiteral("Run this search daily with quillory-cli track run (or its timer)"));

    // The chart is created without a parent; passing it to the QChartView below hands ownership to
    // the view.
    chart_ = new QChart;
    chart_->legend()->hide();
    chart_->setMargins(QMargins(4, 4, 4, 4));
    HistoryChartView = new QChartView(chart_, pane);
    HistoryChartView->setObjectName(QStringLiteral("HistoryChartView"));
    HistoryChartView->setRenderHint(QPainter::Antialiasing);
    HistoryChartView->setMinimumHeight(160);

    HistoryRunsTable = new QTableWidget(0, 6, pane);
    HistoryRunsTable->setObjectName(QStringLiteral("HistoryRunsTable"));
    // Short captions, so that the six columns fit beside the search list at 800 pixels.
    const QStringList shortCaptions = {QStringLiteral("Ran At"), QStringLiteral("Listings"),
                                       QStringLiteral("Sold"),   QStringLiteral("Sell %"),
                                       QStringLiteral("Median"), QStringLiteral("Bids")};
    HistoryRunsTable->setHorizontalHeaderLabels(shortCaptions);
    // Column c shows figure c - 1, because column 0 is the run time; the five figure columns line
    // up with the five entries of AllFigures.
    for (int c = 1; c < shortCaptions.size(); ++c)
        HistoryRunsTable->horizontalHeaderItem(c)->setToolTip(RunFigureCaption(AllFigures[c - 1]));
    // Row height follows the font plus 6 pixels, so rows stay compact at any font size.
    HistoryRunsTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    HistoryRunsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    HistoryRunsTable->verticalHeader()->hide();
    HistoryRunsTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    HistoryRunsTable->horizontalHeader()->setStretchLastSection(true);

    HistoryOpenBtn = new QPushButton(QStringLiteral("&Open"), pane);
    HistoryOpenBtn->setObjectName(QStringLiteral("HistoryOpenBtn"));
    HistoryOpenBtn->setToolTip(
        QStringLiteral("Put the selected run's rows into the hot items table"));
    HistoryCompareBtn = new QPushButton(QStringLiteral("Com&pare runs"), pane);
    HistoryCompareBtn->setObjectName(QStringLiteral("HistoryCompareBtn"));
    HistoryCompareBtn->setToolTip(
        QStringLiteral("List what changed between the two selected runs"));
    HistoryForgetBtn = new QPushButton(QStringLiteral("&Forget this search"), pane);
    HistoryForgetBtn->setObjectName(QStringLiteral("HistoryForgetBtn"));
    HistoryForgetBtn->setToolTip(QStringLiteral("Remove the search and all its runs"));

    auto *figureRow = new QHBoxLayout;
    figureRow->addWidget(figureLabel);
    figureRow->addWidget(HistoryFigureCB, 1);
    figureRow->addWidget(HistoryTrackChk);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(HistoryOpenBtn);
    buttons->addWidget(HistoryCompareBtn);
    buttons->addStretch(1);
    buttons->addWidget(HistoryForgetBtn);
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(figureRow);
    layout->addWidget(HistoryChartView, 1);
    layout->addWidget(HistoryRunsTable, 1);
    layout->addLayout(buttons);
    return pane;
}

void HistoryPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // The store opens when the tab is first shown, not at the window's start.
    if (!listed_)
        refresh();
}

// The getter is asked again on each call rather than the pointer being cached. The label is
// rewritten each time with the store's description or the reason it could not be opened. An empty
// getter gives null with an empty reason.
HistoryStore *HistoryPage::store() {
    QString error;
    HistoryStore *store = history_ ? history_(&error) : nullptr;
    HistoryStoreLabel->setText(store ? QStringLiteral("History: ") + store->describe()
                                     : QStringLiteral("The history could not be opened: ") + error);
    return store;
}

// A list that could not be read shows empty: the label says why.
void HistoryPage::sayIfReadFailed(const HistoryStore *history) {
    // The label is only overwritten when the store reports an error, so a successful read keeps
    // the description that store() just set.
    if (history && !history->lastError().isEmpty())
        HistoryStoreLabel->setText(QStringLiteral("The history could not be read: ") +
                                   history->lastError());
}

// 0 means no current search; callers treat an id of 0 as nothing chosen.
qint64 HistoryPage::currentSearchId() const {
    const QTreeWidgetItem *item = HistorySearchTree->currentItem();
    return item ? item->data(ColSearch, Qt::UserRole).toLongLong() : 0;
}

// listed_ is set first, so a later showEvent does not refresh again, even when this refresh fails.
// The current id is read before the tree is cleared, so the same search can be made current again.
void HistoryPage::refresh() {
    listed_ = true;
    const qint64 chosen = currentSearchId();
    HistoryStore *history = store();
    searches_ = history ? history->searches() : QList<StoredSearch>();
    sayIfReadFailed(history);
    // Blocking the tree's signals stops clear() and setCurrentItem() from calling showSearch for
    // each change; it is called once at the end instead.
    const QSignalBlocker block(HistorySearchTree);
    HistorySearchTree->clear();
    QTreeWidgetItem *current = nullptr;
    for (const StoredSearch &search : std::as_const(searches_)) {
        // QTreeWidgetItem shows its texts as plain text: the terms are the user's or a page's.
        auto *item = new QTreeWidgetItem(HistorySearchTree);
        item->setText(ColSearch, search.key.terms);
        item->setText(ColSite, search.key.site);
        item->setText(ColKind, KindText(search.key));
        // The run count is set as display data rather than text, so sorting compares numbers: 10
        // runs sorts after 9, not before it.
        item->setData(ColRuns, Qt::DisplayRole, search.runCount);
        item->setText(ColTracked, search.tracked ? QStringLiteral("yes") : QString());
        // The id lives in the item because sorting reorders rows.
        item->setData(ColSearch, Qt::UserRole, search.id);
        item->setToolTip(ColSearch, PlainToolTip(SearchKeyText(search.key)));
        if (search.id == chosen)
            current = item;
    }
    for (int c = ColSearch; c <= ColTracked; ++c)
        HistorySearchTree->resizeColumnToContents(c);
    // If the chosen search is gone, the first row in the current sort order is taken, or none when
    // the list is empty.
    if (!current && HistorySearchTree->topLevelItemCount() > 0)
        current = HistorySearchTree->topLevelItem(0);
    HistorySearchTree->setCurrentItem(current);
    showSearch();
}

// With no current search, the store is skipped and the table, box and chart are emptied. Otherwise
// the runs of that search are read and shown.
void HistoryPage::showSearch() {
    const qint64 id = currentSearchId();
    HistoryStore *history = id ? store() : nullptr;
    runs_ = history ? history->runsOf(id) : QList<RunHeader>();
    sayIfReadFailed(history);
    HistoryRunsTable->clearContents();
    HistoryRunsTable->setRowCount(int(runs_.size()));
    // The newest run on top; runs_ stays oldest first.
    for (int i = 0; i < runs_.size(); ++i) {
        // Table row i shows runs_[size - 1 - i]: with 3 runs, row 0 is runs_[2], the newest.
        const QStringList cells = RunHeaderCells(runs_[runs_.size() - 1 - i]);
        for (int c = 0; c < cells.size(); ++c)
            HistoryRunsTable->setItem(i, c, Item(cells[c]));
    }
    const QSignalBlocker block(HistoryTrackChk);
    // A search absent from searches_, such as id 0, leaves the box unchecked.
    bool tracked = false;
    for (const StoredSearch &search : std::as_const(searches_)) {
        if (search.id == id)
            tracked = search.tracked;
    }
    HistoryTrackChk->setChecked(tracked);
    showChart();
    setCommandStates();
}

// Rebuilds the chart from scratch on each call: old series and axes go, and new ones are made from
// runs_ and the chosen figure.
void HistoryPage::showChart() {
    chart_->removeAllSeries();
    // A removed axis is the caller's again: it goes with the old figures.
    for (QAbstractAxis *axis : chart_->axes()) {
        chart_->removeAxis(axis);
        delete axis;
    }
    // QList::value gives the default RunFigure, Listings, for an out-of-range index such as -1
    // from an empty box.
    const RunFigure figure = AllFigures.value(HistoryFigureCB->currentIndex());
    auto *line = new QLineSeries;
    auto *points = new QScatterSeries;
    points->setMarkerSize(7);
    // The value axis runs from 0 to at least 1, or to 10% above the highest value: a top median of
    // 50 gives 55 before nice numbers round it.
    double high = 1;
    for (const RunHeader &run : std::as_const(runs_)) {
        const double value = RunFigureValue(run.figures, figure);
        if (value < 0)
            continue; // the run cannot say
        // X positions are milliseconds since the epoch, the unit QDateTimeAxis plots.
        const qreal at = qreal(run.ranAt.toMSecsSinceEpoch());
        line->append(at, value);
        points->append(at, value);
        high = std::max(high, value * 1.1);
    }
    chart_->addSeries(line);
    chart_->addSeries(points);
    auto *time = new QDateTimeAxis;
    time->setTickCount(3);
    // Without runs, the time axis keeps its default range and format.
    if (!runs_.isEmpty()) {
        // Runs of one day show their times, runs of many days their dates.
        const QDateTime first = runs_.first().ranAt.toLocalTime();
        const QDateTime last = runs_.last().ranAt.toLocalTime();
        // The span is at least 60 seconds, so a single run still gets a range. Each side is padded
        // by a tenth of the span plus 30 seconds: for runs 10 hours apart (36000 s), 3630 seconds
        // are added before the first run and after the last.
        const qint64 span = std::max<qint64>(first.secsTo(last), 60);
        time->setFormat(span < 2 * 86400 ? QStringLiteral("MM-dd HH:mm")
                                         : QStringLiteral("yyyy-MM-dd"));
        time->setRange(first.addSecs(-span / 10 - 30), last.addSecs(span / 10 + 30));
    }
    auto *values = new QValueAxis;
    values->setRange(0, high);
    values->applyNiceNumbers();
    // Whole-number labels once the axis reaches 10, one decimal below that, so a 0 to 1.5 axis
    // does not repeat labels.
    values->setLabelFormat(values->max() >= 10 ? QStringLiteral("%.0f") : QStringLiteral("%.1f"));
    chart_->addAxis(time, Qt::AlignBottom);
    chart_->addAxis(values, Qt::AlignLeft);
    // Both series use the same two axes, so the markers sit on the line.
    for (QAbstractSeries *series : chart_->series()) {
        series->attachAxis(time);
        series->attachAxis(values);
    }
    // Without a current search, the title is cleared.
    const QTreeWidgetItem *item = HistorySearchTree->currentItem();
    chart_->setTitle(item ? ChartText(RunFigureCaption(figure) + QStringLiteral(" of \"") +
                                      item->text(ColSearch) + u'"')
                          : QString());
}

// Selected table rows are mapped back to runs_ indices by reversal and then sorted ascending, so
// rows[0] is the older run: with 5 runs, table rows 0 and 3 give 4 and 1, sorted to 1 and 4.
QList<int> HistoryPage::selectedRunRows() const {
    QList<int> rows;
    for (const QModelIndex &index : HistoryRunsTable->selectionModel()->selectedRows())
        rows.append(int(runs_.size()) - 1 - index.row()); // index into runs_
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The buttons are re-evaluated at once; while busy_ is set, every command below is disabled.
void HistoryPage::setBusy(bool busy) {
    busy_ = busy;
    setCommandStates();
}

// Open needs exactly one selected run and Compare exactly two. Forget and the tracked box need a
// current search. The refresh button and the tree are not touched here.
void HistoryPage::setCommandStates() {
    const bool chosen = !busy_ && currentSearchId() != 0;
    const int selected = busy_ ? 0 : int(selectedRunRows().size());
    HistoryOpenBtn->setEnabled(selected == 1);
    HistoryCompareBtn->setEnabled(selected == 2);
    HistoryForgetBtn->setEnabled(chosen);
    HistoryTrackChk->setEnabled(chosen);
}

// The full run is read only now, because runs_ holds headers only. Nothing happens unless exactly
// one run is selected and the store opens; on failure the label says why.
void HistoryPage::OpenBtnClick() {
    const QList<int> rows = selectedRunRows();
    HistoryStore *history = store();
    if (rows.size() != 1 || !history)
        return;
    RunRecord run;
    if (!history->readRun(runs_[rows[0]].id, &run)) {
        dialogs_.ShowWarning(QStringLiteral("The run could not be read: ") + history->lastError());
        return;
    }
    // The record leaves through the signal; filling the hot items table is left to whoever is
    // connected.
    emit openRun(run);
}

void HistoryPage::CompareBtnClick() {
    const QList<int> rows = selectedRunRows();
    HistoryStore *history = store();
    if (rows.size() != 2 || !history)
        return;
    // Because the selection is sorted, earlier and later always go from the older run to the newer
    // one, whichever order the rows were clicked in.
    RunRecord earlier, later;
    if (!history->readRun(runs_[rows[0]].id, &earlier) ||
        !history->readRun(runs_[rows[1]].id, &later)) {
        dialogs_.ShowWarning(QStringLiteral("The runs could not be read: ") + history->lastError());
        return;
    }
    ShowRunDiff(this, earlier, later, DiffRuns(earlier, later));
}

void HistoryPage::ForgetBtnClick() {
    const qint64 id = currentSearchId();
    HistoryStore *history = store();
    if (!id || !history)
        return;
    // Non-null here: a nonzero id comes only from a current item.
    const QTreeWidgetItem *item = HistorySearchTree->currentItem();
    if (!dialogs_.AskYesNo(QStringLiteral("Forget the search \"") + item->text(ColSearch) +
                           QStringLiteral("\" on ") + item->text(ColSite) +
                           QStringLiteral(" and all its runs?")))
        return;
    // A failed removal is reported, but the list is refreshed either way.
    if (!history->forgetSearch(id))
        dialogs_.ShowWarning(QStringLiteral("The search could not be forgotten: ") +
                             history->lastError());
    // Clearing the current item makes refresh see id 0 and pick the first row, instead of looking
    // for the removed search.
    HistorySearchTree->setCurrentItem(nullptr);
    refresh();
}

// Only the current search's entry is acted on. A comparison is refused, and any other search is
// marked in the store. The final refresh re-reads the stored flag, so after a refusal or failure
// the box shows what the store actually holds.
void HistoryPage::TrackChkClick(bool tracked) {
    const qint64 id = currentSearchId();
    HistoryStore *history = store();
    for (const StoredSearch &search : std::as_const(searches_)) {
        if (search.id != id || !history)
            continue;
        if (search.key.kind == QLatin1String("comparison")) {
            dialogs_.ShowWarning(QStringLiteral("A comparison cannot be tracked: track its "
                                                "keywords' searches instead."));
        } else if (!history->setTracked(search.key, tracked)) {
            dialogs_.ShowWarning(QStringLiteral("The search could not be marked: ") +
                                 history->lastError());
        }
    }
    refresh();
}

/*
 * A non-modal dialog that shows the summary of the hot items table. The figures appear as an HTML
 * table beside two chart tabs: sold prices as a histogram, and sales per week with a median-price
 * line. Copy and Save act on it. searchEnded records the ended search's origin together with the
 * table's item numbers and version. currentOrigin later uses these to decide whether the table
 * still holds only that search's listings and whether it has changed since. showSummary recomputes
 * summary_ and refills the figures and both charts. Copy, Save and the read-back accessors all use
 * that last result.
 */
#include "analysis/summary_view.h"

#include "base/dialogs.h"
#include "search/search_address.h"
#include "tables/file_dialogs_view.h"
#include "tables/grid.h"
#include "tables/table_file_menus_view.h"
#include "tables/table_files.h"
#include "web/sealed_text_view.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace {
const QString WindowTitle = QStringLiteral("Summary of the hot items table");
// The weeks the chart by week shows at most: the last ones.
constexpr int ChartedWeeks = 12;

// The figures as a page: headings in bold, each figure a row of a table.
QString FiguresHtml(const QList<SummaryLine> &lines) {
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">");
    for (const SummaryLine &line : lines) {
        // Every heading after the first line gets a break above it. Lines are compared by address
        // because the loop holds references into the list.
        const QString gap = &line == &lines.first() ? QString() : QStringLiteral("<br>");
        if (line.heading)
            html += QStringLiteral("<tr><td colspan=\"2\">") + gap + QStringLiteral("<b>") +
                    line.label.toHtmlEscaped() + QStringLiteral("</b></td></tr>");
        else
            html += QStringLiteral("<tr><td valign=\"top\">") + line.label.toHtmlEscaped() +
                    QStringLiteral("</td><td>") + line.value.toHtmlEscaped() +
                    QStringLiteral("</td></tr>");
    }
    return html + QStringLiteral("</table>");
}

// The item numbers of a table's rows.
QSet<QString> ItemsOf(const Grid &table) {
    QSet<QString> items;
    // Row 0 holds the captions. A table with no "Item #" column gives an empty set, and so gets no
    // search origin.
    const int column = int(table.row(0).indexOf(QStringLiteral("Item #")));
    if (column < 0)
        return items;
    for (int r = 1; r < table.rows(); ++r) {
        // Blank cells are skipped, and repeated item numbers count once.
        const QString item = table.cell(column, r).trimmed();
        if (!item.isEmpty())
            items.insert(item);
    }
    return items;
}

// A chart and the label shown instead of it when it has nothing to show.
QStackedWidget *ChartOrLabel(QChartView *chart, QLabel *label) {
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    auto *stack = new QStackedWidget;
    // The chart is page 0 and the label page 1. showHistogram and showWeeks reach this stack
    // through the chart view's parent.
    stack->addWidget(chart);
    stack->addWidget(label);
    stack->setMinimumWidth(300);
    return stack;
}

// A bin's lower end without the currency, which the axis title gives:
// "10", "2.50", "1,000".
QString BinStartText(double low, bool wholeWidth) {
    // A fixed US English locale keeps the labels the same on every system: 1000 with whole widths
    // gives "1,000", and 2.5 otherwise gives "2.50".
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(low, 'f', wholeWidth ? 0 : 2);
}
// 1, 2 or 5 times a power of ten: at most five steps up to the count.
int CountStep(int highest) {
    // Example: highest 7 tries 1 (5 < 7), then 2 (10 ≥ 7), and returns 2. Highest 60 returns 20,
    // and highest 0 returns 1.
    for (int power = 1;; power *= 10) {
        for (const int step : {1, 2, 5}) {
            if (step * power * 5 >= highest)
                return step * power;
        }
    }
}
} // namespace

SummaryView::SummaryView(const Grid &table, Dialogs &dialogs, QString &workingDir, QWidget *parent)
    : QDialog(parent), table_(table), dialogs_(dialogs), workingDir_(workingDir),
      ownFileDialogs_(new QtFileDialogs(this)), fileDialogs_(ownFileDialogs_.get()) {
    setObjectName("SummaryWindow");
    setWindowTitle(WindowTitle);
    setModal(false);

    SummaryFigures = new QTextBrowser;
    SummaryFigures->setObjectName("SummaryFigures");
    SummaryFigures->setDocument(new SealedTextDocument(SummaryFigures));
    // Links in the figures are not followed when clicked.
    SummaryFigures->setOpenLinks(false);
    auto *splitter = new QSplitter(Qt::Horizontal);
    SummaryCharts = new QTabWidget;
    SummaryCharts->setObjectName("SummaryCharts");
    // Both charts are built once here; showHistogram and showWeeks clear them and fill them again.
    SummaryCharts->addTab(buildChart(), QStringLiteral("Sold &prices"));
    SummaryCharts->addTab(buildWeekChart(), QStringLiteral("By &week"));
    splitter->addWidget(SummaryFigures);
    splitter->addWidget(SummaryCharts);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    splitter->setChildrenCollapsible(false);
    splitter->setSizes({320, 440});

    SummaryCopyBtn = new QPushButton(QStringLiteral("&Copy"));
    SummaryCopyBtn->setObjectName("SummaryCopyBtn");
    SummaryCopyBtn->setToolTip(QStringLiteral("Copy the figures to the clipboard as text"));
    SummarySaveBtn = new QPushButton(QStringLiteral("&Save"));
    SummarySaveBtn->setObjectName("SummarySaveBtn");
    SummarySaveBtn->setToolTip(QStringLiteral("Save the figures as CSV or HTML"));
    SummarySavePopup = new QMenu(this);
    SummarySavePopup->setObjectName("SummarySavePopup");
    SummarySavePopup->addAction(QStringLiteral("Save as CSV"));
    SummarySavePopup->addAction(QStringLiteral("Save as HTML"));
    SummarySaveBtn->setMenu(SummarySavePopup);
    SummaryCloseBtn = new QPushButton(QStringLiteral("Close"));
    SummaryCloseBtn->setObjectName("SummaryCloseBtn");
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(SummaryCopyBtn);
    buttons->addWidget(SummarySaveBtn);
    buttons->addStretch(1);
    buttons->addWidget(SummaryCloseBtn);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    resize(760, 540);

    connect(SummaryCopyBtn, &QPushButton::clicked, this, &SummaryView::CopyBtnClick);
    // The chosen action's text is passed to SaveAs as the caption, so renaming an action changes
    // what SaveThroughDialog receives.
    connect(SummarySavePopup, &QMenu::triggered, this,
            [this](QAction *item) { SaveAs(item->text()); });
    connect(SummaryCloseBtn, &QPushButton::clicked, this, &QDialog::close);
}

SummaryView::~SummaryView() = default;

QWidget *SummaryView::buildChart() {
    // The series and axes are kept as members so that showHistogram can clear and refill them.
    SummaryChart = new QChart;
    SummaryChart->setTitle(QStringLiteral("Sold prices"));
    SummaryChart->legend()->hide();
    series_ = new QBarSeries;
    series_->setLabelsVisible(true);
    series_->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    series_->setBarWidth(0.9);
    SummaryChart->addSeries(series_);
    priceAxis_ = new QBarCategoryAxis;
    countAxis_ = new QValueAxis;
    // Counts are shown as whole numbers.
    countAxis_->setLabelFormat(QStringLiteral("%d"));
    countAxis_->setTitleText(QStringLiteral("Listings sold"));
    SummaryChart->addAxis(priceAxis_, Qt::AlignBottom);
    SummaryChart->addAxis(countAxis_, Qt::AlignLeft);
    series_->attachAxis(priceAxis_);
    series_->attachAxis(countAxis_);
    SummaryChartView = new QChartView(SummaryChart);
    SummaryChartView->setObjectName("SummaryChart");
    SummaryChartView->setRenderHint(QPainter::Antialiasing);

    SummaryNoChartLabel = new QLabel;
    SummaryNoChartLabel->setObjectName("SummaryNoChartLabel");
    return ChartOrLabel(SummaryChartView, SummaryNoChartLabel);
}

// Bars for the listings sold each week, a line for their median price.
QWidget *SummaryView::buildWeekChart() {
    SummaryWeekChart = new QChart;
    SummaryWeekChart->setTitle(QStringLiteral("Sold per week"));
    weekSeries_ = new QBarSeries;
    weekSeries_->setBarWidth(0.8);
    medianSeries_ = new QLineSeries;
    medianSeries_->setName(QStringLiteral("Median price"));
    medianSeries_->setPointsVisible(true);
    SummaryWeekChart->addSeries(weekSeries_);
    SummaryWeekChart->addSeries(medianSeries_);
    weekAxis_ = new QBarCategoryAxis;
    weekAxis_->setTitleText(QStringLiteral("Week starting"));
    // Upright labels: a dozen weeks fit the narrow chart side by side.
    weekAxis_->setLabelsAngle(-90);
    weekCountAxis_ = new QValueAxis;
    weekCountAxis_->setLabelFormat(QStringLiteral("%d"));
    weekCountAxis_->setTitleText(QStringLiteral("Listings sold"));
    medianAxis_ = new QValueAxis;
    // Median prices are shown with two decimals.
    medianAxis_->setLabelFormat(QStringLiteral("%.2f"));
    SummaryWeekChart->addAxis(weekAxis_, Qt::AlignBottom);
    SummaryWeekChart->addAxis(weekCountAxis_, Qt::AlignLeft);
    SummaryWeekChart->addAxis(medianAxis_, Qt::AlignRight);
    weekSeries_->attachAxis(weekAxis_);
    weekSeries_->attachAxis(weekCountAxis_);
    medianSeries_->attachAxis(weekAxis_);
    medianSeries_->attachAxis(medianAxis_);
    SummaryWeekChart->legend()->setAlignment(Qt::AlignBottom);
    SummaryWeekChartView = new QChartView(SummaryWeekChart);
    SummaryWeekChartView->setObjectName("SummaryWeekChart");
    SummaryWeekChartView->setRenderHint(QPainter::Antialiasing);
    SummaryNoWeekChartLabel = new QLabel;
    SummaryNoWeekChartLabel->setObjectName("SummaryNoWeekChartLabel");
    return ChartOrLabel(SummaryWeekChartView, SummaryNoWeekChartLabel);
}

void SummaryView::searchEnded(const SearchPlan &plan, SearchOutcome outcome,
                              const QDateTime &ended) {
    // A search refused before it read a page left the table as it was.
    if (outcome == SearchOutcome::BadInput || outcome == SearchOutcome::CategoryNotFound ||
        outcome == SearchOutcome::TopLevelCategory)
        return;
    // A later search replaces the earlier origin; a refused search keeps it.
    searchOrigin_ = std::make_unique<SummaryOrigin>(OriginOfSearch(plan, outcome, ended));
    // The item numbers and version are taken as the search left the table, for currentOrigin to
    // compare against later.
    searchItems_ = ItemsOf(table_);
    searchVersion_ = table_.version();
}

// The last search's origin while the table holds only its listings; a table
// read from a file or of other listings has none.
SummaryOrigin SummaryView::currentOrigin() const {
    if (!searchOrigin_)
        return {};
    const QSet<QString> items = ItemsOf(table_);
    // The table's items must all come from the search. Deleting rows keeps the origin, while any
    // item the search did not read, or an empty table, drops it.
    if (items.isEmpty() || !searchItems_.contains(items))
        return {};
    SummaryOrigin origin = *searchOrigin_;
    // Any change of version after the search, such as filtering or deleting rows, marks the origin
    // as changed.
    origin.changedSince = table_.version() != searchVersion_;
    return origin;
}

void SummaryView::setFileDialogs(FileDialogs *fileDialogs) {
    // Passing nullptr restores the dialog's own file dialogs.
    fileDialogs_ = fileDialogs != nullptr ? fileDialogs : ownFileDialogs_.get();
}

void SummaryView::showSummary() {
    // Recomputed on each call. Copy and Save use this result even if the table changes afterwards.
    summary_ = SummarizeTable(table_, currentOrigin());
    showFigures();
    showHistogram();
    showWeeks();
    show();
    raise();
    activateWindow();
}

void SummaryView::showFigures() {
    SummaryFigures->setHtml(FiguresHtml(SummaryLines(summary_, SellersShownInWindow)));
}

// One bar per price range, labelled with where it starts; the axis title
// gives the currency and the ranges' width.
void SummaryView::showHistogram() {
    const QList<PriceBin> &bins = summary_.completed.bins;
    series_->clear();
    priceAxis_->clear();
    // The chart view's parent is the stack made by ChartOrLabel.
    auto *stack = qobject_cast<QStackedWidget *>(SummaryChartView->parentWidget());
    if (bins.isEmpty()) {
        SummaryNoChartLabel->setText(
            summary_.kind == SummaryKind::Completed
                ? QStringLiteral("No sold prices to chart.")
                : QStringLiteral("The histogram shows the sold prices of completed listings."));
        stack->setCurrentWidget(SummaryNoChartLabel);
        return;
    }
    // The bins share the first bin's width. For example, low 10 and high 15 give 5, which is
    // whole, so the labels have no decimals.
    const double width = bins.first().high - bins.first().low;
    // The tolerance absorbs rounding in a width computed from doubles.
    const bool wholeWidth = std::abs(width - std::round(width)) < 1e-9;
    auto *set = new QBarSet(QStringLiteral("Listings sold"));
    QStringList labels;
    int highest = 0;
    for (const PriceBin &bin : bins) {
        set->append(bin.count);
        labels.append(BinStartText(bin.low, wholeWidth));
        highest = qMax(highest, bin.count);
    }
    // The bar value labels take the axis label colour.
    set->setLabelColor(countAxis_->labelsColor());
    series_->append(set);
    priceAxis_->append(labels);
    SummaryChart->setTitle(ChartText(QStringLiteral("Sold prices, in bars ") +
                                     MoneyText(summary_.currency, width) +
                                     QStringLiteral(" wide")));
    const QString currency = summary_.currency.isEmpty()
                                 ? QString()
                                 : QStringLiteral(" (") + summary_.currency + QStringLiteral(")");
    priceAxis_->setTitleText(ChartText(QStringLiteral("Sold price") + currency +
                                       QStringLiteral(", lower end of each bar")));
    // Whole counts at a round step, with room above the highest bar for its value.
    const int step = CountStep(highest);
    countAxis_->setTickType(QValueAxis::TicksDynamic);
    countAxis_->setTickAnchor(0);
    countAxis_->setTickInterval(step);
    // Example: highest 7 with step 2 gives 0 to 8, and highest 10 gives 0 to 12, so the top value
    // label always has room.
    countAxis_->setRange(0, (highest / step + 1) * step);
    stack->setCurrentWidget(SummaryChartView);
}

void SummaryView::showWeeks() {
    const QList<WeekFigures> &weeks = summary_.market.weeks;
    weekSeries_->clear();
    medianSeries_->clear();
    weekAxis_->clear();
    auto *stack = qobject_cast<QStackedWidget *>(SummaryWeekChartView->parentWidget());
    if (weeks.isEmpty()) {
        SummaryNoWeekChartLabel->setText(
            summary_.kind == SummaryKind::Completed
                ? QStringLiteral("No sold listing has a date with its year, so there is no chart "
                                 "by week.")
                : QStringLiteral("The chart by week shows the sold listings of completed "
                                 "listings."));
        stack->setCurrentWidget(SummaryNoWeekChartLabel);
        return;
    }
    // The chart has room for the last weeks only; the figures list them all.
    const qsizetype first = qMax<qsizetype>(0, weeks.size() - ChartedWeeks);
    auto *set = new QBarSet(QStringLiteral("Listings sold"));
    QStringList labels;
    int highest = 0;
    double highestMedian = 0;
    for (qsizetype i = first; i < weeks.size(); ++i) {
        const WeekFigures &week = weeks[i];
        set->append(week.sold);
        // Only month and day appear on the bars; the years go into the axis title.
        labels.append(week.start.toString(QStringLiteral("MM-dd")));
        highest = qMax(highest, week.sold);
        if (week.priced > 0) {
            // x counts from 0 at the first charted week, matching the bar categories. A week
            // without a priced sale gets no point, so the line joins its neighbours.
            medianSeries_->append(double(i - first), week.medianPrice);
            highestMedian = qMax(highestMedian, week.medianPrice);
        }
    }
    SummaryWeekChart->setTitle(first > 0
                                   ? QStringLiteral("Sold per week, the last ") +
                                         QString::number(ChartedWeeks) + QStringLiteral(" weeks")
                                   : QStringLiteral("Sold per week"));
    weekSeries_->append(set);
    weekAxis_->append(labels);
    const int step = CountStep(highest);
    weekCountAxis_->setTickType(QValueAxis::TicksDynamic);
    weekCountAxis_->setTickAnchor(0);
    weekCountAxis_->setTickInterval(step);
    weekCountAxis_->setRange(0, (highest / step + 1) * step);
    // The top is set 15% above the highest median. With no median at all the range is 0 to 1,
    // which applyNiceNumbers may then round.
    medianAxis_->setRange(0, highestMedian > 0 ? highestMedian * 1.15 : 1);
    medianAxis_->applyNiceNumbers();
    medianAxis_->setTitleText(
        ChartText(QStringLiteral("Median price") +
                  (summary_.currency.isEmpty()
                       ? QString()
                       : QStringLiteral(" (") + summary_.currency + QStringLiteral(")"))));
    // The years come from the charted weeks only, not from the weeks left out.
    const int firstYear = weeks[first].start.year();
    const int lastYear = weeks.last().start.year();
    const QString years = firstYear == lastYear
                              ? QString::number(firstYear)
                              : QString::number(firstYear) + u'-' + QString::number(lastYear);
    weekAxis_->setTitleText(QStringLiteral("Week starting, month-day (") + years +
                            QStringLiteral(")"));
    stack->setCurrentWidget(SummaryWeekChartView);
}

// Reads back the categories the week chart holds now.
QStringList SummaryView::weekLabels() const {
    return weekAxis_->categories();
}

QList<int> SummaryView::weekCounts() const {
    QList<int> counts;
    // Every bar set is read in turn, each value cast to int.
    for (const QBarSet *set : weekSeries_->barSets()) {
        for (int i = 0; i < set->count(); ++i)
            counts.append(int(set->at(i)));
    }
    return counts;
}

QList<double> SummaryView::weekMedians() const {
    QList<double> medians;
    // Only weeks with a priced sale have a point here, so this list may be shorter than
    // weekCounts.
    for (const QPointF &point : medianSeries_->points())
        medians.append(point.y());
    return medians;
}

// Reads back the categories the price chart holds now.
QStringList SummaryView::barLabels() const {
    return priceAxis_->categories();
}

QList<int> SummaryView::barCounts() const {
    QList<int> counts;
    for (const QBarSet *set : series_->barSets()) {
        for (int i = 0; i < set->count(); ++i)
            counts.append(int(set->at(i)));
    }
    return counts;
}

void SummaryView::CopyBtnClick() {
    // The text comes from the last summary_, not from the table as it is now.
    QGuiApplication::clipboard()->setText(SummaryText(summary_));
}

void SummaryView::SaveAs(const QString &caption) {
    Grid grid;
    FillSummaryGrid(grid, summary_);
    // workingDir_ refers to the caller's string and is passed on by reference.
    SaveThroughDialog(grid, TableKind::Analysis, caption, *fileDialogs_, dialogs_, workingDir_);
}

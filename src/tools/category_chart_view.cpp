#include "tools/category_chart_view.h"

#include "web/sealed_text_view.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {
const QString CountAxisTitle = QStringLiteral("Number of items");
const QString PercentAxisTitle = QStringLiteral("Percentage of total items (%)");
const QString CountStatsTitle = QStringLiteral("Quick Stats (in number of items)");
const QString PercentStatsTitle = QStringLiteral("Quick Stats (in % of total items)");

// Percentages are shown to one decimal.
double Shown(double value, bool percentages) {
    return percentages ? std::round(value * 10) / 10 : value;
}

// The words of the text in lines no wider than `width` (a word wider than that
// has a line of its own).
QStringList BreakIntoLines(const QString &text, const QFontMetrics &metrics, int width) {
    QStringList lines;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + u' ' + word) <= width)
            lines.last() += u' ' + word;
        else
            lines.append(word);
    }
    return lines;
}

// A round step (1, 2 or 5 times a power of ten) near a quarter of `range`.
double TickStep(double range) {
    const double raw = range / 4;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double factor : {1.0, 2.0, 5.0}) {
        if (raw <= factor * power)
            return factor * power;
    }
    return 10 * power;
}
} // namespace

CategoryChartView::CategoryChartView(QWidget *parent) : QWidget(parent) {
    CatChart = new QChart;
    CatChart->setObjectName(QStringLiteral("CatChart"));
    CatChart->legend()->hide();
    QFont titleFont = CatChart->titleFont();
    titleFont.setBold(true);
    titleFont.setPointSize(12);
    CatChart->setTitleFont(titleFont);
    Series1 = new QHorizontalBarSeries;
    Series1->setObjectName(QStringLiteral("Series1"));
    Series1->setLabelsVisible(true);
    Series1->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    Series1->setLabelsPrecision(12);
    CatChart->addSeries(Series1);
    nameAxis_ = new QBarCategoryAxis;
    valueAxis_ = new QValueAxis;
    valueAxis_->setTickType(QValueAxis::TicksDynamic);
    valueAxis_->setTickAnchor(0);
    CatChart->addAxis(nameAxis_, Qt::AlignLeft);
    CatChart->addAxis(valueAxis_, Qt::AlignBottom);
    Series1->attachAxis(nameAxis_);
    Series1->attachAxis(valueAxis_);
    CatChartView = new QChartView(CatChart);
    CatChartView->setObjectName(QStringLiteral("CatChartView"));
    CatChartView->setRenderHint(QPainter::Antialiasing);
    // The chart has no keys of its own: Tab stops once, at the scroller.
    CatChartView->setFocusPolicy(Qt::NoFocus);
    CatChartView->viewport()->setFocusPolicy(Qt::NoFocus);

    chartScroller = new QScrollArea(this);
    chartScroller->setObjectName(QStringLiteral("CatChartScroller"));
    chartScroller->setWidgetResizable(true);
    chartScroller->setFrameShape(QFrame::NoFrame);
    chartScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chartScroller->setWidget(CatChartView);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(chartScroller, 1);
    layout->addWidget(buildStats());
    setUnit(false);
    clear();
    // The value axis leaves room after the longest bar for its value.
    connect(CatChart, &QChart::plotAreaChanged, this, &CategoryChartView::fitValueAxis,
            Qt::QueuedConnection);
}

QWidget *CategoryChartView::buildStats() {
    QuickStatsPanel = new QGroupBox(this);
    QuickStatsPanel->setObjectName(QStringLiteral("QuickStatsPanel"));
    auto *statsLayout = new QVBoxLayout(QuickStatsPanel);
    LargestLabel = new QLabel(QuickStatsPanel);
    LargestLabel->setObjectName(QStringLiteral("LargestLabel"));
    SmallestLabel = new QLabel(QuickStatsPanel);
    SmallestLabel->setObjectName(QStringLiteral("SmallestLabel"));
    AverageLabel = new QLabel(QuickStatsPanel);
    AverageLabel->setObjectName(QStringLiteral("AverageLabel"));
    for (QLabel *label : {LargestLabel, SmallestLabel, AverageLabel}) {
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Long category names break into lines rather than widen the page.
        label->setWordWrap(true);
        statsLayout->addWidget(label);
    }
    return QuickStatsPanel;
}

QString CategoryChartView::ValueText(double value, bool percentages) {
    const QString number = QString::number(Shown(value, percentages), 'g', 12);
    return percentages ? number + QStringLiteral(" %") : number;
}

void CategoryChartView::setUnit(bool percentages) {
    valueAxis_->setTitleText(percentages ? PercentAxisTitle : CountAxisTitle);
    QuickStatsPanel->setTitle(percentages ? PercentStatsTitle : CountStatsTitle);
    Series1->setLabelsFormat(percentages ? QStringLiteral("@value %") : QStringLiteral("@value"));
}

void CategoryChartView::showStats(const CategoryStats &stats, bool percentages) {
    title_ = stats.title;
    CatChart->setTitle(ChartText(stats.title));
    Series1->clear();
    nameAxis_->clear();
    labels_.clear();
    setUnit(percentages);
    auto *set = new QBarSet(QString());
    // The theme draws bar labels in white, made to sit inside the bars; after
    // them, on the white plot, they would not show.
    set->setLabelColor(valueAxis_->labelsColor());
    const QFontMetrics metrics(set->labelFont());
    greatest_ = 0;
    widestValue_ = 0;
    for (const ChartBar &bar : stats.bars) {
        labels_.append(bar.label + QStringLiteral(": ") + bar.name);
        // A horizontal chart draws its first category at the bottom; the
        // first child goes on top, as in the tree.
        set->insert(0, Shown(bar.value, percentages));
        greatest_ = std::max(greatest_, bar.value);
        widestValue_ =
            std::max(widestValue_, metrics.horizontalAdvance(ValueText(bar.value, percentages)));
    }
    Series1->append(set);
    shownNames_.clear();
    fitNames();
    LargestLabel->setText(stats.largestText);
    SmallestLabel->setText(stats.smallestText);
    AverageLabel->setText(stats.averageText);
    fitChartHeight();
    fitValueAxis();
}

void CategoryChartView::clear() {
    title_.clear();
    CatChart->setTitle(QString());
    Series1->clear();
    nameAxis_->clear();
    labels_.clear();
    shownNames_.clear();
    nameLines_ = 1;
    greatest_ = 0;
    widestValue_ = 0;
    LargestLabel->setText(LargestCaption);
    SmallestLabel->setText(SmallestCaption);
    AverageLabel->setText(AverageCaption);
    fitChartHeight();
    fitValueAxis();
}

QList<double> CategoryChartView::values() const {
    QList<double> shown;
    for (QBarSet *set : Series1->barSets()) {
        for (int i = set->count() - 1; i >= 0; --i)
            shown.append(set->at(i));
    }
    return shown;
}

int CategoryChartView::rowHeight() const {
    const int names = QFontMetrics(nameAxis_->labelsFont()).lineSpacing() * nameLines_;
    const int values = QFontMetrics(QBarSet(QString()).labelFont()).height();
    // A name label carries a few pixels of margin above and below its text.
    return std::max(names, values) + 12;
}

// The chart gives its names at most this share of its width and cuts what is
// longer; a name wider than that breaks into lines instead.
int CategoryChartView::nameWidth() const {
    const qreal chartWidth =
        CatChart->size().width() > 0 ? CatChart->size().width() : CatChartView->width();
    const QMargins margins = CatChart->margins();
    const qreal inner = chartWidth - margins.left() - margins.right();
    return std::max(60, int(inner * 0.4) - 24);
}

// The names on the axis, broken into lines that fit nameWidth().
void CategoryChartView::fitNames() {
    const QFontMetrics metrics(nameAxis_->labelsFont());
    const int width = nameWidth();
    QStringList names;
    int lines = 1;
    for (const QString &label : std::as_const(labels_)) {
        const QStringList broken = BreakIntoLines(label, metrics, width);
        lines = std::max<int>(lines, broken.size());
        QStringList escaped;
        for (const QString &line : broken)
            escaped.append(ChartText(line));
        names.prepend(escaped.join(QStringLiteral("<br>")));
    }
    if (names == shownNames_)
        return;
    shownNames_ = names;
    nameLines_ = lines;
    nameAxis_->clear();
    nameAxis_->append(names);
    fitChartHeight();
}

// Tall enough that every bar has a row its name fits in; the scroller shows
// the rest when that is taller than the page.
void CategoryChartView::fitChartHeight() {
    const int rows = std::max<int>(labels_.size(), 1);
    int overhead = 140;
    if (CatChart->plotArea().height() > 0)
        overhead = int(CatChart->size().height() - CatChart->plotArea().height()) + 8;
    CatChartView->setMinimumHeight(rows * rowHeight() + overhead);
}

void CategoryChartView::fitValueAxis() {
    if (fitting_)
        return;
    fitting_ = true;
    fitNames();
    const qreal plot = CatChart->plotArea().width();
    double top = greatest_ > 0 ? greatest_ : 1;
    if (plot > 0 && greatest_ > 0) {
        const qreal room = std::max(plot - widestValue_ - 12, plot / 3);
        top = greatest_ * plot / room;
    }
    if (std::abs(valueAxis_->max() - top) > top * 0.005 || valueAxis_->min() != 0) {
        // Never a small step over a wide range on the way: it would mean
        // thousands of ticks for a moment.
        const double step = TickStep(top);
        const bool wider = step > valueAxis_->tickInterval();
        if (wider)
            valueAxis_->setTickInterval(step);
        valueAxis_->setRange(0, top);
        if (!wider)
            valueAxis_->setTickInterval(step);
        valueAxis_->setLabelFormat(step >= 1 ? QStringLiteral("%.0f") : QStringLiteral("%.1f"));
    }
    // Plot rows too low for their names: the chart grows.
    if (!labels_.isEmpty() && CatChart->plotArea().height() > 0 &&
        CatChart->plotArea().height() / labels_.size() < rowHeight())
        fitChartHeight();
    fitting_ = false;
}

void CategoryChartView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    fitNames();
    fitValueAxis();
}

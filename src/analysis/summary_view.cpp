#include "analysis/summary_view.h"

#include "base/dialogs.h"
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
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace {
const QString WindowTitle = QStringLiteral("Summary of the hot items table");

// The figures as a page: headings in bold, each figure a row of a table.
QString FiguresHtml(const QList<SummaryLine> &lines) {
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">");
    for (const SummaryLine &line : lines) {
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

// A bin's lower end without the currency, which the axis title gives:
// "10", "2.50", "1,000".
QString BinStartText(double low, bool wholeWidth) {
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(low, 'f', wholeWidth ? 0 : 2);
}
// 1, 2 or 5 times a power of ten: at most five steps up to the count.
int CountStep(int highest) {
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
    SummaryFigures->setOpenLinks(false);
    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(SummaryFigures);
    splitter->addWidget(buildChart());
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
    connect(SummarySavePopup, &QMenu::triggered, this,
            [this](QAction *item) { SaveAs(item->text()); });
    connect(SummaryCloseBtn, &QPushButton::clicked, this, &QDialog::close);
}

SummaryView::~SummaryView() = default;

QWidget *SummaryView::buildChart() {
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
    SummaryNoChartLabel->setAlignment(Qt::AlignCenter);
    SummaryNoChartLabel->setWordWrap(true);
    auto *stack = new QStackedWidget;
    stack->addWidget(SummaryChartView);
    stack->addWidget(SummaryNoChartLabel);
    stack->setMinimumWidth(300);
    return stack;
}

void SummaryView::setFileDialogs(FileDialogs *fileDialogs) {
    fileDialogs_ = fileDialogs != nullptr ? fileDialogs : ownFileDialogs_.get();
}

void SummaryView::showSummary() {
    summary_ = SummarizeTable(table_);
    showFigures();
    showHistogram();
    show();
    raise();
    activateWindow();
}

void SummaryView::showFigures() {
    SummaryFigures->setHtml(FiguresHtml(SummaryLines(summary_)));
}

// One bar per price range, labelled with where it starts; the axis title
// gives the currency and the ranges' width.
void SummaryView::showHistogram() {
    const QList<PriceBin> &bins = summary_.completed.bins;
    series_->clear();
    priceAxis_->clear();
    auto *stack = qobject_cast<QStackedWidget *>(SummaryChartView->parentWidget());
    if (bins.isEmpty()) {
        SummaryNoChartLabel->setText(
            summary_.kind == SummaryKind::Completed
                ? QStringLiteral("No sold prices to chart.")
                : QStringLiteral("The histogram shows the sold prices of completed listings."));
        stack->setCurrentWidget(SummaryNoChartLabel);
        return;
    }
    const double width = bins.first().high - bins.first().low;
    const bool wholeWidth = std::abs(width - std::round(width)) < 1e-9;
    auto *set = new QBarSet(QStringLiteral("Listings sold"));
    QStringList labels;
    int highest = 0;
    for (const PriceBin &bin : bins) {
        set->append(bin.count);
        labels.append(BinStartText(bin.low, wholeWidth));
        highest = qMax(highest, bin.count);
    }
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
    countAxis_->setRange(0, (highest / step + 1) * step);
    stack->setCurrentWidget(SummaryChartView);
}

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
    QGuiApplication::clipboard()->setText(SummaryText(summary_));
}

void SummaryView::SaveAs(const QString &caption) {
    Grid grid;
    FillSummaryGrid(grid, summary_);
    SaveThroughDialog(grid, TableKind::Analysis, caption, *fileDialogs_, dialogs_, workingDir_);
}

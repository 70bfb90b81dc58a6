#pragma once

#include "analysis/search_summary.h"
#include "base/search_outcome.h"

#include <QDialog>
#include <QSet>

#include <memory>

class Dialogs;
class FileDialogs;
class Grid;
class QBarCategoryAxis;
class QBarSeries;
class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QMenu;
class QPushButton;
class QTabWidget;
class QTextBrowser;
struct SearchPlan;
class QValueAxis;

// The Summary window of the hot items table: the figures of the table as it
// was when Summary was pressed (pressing it again shows the table's figures
// of that moment), the histogram of sold prices, and Copy and Save. It is a
// window of its own beside the main window; Escape or Close closes it.
class SummaryView : public QDialog {
    Q_OBJECT
public:
    // `workingDir` is the program's working folder; Save reads and updates it.
    SummaryView(const Grid &table, Dialogs &dialogs, QString &workingDir,
                QWidget *parent = nullptr);
    ~SummaryView() override;

    // The file dialogs on screen by default; tests give scripted ones.
    void setFileDialogs(FileDialogs *fileDialogs);

    // A search filled the table: the summary names it, its site and its end
    // while the table holds its listings (also filtered or with rows deleted),
    // and says whether it ran to its end.
    void searchEnded(const SearchPlan &plan, SearchOutcome outcome, const QDateTime &ended);
    // Summarises the table now and shows the window in front.
    void showSummary();
    const SearchSummary &summary() const { return summary_; }
    // The histogram's bar labels and heights, as the chart shows them.
    QStringList barLabels() const;
    QList<int> barCounts() const;
    // The weeks' labels, sold counts and median prices as the week chart shows them.
    QStringList weekLabels() const;
    QList<int> weekCounts() const;
    QList<double> weekMedians() const;

    QTextBrowser *SummaryFigures;
    QChartView *SummaryChartView;
    QChart *SummaryChart;
    QLabel *SummaryNoChartLabel;
    QTabWidget *SummaryCharts;
    QChartView *SummaryWeekChartView;
    QChart *SummaryWeekChart;
    QLabel *SummaryNoWeekChartLabel;
    QPushButton *SummaryCopyBtn;
    QPushButton *SummarySaveBtn;
    QPushButton *SummaryCloseBtn;
    QMenu *SummarySavePopup;

    void CopyBtnClick();
    void SaveAs(const QString &caption);

private:
    QWidget *buildChart();
    QWidget *buildWeekChart();
    void showFigures();
    void showHistogram();
    void showWeeks();
    SummaryOrigin currentOrigin() const;

    const Grid &table_;
    Dialogs &dialogs_;
    QString &workingDir_;
    std::unique_ptr<FileDialogs> ownFileDialogs_;
    FileDialogs *fileDialogs_;
    SearchSummary summary_;
    QBarSeries *series_;
    QBarCategoryAxis *priceAxis_;
    QValueAxis *countAxis_;
    QBarSeries *weekSeries_;
    QLineSeries *medianSeries_;
    QBarCategoryAxis *weekAxis_;
    QValueAxis *weekCountAxis_;
    QValueAxis *medianAxis_;
    // The last search that filled the table and the item numbers it left.
    std::unique_ptr<SummaryOrigin> searchOrigin_;
    QSet<QString> searchItems_;
    quint64 searchVersion_ = 0;
};

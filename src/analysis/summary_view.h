#pragma once

#include "analysis/search_summary.h"

#include <QDialog>

#include <memory>

class Dialogs;
class FileDialogs;
class Grid;
class QBarCategoryAxis;
class QBarSeries;
class QChart;
class QChartView;
class QLabel;
class QMenu;
class QPushButton;
class QTextBrowser;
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

    // Summarises the table now and shows the window in front.
    void showSummary();
    const SearchSummary &summary() const { return summary_; }
    // The histogram's bar labels and heights, as the chart shows them.
    QStringList barLabels() const;
    QList<int> barCounts() const;

    QTextBrowser *SummaryFigures;
    QChartView *SummaryChartView;
    QChart *SummaryChart;
    QLabel *SummaryNoChartLabel;
    QPushButton *SummaryCopyBtn;
    QPushButton *SummarySaveBtn;
    QPushButton *SummaryCloseBtn;
    QMenu *SummarySavePopup;

    void CopyBtnClick();
    void SaveAs(const QString &caption);

private:
    QWidget *buildChart();
    void showFigures();
    void showHistogram();

    const Grid &table_;
    Dialogs &dialogs_;
    QString &workingDir_;
    std::unique_ptr<FileDialogs> ownFileDialogs_;
    FileDialogs *fileDialogs_;
    SearchSummary summary_;
    QBarSeries *series_;
    QBarCategoryAxis *priceAxis_;
    QValueAxis *countAxis_;
};

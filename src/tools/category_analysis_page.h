#pragma once

#include "tools/category_analysis.h"

#include <QWidget>

#include <functional>

class AbortFlag;
class Dialogs;
class PageFetcher;
class QBarSeries;
class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class StatusPanels;
class ToolTreeView;
struct SharedValues;

// The "Category Analysis " page of the research tools: the category count
// tree of a site, a bar chart of a clicked node's children and their Quick Stats.
class CategoryAnalysisPage : public QWidget {
    Q_OBJECT
public:
    using FileChooser = std::function<QString(const QString &folder)>;

    CategoryAnalysisPage(SharedValues &values, AbortFlag &abortFlag, Dialogs &dialogs,
                         PageFetcher &fetcher, QWidget *parent = nullptr);

    QComboBox *CatAnEbaySiteCB;
    QRadioButton *CatAnItemCountsRB;
    QRadioButton *CatAnPercTotalRB;
    QPushButton *CatAnGetBtn;
    QPushButton *CatAnAbortBtn;
    QPushButton *CatAnCollapseBtn;
    QPushButton *CatAnSaveBtn;
    QPushButton *CatAnClearBtn;
    ToolTreeView *catView;
    QLabel *LargestLabel;
    QLabel *SmallestLabel;
    QLabel *AverageLabel;
    QChartView *CatChartView;
    QChart *CatChart;
    QBarSeries *Series1;
    StatusPanels *CatAnSB;

    // Downloads kept in flight by a run (1: one page at a time).
    void setDownloadsInFlight(int count) { downloadsInFlight_ = count; }
    // Replaces the save dialog; gives the chosen path, empty for Cancel.
    void setSaveFileChooser(FileChooser chooser) { chooseSaveFile_ = std::move(chooser); }

    // Start-up: the older tree without a site key, then the site's own tree.
    void LoadOlderTree();
    void LoadSiteTree();

    void CatAnGetBtnClick();
    void ToolsAbort();
    void CatAnCollapseBtnClick();
    void CatAnSaveBtnClick();
    void CatAnClearBtnClick();
    void CatAnEbaySiteCBChange();
    void catViewClick(int index);

    // The chart as shown: bar values and their labels, and the title.
    QList<double> chartValues() const;
    QStringList chartLabels() const;
    QString chartTitle() const;

private:
    QString treePath() const;
    bool loadTree(const QString &path);
    void setBusy(bool busy);
    void showStats(const CategoryStats &stats);
    void showDataDate();
    QWidget *buildChartSide();

    SharedValues &values_;
    AbortFlag &abortFlag_;
    Dialogs &dialogs_;
    PageFetcher &fetcher_;
    int downloadsInFlight_ = DefaultDownloadsInFlight;
    FileChooser chooseSaveFile_;
    QStringList chartLabels_;
    QString chartTitle_;
};

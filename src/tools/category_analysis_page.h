#pragma once

#include "tools/category_analysis.h"

#include <QWidget>

#include <functional>

class AbortFlag;
class Dialogs;
class PageFetcher;
class CategoryChartView;
class QHBoxLayout;
class QHorizontalBarSeries;
class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QSplitter;
class StatusPanels;
class ToolTreeView;
struct SharedValues;

// The "Category Analysis " page of the research tools: the category count
// tree of a site, a bar chart of a node's children and their Quick Stats: the
// root's at first, then those of a clicked node.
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
    // What a run counts: the listings of a keyword (none: all), how many
    // levels of categories, and sold listings beside them.
    QLineEdit *CatAnKeywordEdit;
    QSpinBox *CatAnDepthSE;
    QCheckBox *CatAnSoldCB;
    ToolTreeView *catView;
    QLabel *LargestLabel;
    QLabel *SmallestLabel;
    QLabel *AverageLabel;
    QChartView *CatChartView;
    QChart *CatChart;
    QHorizontalBarSeries *Series1;
    CategoryChartView *chart;
    StatusPanels *CatAnSB;

    // Downloads kept in flight by a run (1: one page at a time).
    void setDownloadsInFlight(int count) { downloadsInFlight_ = count; }
    // Replaces the save dialog; gives the chosen path, empty for Cancel.
    void setSaveFileChooser(FileChooser chooser) { chooseSaveFile_ = std::move(chooser); }

    // Start-up: the older tree without a site key, then the site's own tree.
    void LoadOlderTree();
    void LoadSiteTree();

    void CatAnGetBtnClick();
    // The last run again, with its site and options (Continue in the browser
    // window after eBay's check); through Get Data, so a busy window refuses it.
    void repeatLastRun();
    void ToolsAbort();
    void CatAnCollapseBtnClick();
    void CatAnSaveBtnClick();
    void CatAnClearBtnClick();
    void CatAnEbaySiteCBChange();
    void catViewClick(int index);

    // The chart as shown: bar values and their labels from the first child
    // on, and the title.
    QList<double> chartValues() const;
    QStringList chartLabels() const;
    QString chartTitle() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The tree as wide as its columns need (up to three fifths of the page),
    // the chart beside it the rest; not once the user moved the divider.
    void fitTreePane();
    QString treePath() const;
    bool loadTree(const QString &path);
    void setBusy(bool busy);
    void showStats(const CategoryStats &stats);
    void showChart(int index);
    void showDataDate();
    QWidget *buildChartSide();
    QHBoxLayout *buildOptionsRow();
    CategoryAnalysisOptions options() const;

    SharedValues &values_;
    AbortFlag &abortFlag_;
    Dialogs &dialogs_;
    PageFetcher &fetcher_;
    int downloadsInFlight_ = DefaultDownloadsInFlight;
    FileChooser chooseSaveFile_;
    // The node whose children the chart shows; -1 for none.
    int chartNode_ = -1;
    QSplitter *body;
    bool treeWidthChosen_ = false;
    // What the last run was started with; no site before the first run.
    QString lastSite_;
    CategoryAnalysisOptions lastOptions_;
};

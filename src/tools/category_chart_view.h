#pragma once

#include "tools/category_analysis.h"

#include <QWidget>

class QBarCategoryAxis;
class QChart;
class QChartView;
class QGroupBox;
class QHorizontalBarSeries;
class QLabel;
class QScrollArea;
class QValueAxis;

// The category analysis chart and its Quick Stats: one horizontal bar per
// child category, named on the left (a long name in several lines), its value
// written after the bar. Every bar has a row of its own that its name and
// value fit in; with many categories the chart grows taller and scrolls.
class CategoryChartView : public QWidget {
    Q_OBJECT
public:
    explicit CategoryChartView(QWidget *parent = nullptr);

    QChartView *CatChartView;
    QChart *CatChart;
    QHorizontalBarSeries *Series1;
    QGroupBox *QuickStatsPanel;
    QLabel *LargestLabel;
    QLabel *SmallestLabel;
    QLabel *AverageLabel;
    QScrollArea *chartScroller;

    // Shows the statistics: in item counts, or in percent of the node's total.
    void showStats(const CategoryStats &stats, bool percentages);
    // No bars, no title, the Quick Stats' captions.
    void clear();

    // Bar values and labels from the first child on, and the title.
    QList<double> values() const;
    QStringList labels() const { return labels_; }
    QString title() const { return title_; }
    // The text written after a bar.
    static QString ValueText(double value, bool percentages);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildStats();
    void setUnit(bool percentages);
    void fitChartHeight();
    void fitValueAxis();
    void fitNames();
    int rowHeight() const;
    int nameWidth() const;

    QBarCategoryAxis *nameAxis_;
    QValueAxis *valueAxis_;
    QStringList labels_;
    QStringList shownNames_; // the axis' categories: labels_ broken into lines, last first
    int nameLines_ = 1;
    QString title_;
    double greatest_ = 0;
    int widestValue_ = 0;
    bool fitting_ = false;
};

#pragma once

#include "history/history_store.h"

#include <QList>
#include <QWidget>

#include <functional>

class Dialogs;
class QChart;
class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTreeWidget;

// The figures a run's chart can show, in the order of the figure box.
enum class RunFigure { Listings, Sold, SellThrough, MedianPrice, AverageBids };
// The figure's caption, and its value of a run (-1 when the run cannot say).
QString RunFigureCaption(RunFigure figure);
double RunFigureValue(const RunFigures &figures, RunFigure figure);
// A run's figures as the runs table shows them: "Ran At", then each figure
// ("" where the run cannot say).
QStringList RunHeaderCells(const RunHeader &run);

// The History tab: the stored searches (site, terms, kind, runs, tracked)
// and, for the search chosen, a chart of one figure over its runs beside the
// table of all figures. "Open" hands a run to the hot items table, "Compare
// runs" lists what changed between two runs, "Forget this search" removes it
// with its runs. The label says which store is in use.
class HistoryPage : public QWidget {
    Q_OBJECT
public:
    // `history` gives the window's history, opened when first asked for, or
    // null with the reason in `*error`.
    using HistoryGetter = std::function<HistoryStore *(QString *error)>;
    HistoryPage(Dialogs &dialogs, HistoryGetter history, QWidget *parent = nullptr);

    QLabel *HistoryStoreLabel;
    QPushButton *HistoryRefreshBtn;
    QTreeWidget *HistorySearchTree;
    QComboBox *HistoryFigureCB;
    QChartView *HistoryChartView;
    QTableWidget *HistoryRunsTable;
    QCheckBox *HistoryTrackChk;
    QPushButton *HistoryOpenBtn;
    QPushButton *HistoryCompareBtn;
    QPushButton *HistoryForgetBtn;

    // Lists the stored searches again, keeping the one chosen when it is still there.
    void refresh();
    void OpenBtnClick();
    void CompareBtnClick();
    void ForgetBtnClick();
    void TrackChkClick(bool tracked);

    // While a run of the window goes on, nothing that changes a table or the history.
    void setBusy(bool busy);

    // The search chosen, and its runs as listed (oldest first).
    qint64 currentSearchId() const;
    QList<RunHeader> runs() const { return runs_; }

signals:
    // "Open": the run's rows for the hot items table.
    void openRun(const RunRecord &run);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildRunsPane();
    void showSearch();
    void showChart();
    void setCommandStates();
    QList<int> selectedRunRows() const;
    HistoryStore *store();
    void sayIfReadFailed(const HistoryStore *history);

    Dialogs &dialogs_;
    HistoryGetter history_;
    QList<StoredSearch> searches_;
    QList<RunHeader> runs_;
    QChart *chart_;
    bool listed_ = false;
    bool busy_ = false;
};

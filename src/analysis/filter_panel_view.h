#pragma once

#include "analysis/result_filter.h"

#include <QGroupBox>
#include <QStringList>

class Dialogs;
class Grid;
class QAction;
class QCheckBox;
class QComboBox;
class QPushButton;
class QTabWidget;
class StatusPanels;

// The "Filter Options" panel above the hot items table.
class FilterPanelView : public QGroupBox {
    Q_OBJECT
public:
    explicit FilterPanelView(QWidget *parent = nullptr);

    // The tables the panel works on: the hot items table with its status bar,
    // the copy for Undo and the working copy of a run.
    void setTables(Grid *hotGrid, Grid *undoGrid, Grid *filterGrid, StatusPanels *hotStatus,
                   Dialogs *dialogs);
    // The button and the popup menu item that show and hide the panel; the
    // button's pressed state and the item's check mark follow the panel.
    void setToggles(QPushButton *filterButton, QAction *filterMenuItem);

    // What the controls hold, the time limit in whole minutes.
    FilterOptions options() const;

    void ExecuteFilterBtnClick();
    void FilterUndoBtnClick();

    // While a run goes on neither Execute nor Undo can be used.
    void setBusy(bool busy);
    // Undo restores the table only while it still holds the last filter's result.
    bool canUndo() const;

    QCheckBox *TitleCB;
    QComboBox *TitleTypeLB;
    QComboBox *TitleLB;
    QCheckBox *CaseLB;
    QCheckBox *BidsCB;
    QComboBox *BidsTypeLB;
    QComboBox *BidsSearchLB;
    QCheckBox *SoldCB;
    QComboBox *SoldTypeLB;
    QComboBox *SoldSearchLB;
    QCheckBox *WatchersCB;
    QComboBox *WatchersTypeLB;
    QComboBox *WatchersSearchLB;
    QCheckBox *PriceCB;
    QComboBox *PriceTypeLB;
    QComboBox *PriceSearchLB;
    QCheckBox *BINCB;
    QComboBox *BINTypeLB;
    QComboBox *BINSearchLB;
    QCheckBox *ShipCB;
    QComboBox *ShipTypeLB;
    QComboBox *ShipSearchLB;
    QCheckBox *TimeCB;
    QComboBox *TimeTypeLB;
    QComboBox *TimeSearchLB;
    QCheckBox *ConditionCB;
    QComboBox *ConditionLB;
    QCheckBox *SellerCB;
    QComboBox *SellerLB;
    QCheckBox *FeedbackCB;
    QComboBox *FeedbackLB;
    QCheckBox *FeedbackCountCB;
    QComboBox *FeedbackCountLB;
    QCheckBox *OfferAcceptedCB;
    QCheckBox *FreeDeliveryCB;
    QPushButton *ExecuteFilterBtn;
    QPushButton *FilterUndoBtn;

    // The panel's pages: the listing's rows, then condition, seller and delivery.
    // While rows of a page are ticked its tab carries their number, as
    // "Listing (2)": a row ticked on the page not shown is still seen.
    QTabWidget *pages() const { return pages_; }

private:
    QWidget *listingPage();
    QWidget *marketPage();
    void setShown(bool shown);
    void updateButtons();
    void tickOnInput(QComboBox *box, QCheckBox *row);
    QList<QCheckBox *> pageRows(int page) const;
    void markTickedPages();

    QTabWidget *pages_ = nullptr;
    QStringList pageNames_;
    Grid *hotGrid_ = nullptr;
    Grid *undoGrid_ = nullptr;
    Grid *filterGrid_ = nullptr;
    StatusPanels *hotStatus_ = nullptr;
    Dialogs *dialogs_ = nullptr;
    QPushButton *filterButton_ = nullptr;
    QAction *filterMenuItem_ = nullptr;
    bool busy_ = false;
    bool undoKept_ = false;
    quint64 filteredVersion_ = 0;
};

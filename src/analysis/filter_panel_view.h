#pragma once

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QPushButton;

// The "Filter Options" panel above the hot items table.
class FilterPanelView : public QGroupBox {
    Q_OBJECT
public:
    explicit FilterPanelView(QWidget *parent = nullptr);

    QCheckBox *TitleCB;
    QComboBox *TitleTypeLB;
    QComboBox *TitleLB;
    QCheckBox *CaseLB;
    QCheckBox *BidsCB;
    QComboBox *BidsTypeLB;
    QComboBox *BidsSearchLB;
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
    QPushButton *ExecuteFilterBtn;
    QPushButton *FilterUndoBtn;
};

#include "analysis/filter_panel_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
const QStringList ConditionItems = {"Greater Than >", "Less Than <", "Equal to ="};
const QStringList TimeLimitItems = {
    "5 mins",   "10 mins", "15 mins", "20 mins", "30 mins", "1 hour",  "5 hours", "15 hours",
    "20 hours", "1 day",   "2 days",  "5 days",  "10 days", "15 days", "30 days", "60 days"};

QCheckBox *Check(const QString &name, const QString &caption, const QString &hint,
                 QWidget *parent) {
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setToolTip(hint);
    return box;
}

QComboBox *List(const QString &name, const QStringList &items, QWidget *parent) {
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    return box;
}

QComboBox *ValueBox(const QString &name, const QString &hint, QWidget *parent) {
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setToolTip(hint);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setEditText(QString());
    return box;
}
} // namespace

FilterPanelView::FilterPanelView(QWidget *parent) : QGroupBox("Filter Options", parent) {
    setObjectName("FilterPanel");
    setStyleSheet("QGroupBox#FilterPanel { font-weight: bold; }");
    TitleCB = Check("TitleCB", "Title:", "Filter by item title", this);
    TitleTypeLB = List("TitleTypeLB", {"ANY Words", "ALL Words", "Exact Match"}, this);
    TitleLB = ValueBox("TitleLB", "Enter keyword or phrase", this);
    CaseLB = Check("CaseLB", "Case Sensitive", "Allow case sensitive keyword matching", this);
    BidsCB = Check("BidsCB", "Bids:", "Filter by number of bids", this);
    BidsTypeLB = List("BidsTypeLB", ConditionItems, this);
    BidsSearchLB = ValueBox("BidsSearchLB", "Enter number of bids", this);
    PriceCB = Check("PriceCB", "Price:", "Filter by item price", this);
    PriceTypeLB = List("PriceTypeLB", ConditionItems, this);
    PriceSearchLB = ValueBox("PriceSearchLB", "Enter item price", this);
    BINCB = Check("BINCB", "BIN:", "Filter by buy it now price", this);
    BINTypeLB = List("BINTypeLB", ConditionItems, this);
    BINSearchLB = ValueBox("BINSearchLB", "Enter buy it now price", this);
    ShipCB = Check("ShipCB", "Ship:", "Filter by shipping cost", this);
    ShipTypeLB = List("ShipTypeLB", ConditionItems, this);
    ShipSearchLB = ValueBox("ShipSearchLB", "Enter shipping cost", this);
    TimeCB = Check("TimeCB", "Time:", "Filter by time", this);
    TimeTypeLB = List("TimeTypeLB", ConditionItems, this);
    TimeSearchLB = List("TimeSearchLB", TimeLimitItems, this);
    TimeSearchLB->setToolTip("Select time limit");
    ExecuteFilterBtn = new QPushButton("Execute", this);
    ExecuteFilterBtn->setObjectName("ExecuteFilterBtn");
    ExecuteFilterBtn->setToolTip("Click here to filter your hot item list");
    FilterUndoBtn = new QPushButton("Undo", this);
    FilterUndoBtn->setObjectName("FilterUndoBtn");
    FilterUndoBtn->setToolTip("Under the last filter execution");
    FilterUndoBtn->setEnabled(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Match Type:", this), 0, 1);
    grid->addWidget(new QLabel("Keyword(s):", this), 0, 2);
    grid->addWidget(TitleCB, 1, 0);
    grid->addWidget(TitleTypeLB, 1, 1);
    grid->addWidget(TitleLB, 1, 2);
    grid->addWidget(CaseLB, 1, 3);
    const QList<QList<QWidget *>> rows = {{BidsCB, BidsTypeLB, BidsSearchLB},
                                          {PriceCB, PriceTypeLB, PriceSearchLB},
                                          {BINCB, BINTypeLB, BINSearchLB},
                                          {ShipCB, ShipTypeLB, ShipSearchLB},
                                          {TimeCB, TimeTypeLB, TimeSearchLB}};
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c)
            grid->addWidget(rows[r][c], r + 2, c);
    }
    grid->addWidget(ExecuteFilterBtn, 2, 3);
    grid->addWidget(FilterUndoBtn, 3, 3);
    grid->setColumnStretch(2, 1);
}

#include "analysis/filter_panel_view.h"

#include "tables/named_controls_view.h"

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
} // namespace

FilterPanelView::FilterPanelView(QWidget *parent) : QGroupBox("Filter Options", parent) {
    setObjectName("FilterPanel");
    setStyleSheet("QGroupBox#FilterPanel { font-weight: bold; }");
    TitleCB = NamedCheck("TitleCB", "Title:", this, "Filter by item title");
    TitleTypeLB = NamedList("TitleTypeLB", {"ANY Words", "ALL Words", "Exact Match"}, this);
    TitleLB = NamedEditBox("TitleLB", {}, this, "Enter keyword or phrase");
    CaseLB = NamedCheck("CaseLB", "Case Sensitive", this, "Allow case sensitive keyword matching");
    BidsCB = NamedCheck("BidsCB", "Bids:", this, "Filter by number of bids");
    BidsTypeLB = NamedList("BidsTypeLB", ConditionItems, this);
    BidsSearchLB = NamedEditBox("BidsSearchLB", {}, this, "Enter number of bids");
    PriceCB = NamedCheck("PriceCB", "Price:", this, "Filter by item price");
    PriceTypeLB = NamedList("PriceTypeLB", ConditionItems, this);
    PriceSearchLB = NamedEditBox("PriceSearchLB", {}, this, "Enter item price");
    BINCB = NamedCheck("BINCB", "BIN:", this, "Filter by buy it now price");
    BINTypeLB = NamedList("BINTypeLB", ConditionItems, this);
    BINSearchLB = NamedEditBox("BINSearchLB", {}, this, "Enter buy it now price");
    ShipCB = NamedCheck("ShipCB", "Ship:", this, "Filter by shipping cost");
    ShipTypeLB = NamedList("ShipTypeLB", ConditionItems, this);
    ShipSearchLB = NamedEditBox("ShipSearchLB", {}, this, "Enter shipping cost");
    TimeCB = NamedCheck("TimeCB", "Time:", this, "Filter by time");
    TimeTypeLB = NamedList("TimeTypeLB", ConditionItems, this);
    TimeSearchLB = NamedList("TimeSearchLB", TimeLimitItems, this);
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

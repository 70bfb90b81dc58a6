/*
 * Builds the category search form and runs its search into the hot items page's table.
 * CategorySearchBtnClick copies the form into a CategorySearchInput, checks it, asks before
 * discarding the table's rows, marks the page busy, plans the search and checks its start before
 * runSearch; searchEnded then hears the outcome. The click reads hotPage_ and titlesDescBox_
 * without a null check, so setHotItemsPage comes before any click. The sold-only box follows the
 * radio buttons: enabled only while completed listings are chosen.
 */
#include "search/category_search_page.h"

#include "base/busy_state.h"
#include "base/dialogs.h"
#include "base/pump_events.h"
#include "search/hot_items_page.h"
#include "search/keyword_search_page.h"
#include "search/search_address.h"
#include "search/search_run.h"
#include "tables/grid.h"
#include "tables/named_controls_view.h"
#include "tables/site_box_view.h"
#include "web/site_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CategorySearchPage::CategorySearchPage(QWidget *parent) : QWidget(parent) {
    setObjectName("CategoryPage");
    CatEbaySiteCB = SiteBox("CatEbaySiteCB", AllSites(), this);
    CatMinBidsCB = NamedEditBox("CatMinBidsCB", MinBidsItems(), this);
    CatCategoryNumberCB = NamedEditBox("CatCategoryNumberCB", {}, this);
    CatNumPagesCB = NamedEditBox("CatNumPagesCB", NumPagesItems(), this);
    CatCurrentRB = new QRadioButton("Current Listings Only", this);
    CatCurrentRB->setObjectName("CatCurrentRB");
    CatCurrentRB->setChecked(true);
    CatCompletedRB = new QRadioButton("Completed Listings Only", this);
    CatCompletedRB->setObjectName("CatCompletedRB");
    CategorySoldCB = NamedCheck("CategorySoldCB", "Only show completed items that sold", this);
    // Disabled to match the current-listings choice made just above; CatCompletedRBClick enables
    // it.
    CategorySoldCB->setEnabled(false);
    KeywordSearchBtn2 = new QPushButton("&Get Hot Items", this);
    KeywordSearchBtn2->setObjectName("KeywordSearchBtn2");
    CatCategoriesBtn = new QPushButton("Categories", this);
    CatCategoriesBtn->setObjectName("CatCategoriesBtn");

    auto *form = new QFormLayout;
    form->addRow("eBay site:", CatEbaySiteCB);
    form->addRow("Min bids:", CatMinBidsCB);
    auto *numberLabel = new QLabel("E&nter category number:", this);
    numberLabel->setBuddy(CatCategoryNumberCB);
    form->addRow(numberLabel);
    // The number box and the Categories button share one row.
    form->addRow(CatCategoryNumberCB, CatCategoriesBtn);
    form->addRow(new QLabel("Total pages to search (optional):", this));
    // One row of its own: the label column is as wide as the category number box.
    auto *pagesRow = new QHBoxLayout;
    pagesRow->addWidget(CatNumPagesCB);
    auto *perPage = new QLabel("(240 listings per page)", this);
    perPage->setObjectName("CatListingsPerPageLabel");
    pagesRow->addWidget(perPage);
    pagesRow->addStretch();
    form->addRow(pagesRow);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("<b>Search by category:</b>", this));
    layout->addLayout(form);
    layout->addWidget(CatCurrentRB);
    layout->addWidget(CatCompletedRB);
    layout->addWidget(CategorySoldCB);
    layout->addWidget(KeywordSearchBtn2);
    layout->addStretch();

    // The Categories button stands beside the number box: Tab reaches it next.
    setTabOrder(CatCategoryNumberCB, CatCategoriesBtn);
    setTabOrder(CatCategoriesBtn, CatNumPagesCB);

    // clicked, not toggled: a setChecked from code does not run these handlers, so the sold box
    // would not follow it.
    connect(CatCurrentRB, &QRadioButton::clicked, this, &CategorySearchPage::CatCurrentRBClick);
    connect(CatCompletedRB, &QRadioButton::clicked, this, &CategorySearchPage::CatCompletedRBClick);
    connect(KeywordSearchBtn2, &QPushButton::clicked, this,
            &CategorySearchPage::CategorySearchBtnClick);
    // Return in the number box runs the search as a button click would.
    connect(CatCategoryNumberCB->lineEdit(), &QLineEdit::returnPressed, KeywordSearchBtn2,
            &QPushButton::click);
}

void CategorySearchPage::setHotItemsPage(HotItemsPage *page, QCheckBox *titlesDescBox) {
    hotPage_ = page;
    titlesDescBox_ = titlesDescBox;
}

void CategorySearchPage::CategorySearchBtnClick() {
    Dialogs &dialogs = hotPage_->dialogs();
    if (RefuseWhileBusy(hotPage_->busyState(), dialogs))
        return;
    // The texts are taken as typed; CategorySearchError is what judges them.
    CategorySearchInput input;
    input.site = CatEbaySiteCB->currentText();
    input.categoryNumber = CatCategoryNumberCB->currentText();
    input.minimumBids = CatMinBidsCB->currentText();
    input.pages = CatNumPagesCB->currentText();
    input.titlesDesc = titlesDescBox_->isChecked();
    input.completed = CatCompletedRB->isChecked();
    input.soldOnly = CategorySoldCB->isChecked();

    // Every input check comes before the question, so a typo never costs the table.
    if (const QString error = CategorySearchError(input); !error.isEmpty()) {
        dialogs.ShowError(error);
        return;
    }
    // Declining here leaves the table and the busy state untouched.
    if (!hotPage_->mayDiscardRows())
        return;
    // Busy before the first download: a completed-listings search fetches
    // its first page to check it before the run proper.
    const BusyRun run(hotPage_->busyState(), hotPage_, HotSearchRunText, dialogs);
    if (!run.started())
        return;
    hotPage_->prepareSearch();
    const SearchPlan plan = PlanCategorySearch(input);
    // Pending window messages are handled once before the first download starts.
    PumpEvents();
    // Any outcome other than Done, such as BotCheck or SignInNeeded from a check page, ends the
    // click without runSearch and without calling searchEnded.
    if (CheckCategorySearchStart(plan, hotPage_->searchContext()) != SearchOutcome::Done)
        return;
    const SearchOutcome outcome = hotPage_->runSearch(plan);
    // searchEnded may be left empty; it is then skipped.
    if (searchEnded)
        searchEnded(input, outcome);
}

// Clearing as well as disabling matters: the input reads isChecked whether or not the box is
// enabled, so a leftover tick would send soldOnly with a current-listings search.
void CategorySearchPage::CatCurrentRBClick() {
    CategorySoldCB->setEnabled(false);
    CategorySoldCB->setChecked(false);
}

// Only enables: the box stays unticked as CatCurrentRBClick left it.
void CategorySearchPage::CatCompletedRBClick() {
    CategorySoldCB->setEnabled(true);
}

/*
 * Builds the Keyword search form and runs its searches into the hot items page. The button handler
 * first refuses a second run while the busy state is taken. It then reads every control into a
 * KeywordSearchInput, checks the keyword and the whole input, and asks whether the table's rows
 * may go. Only then does it hold a BusyRun, prepare the page, run the planned search and pass the
 * outcome to searchEnded. A site change reloads the category list, and the completed box enables
 * or clears the sold-only box.
 */
#include "search/keyword_search_page.h"

#include "base/busy_state.h"
#include "base/dialogs.h"
#include "search/category_lists.h"
#include "search/hot_items_page.h"
#include "search/search_address.h"
#include "tables/grid.h"
#include "tables/named_controls_view.h"
#include "tables/site_box_view.h"
#include "web/site_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QStringList MinBidsItems() {
    // These are suggestions only: the chosen text goes into input.minimumBids as a string and is
    // checked by KeywordSearchError.
    return {"0", "5", "10", "15", "20", "25", "30", "35", "40", "50", "60", "80", "100"};
}

QStringList NumPagesItems() {
    // "All" is not a number, so the page count also travels as text in input.pages.
    return {"All", "1", "5", "10", "20", "50", "100", "200"};
}

KeywordSearchPage::KeywordSearchPage(QWidget *parent) : QWidget(parent) {
    setObjectName("KeywordPage");
    KeyKeywordCB = NamedEditBox("KeyKeywordCB", {}, this);
    KeyEbaySiteCB = SiteBox("KeyEbaySiteCB", AllSites(), this);
    KeyCategoryCB = NamedList("KeyCategoryCB", {}, this);
    KeyMinBidsCB = NamedEditBox("KeyMinBidsCB", MinBidsItems(), this);
    KeyNumPagesCB = NamedEditBox("KeyNumPagesCB", NumPagesItems(), this);
    KeyTitlesDescCB = NamedCheck("KeyTitlesDescCB", "Search in title and description", this);
    KeyCompletedCB = NamedCheck("KeyCompletedCB", "Completed listings only", this);
    KeywordSoldCB = NamedCheck("KeywordSoldCB", "Only show completed items that sold", this);
    // Starts disabled to match the unchecked completed box; KeyCompletedCBClick keeps the two in
    // step.
    KeywordSoldCB->setEnabled(false);
    KeywordSearchBtn = new QPushButton("&Get Hot Items", this);
    KeywordSearchBtn->setObjectName("KeywordSearchBtn");
    KeywordSearchBtn->setDefault(true);

    auto *form = new QFormLayout;
    form->addRow("Key&word:", KeyKeywordCB);
    form->addRow("eBay site:", KeyEbaySiteCB);
    form->addRow("Category:", KeyCategoryCB);
    form->addRow("Min bids:", KeyMinBidsCB);
    form->addRow(new QLabel("Total pages to search (optional):", this));
    form->addRow(KeyNumPagesCB, new QLabel("(240 listings per page)", this));

    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel("<b>Search by keyword phrase:</b>", this);
    layout->addWidget(title);
    layout->addLayout(form);
    layout->addWidget(KeyTitlesDescCB);
    layout->addWidget(KeyCompletedCB);
    layout->addWidget(KeywordSoldCB);
    layout->addWidget(KeywordSearchBtn);
    layout->addStretch();

    // QComboBox::activated fires only on a user's choice, so setting the site from code does not
    // reload the categories.
    connect(KeyEbaySiteCB, &QComboBox::activated, this, &KeywordSearchPage::KeyEbaySiteCBChange);
    // QAbstractButton::clicked fires only on a user's click; setChecked from code does not enable
    // or disable the sold-only box.
    connect(KeyCompletedCB, &QCheckBox::clicked, this, &KeywordSearchPage::KeyCompletedCBClick);
    connect(KeywordSearchBtn, &QPushButton::clicked, this,
            &KeywordSearchPage::KeywordSearchBtnClick);
    // Return in the keyword's line edit presses the button, so that path goes through the same
    // checks as a click.
    connect(KeyKeywordCB->lineEdit(), &QLineEdit::returnPressed, KeywordSearchBtn,
            &QPushButton::click);
}

void KeywordSearchPage::setHotItemsPage(HotItemsPage *page) {
    hotPage_ = page;
}

void KeywordSearchPage::KeywordSearchBtnClick() {
    Dialogs &dialogs = hotPage_->dialogs();
    // Tested before any control is read, so a refused click changes nothing.
    if (RefuseWhileBusy(hotPage_->busyState(), dialogs))
        return;
    KeywordSearchInput input;
    input.site = KeyEbaySiteCB->currentText();
    input.keyword = KeyKeywordCB->currentText();
    input.category = CategoryFromEntry(KeyCategoryCB->currentText());
    input.minimumBids = KeyMinBidsCB->currentText();
    input.pages = KeyNumPagesCB->currentText();
    input.titlesDesc = KeyTitlesDescCB->isChecked();
    input.completed = KeyCompletedCB->isChecked();
    input.soldOnly = KeywordSoldCB->isChecked();

    if (const QString error = KeywordError(input.keyword); !error.isEmpty()) {
        dialogs.ShowError(error);
        return;
    }
    // Every input check comes before the question, so a typo never costs the table.
    if (const QString error = KeywordSearchError(input); !error.isEmpty()) {
        dialogs.ShowError(error);
        return;
    }
    // Asked only after every input check, so the user may decline and keep the table as it is.
    if (!hotPage_->mayDiscardRows())
        return;
    // The run lives until the handler returns, so preparing, searching and reporting all happen
    // inside it.
    const BusyRun run(hotPage_->busyState(), hotPage_, HotSearchRunText, dialogs);
    // When the run did not start, neither the page nor the table is touched.
    if (!run.started())
        return;
    hotPage_->prepareSearch();
    const SearchOutcome outcome = hotPage_->runSearch(PlanKeywordSearch(input));
    // searchEnded may be an empty std::function, and calling one throws std::bad_function_call,
    // hence the test.
    if (searchEnded)
        searchEnded(input, outcome);
}

void KeywordSearchPage::KeyEbaySiteCBChange() {
    // Each site has its own category list.
    SetCategoryList(KeyCategoryCB, KeyEbaySiteCB->currentText());
}

void KeywordSearchPage::KeyCompletedCBClick() {
    if (KeyCompletedCB->isChecked()) {
        KeywordSoldCB->setEnabled(true);
    } else {
        // isChecked is read even when the box is disabled, so unchecking here stops a hidden
        // sold-only choice from reaching the search.
        KeywordSoldCB->setChecked(false);
        KeywordSoldCB->setEnabled(false);
    }
}

#include "analysis/word_counts_page.h"

#include "base/status_panels.h"
#include "tables/grid.h"
#include "tables/grid_view.h"
#include "tables/named_controls_view.h"
#include "tables/status_bar_view.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

WordCountsPage::WordCountsPage(QWidget *parent) : QWidget(parent) {
    setObjectName("WordCountsPage");
    WordGrid = new Grid(this);
    WordGrid->setObjectName("WordGrid");
    WordStatusBar = new StatusPanels(2, this);
    WordStatusBar->setObjectName("WordStatusBar");

    auto *buttons = new QHBoxLayout;
    WordLoadBtn = PageButton(buttons, "WordLoadBtn", "Open", "Open a saved table", this);
    GetWordsBtn = PageButton(buttons, "GetWordsBtn", "Get Words", "Generate word counts", this);
    WordSaveBtn = PageButton(buttons, "WordSaveBtn", "Save", "Save the table", this);
    WordAbortBtn = PageButton(buttons, "WordAbortBtn", "Abort", "Abort process", this);
    WordAbortBtn->setEnabled(false);
    UseHitDataCB = NamedCheck("UseHitDataCB", "Use hits data", this, "Use the hit counts");
    UseHitDataCB->setChecked(true);
    buttons->addWidget(UseHitDataCB);
    WordFindBtn = PageButton(buttons, "WordFindBtn", "Find", "Find text in the table", this);
    WordDelRowBtn =
        PageButton(buttons, "WordDelRowBtn", "Row(s)", "Delete the selected rows", this);
    WordClearBtn = PageButton(buttons, "WordClearBtn", "Clear", "Clear the table", this);
    buttons->addStretch();

    wordGridView = new GridView(WordGrid, this);
    auto *progress = new ProgressView(WordStatusBar, this);
    progress->setObjectName("WordProgress");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addWidget(wordGridView, 1);
    layout->addWidget(progress);
    layout->addWidget(new StatusBarView(WordStatusBar, {200, 250}, this));

    connect(WordFindBtn, &QPushButton::clicked, wordGridView, &GridView::showFindBar);
}

void WordCountsPage::SetWordGrid(bool hitsMode, int width) {
    static const QStringList captions = {"Word",          "Occurrences in Title",
                                         "Bids Per Word", "Bids/Occurrences",
                                         "Hits Per Word", "Hits/Occurrences"};
    const int cols = hitsMode ? 6 : 4;
    WordStatusBar->clearAll();
    WordGrid->resetToEmpty(cols);
    WordGrid->setCaptions(captions.mid(0, cols));
    applyColumnWidths(width);
}

void WordCountsPage::applyColumnWidths(int width) {
    const int cols = WordGrid->cols();
    const int last = width * 30 / 100;
    QList<int> widths;
    for (int c = 0; c < cols - 1; ++c)
        widths.append((width - last) / (cols - 1));
    widths.append(last);
    wordGridView->setColumnWidths(widths);
    // Before the page is first shown the table has no real width yet.
    widthsPending_ = !isVisible();
}

void WordCountsPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (widthsPending_) {
        QTimer::singleShot(
            0, this, [this] { applyColumnWidths(wordGridView->table()->viewport()->width()); });
    }
}

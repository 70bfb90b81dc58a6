/*
 * Builds the Compare keywords page and drives it: the typed keywords and chosen site go to
 * RunKeywordCompare, which fills rows_ with each keyword's figures, and showRows turns rows_ into
 * grid cells. Every path that changes rows_ (a new comparison, Clear, a stored comparison) also
 * resets the grid, so the two never drift apart. A comparison that ends Done is handed to the
 * history through the HistoryGetter, and comparisonStored is emitted only after storing succeeded.
 * A stored comparison comes back as ready table cells, so it fills the grid directly and leaves
 * rows_ empty.
 */
#include "history/keyword_compare_page.h"

#include "base/abort_flag.h"
#include "base/dialogs.h"
#include "base/status_panels.h"
#include "history/history_store.h"
#include "search/page_loop.h"
#include "tables/column_widths.h"
#include "tables/grid.h"
#include "tables/grid_view.h"
#include "tables/named_controls_view.h"
#include "tables/sort_keys.h"
#include "web/site_pages.h"
#include "web/text_helpers.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

KeywordComparePage::KeywordComparePage(AbortFlag &abortFlag, Dialogs &dialogs, PageFetcher &fetcher,
                                       SignInPrompt &signIn, const QString &faultReportDir,
                                       QWidget *parent)
    : DataPage({QStringLiteral("CompareGrid"),
                QStringLiteral("CompareSB"),
                QStringLiteral("ComparePB"),
                {200, 220, 160}},
               parent),
      abortFlag_(abortFlag), dialogs_(dialogs), fetcher_(fetcher), signIn_(signIn),
      faultReportDir_(faultReportDir) {
    setObjectName(QStringLiteral("KeywordComparePage"));
    auto *keywordsLabel = new QLabel(QStringLiteral("Key&words, one a line:"), this);
    CompareKeywordsEdit = new QPlainTextEdit(this);
    CompareKeywordsEdit->setObjectName(QStringLiteral("CompareKeywordsEdit"));
    // Tab moves the focus instead of typing a tab; KeywordsFromText would end the keyword at a tab
    // anyway.
    CompareKeywordsEdit->setTabChangesFocus(true);
    CompareKeywordsEdit->setToolTip(
        QStringLiteral("Type or paste the keywords to compare, one on each line"));
    // Four text lines of the page's font plus a constant 12, fixed, so the edit keeps that height
    // whatever the page's size.
    CompareKeywordsEdit->setFixedHeight(QFontMetrics(font()).lineSpacing() * 4 + 12);
    keywordsLabel->setBuddy(CompareKeywordsEdit);
    auto *siteLabel = new QLabel(QStringLiteral("eBay &site:"), this);
    CompareSiteCB = NamedList(QStringLiteral("CompareSiteCB"), AllSites(), this);
    CompareSiteCB->setToolTip(QStringLiteral("Select an ebay site"));
    siteLabel->setBuddy(CompareSiteCB);
    CompareFileBtn = new QPushButton(QStringLiteral("From &file..."), this);
    CompareFileBtn->setObjectName(QStringLiteral("CompareFileBtn"));
    CompareFileBtn->setToolTip(QStringLiteral("Add the keywords of a text file, one a line"));

    auto *inputs = new QWidget(this);
    inputs->setObjectName(QStringLiteral("CompareInputs"));
    auto *row = new QHBoxLayout(inputs);
    row->setContentsMargins(0, 0, 0, 0);
    auto *left = new QVBoxLayout;
    left->addWidget(keywordsLabel);
    left->addWidget(CompareKeywordsEdit);
    // Stretch 1 gives the keywords column the spare width; the site column keeps its natural
    // width.
    row->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(siteLabel);
    right->addWidget(CompareSiteCB);
    right->addWidget(CompareFileBtn);
    // Keeps the site list and file button at the top of their column when the edit is taller.
    right->addStretch(1);
    row->addLayout(right);
    insertAboveGrid(inputs);

    CompareBtn = addButton(QStringLiteral("CompareBtn"), QStringLiteral("&Compare"),
                           QStringLiteral("Read each keyword's current and sold listings"));
    CompareAbortBtn =
        addAbortButton(QStringLiteral("CompareAbortBtn"), QStringLiteral("Abort process"));
    CompareSaveBtn = addButton(QStringLiteral("CompareSaveBtn"), QStringLiteral("Save"),
                               QStringLiteral("Save the comparison to file"));
    CompareClearBtn = addButton(QStringLiteral("CompareClearBtn"), QStringLiteral("Clear"),
                                QStringLiteral("Clear all"));
    lockWhileBusy(CompareKeywordsEdit);
    lockWhileBusy(CompareSiteCB);
    lockWhileBusy(CompareFileBtn);
    setWrappedHeaders();
    grid()->setSortKeyMaker(CaptionSortKeys(*grid(), {QStringLiteral("Keyword")}));
    // Called with the width on offer; each column's content width is measured and FitColumnWidths
    // shares the width out among them.
    setColumnWidthRule([this](int width) {
        QList<int> needed;
        for (int c = 0; c < grid()->cols(); ++c)
            needed.append(neededWidth(c));
        return FitColumnWidths(width, needed, 0);
    });

    connect(CompareBtn, &QPushButton::clicked, this, &KeywordComparePage::CompareBtnClick);
    connect(CompareAbortBtn, &QPushButton::clicked, this, &KeywordComparePage::AbortBtnClick);
    connect(CompareClearBtn, &QPushButton::clicked, this, &KeywordComparePage::ClearBtnClick);
    connect(CompareFileBtn, &QPushButton::clicked, this, &KeywordComparePage::FileBtnClick);
    // The tab chain runs from the Clear button into the inputs, then to the table.
    QWidget::setTabOrder(CompareClearBtn, CompareKeywordsEdit);
    QWidget::setTabOrder(CompareKeywordsEdit, CompareSiteCB);
    QWidget::setTabOrder(CompareSiteCB, CompareFileBtn);
    QWidget::setTabOrder(CompareFileBtn, gridView()->table());
    // With rows_ still empty this gives the captions over an empty grid.
    showRows();
}

void KeywordComparePage::showRows() {
    const QStringList captions = KeywordCompareCaptions();
    // Reset with the caption count first, so the columns match KeywordCompareCaptions even when
    // there are no rows.
    grid()->resetToEmpty(int(captions.size()));
    grid()->setCaptions(captions);
    // The table shows markup; the keywords are plain text.
    if (!rows_.isEmpty())
        grid()->setDataRows(KeywordCompareTableCells(rows_));
    // Widths are applied after the rows, since they depend on the cells' content.
    applyColumnWidths();
}

void KeywordComparePage::CompareBtnClick() {
    const QStringList keywords = KeywordsFromText(CompareKeywordsEdit->toPlainText());
    // Nothing to compare: the user is sent back to the edit and the current table stays.
    if (keywords.isEmpty()) {
        dialogs_.ShowWarning(NoKeywordsText);
        CompareKeywordsEdit->setFocus();
        return;
    }
    // A table with data is replaced only once the user agrees.
    if (grid()->hasData() && !dialogs_.AskYesNo(DiscardDataQuestion()))
        return;
    const QString site = CompareSiteCB->currentText();
    // The old rows are cleared and shown before the run, so no old figures stand beside new ones
    // while it runs.
    rows_.clear();
    showRows();
    setBusy(true);
    SearchContext ctx{fetcher_,  dialogs_, abortFlag_,     *status(),
                      QString(), signIn_,  faultReportDir_};
    // Returns only when the run has ended; rows_ then holds each keyword read so far.
    const SearchOutcome outcome = RunKeywordCompare(ctx, downloadsInFlight_, site, keywords, rows_);
    // Redrawn whatever the outcome, so rows read before an abort or failure stay shown.
    showRows();
    // Only a Done outcome means every keyword was read, so only then is the comparison stored.
    if (outcome == SearchOutcome::Done)
        storeComparison(site);
    setBusy(false);
}

// Only a complete comparison is stored; a failure to store is said, the table stays.
void KeywordComparePage::storeComparison(const QString &site) {
    // The reason shown when history_ was never set; a set getter may overwrite it with its own.
    QString error = QStringLiteral("no history is set");
    HistoryStore *store = history_ ? history_(&error) : nullptr;
    RunRecord run = ComparisonRun(site, rows_);
    // Either no store could be had or storing failed; the message takes the store's own error when
    // there is a store, else the getter's reason.
    if (!store || !store->storeRun(run)) {
        dialogs_.ShowWarning(QStringLiteral("The comparison was not stored in the history: ") +
                             (store ? store->lastError() : error));
        return;
    }
    emit comparisonStored();
}

void KeywordComparePage::AbortBtnClick() {
    // Only sets the flag; the running comparison sees it and ends Aborted, and CompareBtnClick
    // then redraws the rows it has.
    abortFlag_.requestStop();
}

void KeywordComparePage::ClearBtnClick() {
    if (grid()->hasData() && !dialogs_.AskYesNo(DiscardDataQuestion()))
        return;
    rows_.clear();
    showRows();
    // All three panels (time, phase, row count) are emptied along with the table.
    for (int panel = 0; panel < ComparePanelCount; ++panel)
        status()->setText(panel, QString());
}

void KeywordComparePage::FileBtnClick() {
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("Keywords file"), QString(),
                                     QStringLiteral("Text files (*.txt *.csv);;All files (*)"));
    // An empty path means the file dialog was cancelled.
    if (!path.isEmpty())
        addKeywordsFile(path);
}

bool KeywordComparePage::addKeywordsFile(const QString &path) {
    QString error;
    const QStringList added = KeywordsOfFile(path, &error);
    // Failure is told by the error text, not by an empty list: a readable file without keywords
    // adds nothing and shows no warning.
    if (!error.isEmpty()) {
        dialogs_.ShowWarning(error);
        return false;
    }
    const QStringList keywords =
        KeywordsFromText(CompareKeywordsEdit->toPlainText() + u'\n' + added.join(u'\n'));
    // The edit gets the cleaned list, so blank lines and repeats already typed go as well.
    CompareKeywordsEdit->setPlainText(keywords.join(u'\n'));
    return true;
}

void KeywordComparePage::showStoredComparison(const QString &site, const QStringList &captions,
                                              const QList<QStringList> &rows) {
    // The stored cells are already markup and cannot become KeywordFigures, so rows_ is emptied
    // and the grid is filled directly.
    rows_.clear();
    grid()->resetToEmpty(int(captions.size()));
    grid()->setCaptions(captions);
    if (!rows.isEmpty())
        grid()->setDataRows(rows);
    applyColumnWidths();
    QStringList keywords;
    for (const QStringList &row : rows)
        keywords.append(ShownText(row.value(0)));
    setKeywords(keywords, site);
}

void KeywordComparePage::setKeywords(const QStringList &keywords, const QString &site) {
    CompareKeywordsEdit->setPlainText(keywords.join(u'\n'));
    const int index = CompareSiteCB->findText(site);
    // findText gives -1 for a site not in the list; the current choice then stays.
    if (index >= 0)
        CompareSiteCB->setCurrentIndex(index);
}

/*
 * Builds the find footer of a table and runs searches on its QTableView, asking the
 * HtmlCellDelegate whether a cell's shown text contains the search text and telling it which text
 * to highlight. Enter and the find buttons end in find; typing, the Highlight button and the Match
 * case box end in updateHighlight, so painted matches follow the current text and case setting.
 * Showing the bar swaps the table's palette for one whose selection shows in MatchColour. Hiding
 * it puts the saved palette back and turns highlighting off.
 */
#include "tables/find_bar_view.h"

#include "tables/html_cell_delegate.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

FindBarView::FindBarView(QTableView *table, HtmlCellDelegate *cells, QWidget *parent)
    : QWidget(parent), table_(table), cells_(cells), textBox_(new QLineEdit(this)),
      nextButton_(new QPushButton(tr("Find next"), this)),
      previousButton_(new QPushButton(tr("Find prev"), this)),
      highlightButton_(new QPushButton(tr("Highlight"), this)),
      matchCaseBox_(new QCheckBox(tr("Match case"), this)), closeButton_(new QToolButton(this)),
      statusLabel_(new QLabel(this)) {
    textBox_->setObjectName("FindEdit");
    nextButton_->setObjectName("FindNextBtn");
    nextButton_->setToolTip(tr("Find next occurence"));
    previousButton_->setObjectName("FindPrevBtn");
    previousButton_->setToolTip(tr("Find previous occurence"));
    highlightButton_->setObjectName("HighlightBtn");
    highlightButton_->setToolTip(tr("Highlight occurences"));
    highlightButton_->setCheckable(true);
    matchCaseBox_->setObjectName("MatchCaseCB");
    closeButton_->setObjectName("FindCloseBtn");
    closeButton_->setToolTip(tr("Close"));
    closeButton_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    closeButton_->setAutoRaise(true);
    statusLabel_->setObjectName("FindStatusLabel");

    // The text box takes the room the others leave; the buttons are as wide
    // as their captions, so the box stays usable beside a narrow table.
    for (QPushButton *button : {nextButton_, previousButton_, highlightButton_}) {
        // A button's minimum width is its caption width plus the style's button margin on both
        // sides plus 4 pixels: a 60-pixel caption with a margin of 6 gives 76.
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) +
                                2 * margin + 4);
    }
    textBox_->setMinimumWidth(MinimumTextBoxWidth);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(closeButton_);
    // Stretch factor 1 gives every spare pixel to the text box, while the other widgets keep their
    // size hints.
    layout->addWidget(textBox_, 1);
    layout->addWidget(nextButton_);
    layout->addWidget(previousButton_);
    layout->addWidget(highlightButton_);
    layout->addWidget(matchCaseBox_);
    layout->addWidget(statusLabel_);

    connect(textBox_, &QLineEdit::returnPressed, this, &FindBarView::findNext);
    // A new text drops the stale "Not found" report and, when Highlight is on, repaints the
    // matches for the new text at once.
    connect(textBox_, &QLineEdit::textChanged, this, [this] {
        statusLabel_->clear();
        updateHighlight();
    });
    connect(nextButton_, &QPushButton::clicked, this, &FindBarView::findNext);
    connect(previousButton_, &QPushButton::clicked, this, &FindBarView::findPrevious);
    // Either toggle reapplies the highlight, so a change of case setting also shows in the painted
    // matches.
    connect(highlightButton_, &QPushButton::toggled, this, &FindBarView::updateHighlight);
    connect(matchCaseBox_, &QCheckBox::toggled, this, &FindBarView::updateHighlight);
    // hide() goes through the setVisible override, which restores the table palette and turns
    // highlighting off.
    connect(closeButton_, &QToolButton::clicked, this, &FindBarView::hide);
}

QString FindBarView::text() const {
    return textBox_->text();
}

void FindBarView::setText(const QString &text) {
    textBox_->setText(text);
}

bool FindBarView::matchCase() const {
    return matchCaseBox_->isChecked();
}

void FindBarView::setMatchCase(bool on) {
    matchCaseBox_->setChecked(on);
}

bool FindBarView::isHighlighting() const {
    return highlightButton_->isChecked();
}

void FindBarView::setHighlighting(bool on) {
    highlightButton_->setChecked(on);
}

QString FindBarView::statusText() const {
    return statusLabel_->text();
}

void FindBarView::open() {
    show();
    textBox_->setFocus(Qt::ShortcutFocusReason);
    // With the old text selected, typing replaces the last search, while Enter alone repeats it.
    textBox_->selectAll();
}

bool FindBarView::findNext() {
    return find(1);
}

bool FindBarView::findPrevious() {
    return find(-1);
}

QColor FindBarView::MatchColour() {
    return QColor(255, 140, 0);
}

void FindBarView::setVisible(bool visible) {
    // Read before the change, so visibilityChanged is emitted only when the shown state really
    // flips, not on a repeated hide or show.
    const bool wasVisible = !isHidden();
    QWidget::setVisible(visible);
    showMatchColour(visible);
    // Unchecking Highlight emits toggled, which clears the delegate's highlight text, so a closed
    // bar leaves no highlighted cells behind.
    if (!visible)
        setHighlighting(false);
    if (wasVisible != visible)
        emit visibilityChanged(visible);
}

// The cell found is the table's selected cell; the text keeps its own colours.
void FindBarView::showMatchColour(bool on) {
    // The guard keeps a second show from saving the already recoloured palette as the table's own,
    // which would make the match colour stick after closing.
    if (on == matchColourShown_)
        return;
    matchColourShown_ = on;
    if (!on) {
        // Puts back the palette saved at show time, so any palette set on the table while the bar
        // was open is replaced here.
        table_->setPalette(tablePalette_);
        return;
    }
    tablePalette_ = table_->palette();
    QPalette palette = tablePalette_;
    // Both the Active and Inactive groups are recoloured, so the match keeps its colour while
    // focus is in the bar's text box.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Highlight, MatchColour());
    table_->setPalette(palette);
}

void FindBarView::keyPressEvent(QKeyEvent *event) {
    // Escape reaching the bar, for example from its text box, closes it; other keys go on to
    // QWidget.
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

Qt::CaseSensitivity FindBarView::sensitivity() const {
    return matchCase() ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

bool FindBarView::matches(const QModelIndex &index) const {
    // The delegate decides what counts as a match in the cell's DisplayRole text; the bar only
    // supplies the text and the case sensitivity.
    return cells_->containsText(index.data(Qt::DisplayRole).toString(), text(), sensitivity());
}

// Walks the cells in reading order, starting next to the current cell and
// ending on it, so a lone match is found again after wrapping round.
bool FindBarView::find(int step) {
    statusLabel_->clear();
    const QAbstractItemModel *model = table_->model();
    // An empty search text or a table without a model returns false without a "Not found" report.
    if (text().isEmpty() || !model)
        return false;
    const int columns = model->columnCount();
    const int total = model->rowCount() * columns;
    if (total == 0)
        return false;
    const QModelIndex current = table_->currentIndex();
    // Cells are numbered row * columns + column. With 3 columns and 2 rows (total 6) and the
    // current cell at row 1, column 2 (place 5), a forward search starts at 6, which wraps to 0,
    // and its last try (i = 5) is place 5 itself. With no current cell, forward starts at place 0
    // and backward at the last cell.
    const int start = current.isValid() ? current.row() * columns + current.column() + step
                                        : (step > 0 ? 0 : total - 1);
    for (int i = 0; i < total; ++i) {
        // Adding total before the second modulo keeps backward places non-negative: start -1 gives
        // ((-1) % 6 + 6) % 6 = 5.
        const int place = ((start + i * step) % total + total) % total;
        const QModelIndex index = model->index(place / columns, place % columns);
        if (matches(index)) {
            select(index);
            return true;
        }
    }
    // Reached only after every cell has been tried once.
    statusLabel_->setText(tr("Not found"));
    return false;
}

void FindBarView::select(const QModelIndex &index) {
    // ClearAndSelect makes the match the only selected cell and the current one, so the next
    // search starts beside it.
    table_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    table_->scrollTo(index);
}

void FindBarView::updateHighlight() {
    // An empty text switches the delegate's highlight off; the viewport repaint shows the change
    // at once.
    cells_->setHighlight(isHighlighting() ? text() : QString(), sensitivity());
    table_->viewport()->update();
}

/*
 * Builds the layout every table page shares: a button row, optional panels, a splitter body around
 * the grid view, a progress bar and a status bar. The page creates its Grid and StatusPanels and
 * hands them to the views. Column widths come from a rule the page is given; it is rerun with
 * hidden columns' widths added, and deferred to the first show when the view is not yet visible.
 * neededWidth measures captions, samples and drawn cells for rules that fit their content. setBusy
 * switches the row buttons and locked widgets and gives the focus back afterwards.
 */
#include "tables/data_page.h"

#include "base/status_panels.h"
#include "tables/grid.h"
#include "tables/grid_view.h"
#include "tables/html_cell_delegate.h"
#include "tables/named_controls_view.h"
#include "tables/status_bar_view.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

DataPage::DataPage(const Parts &parts, QWidget *parent) : QWidget(parent) {
    grid_ = new Grid(this);
    grid_->setObjectName(parts.gridName);
    // One status panel per configured width.
    status_ = new StatusPanels(parts.panelWidths.size(), this);
    status_->setObjectName(parts.statusName);

    // The row keeps to the left: its buttons, then a stretch.
    buttons_ = new QHBoxLayout;
    auto *row = new QHBoxLayout;
    row->addLayout(buttons_);
    row->addStretch();

    gridView_ = new GridView(grid_, this);
    // Showing or hiding a column reruns the width rule, so hidden columns' room goes to the shown
    // ones.
    connect(gridView_, &GridView::columnsShownChanged, this,
            qOverload<>(&DataPage::applyColumnWidths));
    gridView_->setObjectName(parts.gridName + "View");
    body_ = new QSplitter(Qt::Horizontal, this);
    // Neither the table nor a side widget can be dragged down to zero width.
    body_->setChildrenCollapsible(false);
    body_->addWidget(gridView_);

    progress_ = new ProgressView(status_, this);
    progress_->setObjectName(parts.progressName);
    statusBar_ = new StatusBarView(status_, parts.panelWidths, this);
    statusBar_->setObjectName(parts.statusName + "View");

    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->addLayout(row);
    layout_->addWidget(body_, 1);
    layout_->addWidget(progress_);
    layout_->addWidget(statusBar_);
}

QPushButton *DataPage::addButton(const QString &name, const QString &caption, const QString &hint) {
    QPushButton *button = PageButton(buttons_, name, caption, hint, this);
    // The style's usual minimum width would make a long row wider than the window.
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    const int captionWidth = button->fontMetrics().size(Qt::TextShowMnemonic, caption).width();
    // The minimum is the caption as drawn (its & marker not counted), plus the style's button
    // margin on each side, plus 4 pixels.
    button->setMinimumWidth(captionWidth + 2 * margin + 4);
    rowButtons_.append(button);
    return button;
}

QPushButton *DataPage::addAbortButton(const QString &name, const QString &hint) {
    abortButton_ = addButton(name, "Abort", hint);
    abortButton_->setEnabled(false);
    return abortButton_;
}

void DataPage::addToButtonRow(QWidget *widget) {
    widget->setParent(this);
    buttons_->addWidget(widget);
}

void DataPage::addButtonGap() {
    buttons_->addSpacing(16);
}

void DataPage::insertAboveGrid(QWidget *widget) {
    widget->setParent(this);
    // Each panel is inserted just above the splitter, so several panels stack in the order they
    // were added.
    layout_->insertWidget(layout_->indexOf(body_), widget);
}

void DataPage::addSideWidget(QWidget *widget, bool left) {
    // A left widget goes just before the grid view and a right one at the end; only the grid view
    // has a stretch factor, so it takes the splitter's extra space.
    body_->insertWidget(left ? body_->indexOf(gridView_) : body_->count(), widget);
    body_->setStretchFactor(body_->indexOf(gridView_), 1);
}

void DataPage::setColumnWidthRule(WidthRule rule) {
    widthRule_ = std::move(rule);
}

int DataPage::tableWidth() const {
    return gridView_->table()->viewport()->width();
}

int DataPage::neededWidth(int column, const QStringList &samples, int maxRows) const {
    const QTableView *table = gridView_->table();
    const QFontMetrics metrics(table->font());
    const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table);
    // The cell's text margins on both sides and the grid line.
    const int padding = 2 * (margin + 1) + 2;
    int widest = captionWidth(column);
    for (const QString &sample : samples)
        widest = qMax(widest, metrics.horizontalAdvance(sample) + padding);
    // A cell needs what the delegate draws: bold and italic markup included.
    QStyleOptionViewItem option;
    option.initFrom(table);
    option.widget = table;
    option.font = table->font();
    option.rect = QRect(0, 0, 0, table->verticalHeader()->defaultSectionSize());
    // Row 0 is the caption row, so data rows run from 1 to maxRows, and each maps to model row row
    // - 1.
    const int rows = qMin(grid_->rows(), maxRows + 1);
    for (int row = 1; row < rows; ++row) {
        if (grid_->cell(column, row).isEmpty())
            continue;
        const QModelIndex index = grid_->index(row - 1, column);
        // One more pixel for the grid line.
        widest = qMax(widest, gridView_->cellDelegate()->sizeHint(option, index).width() + 1);
    }
    return widest;
}

void DataPage::setWrappedHeaders() {
    wrappedHeaders_ = true;
    QHeaderView *header = gridView_->table()->horizontalHeader();
    header->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // The header is tall enough for two caption lines, its margins and 2 pixels.
    header->setMinimumHeight(2 * header->fontMetrics().lineSpacing() + 2 * margin + 2);
}

int DataPage::captionWidth(int column) const {
    const QHeaderView *header = gridView_->table()->horizontalHeader();
    if (!wrappedHeaders_)
        return header->sectionSizeHint(column);
    // Breaks after each slash, with a zero-width lookbehind that keeps the slash on its piece, and
    // at runs of blanks. For example, "Bids/Price Now" gives "Bids/", "Price" and "Now".
    static const QRegularExpression breaks(QStringLiteral("(?<=/)|\\s+"));
    int widest = 0;
    for (const QString &piece : grid_->cell(column, 0).split(breaks, Qt::SkipEmptyParts))
        widest = qMax(widest, header->fontMetrics().horizontalAdvance(piece));
    // Room for the margins and the sort mark, as the header itself reckons.
    const QStyle *style = header->style();
    const int margin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int mark = style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
    return widest + 4 * margin + mark;
}

void DataPage::applyColumnWidths() {
    applyColumnWidths(tableWidth());
}

void DataPage::applyColumnWidths(int width) {
    if (!widthRule_)
        return;
    QList<int> widths = widthRule_(width);
    // Hidden columns take no room: the rule shares out their width too.
    int hiddenWidth = 0;
    for (int c = 0; c < widths.size(); ++c)
        hiddenWidth += gridView_->table()->isColumnHidden(c) ? widths[c] : 0;
    // For example, with rule widths 300, 300 and 400 and the middle column hidden, the rule reruns
    // for width + 300, so the shown columns get the hidden column's room.
    if (hiddenWidth > 0)
        widths = widthRule_(width + hiddenWidth);
    gridView_->setColumnWidths(widths);
    // Before the page is first shown the table has no real width yet.
    widthsPending_ = !gridView_->isVisible();
}

void DataPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (widthsPending_)
        QTimer::singleShot(0, this, qOverload<>(&DataPage::applyColumnWidths));
}

void DataPage::lockWhileBusy(QWidget *widget) {
    busyLocked_.append(widget);
}

void DataPage::setBusy(bool busy) {
    QWidget *focused = QApplication::focusWidget();
    // Focus is remembered only on entering the busy state, and only when it lies inside this page.
    if (busy && focused != nullptr && isAncestorOf(focused))
        focusBeforeBusy_ = focused;
    for (QPushButton *button : std::as_const(rowButtons_))
        button->setEnabled(button == abortButton_ ? busy : !busy);
    for (QWidget *widget : std::as_const(busyLocked_))
        widget->setEnabled(!busy);
    if (!busy && focusBeforeBusy_) {
        // Focus goes back only if the control can still take it, and the pointer is cleared either
        // way. A control deleted in the meantime leaves the QPointer null.
        if (focusBeforeBusy_->isEnabled() && focusBeforeBusy_->isVisible())
            focusBeforeBusy_->setFocus();
        focusBeforeBusy_.clear();
    }
}

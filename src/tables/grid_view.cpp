/*
 * Wraps a Grid in a QTableView that draws cells through an HtmlCellDelegate, with a FindBarView
 * footer that stays hidden until asked for. The user can select and sort but not edit, and the
 * blank placeholder row is hidden again after each reset, insertion, removal or data change of the
 * grid. Event filters on the table and its viewport add keys and clicks: the platform Find keys
 * open the find bar, and Enter or a plain click on a link hands the link's URL to the link opener,
 * which by default goes to the desktop's URL handler.
 */
#include "tables/grid_view.h"

#include "tables/find_bar_view.h"
#include "tables/grid.h"
#include "tables/html_cell_delegate.h"
#include "tables/row_commands.h"
#include "web/desktop.h"

#include <QDesktopServices>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

GridView::GridView(Grid *grid, QWidget *parent)
    : QWidget(parent), grid_(grid), table_(new QTableView(this)),
      delegate_(new HtmlCellDelegate(this)), findBar_(new FindBarView(table_, delegate_, this)),
      linkOpener_([](const QUrl &url) { QDesktopServices::openUrl(url); }) {
    setUpTable();
    findBar_->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Stretch 1 gives the table all spare height; the find bar keeps its own height below it.
    layout->addWidget(table_, 1);
    layout->addWidget(findBar_);

    // Closing the bar hands keyboard focus back to the table.
    connect(findBar_, &FindBarView::visibilityChanged, this, [this](bool visible) {
        if (!visible)
            table_->setFocus();
    });
}

void GridView::setUpTable() {
    table_->setModel(grid_);
    table_->setItemDelegate(delegate_);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are fixed at the font height plus 6 pixels and don't grow with their content.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);

    QHeaderView *header = table_->horizontalHeader();
    header->setStretchLastSection(true);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setHighlightSections(false);
    // No indicator yet, so enabling sorting does not sort, and the first
    // click on a column sorts it ascending.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    table_->setSortingEnabled(true);

    // The table filter sees shortcut and key events, and the viewport filter sees mouse events;
    // mouse tracking delivers moves with no button held, so the cursor can change over links.
    table_->installEventFilter(this);
    table_->viewport()->installEventFilter(this);
    table_->viewport()->setMouseTracking(true);

    setSelectionColours();
    // Any of these changes can make the grid blank or not blank, so each one rechecks.
    connect(grid_, &Grid::modelReset, this, &GridView::hideBlankRow);
    connect(grid_, &Grid::rowsInserted, this, &GridView::hideBlankRow);
    connect(grid_, &Grid::rowsRemoved, this, &GridView::hideBlankRow);
    connect(grid_, &Grid::dataChanged, this, &GridView::hideBlankRow);
    hideBlankRow();
}

// Selected cells keep their own text colours, links included, on a light
// tint of the selection colour: a blue link stays readable where it would
// vanish on the full selection colour.
void GridView::setSelectionColours() {
    QPalette palette = table_->palette();
    // Both groups mix with the Active highlight, so the inactive selection is a weaker tint of the
    // same colour.
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor base = palette.color(group, QPalette::Base);
        // With a white base and a highlight of (0, 0.4, 0.8), the active tint 0.22 gives (0.78,
        // 0.868, 0.956).
        const qreal tint = group == QPalette::Active ? 0.22 : 0.14;
        const QColor mixed =
            QColor::fromRgbF(base.redF() + (highlight.redF() - base.redF()) * tint,
                             base.greenF() + (highlight.greenF() - base.greenF()) * tint,
                             base.blueF() + (highlight.blueF() - base.blueF()) * tint);
        palette.setColor(group, QPalette::Highlight, mixed);
        palette.setColor(group, QPalette::HighlightedText, palette.color(group, QPalette::Text));
    }
    table_->setPalette(palette);
}

// An empty table holds one row of empty cells; it shows as no row at all.
void GridView::hideBlankRow() {
    // Only a single data row with every cell empty is hidden; a row with any text stays visible,
    // even with an empty key cell.
    bool blank = grid_->rowCount() == 1;
    for (int column = 0; blank && column < grid_->columnCount(); ++column)
        blank = grid_->cell(column, 1).isEmpty();
    table_->setRowHidden(0, blank);
}

void GridView::setHiddenColumns(const QStringList &captions) {
    bool changed = false;
    for (int c = 0; c < grid_->cols(); ++c) {
        // Columns match by caption, so every column with a listed caption is hidden, duplicates
        // included, and every other column is shown.
        const bool hide = captions.contains(grid_->cell(c, 0));
        changed = changed || table_->isColumnHidden(c) != hide;
        table_->setColumnHidden(c, hide);
    }
    // The signal comes only when some column's hidden state flipped.
    if (changed)
        emit columnsShownChanged();
}

void GridView::showFindBar() {
    findBar_->open();
}

void GridView::hideFindBar() {
    findBar_->hide();
}

void GridView::toggleFindBar() {
    if (isFindBarShown())
        hideFindBar();
    else
        showFindBar();
}

bool GridView::isFindBarShown() const {
    return !findBar_->isHidden();
}

void GridView::setColumnWidths(const QList<int> &widths) {
    // Widths apply from column 0 in order; columns past the list keep their widths.
    for (int column = 0; column < widths.size(); ++column)
        table_->setColumnWidth(column, widths[column]);
}

void GridView::setLinkOpener(LinkOpener opener) {
    linkOpener_ = std::move(opener);
}

bool GridView::eventFilter(QObject *watched, QEvent *event) {
    // Key events on the table get tableKeyEvent's verdict; viewport mouse events are only observed
    // and always passed on, so clicks still select.
    if (watched == table_)
        return tableKeyEvent(event);
    if (watched == table_->viewport())
        viewportMouseEvent(event);
    return false;
}

// Ctrl+F opens the find bar even when a window action claims the same keys;
// Enter on a cell with a link opens it, as a click on it does.
bool GridView::tableKeyEvent(QEvent *event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // Only Enter without modifiers is handled; with a modifier it reaches the table as usual.
    if (event->type() == QEvent::KeyPress && key->modifiers() == Qt::NoModifier &&
        (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        const QModelIndex current = table_->currentIndex();
        const QString href =
            current.isValid() ? LinkOfCell(current.data(Qt::DisplayRole).toString()) : QString();
        // A current cell without a link lets Enter go on to the table.
        if (href.isEmpty())
            return false;
        openLink(href);
        return true;
    }
    if (!key->matches(QKeySequence::Find))
        return false;
    // Accepting ShortcutOverride makes Qt send the keys to the table as a KeyPress instead of
    // firing a window shortcut; that KeyPress then opens the bar.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    showFindBar();
    return true;
}

// Selection keeps working as usual; a press and release on the same link
// (without the keys that extend a selection) opens it.
void GridView::viewportMouseEvent(QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (anchorAt(mouse->position().toPoint()).isEmpty())
            table_->viewport()->unsetCursor();
        else
            table_->viewport()->setCursor(Qt::PointingHandCursor);
        break;
    }
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const bool plainClick = mouse->button() == Qt::LeftButton &&
                                !(mouse->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier));
        // Ctrl and Shift clicks extend or toggle the selection, so they never arm a link.
        pressedAnchor_ = plainClick ? anchorAt(mouse->position().toPoint()) : QString();
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The stored anchor is cleared on every release, so an old press can't open a link later.
        const QString href = std::exchange(pressedAnchor_, QString());
        // Pressing on a link and releasing elsewhere, even on another link, opens nothing.
        if (mouse->button() == Qt::LeftButton && !href.isEmpty() &&
            anchorAt(mouse->position().toPoint()) == href)
            openLink(href);
        break;
    }
    default:
        break;
    }
}

QString GridView::anchorAt(const QPoint &pos) const {
    const QModelIndex index = table_->indexAt(pos);
    if (!index.isValid())
        return QString();
    // The delegate works out which href, if any, is drawn under pos in that cell.
    return delegate_->anchorAt(table_, index, pos);
}

void GridView::openLink(const QString &href) {
    // An href that gives no valid URL, or an unset opener, opens nothing.
    const QUrl url = EbayLinkUrl(href);
    if (url.isValid() && linkOpener_)
        linkOpener_(url);
}

/*
 * Paints and measures table cells whose text holds '<' or '&' as one-line rich text, while plain
 * cells go to the stock delegate. Parsed documents and stripped plain texts are kept in two QCache
 * tables keyed by the raw cell text. Documents are also tied to one font, and a request in another
 * font empties the document cache first. paint, sizeHint, anchorAt and the tooltip all obtain
 * their document through document() and place it with textRect and documentOrigin, so the point
 * used to find a link under the mouse matches where the text was drawn. The highlight text set by
 * setHighlight is checked against each cell's plain text in initStyleOption, which sets the
 * background before anything is drawn.
 */
#include "tables/html_cell_delegate.h"

#include "web/sealed_text_view.h"
#include "web/text_helpers.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QTextDocument>
#include <QTextOption>
#include <QToolTip>
#include <QtMath>

namespace {
// Enough for every cell on screen several times over.
constexpr int DocumentCacheSize = 2000;
// Plain texts are small; this keeps a find over a large table from parsing
// each cell again on the next search.
constexpr int PlainTextCacheSize = 100000;
} // namespace

// Each insert uses QCache's default cost of 1, so the two limits are entry counts: at most 2000
// documents and 100000 plain texts.
HtmlCellDelegate::HtmlCellDelegate(QObject *parent)
    : QStyledItemDelegate(parent), documents_(DocumentCacheSize), plainTexts_(PlainTextCacheSize) {}

HtmlCellDelegate::~HtmlCellDelegate() = default;

// Any '<' or '&' counts, so a plain text that merely contains an ampersand also takes the
// rich-text path and is parsed as HTML.
bool HtmlCellDelegate::isMarkup(const QString &text) {
    return text.contains(QLatin1Char('<')) || text.contains(QLatin1Char('&'));
}

// Plain cells come back unchanged without touching the cache. Markup cells are converted once by
// ShownText, and the result is stored under the raw text, so repeated finds over the same cells
// cost one lookup each.
QString HtmlCellDelegate::plainTextOf(const QString &cellText) const {
    if (!isMarkup(cellText))
        return cellText;
    if (const QString *known = plainTexts_.object(cellText))
        return *known;
    const QString text = ShownText(cellText);
    // The cache owns the new string and may delete it on a later insert, so the local copy is
    // returned rather than the cached pointer.
    plainTexts_.insert(cellText, new QString(text));
    return text;
}

bool HtmlCellDelegate::containsText(const QString &cellText, const QString &text,
                                    Qt::CaseSensitivity sensitivity) const {
    // An empty search text matches nothing, which is how an empty highlight turns highlighting
    // off.
    return !text.isEmpty() && plainTextOf(cellText).contains(text, sensitivity);
}

// Passes documentFont_, the font of the last document() call, so the font never changes here and
// the cache is never emptied by this call.
const QTextDocument *HtmlCellDelegate::documentFor(const QString &cellText) const {
    if (!isMarkup(cellText))
        return nullptr;
    return document(cellText, documentFont_);
}

QTextDocument *HtmlCellDelegate::document(const QString &cellText, const QFont &font) const {
    // A font change invalidates every cached layout, so the whole cache is dropped and rebuilt
    // lazily in the new font. Calls that alternate between two fonts rebuild documents on every
    // switch.
    if (font != documentFont_) {
        documents_.clear();
        documentFont_ = font;
    }
    if (QTextDocument *cached = documents_.object(cellText))
        return cached;
    // With margin zero and NoWrap the text stays on one line flush with textRect, so idealWidth in
    // sizeHint is the width of that single line.
    auto *doc = new SealedTextDocument;
    doc->setDocumentMargin(0);
    doc->setDefaultFont(font);
    QTextOption option = doc->defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    doc->setDefaultTextOption(option);
    doc->setHtml(cellText);
    doc->size(); // lays the text out now rather than in the middle of a paint
    // documents_ now owns doc. The returned pointer stays valid only until a later insert evicts
    // it or a font change clears the cache, so callers use it at once.
    documents_.insert(cellText, doc);
    ++documentsBuilt_;
    return doc;
}

// Insets the cell by the style's focus-frame margin plus one pixel on each side and keeps the full
// height. Painting, hit testing and sizeHint all use this rect, so they agree.
QRect HtmlCellDelegate::textRect(const QStyleOptionViewItem &option) {
    const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    return option.rect.adjusted(margin, 0, -margin, 0);
}

QPointF HtmlCellDelegate::documentOrigin(const QStyleOptionViewItem &option,
                                         const QTextDocument &doc) {
    const QRect rect = textRect(option);
    // Centres the document vertically. Example: a 24-pixel rect and a 16-pixel document give top =
    // rect.top() + 4. A document taller than the rect gets a negative offset and is clipped in
    // paint.
    const qreal top = rect.top() + (rect.height() - doc.size().height()) / 2;
    return QPointF(rect.left(), top);
}

QString HtmlCellDelegate::anchorAt(const QAbstractItemView *view, const QModelIndex &index,
                                   const QPoint &pos) const {
    const QString cellText = index.data(Qt::DisplayRole).toString();
    if (!isMarkup(cellText))
        return QString();
    // Rebuilds the option from the view's font and the cell's visual rect, so that textRect and
    // documentOrigin place the document where paint put it.
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.widget = view;
    option.font = view->font();
    option.rect = view->visualRect(index);
    // A point in the cell's side margins cannot be on a link, and returning early here avoids
    // building a document.
    if (!textRect(option).contains(pos))
        return QString();
    const QTextDocument *doc = document(cellText, option.font);
    // Subtracting the origin that paint translated to turns the viewport point into document
    // coordinates. The layout returns an empty href off a link.
    return doc->documentLayout()->anchorAt(QPointF(pos) - documentOrigin(option, *doc));
}

void HtmlCellDelegate::setHighlight(const QString &text, Qt::CaseSensitivity sensitivity) {
    highlight_ = text;
    highlightCase_ = sensitivity;
}

bool HtmlCellDelegate::isHighlighted(const QString &cellText) const {
    return containsText(cellText, highlight_, highlightCase_);
}

QColor HtmlCellDelegate::highlightColor() {
    return QColor(255, 236, 120);
}

// The base paint calls this for plain cells and paint below calls it for markup cells, so both
// kinds get the highlight background.
void HtmlCellDelegate::initStyleOption(QStyleOptionViewItem *option,
                                       const QModelIndex &index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (isHighlighted(index.data(Qt::DisplayRole).toString()))
        option->backgroundBrush = highlightColor();
}

void HtmlCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const {
    const QString cellText = index.data(Qt::DisplayRole).toString();
    if (!isMarkup(cellText)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // With the text cleared, the style draws the item's background, selection and focus but no
    // text. The document is drawn over that next.
    opt.text.clear();
    const QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    const QTextDocument *doc = document(cellText, opt.font);
    QAbstractTextDocumentLayout::PaintContext context;
    // Only the default text colour is set: HighlightedText on a selected cell, Text otherwise,
    // taken from the Disabled group when the item is disabled. Spans with their own <font color>
    // keep that colour.
    const QPalette::ColorGroup group =
        opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    const QPalette::ColorRole role =
        opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
    context.palette.setColor(QPalette::Text, opt.palette.color(group, role));

    // Clipping to textRect keeps a line wider than the column out of the neighbouring cell.
    // save/restore undoes the clip and translation before the painter draws the next cell.
    painter->save();
    painter->setClipRect(textRect(opt));
    painter->translate(documentOrigin(opt, *doc));
    doc->documentLayout()->draw(painter, context);
    painter->restore();
}

QSize HtmlCellDelegate::sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const {
    // The height comes from the base class. For markup cells only the width is replaced, because
    // the base class would measure the raw tags. Example: an idealWidth of 80.3 in a 100-pixel
    // cell whose textRect is 94 wide gives 81 + 6 = 87.
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QString cellText = index.data(Qt::DisplayRole).toString();
    if (isMarkup(cellText)) {
        const QTextDocument *doc = document(cellText, option.font);
        const int margins = option.rect.width() - textRect(option).width();
        size.setWidth(qCeil(doc->idealWidth()) + margins);
    }
    return size;
}

QString HtmlCellDelegate::toolTipFor(const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const {
    const QString cellText = index.data(Qt::DisplayRole).toString();
    // A tooltip appears only when the needed width exceeds the cell. For a plain cell that width
    // is the base class's measure of the text.
    if (cellText.isEmpty() || sizeHint(option, index).width() <= option.rect.width())
        return QString();
    return plainTextOf(cellText);
}

bool HtmlCellDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                 const QStyleOptionViewItem &option, const QModelIndex &index) {
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = toolTipFor(option, index);
    if (text.isEmpty()) {
        // Hides a tooltip still open from another cell when the mouse reaches one that fits.
        // Returning false leaves the event unhandled.
        QToolTip::hideText();
        return false;
    }
    // Passing option.rect ties the tip to this cell, so Qt hides it once the mouse leaves that
    // rect.
    QToolTip::showText(event->globalPos(), PlainToolTip(text), view, option.rect);
    return true;
}

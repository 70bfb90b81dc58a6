#include "tools/tool_tree_view.h"

#include "web/sealed_text_view.h"
#include "web/text_helpers.h"

#include <QAbstractTextDocumentLayout>
#include <QCache>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QToolTip>

namespace {
constexpr int IndexRole = Qt::UserRole + 1;

// Paints a cell's mini-HTML; laid-out texts are kept by their text.
class MiniHtmlDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString html = opt.text;
        opt.text.clear();
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        QTextDocument *doc = document(html, opt.font);
        painter->save();
        const QRect rect = opt.rect.adjusted(2, 0, -2, 0);
        painter->translate(rect.left(), rect.top() + (rect.height() - doc->size().height()) / 2);
        painter->setClipRect(QRect(0, 0, rect.width(), rect.height()));
        QAbstractTextDocumentLayout::PaintContext context;
        if (opt.state & QStyle::State_Selected)
            context.palette.setColor(QPalette::Text, opt.palette.color(QPalette::HighlightedText));
        doc->documentLayout()->draw(painter, context);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QTextDocument *doc = document(opt.text, opt.font);
        return QSize(int(doc->idealWidth()) + 4, int(doc->size().height()));
    }

private:
    QTextDocument *document(const QString &html, const QFont &font) const {
        if (QTextDocument *cached = cache_.object(html))
            return cached;
        auto *doc = new SealedTextDocument;
        doc->setDefaultFont(font);
        doc->setDocumentMargin(1);
        doc->setHtml(ToolTreeView::RenderableHtml(html));
        cache_.insert(html, doc);
        return doc;
    }

    mutable QCache<QString, QTextDocument> cache_{2000};
};
} // namespace

ToolTreeView::ToolTreeView(const QStringList &captions, QWidget *parent) : QTreeWidget(parent) {
    setColumnCount(captions.size());
    setHeaderLabels(captions);
    setHeaderHidden(captions.size() < 2);
    setItemDelegate(new MiniHtmlDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    if (captions.size() > 1) {
        header()->setDefaultAlignment(Qt::Alignment(Qt::AlignLeft | Qt::TextWordWrap));
        const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header());
        header()->setMinimumHeight(2 * header()->fontMetrics().lineSpacing() + 2 * margin + 2);
    }
    connect(this, &QTreeWidget::itemExpanded, this, &ToolTreeView::fitColumnsToContents);
    connect(this, &QTreeWidget::itemCollapsed, this, &ToolTreeView::fitColumnsToContents);
}

void ToolTreeView::fitColumnsToContents() {
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header());
    const int mark = style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header());
    for (int column = 0; column < columnCount(); ++column) {
        int caption = 0;
        if (!isHeaderHidden()) {
            const QStringList words = headerItem()->text(column).split(u' ', Qt::SkipEmptyParts);
            for (const QString &word : words)
                caption = qMax(caption, header()->fontMetrics().horizontalAdvance(word));
            caption += 4 * margin + mark;
        }
        setColumnWidth(column, qMax(sizeHintForColumn(column), caption));
    }
}

int ToolTreeView::neededWidth() const {
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < columnCount(); ++column)
        width += columnWidth(column);
    return width;
}

QString ToolTreeView::RenderableHtml(const QString &text) {
    QString html = text;
    html.replace(QStringLiteral("\"clBlue\""), QStringLiteral("\"blue\""), Qt::CaseInsensitive);
    html.replace(QStringLiteral("\"clRed\""), QStringLiteral("\"red\""), Qt::CaseInsensitive);
    html.replace(QStringLiteral("\"clGreen\""), QStringLiteral("\"green\""), Qt::CaseInsensitive);
    html.replace(QStringLiteral("\"clBlack\""), QStringLiteral("\"black\""), Qt::CaseInsensitive);
    return QStringLiteral("<span style=\"white-space:pre\">") + html + QStringLiteral("</span>");
}

QString ToolTreeView::cutCellText(const QModelIndex &index) const {
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return QString();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    if (itemDelegateForIndex(index)->sizeHint(option, index).width() <= option.rect.width())
        return QString();
    return ShownText(text);
}

bool ToolTreeView::viewportEvent(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        if (const QString text = cutCellText(index); !text.isEmpty()) {
            QToolTip::showText(help->globalPos(), PlainToolTip(text), viewport(),
                               visualRect(index));
            return true;
        }
    }
    return QTreeWidget::viewportEvent(event);
}

void ToolTreeView::clearNodes() {
    clear();
    nodes_.clear();
    items_.clear();
}

void ToolTreeView::setNodes(const TreeLines &nodes) {
    clearNodes();
    nodes_ = nodes;
    QList<QTreeWidgetItem *> path; // the last item at each depth
    QList<QTreeWidgetItem *> tops;
    const int columns = columnCount();
    for (int i = 0; i < nodes.size(); ++i) {
        const TreeLine &node = nodes.at(i);
        auto *item = new QTreeWidgetItem;
        const QStringList parts = columns > 1 ? node.text.split(u';') : QStringList{node.text};
        for (int c = 0; c < columns && c < parts.size(); ++c)
            item->setText(c, c == columns - 1 ? parts.mid(c).join(u';') : parts.at(c));
        item->setData(0, IndexRole, i);
        const int depth = std::min<int>(node.depth, path.size());
        path = path.mid(0, depth);
        if (depth == 0)
            tops.append(item);
        else
            path.last()->addChild(item);
        path.append(item);
        items_.append(item);
    }
    addTopLevelItems(tops);
    fitColumnsToContents();
}

int ToolTreeView::nodeIndex(const QTreeWidgetItem *item) const {
    return item ? item->data(0, IndexRole).toInt() : -1;
}

QTreeWidgetItem *ToolTreeView::itemAtIndex(int index) const {
    return items_.value(index, nullptr);
}

void ToolTreeView::expandTopNode() {
    if (QTreeWidgetItem *top = topLevelItem(0))
        top->setExpanded(true);
}

void ToolTreeView::mouseReleaseEvent(QMouseEvent *event) {
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (QTreeWidgetItem *item = itemAt(event->position().toPoint()))
        emit nodeClicked(nodeIndex(item));
    else
        emit emptySpaceClicked();
}

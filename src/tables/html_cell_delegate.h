#pragma once

#include <QCache>
#include <QFont>
#include <QStyledItemDelegate>

class QAbstractItemView;
class QTextDocument;

// Paints table cells that carry the HTML subset of the tables (links, <b>, <i>,
// <font color=...>, entities) on one line; plain cells take the ordinary path.
// Laid-out documents are cached by cell text, so a repaint does not parse the
// cell again. Cells whose visible text contains the highlight text get a
// highlight background.
class HtmlCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit HtmlCellDelegate(QObject *parent = nullptr);
    ~HtmlCellDelegate() override;

    // True when the text needs the rich-text path: it holds '<' or '&'.
    static bool isMarkup(const QString &text);

    // The text a cell shows: markup removed, entities decoded, non-breaking
    // spaces as blanks.
    QString plainTextOf(const QString &cellText) const;
    // True when the visible text of the cell contains `text`.
    bool containsText(const QString &cellText, const QString &text,
                      Qt::CaseSensitivity sensitivity) const;

    // The laid-out document of a markup cell in the font of the last paint
    // (nullptr for a plain cell). The cache owns it; it stays valid until the
    // cache evicts it or the font changes.
    const QTextDocument *documentFor(const QString &cellText) const;
    // How many documents have been laid out so far (cache misses).
    int documentsBuilt() const { return documentsBuilt_; }

    // The href of the link under `pos` (viewport coordinates) in the cell at
    // `index` of `view`, or an empty text.
    QString anchorAt(const QAbstractItemView *view, const QModelIndex &index,
                     const QPoint &pos) const;

    // An empty text turns highlighting off.
    void setHighlight(const QString &text, Qt::CaseSensitivity sensitivity);
    bool isHighlighted(const QString &cellText) const;
    static QColor highlightColor();

    // The whole visible text of a cell too narrow to show it, else an empty text.
    QString toolTipFor(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QTextDocument *document(const QString &cellText, const QFont &font) const;
    static QRect textRect(const QStyleOptionViewItem &option);
    static QPointF documentOrigin(const QStyleOptionViewItem &option, const QTextDocument &doc);

    mutable QCache<QString, QTextDocument> documents_;
    mutable QCache<QString, QString> plainTexts_;
    mutable QFont documentFont_;
    mutable int documentsBuilt_ = 0;
    QString highlight_;
    Qt::CaseSensitivity highlightCase_ = Qt::CaseInsensitive;
};

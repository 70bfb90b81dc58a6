#pragma once

#include "tools/tool_files.h"

#include <QTreeWidget>

// The trees of the research tools: one node per line of a tree file, node
// texts with the mini-HTML the files carry (bold, and font colours by name
// such as "clBlue" and "clRed"). With several columns a node text is split at
// ";" into its columns.
class ToolTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit ToolTreeView(const QStringList &captions, QWidget *parent = nullptr);

    // Replaces the tree by the nodes (depth-first, as a tree file holds them).
    void setNodes(const TreeLines &nodes);
    // The nodes in depth-first order, as they are written to a tree file.
    TreeLines nodes() const { return nodes_; }
    bool isEmpty() const { return nodes_.isEmpty(); }
    void clearNodes();
    // A node's index in depth-first order over the whole tree; -1 for none.
    int nodeIndex(const QTreeWidgetItem *item) const;
    QTreeWidgetItem *itemAtIndex(int index) const;
    void expandTopNode();
    // Every column as wide as its widest shown cell and the longest word of
    // its caption (captions break into lines); done again whenever a node
    // opens or closes, so names never need a tooltip to be read.
    void fitColumnsToContents();
    // The width the tree needs to show its columns whole, frame and
    // vertical scroll bar included.
    int neededWidth() const;

    // A node text with its named colours turned into ones a rich text knows.
    static QString RenderableHtml(const QString &text);
    // The whole text, without markup, of a cell its column cuts short (shown
    // as its tooltip); empty when the cell shows all of it.
    QString cutCellText(const QModelIndex &index) const;

signals:
    // A click that fell on a node, with the node's depth-first index.
    void nodeClicked(int index);
    // A click beside the nodes.
    void emptySpaceClicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    TreeLines nodes_;
    QList<QTreeWidgetItem *> items_;
};

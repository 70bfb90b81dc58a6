#pragma once

#include <QPalette>
#include <QWidget>

class HtmlCellDelegate;
class QCheckBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTableView;
class QToolButton;

// The search footer of a table: finds cells whose visible text (markup
// stripped) contains the typed text, row by row from the current cell with
// wrap-around, and can highlight every matching cell.
class FindBarView : public QWidget {
    Q_OBJECT
public:
    FindBarView(QTableView *table, HtmlCellDelegate *cells, QWidget *parent = nullptr);

    // The text box is never narrower than this.
    static constexpr int MinimumTextBoxWidth = 150;
    // While the bar is open the match found (the table's selection) shows in
    // this colour, clear beside the pale tint rows are selected with and the
    // yellow of Highlight.
    static QColor MatchColour();

    QLineEdit *textBox() const { return textBox_; }
    QString text() const;
    void setText(const QString &text);
    bool matchCase() const;
    void setMatchCase(bool on);
    bool isHighlighting() const;
    void setHighlighting(bool on);
    // The "not found" report; empty after a successful search.
    QString statusText() const;

    // Shows the bar and puts the cursor in its text box.
    void open();
    // Select and scroll to the next or previous match; false when none.
    bool findNext();
    bool findPrevious();

    void setVisible(bool visible) override;

signals:
    void visibilityChanged(bool visible);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool find(int step);
    bool matches(const QModelIndex &index) const;
    void select(const QModelIndex &index);
    void updateHighlight();
    Qt::CaseSensitivity sensitivity() const;
    void showMatchColour(bool on);

    QTableView *table_;
    HtmlCellDelegate *cells_;
    QLineEdit *textBox_;
    QPushButton *nextButton_;
    QPushButton *previousButton_;
    QPushButton *highlightButton_;
    QCheckBox *matchCaseBox_;
    QToolButton *closeButton_;
    QLabel *statusLabel_;
    // The table's colours from before the bar was opened.
    QPalette tablePalette_;
    bool matchColourShown_ = false;
};

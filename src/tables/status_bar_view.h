#pragma once

#include <QFrame>
#include <QList>
#include <QProgressBar>

class QLabel;
class PanelLabel;
class StatusPanels;

// A row of panels showing the texts of a StatusPanels, with the tables' HTML
// subset rendered. A panel is as wide as its text needs, and at least its
// given width while there is room; when the row is short of room the panels
// give way down to their texts' widths, and only when even the texts do not
// fit are they cut (each shows its whole text as a tooltip).
class StatusBarView : public QFrame {
    Q_OBJECT
public:
    // A panel without a width of its own gets DefaultPanelWidth.
    StatusBarView(StatusPanels *panels, const QList<int> &widths, QWidget *parent = nullptr);

    static constexpr int DefaultPanelWidth = 100;

    int panelCount() const { return labels_.size(); }
    QLabel *panelLabel(int panel) const;

    // The width panel `panel` asks for: its given width or its text's, the larger.
    int wantedWidth(int panel) const;
    // True when the panel is narrower than its text.
    bool isCut(int panel) const;

    // The texts never make the page wider: the bar asks for no width.
    QSize minimumSizeHint() const override;

private:
    void showText(int panel);

    StatusPanels *panels_;
    QList<PanelLabel *> labels_;
    QList<int> widths_;
};

// A progress bar that follows the progress state of a StatusPanels: hidden at
// rest, shown with its position and maximum while an operation runs.
class ProgressView : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressView(StatusPanels *panels, QWidget *parent = nullptr);

private:
    void follow();

    StatusPanels *panels_;
};

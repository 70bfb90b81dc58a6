#pragma once

#include <QFrame>
#include <QList>
#include <QProgressBar>

class QLabel;
class StatusPanels;

// A row of fixed-width panels showing the texts of a StatusPanels, with the
// tables' HTML subset rendered.
class StatusBarView : public QFrame {
    Q_OBJECT
public:
    // A panel without a width of its own gets DefaultPanelWidth.
    StatusBarView(StatusPanels *panels, const QList<int> &widths, QWidget *parent = nullptr);

    static constexpr int DefaultPanelWidth = 100;

    int panelCount() const { return labels_.size(); }
    QLabel *panelLabel(int panel) const { return labels_.value(panel); }

private:
    void showText(int panel);

    StatusPanels *panels_;
    QList<QLabel *> labels_;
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

#pragma once

#include <QObject>
#include <QStringList>

// A page's status bar as data: panel texts (with the cells' HTML subset) and
// a progress bar state. The page owns it; a status bar widget only shows it.
class StatusPanels : public QObject {
    Q_OBJECT
public:
    explicit StatusPanels(int panelCount, QObject *parent = nullptr);

    int count() const { return texts_.size(); }
    QString text(int panel) const { return texts_.value(panel); }
    void setText(int panel, const QString &text);
    void clearAll();

    bool progressVisible() const { return progressVisible_; }
    int progressPosition() const { return progressPosition_; }
    int progressMaximum() const { return progressMaximum_; }
    // Position 0, maximum as given, shown.
    void startProgress(int maximum);
    void stepProgress();
    // A larger maximum for a run that found more to do; the position stays.
    void extendProgress(int maximum);
    void hideProgress();

signals:
    void textChanged(int panel);
    void progressChanged();

private:
    QStringList texts_;
    bool progressVisible_ = false;
    int progressPosition_ = 0;
    int progressMaximum_ = 0;
};

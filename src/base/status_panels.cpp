/*
 * Holds the panel texts and a progress state, and emits textChanged or progressChanged after each
 * change so that a status bar can redraw.
 */
#include "base/status_panels.h"

StatusPanels::StatusPanels(int panelCount, QObject *parent) : QObject(parent) {
    for (int i = 0; i < panelCount; ++i)
        texts_.append(QString());
}

void StatusPanels::setText(int panel, const QString &text) {
    // An out-of-range panel is ignored, and an unchanged text emits nothing.
    if (panel < 0 || panel >= texts_.size() || texts_[panel] == text)
        return;
    texts_[panel] = text;
    emit textChanged(panel);
}

void StatusPanels::clearAll() {
    for (int i = 0; i < texts_.size(); ++i)
        setText(i, QString());
}

void StatusPanels::startProgress(int maximum) {
    progressPosition_ = 0;
    progressMaximum_ = maximum;
    progressVisible_ = true;
    emit progressChanged();
}

void StatusPanels::stepProgress() {
    // The position stops at the maximum, but the signal still goes out.
    if (progressPosition_ < progressMaximum_)
        ++progressPosition_;
    emit progressChanged();
}

void StatusPanels::extendProgress(int maximum) {
    // Never lowers the maximum: a smaller value leaves it as it was.
    progressMaximum_ = qMax(progressMaximum_, maximum);
    emit progressChanged();
}

void StatusPanels::hideProgress() {
    progressVisible_ = false;
    emit progressChanged();
}

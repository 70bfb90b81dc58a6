#pragma once

#include "base/dialogs.h"

class QWidget;

// The real message boxes, modal over the given parent window.
class MessageBoxDialogs : public Dialogs {
public:
    explicit MessageBoxDialogs(QWidget *parent = nullptr) : parent_(parent) {}
    void ShowInformation(const QString &text) override;
    void ShowWarning(const QString &text) override;
    void ShowError(const QString &text) override;
    bool AskYesNo(const QString &text) override;

private:
    QWidget *parent_;
};

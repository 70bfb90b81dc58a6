#pragma once

#include "base/dialogs.h"

#include <QMessageBox>

#include <memory>

// A message box that shows its text as plain text, as every box of the
// program does.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget *parent, QMessageBox::Icon icon,
                                            const QString &text,
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok);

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

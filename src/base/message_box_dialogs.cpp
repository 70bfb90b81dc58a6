#include "base/message_box_dialogs.h"

#include "base/shared_values.h"

#include <QMessageBox>

void MessageBoxDialogs::ShowInformation(const QString &text) {
    QMessageBox::information(parent_, AppTitle, text);
}

void MessageBoxDialogs::ShowWarning(const QString &text) {
    QMessageBox::warning(parent_, AppTitle, text);
}

void MessageBoxDialogs::ShowError(const QString &text) {
    QMessageBox::critical(parent_, AppTitle, text);
}

bool MessageBoxDialogs::AskYesNo(const QString &text) {
    return QMessageBox::question(parent_, AppTitle, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

#include "base/message_box_dialogs.h"

#include "base/run_clock.h"
#include "base/shared_values.h"

#include <QMessageBox>

void MessageBoxDialogs::ShowInformation(const QString &text) {
    QMessageBox::information(parent_, AppTitle, text);
}

void MessageBoxDialogs::ShowWarning(const QString &text) {
    const UserWait wait;
    QMessageBox::warning(parent_, AppTitle, text);
}

void MessageBoxDialogs::ShowError(const QString &text) {
    const UserWait wait;
    QMessageBox::critical(parent_, AppTitle, text);
}

bool MessageBoxDialogs::AskYesNo(const QString &text) {
    const UserWait wait;
    return QMessageBox::question(parent_, AppTitle, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

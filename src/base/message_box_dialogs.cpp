#include "base/message_box_dialogs.h"

#include <QApplication>
#include <QMessageBox>

void MessageBoxDialogs::ShowWarning(const QString &text) {
    QMessageBox::warning(parent_, QApplication::applicationName(), text);
}

void MessageBoxDialogs::ShowError(const QString &text) {
    QMessageBox::critical(parent_, QApplication::applicationName(), text);
}

bool MessageBoxDialogs::AskYesNo(const QString &text) {
    return QMessageBox::question(parent_, QApplication::applicationName(), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

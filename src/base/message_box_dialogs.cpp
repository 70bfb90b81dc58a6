/*
 * Shows the program's message boxes: each box is built by MakeMessageBox with the program title
 * and plain text, then run modally by exec over parent_. Warnings, errors and questions hold a
 * UserWait while on screen, so the time the user spends on them is left out of a running RunClock.
 * Information boxes are not counted as a wait.
 */
#include "base/message_box_dialogs.h"

#include "base/run_clock.h"
#include "base/shared_values.h"

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget *parent, QMessageBox::Icon icon,
                                            const QString &text,
                                            QMessageBox::StandardButtons buttons) {
    auto box = std::make_unique<QMessageBox>(icon, AppTitle, text, buttons, parent);
    // Messages quote pages, answers and file names: never read as markup,
    // which could name a local file for the box to open.
    box->setTextFormat(Qt::PlainText);
    return box;
}

namespace {
int ShowMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &text,
                   QMessageBox::StandardButtons buttons = QMessageBox::Ok) {
    // The box lives only until exec returns and is deleted with the pointer at the end of the
    // call.
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(parent, icon, text, buttons);
    return box->exec();
}
} // namespace

void MessageBoxDialogs::ShowInformation(const QString &text) {
    ShowMessageBox(parent_, QMessageBox::Information, text);
}

void MessageBoxDialogs::ShowWarning(const QString &text) {
    const UserWait wait;
    ShowMessageBox(parent_, QMessageBox::Warning, text);
}

void MessageBoxDialogs::ShowError(const QString &text) {
    const UserWait wait;
    ShowMessageBox(parent_, QMessageBox::Critical, text);
}

bool MessageBoxDialogs::AskYesNo(const QString &text) {
    const UserWait wait;
    // Any answer but Yes, including closing the box, counts as No.
    return ShowMessageBox(parent_, QMessageBox::Question, text,
                          QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

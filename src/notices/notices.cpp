/*
 * Owns the version check and its two dialogs, both parented to the main window, and wires the
 * toolbar buttons to the maker's pages. The check's announce callback opens the new-version dialog
 * modally, and that dialog's request to close the program is passed on as closeSoftwareRequested.
 * The main window calls FormShowCheck at its first showing; FormActivate does nothing until then.
 */
#include "notices/notices.h"

#include "notices/about_form.h"
#include "notices/version_form.h"
#include "web/desktop.h"

#include <QAction>
#include <QPushButton>
#include <QToolBar>

#include <exception>

Notices::Notices(const MakerAddresses &addresses, const QString &appVersion, PageFetcher &fetcher,
                 AbortFlag &abortFlag, Shell &shell, QWidget *mainWindow)
    : QObject(mainWindow), addresses_(addresses), appVersion_(appVersion), shell_(shell),
      check_(fetcher, abortFlag, addresses, appVersion) {
    setObjectName("Notices");
    versionForm_ = new TVersionForm(check_, shell, mainWindow);
    aboutForm_ = new TNewAboutForm(addresses, appVersion, shell, mainWindow);
    // The dialog runs inside CheckVersion, so the check's running flag covers the whole time the
    // modal window is open.
    check_.setAnnounce([this] { versionForm_->exec(); });
    connect(versionForm_, &TVersionForm::closeSoftwareRequested, this,
            &Notices::closeSoftwareRequested);
}

void Notices::connectToolbar(QToolBar *bar) {
    // AboutBtn is given "-" as its address so that it always has one and is never hidden.
    const struct {
        const char *name;
        QString address;
        void (Notices::*handler)();
    } buttons[] = {
        {"HelpBtn", addresses_.HelpPageAddress, &Notices::HelpButtonClick},
        {"UpdatesBtn", addresses_.DownloadPageAddress, &Notices::UpdatesBtnClick},
        {"AboutBtn", QStringLiteral("-"), &Notices::AboutBtnClick},
        {"AffiliatesBtn", addresses_.AffiliatesPageAddress, &Notices::AffiliatesBtnClick},
        {"ResourcesBtn", addresses_.ResourcesPageAddress, &Notices::ResourcesBtnClick},
        {"MysteryBtn", addresses_.SpecialOfferAddress, &Notices::MysteryBtnClick},
        {"TarnwellBtn", addresses_.MakerHomeAddress, &Notices::TarnwellBtnClick},
    };
    for (const auto &button : buttons) {
        auto *widget = bar->findChild<QPushButton *>(button.name);
        if (!widget)
            continue;
        // Every button that is found is enabled and connected, including those hidden below; a
        // name missing from the tool bar is skipped without notice.
        widget->setEnabled(true);
        connect(widget, &QPushButton::clicked, this, button.handler);
        if (!button.address.isEmpty())
            continue;
        // A widget in a tool bar is hidden through its action.
        for (QAction *action : bar->actions()) {
            if (bar->widgetForAction(action) == widget)
                action->setVisible(false);
        }
    }
}

void Notices::FormShowCheck() {
    // The flag is set before the check, so activations that happen while it downloads or shows its
    // window are passed to the check, which answers them with Busy.
    shownCheckMade_ = true;
    check_.CheckVersion(QStringLiteral("AUTO"));
}

void Notices::FormActivate() {
    // Activations before the first showing make no check.
    if (!shownCheckMade_)
        return;
    // Whatever goes wrong here, the activation goes on.
    try {
        check_.CheckVersion(QString());
    } catch (const std::exception &) {
    }
}

void Notices::open(const QString &address) {
    ShellOpen(shell_, address);
}

void Notices::HelpButtonClick() {
    open(addresses_.HelpPageAddress);
}

// Opens the download page with the installed version as its query.
void Notices::UpdatesBtnClick() {
    open(DownloadAddress(addresses_, appVersion_));
}

void Notices::AboutBtnClick() {
    aboutForm_->exec();
}

void Notices::AffiliatesBtnClick() {
    open(addresses_.AffiliatesPageAddress);
}

void Notices::ResourcesBtnClick() {
    open(addresses_.ResourcesPageAddress);
}

void Notices::MysteryBtnClick() {
    open(addresses_.SpecialOfferAddress);
}

void Notices::TarnwellBtnClick() {
    open(addresses_.MakerHomeAddress);
}

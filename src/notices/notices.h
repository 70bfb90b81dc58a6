#pragma once

#include "notices/maker_addresses.h"
#include "notices/version_check.h"

#include <QObject>

class AbortFlag;
class PageFetcher;
class QToolBar;
class QWidget;
class Shell;
class TNewAboutForm;
class TVersionForm;

// What the main window shows of the maker: the version check with its window,
// the About window and the toolbar's links.
class Notices : public QObject {
    Q_OBJECT
public:
    Notices(const MakerAddresses &addresses, const QString &appVersion, PageFetcher &fetcher,
            AbortFlag &abortFlag, Shell &shell, QWidget *mainWindow);

    VersionCheck &versionCheck() { return check_; }
    TVersionForm *versionForm() const { return versionForm_; }
    TNewAboutForm *aboutForm() const { return aboutForm_; }

    // Connects the tool bar's buttons, found by name; a button whose page
    // the build has no address for is hidden.
    void connectToolbar(QToolBar *bar);

    // The check made when the main window is first shown.
    void FormShowCheck();
    // The check made at each activation of the main window, once the first
    // showing has made its own.
    void FormActivate();

    void HelpButtonClick();
    void UpdatesBtnClick();
    void AboutBtnClick();
    void AffiliatesBtnClick();
    void ResourcesBtnClick();
    void MysteryBtnClick();
    void TarnwellBtnClick();

signals:
    // The user chose to close the program and go to the download page.
    void closeSoftwareRequested();

private:
    void open(const QString &address);

    MakerAddresses addresses_;
    QString appVersion_;
    Shell &shell_;
    VersionCheck check_;
    TVersionForm *versionForm_;
    TNewAboutForm *aboutForm_;
    bool shownCheckMade_ = false;
};

#pragma once

#include <QDialog>

class Dialogs;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QVBoxLayout;
class QWebEngineView;
class Shell;

// The category browser: the site's page of all categories in an embedded
// browser. Hovering a category link shows its number and name; Done hands the
// number back.
class TCatForm : public QDialog {
    Q_OBJECT
public:
    TCatForm(Shell &shell, const QString &helpPageAddress, Dialogs &dialogs, QWidget *owner);

    QPushButton *BackBtn;
    QPushButton *LaunchBtn;
    QPushButton *ForwardBtn;
    QPushButton *StopBtn;
    QPushButton *RefreshBtn;
    QPushButton *HomeBtn;
    QPushButton *FindBtn;
    QLabel *HintLabel;
    QLabel *NumberLabel;
    QLineEdit *CatNumEdit;
    QLabel *CatLabel;
    QPushButton *ClearBtn;
    QPushButton *DoneBtn;
    // Made when the window is first shown or loads its page.
    QWebEngineView *WebBrowser = nullptr;
    QMenu *WebMenu;
    QAction *Copy1;

    // The number handed back; empty means no choice.
    QString ChosenCategory;
    // The site's page of all categories, where Home goes.
    QString CategoryPageAddress;

    // Shows the loading text and starts loading the site's page of all categories.
    void OpenCategoryPage(const QString &site);
    // OpenCategoryPage, then the window modally; the chosen number (or empty).
    QString ChooseCategory(const QString &site);

    void WebBrowserStatusTextChange(const QString &text);
    void BackBtnClick();
    void ForwardBtnClick();
    void StopBtnClick();
    void RefreshBtnClick();
    void HomeBtnClick();
    // Opens the page shown in the user's web browser when it is an https eBay
    // page (EbayLinkUrl); any other is refused with a message. Before a page
    // is loaded the help page stands in.
    void LaunchBtnClick();
    void FindBtnClick();
    void Copy1Click();
    void ClearBtnClick();
    void DoneBtnClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void buildLayout();
    void createBrowser();
    void WebBrowserCommandStateChange();

    Shell &shell_;
    QString helpPageAddress_;
    Dialogs &dialogs_;
    QVBoxLayout *layout_;
};

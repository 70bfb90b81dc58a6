#pragma once

#include "notices/maker_addresses.h"

#include <QDialog>

class ClickLabel;
class QLabel;
class QPushButton;
class Shell;

// The About window: product, version, credits and the maker's pages. A
// button whose page the build has no address for is not shown.
class TNewAboutForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int FormWidth = 421;

    TNewAboutForm(const MakerAddresses &addresses, const QString &appVersion, Shell &shell,
                  QWidget *owner);

    QLabel *TitleLabel;
    QLabel *VersionLabel;
    ClickLabel *Image1;
    QLabel *CreditLabel;
    QLabel *IconCreditLabel;
    QPushButton *ResourcesBtn;
    QPushButton *HelpBtn;
    QPushButton *CloseBtn;

    void Image1Click();
    void ResourcesBtnClick();
    void HelpBtnClick();
    void CloseBtnClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();

    MakerAddresses addresses_;
    QString appVersion_;
    Shell &shell_;
};

#pragma once

#include <QDialog>

class ClickLabel;
class QFrame;
class QLabel;
class QTextBrowser;
class QPushButton;
class Shell;
class VersionCheck;

// The new-version window: both version numbers, the link to the download
// page and, when the maker has one, a message.
class TVersionForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int FormWidth = 434;
    static constexpr int CreatedHeight = 504;
    static constexpr int MessageHeight = 520;
    static constexpr int ShortHeight = 335;

    TVersionForm(VersionCheck &check, Shell &shell, QWidget *owner);

    QLabel *TitleLabel;
    QLabel *InfoLabel;
    QLabel *InstalledLabel;
    QLabel *AvailableLabel;
    ClickLabel *VersionsLabel;
    QFrame *MessagePanel;
    QTextBrowser *MessageLabel;
    QPushButton *CloseBtn;

    // mode "show": the text as the message, the tall window; any other mode:
    // no message, the short window.
    void VersionMessage(const QString &text, const QString &mode);
    // Opens the download page and asks the program to close.
    void VersionsLabelClick();
    void CloseBtnClick();

signals:
    // The main window closes itself as the user closes it (asking before
    // discarding results, writing the settings).
    void closeSoftwareRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();

    VersionCheck &check_;
    Shell &shell_;
};

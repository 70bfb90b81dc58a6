/*
 * Opens each of the four MessageBoxDialogs boxes while a 20 ms timer watches for it as the active
 * modal widget. The timer notes the box's title, text and icon, then clicks its first button, so
 * the call returns and the noted values can be compared.
 */
#include "base/message_box_dialogs.h"
#include "base/shared_values.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <functional>

// Message boxes carry the program's title, with the icon of their kind.
class TestTitles : public QObject {
    Q_OBJECT
private slots:
    void messageBoxes_data();
    void messageBoxes();
};

void TestTitles::messageBoxes_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("icon");
    // kind picks the call below: 0 warning, 1 error, 2 yes-no question, 3 information.
    QTest::newRow("warning") << 0 << int(QMessageBox::Warning);
    QTest::newRow("error") << 1 << int(QMessageBox::Critical);
    QTest::newRow("question") << 2 << int(QMessageBox::Question);
    QTest::newRow("information") << 3 << int(QMessageBox::Information);
}

void TestTitles::messageBoxes() {
    QFETCH(int, kind);
    QFETCH(int, icon);
    QString title;
    QString text;
    int shownIcon = -1;
    // Answers the box once it is up, after noting what it shows.
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        // Stopped first, so the box is read and answered only once.
        poll.stop();
        title = box->windowTitle();
        text = box->text();
        shownIcon = box->icon();
        box->buttons().first()->click();
    });
    poll.start(20);
    MessageBoxDialogs dialogs;
    const QString message = "All data will be deleted.";
    if (kind == 0)
        dialogs.ShowWarning(message);
    else if (kind == 1)
        dialogs.ShowError(message);
    else if (kind == 2)
        dialogs.AskYesNo(message);
    else
        dialogs.ShowInformation(message);
    // The title must be both this text and AppTitle, so the two agree.
    QCOMPARE(title, QString("Quillory Version 2"));
    QCOMPARE(title, AppTitle);
    QCOMPARE(text, message);
    QCOMPARE(shownIcon, icon);
}

QTEST_MAIN(TestTitles)
#include "test_titles.moc"

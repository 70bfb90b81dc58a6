/*
 * Checks that the table, tool tree and status panel views draw text holding markup without reading
 * any file the markup names, and that PlainToolTip text reads back unchanged. initTestCase writes
 * a red image, a named pipe and a style sheet into a temporary directory and points an OpenSpy at
 * it. Each test calls spy_->opened() before drawing, then compares the list from its next call
 * against an empty one. The pipe and /dev/zero rows would block or never end if read, so table
 * rows for them are skipped once an earlier row was seen opening a file.
 */
#include "base/status_panels.h"
#include "support/open_spy.h"
#include "tables/grid.h"
#include "tables/grid_view.h"
#include "tables/html_cell_delegate.h"
#include "tables/status_bar_view.h"
#include "tools/tool_tree_view.h"
#include "web/sealed_text_view.h"
#include "web/text_helpers.h"

#include <QImage>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

namespace {
// Side of the test image in pixels: a row at least this high, or an empty column at least this
// wide, would mean the image was laid out.
constexpr int ImageSide = 64;
} // namespace

class TestSealedText : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any test, and a failed check here stops the whole class, so every later
    // test can rely on the three files and the spy.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        image_ = dir_.filePath("red.png");
        QImage red(ImageSide, ImageSide, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(image_));
        fifo_ = dir_.filePath("fifo");
        // Opening a named pipe for reading blocks until a writer appears, and no test writes to
        // it, so a view that opened this file would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo_).constData(), 0600), 0);
        css_ = dir_.filePath("look.css");
        QFile css(css_);
        QVERIFY(css.open(QIODevice::WriteOnly));
        // The sheet names red.png by a relative address, so a view that applied it would also read
        // the image.
        css.write("td { background-image: url(red.png) }");
        css.close();
        spy_ = std::make_unique<OpenSpy>(dir_.path());
        QVERIFY(spy_->isWatching());
    }

    // Cells from a loaded table file may hold any markup; escaped page text
    // holds none. Neither makes the table read a file.
    void tableCellsLoadNothing_data() {
        // cell is the raw grid text, shown is what plainTextOf must return for it, and risky marks
        // cells whose file would hang or flood memory if read.
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("risky");
        QTest::newRow("local image") << "Lamp <img src=\"" + image_ + "\" width=64>"
                                     << "Lamp " << false;
        QTest::newRow("local image as file address")
            << "<img src=\"" + QUrl::fromLocalFile(image_).toString() + "\">"
            << "" << false;
        QTest::newRow("style sheet link") << "<link rel=\"stylesheet\" href=\"" + css_ + "\">x"
                                          << "x" << false;
        // The style element is dropped but its content stays as visible text, so the import rule
        // is shown and never applied.
        QTest::newRow("style import") << "<style>@import url(" + css_ + ");</style>x"
                                      << "@import url(" + css_ + ");x" << false;
        QTest::newRow("background image")
            << "<span style=\"background-image: url(" + image_ + ")\">x</span>"
            << "x" << false;
        QTest::newRow("injected link")
            << "<a href=\"file:///etc/passwd\"><img src=\"" + image_ + "\"></a>"
            << "" << false;
        QTest::newRow("inline image data") << "<img src=\"data:image/png;base64,iVBORw0KGgo=\">"
                                           << "" << false;
        // Entities decode to literal characters in the shown text, yet nothing loads because they
        // were never tags.
        QTest::newRow("escaped image") << "Lamp &lt;img src=&quot;" + image_ + "&quot;&gt;"
                                       << "Lamp <img src=\"" + image_ + "\">" << false;
        QTest::newRow("escaped link")
            << "<a href=\"https://www.ebay.com/itm/1\">&lt;a href=&quot;file:///etc&quot;&gt;x</a>"
            << "<a href=\"file:///etc\">x" << false;
        QTest::newRow("escaped style") << "&lt;style&gt;@import url(" + css_ + ");&lt;/style&gt;"
                                       << "<style>@import url(" + css_ + ");</style>" << false;
        QTest::newRow("image of a FIFO") << "<img src=\"" + fifo_ + "\">"
                                         << "" << true;
        QTest::newRow("image of /dev/zero") << "<img src=\"/dev/zero\">"
                                            << "" << true;
    }
    void tableCellsLoadNothing() {
        QFETCH(QString, cell);
        QFETCH(QString, shown);
        QFETCH(bool, risky);
        // A file opened before suggests this row would open its file too, and that read would
        // never return, so the row is skipped rather than stalling the run.
        if (risky && fileOpened_)
            QSKIP("a cell opened a file before: this one would hang or flood the memory");
        spy_->opened();
        Grid grid;
        grid.resetToEmpty(2);
        // The second row wraps the same cell in a real tag, so stripping is also checked inside
        // other markup.
        grid.setDataRows({{"1", cell}, {"2", "<b>" + cell + "</b>"}});
        GridView view(&grid);
        view.resize(800, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Sizing columns to contents and grabbing the viewport make the delegate measure and paint
        // every cell, which is when a document would read a file.
        view.table()->resizeColumnsToContents();
        QVERIFY(!view.table()->viewport()->grab().isNull());
        const QStringList opened = spy_->opened();
        // Recorded before the comparison, because a failed QCOMPARE returns from the test and
        // later risky rows must still see it.
        fileOpened_ = fileOpened_ || !opened.isEmpty();
        QCOMPARE(opened, QStringList());
        QCOMPARE(view.cellDelegate()->plainTextOf(cell), shown);
        // No picture was drawn: a row stays one line high and a column narrow.
        QVERIFY(view.table()->rowHeight(0) < ImageSide);
        // An empty shown text leaves only the stripped image, so the column must stay narrower
        // than it; with text, the width follows the words.
        QVERIFY(view.table()->columnWidth(1) < ImageSide || !shown.isEmpty());
    }

    void treeNodesLoadNothing() {
        spy_->opened();
        ToolTreeView tree({"Category", "Category #", "Item Count"});
        tree.setNodes({{0, "<b>All</b>;;<img src=\"" + image_ + "\">"},
                       {1, "<link rel=\"stylesheet\" href=\"" + css_ + "\">x;1;1"}});
        tree.expandTopNode();
        tree.resize(600, 300);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QVERIFY(!tree.viewport()->grab().isNull());
        QCOMPARE(spy_->opened(), QStringList());

        // The redraw with the pipe and /dev/zero runs without a skip, since reaching it means the
        // comparison just above saw no file opened.
        tree.setNodes({{0, "<img src=\"" + fifo_ + "\">;<img src=\"/dev/zero\">;1"}});
        QVERIFY(!tree.viewport()->grab().isNull());
        QCOMPARE(spy_->opened(), QStringList());
    }

    // Labels lay out documents of their own, which would open a file their
    // markup names: a panel keeps only the program's own tags.
    void panelLabelsLoadNothing() {
        spy_->opened();
        StatusPanels panels(1);
        StatusBarView bar(&panels, {300});
        const QString text = "Items: <font color=\"#FF0000\">3</font> <img src=\"" + image_ + "\">";
        panels.setText(0, text);
        bar.resize(600, 30);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // The label stays rich text so the program's font tag keeps its colour, while the foreign
        // img tag is escaped into visible text.
        QCOMPARE(bar.panelLabel(0)->textFormat(), Qt::RichText);
        QCOMPARE(bar.panelLabel(0)->text(),
                 "Items: <font color=\"#FF0000\">3</font> &lt;img src=\"" + image_ + "\"&gt;");
        QVERIFY(!bar.grab().isNull());
        QCOMPARE(spy_->opened(), QStringList());
        // The tooltip is the plain shown text, built by the same helpers the views use.
        QCOMPARE(bar.panelLabel(0)->toolTip(), PlainToolTip(ShownText(text)));
    }

    // A tooltip shows its text as text, also when it looks like markup.
    void toolTipsAreText_data() {
        QTest::addColumn<QString>("plain");
        QTest::newRow("plain") << "Estimated Time Left: 00:12:34";
        QTest::newRow("markup-like text") << "<img src=\"/dev/zero\"> lamp &amp;";
    }
    // Picks the format the way a label would, with mightBeRichText, then reads the document back:
    // even if the tip parses as markup, it must give the original string.
    void toolTipsAreText() {
        QFETCH(QString, plain);
        const QString tip = PlainToolTip(plain);
        QTextDocument doc;
        if (Qt::mightBeRichText(tip))
            doc.setHtml(tip);
        else
            doc.setPlainText(tip);
        QCOMPARE(doc.toPlainText(), plain);
    }

private:
    QTemporaryDir dir_;
    QString image_;
    QString fifo_;
    QString css_;
    std::unique_ptr<OpenSpy> spy_;
    // Set once any table row saw a file opened and never reset, so it guards every later risky
    // row.
    bool fileOpened_ = false;
};

// QTEST_MAIN creates a QApplication here, which the tests need to show widgets.
QTEST_MAIN(TestSealedText)
#include "test_sealed_text.moc"

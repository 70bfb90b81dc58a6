/*
 * Tests GridView, the table widget over a Grid, and the parts it works with. HtmlCellDelegate lays
 * out cells that hold markup as rich-text documents and caches those layouts. FindBarView searches
 * and highlights the shown text of cells. StatusBarView and ProgressView mirror a StatusPanels
 * model. Many tests show the view and send real mouse or key events at positions taken from the
 * table's visualRect, so they need a display. The link tests install a link opener that records
 * URLs, to check which schemes and hosts get through and how they are rewritten.
 */
#include "base/status_panels.h"
#include "tables/find_bar_view.h"
#include "tables/grid.h"
#include "tables/grid_view.h"
#include "tables/html_cell_delegate.h"
#include "tables/status_bar_view.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {
const QString LampLink = "<a href=\"http://x/1\">Nice <b>lamp</b></a>";

// Numeric key from the text alone; tests that care about the column record it in their own lambda.
SortKey NumberKey(const QString &cell) {
    return SortKey{true, cell.toDouble(), cell};
}

// A column's cells without the caption in row 0.
QStringList ColumnTexts(const Grid &grid, int col) {
    return grid.column(col).mid(1);
}

// The format of the first fragment of a laid-out document that shows `text`.
QTextCharFormat FormatOf(const QTextDocument &doc, const QString &text) {
    // Walks blocks, then fragments, and returns the format of the first fragment containing the
    // text. If none matches it returns a default format, whose isAnchor is false.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text().contains(text))
                return it.fragment().charFormat();
        }
    }
    return QTextCharFormat();
}

// Paints one cell of the view's table into an image the size of the cell.
QImage PaintCell(GridView &view, const QModelIndex &index, const QSize &size = QSize(200, 24)) {
    // Calls the delegate's paint directly, so the test can count layouts and read pixels without a
    // shown widget. The selected state is cleared so the background is the cell's own. The table's
    // font is passed on, so a font change reaches the delegate.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QStyleOptionViewItem option;
    option.initFrom(view.table());
    option.widget = view.table();
    option.font = view.table()->font();
    option.rect = QRect(QPoint(0, 0), size);
    option.state &= ~QStyle::State_Selected;
    QPainter painter(&image);
    view.cellDelegate()->paint(&painter, option, index);
    return image;
}

// The contrast ratio of two colours as WCAG reckons it (1 to 21).
double Contrast(QColor a, QColor b) {
    // Each channel is linearised and weighted into a relative luminance, then the lighter
    // luminance plus 0.05 is divided by the darker plus 0.05. Black on white gives (1 + 0.05) / (0
    // + 0.05) = 21, and equal colours give 1.
    const auto luminance = [](QColor c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A point over the start of the text of a cell.
QPoint TextStartOf(QTableView *table, int row, int col) {
    // 12 pixels in from the cell's left edge at mid height, over the first letters of left-aligned
    // text. The link tests rely on this point lying over the anchor.
    const QRect rect = table->visualRect(table->model()->index(row, col));
    return QPoint(rect.left() + 12, rect.center().y());
}
} // namespace

class TestGridView : public QObject {
    Q_OBJECT
private slots:
    void headerClickSortsThroughKeys() {
        Grid grid;
        QAbstractItemModelTester tester(&grid,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        grid.resetToEmpty(2);
        grid.setCaptions({"Price", "Item Title"});
        grid.setDataRows({{"10", "a"}, {"9", "b"}, {"100", "c"}, {"-", "d"}});
        QList<int> comparedColumns;
        grid.setSortKeyMaker([&](int col, const QString &cell) {
            comparedColumns.append(col);
            return NumberKey(cell);
        });
        GridView view(&grid);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(ColumnTexts(grid, 0), QStringList({"10", "9", "100", "-"}));
        QVERIFY2(comparedColumns.isEmpty(), "showing the view must not sort");

        QHeaderView *header = view.table()->horizontalHeader();
        const QPoint onPrice(header->sectionViewportPosition(0) + header->sectionSize(0) / 2,
                             header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onPrice);
        QCOMPARE(ColumnTexts(grid, 0), QStringList({"-", "9", "10", "100"}));
        QCOMPARE(ColumnTexts(grid, 1), QStringList({"d", "b", "a", "c"}));
        QVERIFY(!comparedColumns.isEmpty());
        QVERIFY(std::all_of(comparedColumns.begin(), comparedColumns.end(),
                            [](int col) { return col == 0; }));
        QCOMPARE(header->sortIndicatorSection(), 0);
        QVERIFY(header->isSortIndicatorShown());

        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onPrice);
        QCOMPARE(ColumnTexts(grid, 0), QStringList({"100", "10", "9", "-"}));
    }

    // Defaults set by the view: single cells are selected and Ctrl or Shift extend the selection,
    // the last column stretches, row heights are fixed, and the find bar starts hidden. Two widths
    // for three columns set the first two.
    void tableSettings() {
        Grid grid;
        grid.resetToEmpty(3);
        GridView view(&grid);
        QTableView *table = view.table();
        QCOMPARE(table->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectItems);
        QVERIFY(table->horizontalHeader()->stretchLastSection());
        QCOMPARE(table->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
        QVERIFY(view.findBar()->isHidden());
        view.setColumnWidths({50, 70});
        QCOMPARE(table->columnWidth(0), 50);
        QCOMPARE(table->columnWidth(1), 70);
    }

    // A click then a Ctrl-click selects exactly the two cells, in different rows and columns,
    // because selection works per item.
    void ctrlClickAddsCellsToSelection() {
        Grid grid;
        grid.resetToEmpty(3);
        grid.setDataRows({{"1", "2", "3"}, {"4", "5", "6"}});
        GridView view(&grid);
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTableView *table = view.table();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, TextStartOf(table, 0, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          TextStartOf(table, 1, 2));
        const QModelIndexList selected = table->selectionModel()->selectedIndexes();
        QCOMPARE(selected.size(), 2);
        QVERIFY(selected.contains(grid.index(0, 0)));
        QVERIFY(selected.contains(grid.index(1, 2)));
    }

    // Each cell against the text it shows: tags are dropped, entities decoded and a non-breaking
    // space compared as a plain space. The last row has a stray < before the closing tag that must
    // not show.
    void visibleTextOfCells_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("shown");
        QTest::newRow("link with bold") << LampLink << "Nice lamp";
        QTest::newRow("bold and italic") << "<b>bold</b> and <i>it</i>"
                                         << "bold and it";
        QTest::newRow("font colour") << "<font color=\"#FF0000\">5</font>"
                                     << "5";
        QTest::newRow("entity") << "AT&amp;T"
                                << "AT&T";
        QTest::newRow("non-breaking space") << "a&nbsp;b"
                                            << "a b";
        QTest::newRow("plain") << "$12.50"
                               << "$12.50";
        QTest::newRow("escaped title")
            << "<a href=\"https://www.ebay.com/itm/1\">Lamp shades &lt;set&gt; of 3</a>"
            << "Lamp shades <set> of 3";
        QTest::newRow("stray < before the closing tag") << "<a href=\"http://x/1\">Nice lamp<</a>"
                                                        << "Nice lamp";
    }

    // plainTextOf must agree with the laid-out document. isMarkup decides whether a document is
    // built at all, and the non-breaking spaces of the document are turned into spaces before
    // comparing.
    void visibleTextOfCells() {
        QFETCH(QString, cell);
        QFETCH(QString, shown);
        HtmlCellDelegate delegate;
        QCOMPARE(delegate.plainTextOf(cell), shown);
        const QTextDocument *doc = delegate.documentFor(cell);
        if (HtmlCellDelegate::isMarkup(cell)) {
            QVERIFY(doc);
            QCOMPARE(doc->toPlainText().replace(QChar::Nbsp, ' '), shown);
        } else {
            QVERIFY2(!doc, "plain cells take the fast path");
        }
    }

    // Both fragments of the link are anchors with the same href, but only lamp is bold, so Nice
    // and lamp must be separate fragments for FormatOf to tell them apart. Font colour and italics
    // must also survive layout.
    void layoutCarriesLinkBoldAndColour() {
        HtmlCellDelegate delegate;
        const QTextDocument *link = delegate.documentFor(LampLink);
        QVERIFY(link);
        const QTextCharFormat nice = FormatOf(*link, "Nice");
        QVERIFY(nice.isAnchor());
        QCOMPARE(nice.anchorHref(), QString("http://x/1"));
        const QTextCharFormat lamp = FormatOf(*link, "lamp");
        QVERIFY(lamp.isAnchor());
        QCOMPARE(lamp.fontWeight(), int(QFont::Bold));
        QVERIFY(nice.fontWeight() != int(QFont::Bold));

        const QTextDocument *price = delegate.documentFor("<font color=\"#FF0000\">5</font>");
        QVERIFY(price);
        QCOMPARE(FormatOf(*price, "5").foreground().color(), QColor("#FF0000"));
        const QTextDocument *italic = delegate.documentFor("<i>Now</i>");
        QVERIFY(FormatOf(*italic, "Now").fontItalic());
    }

    // anchorAt maps a viewport point to the href under it. Over the start of the link text it
    // returns the href. At 3 pixels in from the cell's right edge, past the text, it returns
    // empty, and over a plain cell it returns empty too.
    void linkUnderPointFindsHref() {
        Grid grid;
        grid.resetToEmpty(2);
        grid.setDataRows({{"7", LampLink}});
        GridView view(&grid);
        view.resize(500, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTableView *table = view.table();
        const QModelIndex cell = grid.index(0, 1);
        const QRect rect = table->visualRect(cell);
        HtmlCellDelegate *delegate = view.cellDelegate();
        QCOMPARE(delegate->anchorAt(table, cell, TextStartOf(table, 0, 1)), QString("http://x/1"));
        QCOMPARE(delegate->anchorAt(table, cell, QPoint(rect.right() - 3, rect.center().y())),
                 QString());
        QCOMPARE(delegate->anchorAt(table, grid.index(0, 0), TextStartOf(table, 0, 0)), QString());
    }

    // documentsBuilt counts layouts. The plain cell builds none, and the first markup cell builds
    // one. Repainting, or another cell with the same markup, reuses that one, and so does
    // documentFor, which returns the same pointer. A new markup string builds one more.
    void layoutsAreCached() {
        Grid grid;
        grid.resetToEmpty(3);
        grid.setDataRows({{"12", LampLink, LampLink}});
        GridView view(&grid);
        HtmlCellDelegate *delegate = view.cellDelegate();

        PaintCell(view, grid.index(0, 0));
        QCOMPARE(delegate->documentsBuilt(), 0);
        PaintCell(view, grid.index(0, 1));
        QCOMPARE(delegate->documentsBuilt(), 1);
        PaintCell(view, grid.index(0, 1));
        PaintCell(view, grid.index(0, 2));
        QCOMPARE(delegate->documentsBuilt(), 1);
        const QTextDocument *first = delegate->documentFor(LampLink);
        QCOMPARE(delegate->documentFor(LampLink), first);
        QCOMPARE(delegate->documentsBuilt(), 1);

        delegate->documentFor("<b>other</b>");
        QCOMPARE(delegate->documentsBuilt(), 2);

        // After a font change the same text is laid out again and the document carries the new
        // font, so a cached layout is reused only while the table's font stays the same.
        QFont bigger = view.table()->font();
        bigger.setPointSize(bigger.pointSize() + 6);
        view.table()->setFont(bigger);
        PaintCell(view, grid.index(0, 1));
        QCOMPARE(delegate->documentsBuilt(), 3);
        QCOMPARE(delegate->documentFor(LampLink)->defaultFont(), bigger);
    }

    // Rows count from the first data row, as QModelIndex reports them. A forward search goes
    // across a row before moving down: apple in any case is found at (0,0), (1,0) and (1,1), then
    // wraps to (0,0). Cell (1,0) shows Red Apple, so its href is not searched. With match case,
    // Apple has only that one hit, and findNext returns to it.
    void findBar_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<QString>("steps");       // n = Find next, p = Find prev
        QTest::addColumn<QList<QPoint>>("found"); // (column, row); (-1, -1) = not found

        const QPoint none(-1, -1);
        QTest::newRow("forward, any case, wraps")
            << "apple" << false << "nnnn" << QList<QPoint>{{0, 0}, {1, 0}, {1, 1}, {0, 0}};
        QTest::newRow("backward wraps to the end")
            << "apple" << false << "npp" << QList<QPoint>{{0, 0}, {1, 1}, {1, 0}};
        QTest::newRow("backward with no current cell")
            << "apple" << false << "p" << QList<QPoint>{{1, 1}};
        QTest::newRow("match case inside a link")
            << "Apple" << true << "nn" << QList<QPoint>{{1, 0}, {1, 0}};
        QTest::newRow("match case upper") << "APPLE" << true << "n" << QList<QPoint>{{1, 1}};
        QTest::newRow("markup is not searched") << "href" << false << "n" << QList<QPoint>{none};
        QTest::newRow("entities are decoded") << "m & j" << false << "n" << QList<QPoint>{{2, 1}};
        QTest::newRow("nothing matches") << "grape" << false << "np" << QList<QPoint>{none, none};
    }

    // Each step must succeed exactly when a cell is expected, leave the status text empty on
    // success, and make the found cell current and the only one selected. After a miss the current
    // cell stays where the last hit left it, or invalid (-1, -1) if nothing was ever found.
    void findBar() {
        QFETCH(QString, text);
        QFETCH(bool, matchCase);
        QFETCH(QString, steps);
        QFETCH(QList<QPoint>, found);
        Grid grid;
        grid.resetToEmpty(3);
        grid.setDataRows({{"apple", "<a href=\"http://x/1\">Red <b>Apple</b></a>", "pear"},
                          {"Banana", "APPLE pie", "Tom &amp; Jerry"}});
        GridView view(&grid);
        FindBarView *bar = view.findBar();
        QTableView *table = view.table();
        bar->setText(text);
        bar->setMatchCase(matchCase);

        QPoint expectedCell(-1, -1);
        for (int i = 0; i < steps.size(); ++i) {
            const bool ok = steps[i] == 'n' ? bar->findNext() : bar->findPrevious();
            const QPoint want = found[i];
            QCOMPARE(ok, want.x() >= 0);
            QCOMPARE(bar->statusText().isEmpty(), ok);
            if (ok)
                expectedCell = want;
            const QModelIndex current = table->currentIndex();
            QCOMPARE(QPoint(current.isValid() ? current.column() : -1, current.row()),
                     expectedCell);
            if (ok)
                QCOMPARE(table->selectionModel()->selectedIndexes(), QModelIndexList{current});
        }
    }

    // isHighlighted is asked for every cell text, and the hits are listed as column,row in Grid's
    // rows, with data starting at row 1. Setting a text highlights nothing until highlighting is
    // turned on. Then every cell whose shown text contains the search is marked, pineapple
    // included. Match case narrows apple to 0,1 and 2,2, and APPLE matches only 1,2.
    void highlightMarksEveryMatch() {
        Grid grid;
        grid.resetToEmpty(3);
        grid.setDataRows({{"apple", "<a href=\"http://x/1\">Red <b>Apple</b></a>", "pear"},
                          {"Banana", "APPLE pie", "<i>pineapple</i>"}});
        GridView view(&grid);
        FindBarView *bar = view.findBar();
        HtmlCellDelegate *delegate = view.cellDelegate();
        const auto highlighted = [&] {
            QStringList cells;
            for (int row = 1; row < grid.rows(); ++row)
                for (int col = 0; col < grid.cols(); ++col)
                    if (delegate->isHighlighted(grid.cell(col, row)))
                        cells.append(QString("%1,%2").arg(col).arg(row));
            return cells;
        };

        view.showFindBar();
        bar->setText("apple");
        QVERIFY(highlighted().isEmpty());
        bar->setHighlighting(true);
        QCOMPARE(highlighted(), QStringList({"0,1", "1,1", "1,2", "2,2"}));
        bar->setMatchCase(true);
        QCOMPARE(highlighted(), QStringList({"0,1", "2,2"}));
        bar->setText("APPLE");
        QCOMPARE(highlighted(), QStringList({"1,2"}));

        // The painted background shows it, for plain and markup cells alike.
        const QColor mark = HtmlCellDelegate::highlightColor();
        // x 195 of the 200-pixel-wide image lies right of the text, so the pixel shows the
        // background. Index (1,1) is data row 2, APPLE pie, which matches APPLE.
        QCOMPARE(PaintCell(view, grid.index(1, 1)).pixelColor(195, 12), mark);
        bar->setText("apple");
        QCOMPARE(PaintCell(view, grid.index(1, 2)).pixelColor(195, 12), mark);
        // With apple and match case on, APPLE pie no longer matches, so its background loses the
        // mark.
        QVERIFY(PaintCell(view, grid.index(1, 1)).pixelColor(195, 12) != mark);

        bar->setHighlighting(false);
        QVERIFY(highlighted().isEmpty());
        bar->setHighlighting(true);
        // Hiding the bar ends highlighting even though it was just turned back on.
        view.hideFindBar();
        QVERIFY2(highlighted().isEmpty(), "closing the bar ends highlighting");
    }

    // Ctrl+F on the table shows the bar and moves focus to its text box. Escape in the box hides
    // the bar and returns focus to the table. visibilityChanged fires once each time with the new
    // state. The window must be active, not just exposed, for keyboard focus to move.
    void findBarKeys() {
        Grid grid;
        grid.resetToEmpty(2);
        grid.setDataRows({{"1", "x"}});
        GridView view(&grid);
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QSignalSpy visibility(view.findBar(), &FindBarView::visibilityChanged);
        view.table()->setFocus();
        QTRY_VERIFY(view.table()->hasFocus());

        QTest::keyClick(view.table(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(view.isFindBarShown());
        QTRY_VERIFY(view.findBar()->textBox()->hasFocus());
        QCOMPARE(visibility.size(), 1);
        QCOMPARE(visibility.last().at(0).toBool(), true);

        QTest::keyClick(view.findBar()->textBox(), Qt::Key_Escape);
        QVERIFY(!view.isFindBarShown());
        QCOMPARE(visibility.size(), 2);
        QCOMPARE(visibility.last().at(0).toBool(), false);
        QTRY_VERIFY(view.table()->hasFocus());

        view.toggleFindBar();
        QVERIFY(view.isFindBarShown());
        view.toggleFindBar();
        QVERIFY(!view.isFindBarShown());
    }

    void linkClick_data() {
        QTest::addColumn<QString>("href");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("opened");
        // Links open only on eBay's hosts and only over https.
        QTest::newRow("https on eBay")
            << "https://www.ebay.co.uk/itm/5?a=1" << Qt::KeyboardModifiers()
            << "https://www.ebay.co.uk/itm/5?a=1";
        QTest::newRow("http on eBay opens over https")
            << "http://www.ebay.com/itm/5" << Qt::KeyboardModifiers()
            << "https://www.ebay.com/itm/5";
        QTest::newRow("site itself")
            << "https://ebay.com.au/b/1" << Qt::KeyboardModifiers() << "https://ebay.com.au/b/1";
        QTest::newRow("other host")
            << "https://www.example.com/itm/5" << Qt::KeyboardModifiers() << "";
        QTest::newRow("look-alike suffix")
            << "https://www.ebay.com.example.net/itm/5" << Qt::KeyboardModifiers() << "";
        QTest::newRow("look-alike prefix")
            << "https://evil-ebay.com/itm/5" << Qt::KeyboardModifiers() << "";
        QTest::newRow("user part naming eBay")
            << "https://www.ebay.com@evil.example/itm/5" << Qt::KeyboardModifiers() << "";
        QTest::newRow("other port")
            << "https://www.ebay.com:8443/itm/5" << Qt::KeyboardModifiers() << "";
        QTest::newRow("javascript") << "javascript:alert(1)" << Qt::KeyboardModifiers() << "";
        QTest::newRow("file") << "file:///etc/passwd" << Qt::KeyboardModifiers() << "";
        QTest::newRow("ftp on eBay") << "ftp://www.ebay.com/1" << Qt::KeyboardModifiers() << "";
        QTest::newRow("relative") << "/itm/5" << Qt::KeyboardModifiers() << "";
        QTest::newRow("ctrl-click selects instead")
            << "https://www.ebay.com/itm/5" << Qt::KeyboardModifiers(Qt::ControlModifier) << "";
    }

    // The opener records URLs instead of opening them. A click on the link text calls it at most
    // once, with the rewritten URL. The cell becomes current either way, so clicking a link also
    // selects its cell. A second click past the text, near the right edge, must open nothing more.
    void linkClick() {
        QFETCH(QString, href);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, opened);
        Grid grid;
        grid.resetToEmpty(2);
        grid.setDataRows({{"3", "<a href=\"" + href + "\">Nice <b>lamp</b></a>"}});
        GridView view(&grid);
        QStringList calls;
        view.setLinkOpener([&](const QUrl &url) { calls.append(url.toString()); });
        view.resize(500, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTableView *table = view.table();

        QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, TextStartOf(table, 0, 1));
        QCOMPARE(calls, opened.isEmpty() ? QStringList() : QStringList{opened});
        QCOMPARE(table->currentIndex(), grid.index(0, 1));

        const QRect cell = table->visualRect(grid.index(0, 1));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          QPoint(cell.right() - 3, cell.center().y()));
        QCOMPARE(calls.size(), opened.isEmpty() ? 0 : 1);
    }

    // A selected cell's text, a blue link included, stands out from the
    // selection colour as readably as unselected text does.
    // The cell the find bar found shows in a colour of its own while the bar
    // is open, not the pale tint of a selection; closing the bar gives the
    // table its colours back.
    void foundCellStandsOut() {
        Grid grid;
        grid.setTable(2, {{"Item", "Title"}, {"Brass lamp", "Desk"}, {"Mug", "Lamp shade"}});
        GridView view(&grid);
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTableView *table = view.table();
        const QPalette before = table->palette();
        view.showFindBar();
        FindBarView *bar = view.findBar();
        bar->setText("lamp");
        // The search starts after the current cell, so the match at (0,0) itself is skipped and
        // Lamp shade at (1,1) is found.
        table->setCurrentIndex(grid.index(0, 0));
        QVERIFY(bar->findNext());
        QCOMPARE(table->currentIndex(), grid.index(1, 1));
        const QImage image = table->viewport()->grab(table->visualRect(grid.index(1, 1))).toImage();
        // x 2 at mid height is background left of the text. The neighbouring cell (0,1), Desk,
        // must not show the match colour.
        QCOMPARE(image.pixelColor(2, image.height() / 2), FindBarView::MatchColour());
        const QImage other = table->viewport()->grab(table->visualRect(grid.index(0, 1))).toImage();
        QVERIFY(other.pixelColor(2, other.height() / 2) != FindBarView::MatchColour());
        view.hideFindBar();
        // Both the active and the inactive highlight colours return to what they were before the
        // bar opened.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            QCOMPARE(table->palette().color(group, QPalette::Highlight),
                     before.color(group, QPalette::Highlight));
    }

    void selectedCellsKeepTheirContrast_data() {
        QTest::addColumn<QString>("cell");
        QTest::newRow("link") << "<a href=\"https://www.ebay.com/itm/1\">Brass lamp</a>";
        QTest::newRow("plain text") << "Brass lamp";
        QTest::newRow("red number") << "<font color=\"#FF0000\">42</font>";
    }
    void selectedCellsKeepTheirContrast() {
        QFETCH(QString, cell);
        Grid grid;
        grid.setTable(1, {{"Item Title"}, {cell}});
        GridView view(&grid);
        view.resize(300, 120);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTableView *table = view.table();
        table->setFocus();
        const QRect rect = table->visualRect(grid.index(0, 0));
        // The strongest contrast of the cell's letters with its background.
        const auto contrast = [&] {
            const QImage image = table->viewport()->grab(rect).toImage();
            // The background is read at x 2, left of the text, and the pixel with the highest
            // contrast against it stands for the letters.
            const QColor background = image.pixelColor(2, image.height() / 2);
            double best = 1;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    best = std::max(best, Contrast(image.pixelColor(x, y), background));
            }
            return std::make_pair(best, background);
        };
        const auto [unselected, base] = contrast();
        table->selectionModel()->select(grid.index(0, 0), QItemSelectionModel::ClearAndSelect);
        const auto [selected, highlight] = contrast();
        QVERIFY2(highlight != base, "the selection shows no colour");
        // The selected contrast must reach 4.5 or three quarters of the unselected contrast,
        // whichever is lower. An unselected contrast of 12 asks for 4.5, and one of 4 asks for 3.
        QVERIFY2(selected >= std::min(4.5, 0.75 * unselected),
                 qPrintable(QString("%1 selected, %2 not").arg(selected).arg(unselected)));
    }

    // An empty Grid still has its one blank data row, which the view hides. The first append fills
    // that row and shows it, and resetting to empty hides it again.
    void emptyTableShowsNoRow() {
        Grid grid;
        grid.resetToEmpty(3);
        GridView view(&grid);
        QCOMPARE(grid.rowCount(), 1);
        QVERIFY(view.table()->isRowHidden(0));
        grid.appendDataRow({"1", "2", "3"});
        QVERIFY(!view.table()->isRowHidden(0));
        grid.appendDataRow({"4", "5", "6"});
        grid.resetToEmpty(3);
        QVERIFY(view.table()->isRowHidden(0));
    }

    // Short of room, panels give way down to their texts, not below.
    void statusPanelsKeepTheirTextsWhileTheyFit() {
        StatusPanels panels(4);
        StatusBarView bar(&panels, {105, 165, 175, 82});
        panels.setText(0, "Hot Items: 4");
        panels.setText(1, "Done");
        panels.setText(2, "Processing Time: 1 secs");
        panels.setText(3, "Total Pages Found: 1");
        // The given widths add up to 105 + 165 + 175 + 82 = 527, over the 520-pixel bar, so the
        // panels have to shrink.
        bar.resize(520, 30);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        for (int panel = 0; panel < 4; ++panel)
            QVERIFY2(!bar.isCut(panel), qPrintable(panels.text(panel) + " is cut"));
        // The texts never make the page wider: the bar sets no minimum width.
        QCOMPARE(bar.minimumWidth(), 0);
    }

    // Text set on the model before the bar exists is shown at once. With room to spare, panel 0
    // keeps its 105 pixels while panel 3 grows past its 82.
    void statusPanelsUpdateLabels() {
        StatusPanels panels(4);
        panels.setText(3, "Total Pages Found: 2");
        StatusBarView bar(&panels, {105, 165, 175, 82});
        bar.resize(800, 30);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QCOMPARE(bar.panelCount(), 4);
        QCOMPARE(bar.panelLabel(0)->width(), 105);
        QCOMPARE(bar.panelLabel(3)->text(), QString("Total Pages Found: 2"));
        // Wider than its given 82 pixels: the panel takes what its text needs.
        QVERIFY(bar.panelLabel(3)->width() >=
                bar.panelLabel(3)->fontMetrics().horizontalAdvance("Total Pages Found: 2"));

        const QString count = "Hot Items: <font color=\"#FF0000\">3</font>";
        // Text with markup is shown as rich text and plain text as plain, and clearAll empties
        // every label.
        panels.setText(0, count);
        panels.setText(1, "Done");
        QCOMPARE(bar.panelLabel(0)->text(), count);
        QCOMPARE(bar.panelLabel(0)->textFormat(), Qt::RichText);
        QCOMPARE(bar.panelLabel(1)->text(), QString("Done"));
        QCOMPARE(bar.panelLabel(1)->textFormat(), Qt::PlainText);

        panels.clearAll();
        for (int panel = 0; panel < 4; ++panel)
            QVERIFY(bar.panelLabel(panel)->text().isEmpty());
    }

    // The progress bar stays hidden until startProgress, which sets the maximum and resets the
    // value to 0, and each stepProgress adds one. After hideProgress, a new start shows the bar
    // again from 0 with the new maximum.
    void progressViewFollowsState() {
        StatusPanels panels(1);
        QWidget window;
        ProgressView progress(&panels, &window);
        window.show();
        QVERIFY(progress.isHidden());

        panels.startProgress(5);
        QVERIFY(progress.isVisible());
        QCOMPARE(progress.maximum(), 5);
        QCOMPARE(progress.value(), 0);
        panels.stepProgress();
        panels.stepProgress();
        QCOMPARE(progress.value(), 2);

        panels.hideProgress();
        QVERIFY(progress.isHidden());
        panels.startProgress(3);
        QCOMPARE(progress.value(), 0);
        QCOMPARE(progress.maximum(), 3);
        QVERIFY(progress.isVisible());
    }
};

QTEST_MAIN(TestGridView)
#include "test_grid_view.moc"

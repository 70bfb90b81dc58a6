/*
 * Tests DiffRuns, which compares two saved runs of one search listing by listing and reports new,
 * gone, price, bids and sold changes. Run builds a RunRecord from the HotHeaders captions of a
 * listing kind and hand-made rows. Current and Completed lay out cells in that column order, Title
 * and Coloured wrap the cells in the markup that saved tables hold, and Line flattens each
 * ListingDiff into change text, item, title, before and after for comparison.
 */
#include "history/history_store.h"
#include "history/run_diff.h"
#include "search/hot_table.h"

#include <QtTest>

// Two hand-made runs of one search compared listing by listing.
class TestRunDiff : public QObject {
    Q_OBJECT

    static RunRecord Run(ListingKind kind, const QList<QStringList> &rows) {
        // Captions come from HotHeaders, so DiffRuns can find each column by its caption.
        RunRecord run;
        run.captions = HotHeaders(kind);
        run.rows = rows;
        return run;
    }
    static QString Title(const QString &item, const QString &title) {
        return QStringLiteral("<a href=\"https://www.ebay.com/itm/%1\">%2</a>").arg(item, title);
    }
    // A current listing: bids, item, price, BIN, shipping, time, title, sold, watchers.
    static QStringList Current(const QString &item, const QString &bids, const QString &price,
                               const QString &sold, const QString &title) {
        // Shipping, time and watchers are fixed, so only the passed fields can differ between two
        // runs.
        return {bids,
                item,
                price,
                QString(),
                QStringLiteral("Free"),
                QStringLiteral("12/14/2026 10:00:00"),
                Title(item, title),
                sold,
                QStringLiteral("3")};
    }
    // A completed row's price cell carries a font colour, which the diff reads to tell a sale.
    static QString Coloured(const QString &colour, const QString &price) {
        return QStringLiteral("<font color=\"%1\">%2</font>").arg(colour, price);
    }
    // The row has seven cells, with no sold or watchers cells, and the title is "Lamp " plus the
    // item number.
    static QStringList Completed(const QString &item, const QString &priceCell) {
        return {QStringLiteral("0"),
                item,
                priceCell,
                QString(),
                QString(),
                QStringLiteral("12/14/2026"),
                Title(item, QStringLiteral("Lamp ") + item)};
    }
    static QStringList Line(const ListingDiff &d) {
        return {ListingChangeText(d.change), d.item, d.title, d.before, d.after};
    }

private slots:
    // The later run is reordered, so listings must be matched by item number, not position. Item
    // 104 is identical in both and gives no line.
    void currentRunsListEveryKindOfChange() {
        const RunRecord earlier =
            Run(ListingKind::Current, {Current("101", "2", "$10.00", "-", "Brass lamp"),
                                       Current("102", "0", "$25.00", "1", "Oak &amp; iron shelf"),
                                       Current("103", "5", "$7.50", "-", "Gone tin box"),
                                       Current("104", "1", "$3.00", "-", "Unchanged cup")});
        const RunRecord later =
            Run(ListingKind::Current, {Current("104", "1", "$3.00", "-", "Unchanged cup"),
                                       Current("105", "0", "$99.00", "-", "New <b>clock</b>"),
                                       Current("101", "4", "$12.50", "-", "Brass lamp"),
                                       Current("102", "0", "$25.00", "3", "Oak &amp; iron shelf")});

        QList<QStringList> lines;
        for (const ListingDiff &d : DiffRuns(earlier, later))
            lines.append(Line(d));
        // The expected order is new listings, then gone ones, then changes in the earlier run's
        // order, and one listing can give several lines (101 has Price and Bids). Titles come out
        // as plain text: tags are stripped and "&amp;" reads as "&".
        const QList<QStringList> expected = {
            {"New", "105", "New clock", "", "$99.00"},
            {"Gone", "103", "Gone tin box", "$7.50", ""},
            {"Price", "101", "Brass lamp", "$10.00", "$12.50"},
            {"Bids", "101", "Brass lamp", "2", "4"},
            {"Sold", "102", "Oak & iron shelf", "1", "3"},
        };
        QCOMPARE(lines, expected);
    }

    // Item 201 turns from #FF0000 to #006600 at an unchanged price and is reported as Sold with
    // equal before and after. Item 202 keeps its colour and gives no line.
    void completedRunsTellASaleByThePriceColour() {
        const RunRecord earlier =
            Run(ListingKind::Completed, {Completed("201", Coloured("#FF0000", "$40.00")),
                                         Completed("202", Coloured("#006600", "$15.00"))});
        const RunRecord later =
            Run(ListingKind::Completed, {Completed("201", Coloured("#006600", "$40.00")),
                                         Completed("202", Coloured("#006600", "$15.00"))});
        const QList<ListingDiff> diffs = DiffRuns(earlier, later);
        QCOMPARE(diffs.size(), 1);
        QCOMPARE(Line(diffs[0]), QStringList({"Sold", "201", "Lamp 201", "$40.00", "$40.00"}));
    }

    void samePriceInOtherMarkupIsNoChange_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("changed");
        // Prices are compared by amount and currency, so bold markup around the same amount is no
        // change, while another currency prefix is. A price that cannot be read is compared as
        // text.
        QTest::newRow("same amount, other markup") << "$1,200.00"
                                                   << "<b>$1,200.00</b>" << false;
        QTest::newRow("other amount") << "$1,200.00"
                                      << "$1,100.00" << true;
        QTest::newRow("other currency") << "$12.00"
                                        << "C $12.00" << true;
        QTest::newRow("unreadable, same text") << "ask"
                                               << "ask" << false;
    }
    void samePriceInOtherMarkupIsNoChange() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, changed);
        const RunRecord earlier =
            Run(ListingKind::Current, {Current("301", "0", before, "-", "Vase")});
        const RunRecord later =
            Run(ListingKind::Current, {Current("301", "0", after, "-", "Vase")});
        QCOMPARE(!DiffRuns(earlier, later).isEmpty(), changed);
    }

    // A run of tables saved before the Sold column existed still compares.
    void runsOfDifferentShapesMatchByCaption() {
        // The later run has only four captions in another order. The earlier sold "2" has no later
        // column to compare with and gives no line, the bids match, and only the price change is
        // reported.
        RunRecord earlier = Run(ListingKind::Current, {Current("401", "1", "$5.00", "2", "Pen")});
        RunRecord later = earlier;
        later.captions = QStringList{"Item #", "Item Title", "Price", "Bids"};
        later.rows = {{"401", Title("401", "Pen"), "$6.00", "1"}};
        const QList<ListingDiff> diffs = DiffRuns(earlier, later);
        QCOMPARE(diffs.size(), 1);
        QCOMPARE(Line(diffs[0]), QStringList({"Price", "401", "Pen", "$5.00", "$6.00"}));
    }

    void cellsFollowTheCaptions() {
        ListingDiff d;
        d.change = ListingChange::Gone;
        d.item = "7";
        d.title = "<script>";
        d.before = "$1.00";
        // The title is passed through as given, the after cell of a Gone listing is empty, and
        // there is one cell per caption.
        const QList<QStringList> cells = RunDiffCells({d});
        QCOMPARE(RunDiffCaptions().size(), cells[0].size());
        QCOMPARE(cells[0], QStringList({"Gone", "7", "<script>", "$1.00", ""}));
    }
};

QTEST_GUILESS_MAIN(TestRunDiff)
#include "test_run_diff.moc"

#include "tools/best_sellers.h"
#include "tools/category_analysis.h"
#include "tools/popular_searches.h"
#include "tools/tool_files.h"
#include "web/site_pages.h"
#include "web/text_helpers.h"

#include <QRegularExpression>
#include <QtTest>

namespace {
// The tags in a cell, panel or node text, each as written.
QStringList TagsIn(const QString &markup) {
    QStringList tags;
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    for (const auto &match : tag.globalMatch(markup))
        tags.append(match.captured());
    return tags;
}

// A link cell holds its own <a href="..."> and </a> and no other tag.
void VerifyOnlyTheLinkTags(const QString &cell) {
    const QStringList tags = TagsIn(cell);
    QCOMPARE(tags.size(), 2);
    QVERIFY2(QRegularExpression(QStringLiteral("^<a href=\"[^\"<>]*\">$"))
                 .match(tags.first())
                 .hasMatch(),
             qPrintable(cell));
    QCOMPARE(tags.last(), QString("</a>"));
}

// Titles, terms and names as a page writes them, and what they must show.
void AddPageTextRows() {
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("shown");
    QTest::newRow("encoded image") << "&lt;img src=&#47;dev&#47;zero&gt; lamp"
                                   << "<img src=/dev/zero> lamp";
    QTest::newRow("encoded script") << "&lt;script&gt;alert(1)&lt;/script&gt;"
                                    << "<script>alert(1)</script>";
    QTest::newRow("encoded link") << "&lt;a href=&quot;file:///etc&quot;&gt;x&lt;/a&gt;"
                                  << "<a href=\"file:///etc\">x</a>";
    QTest::newRow("encoded style") << "&lt;style&gt;td{}&lt;/style&gt;"
                                   << "<style>td{}</style>";
    QTest::newRow("letters and quotes")
        << "caf&eacute; &quot;x&quot; 5 &gt; 4" << QString::fromUtf8("caf\xc3\xa9 \"x\" 5 > 4");
    QTest::newRow("raw less-than") << "5 < 6"
                                   << "5 < 6";
}
} // namespace

// Page text read by the research tools is text: whatever markup it spells
// out shows as written in trees, panels and tables, and adds no tag.
class TestToolText : public QObject {
    Q_OBJECT
private slots:
    // A suggestion is text of eBay's answer: it shows as eBay wrote it.
    void popularSearchTerms() {
        QFETCH(QString, shown);
        SuggestionRow row;
        row.text = shown;
        row.appearances = 3;
        const QString fields = PopularTermFields(SiteUS, {row});
        ToolTable table;
        QString panel;
        QVERIFY(PopSearchesNodeTable({"cat^https://www.ebay.com/sch/1" + fields + "^"}, 2, table,
                                     panel));
        QCOMPARE(table.rows.size(), 1);
        QCOMPARE(table.rows.first().at(1), QString("3"));
        const QString cell = table.rows.first().last();
        VerifyOnlyTheLinkTags(cell);
        QCOMPARE(ShownText(cell), shown);
    }
    void popularSearchTerms_data() { AddPageTextRows(); }

    // A card's title as the result page reader gives it (escaped page text),
    // and a category name and keyword as the user chose them.
    void bestSellerProducts() {
        QFETCH(QString, shown);
        ListingCard card;
        card.item = "1";
        card.address = "https://www.ebay.com/itm/1";
        card.title = shown.toHtmlEscaped();
        card.sold = "5";
        const BestsellersRequest request{SiteUS, "267", shown, shown, 1};
        const QString record =
            BestsellersLabel(request) + "^a" + BestsellerProductFields({card}) + "^";
        ToolTable table;
        QString panel;
        QVERIFY(BestsellersNodeTable({record}, 0, table, panel));
        QCOMPARE(table.rows.size(), 1);
        const QStringList row = table.rows.first();
        VerifyOnlyTheLinkTags(row.last());
        QCOMPARE(ShownText(row.last()), shown);
        QCOMPARE(TagsIn(row.first()), QStringList()); // the category label
        QCOMPARE(ShownText(row.first()), shown + ": " + shown);
    }
    void bestSellerProducts_data() { AddPageTextRows(); }

    // The category count tree splits its nodes at ";": a name from the
    // category list can neither add a column nor a tag.
    void categoryNodesKeepTheirColumns() {
        const QString top = CatTopText(1, "A;<img src=x>", "12;3", "7");
        QCOMPARE(top.count(u';'), 2);
        QCOMPARE(ShownText(top.section(u';', 0, 0)), QString("1: Aimg src=x"));
        QCOMPARE(ShownText(top.section(u';', 1, 1)), QString("123"));
        const QString sub = CatSubText(2, "<b>B</b>", "5", "9");
        QCOMPARE(sub.count(u';'), 2);
        QCOMPARE(TagsIn(sub.section(u';', 0, 0)), QStringList());
        QCOMPARE(NodeTotal(top), 7);
    }

    // A link cell's address cannot leave its attribute.
    void linkCellAddressStaysInItsAttribute() {
        const QString cell = LinkCell("https://www.ebay.com/p/1\"><img src=x>", "t");
        VerifyOnlyTheLinkTags(cell);
    }
};

QTEST_GUILESS_MAIN(TestToolText)
#include "test_tool_text.moc"

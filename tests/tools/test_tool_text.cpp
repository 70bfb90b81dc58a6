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
    void popularSearchTerms() {
        QFETCH(QString, written);
        QFETCH(QString, shown);
        const QString page = "<ul class=\"klf-lst\"><li><a href=\"https://www.ebay.com/sch/"
                             "i.html?_nkw=x\">" +
                             written + "</a></li></ul>";
        const QString fields = PopularTermFields(AsciiLower(page));
        QVERIFY(!fields.isEmpty());
        ToolTable table;
        QString panel;
        QVERIFY(PopSearchesNodeTable({"cat^https://www.ebay.com/sch/1" + fields + "^"}, 2, table,
                                     panel));
        QCOMPARE(table.rows.size(), 1);
        const QString cell = table.rows.first().last();
        VerifyOnlyTheLinkTags(cell);
        QCOMPARE(ShownText(cell), shown.toLower());
    }
    void popularSearchTerms_data() { AddPageTextRows(); }

    void popularSearchCategories() {
        QFETCH(QString, written);
        QFETCH(QString, shown);
        if (written.contains('<'))
            QSKIP("a category name ends at the first \"<\" of its link");
        const QString hub = "<div id=\"centralarea\"><div class=\"comp-margin\"><ul><li><a "
                            "href=\"https://www.ebay.com/sch/x-/1/i.html\">" +
                            written + "</a></li></ul></div></div>";
        const QStringList links = HubCategoryLinks(AsciiLower(hub), SiteUS);
        QCOMPARE(links.size(), 1);
        const QString name = links.first().section(u'^', 0, 0);
        // The name is a node of the category tree and the page's panel text.
        QCOMPARE(TagsIn(name), QStringList());
        QCOMPARE(ShownText(name), shown.toLower());
        ToolTable table;
        QString panel;
        QVERIFY(PopSearchesNodeTable({links.first() + "^t^https://www.ebay.com/sch/2^"}, 0, table,
                                     panel));
        QCOMPARE(TagsIn(table.rows.first().at(1)), QStringList());
        QCOMPARE(ShownText(table.rows.first().at(1)), shown.toLower());
    }
    void popularSearchCategories_data() { AddPageTextRows(); }

    void bestSellerProducts() {
        QFETCH(QString, written);
        QFETCH(QString, shown);
        if (written.contains('<'))
            QSKIP("a product title ends at the first \"<\"");
        const QString page = "<h2>Best Selling Products</h2><div class=\"hpa-vpt\"><table><tr>"
                             "<td><div class=\"ttl\"><a href=\"https://www.ebay.com/p/1\">" +
                             written + "</a></div><div class=\"bn\">Buy new <span>" + written +
                             "</span></div></td></tr></table></div>";
        QString fields;
        QVERIFY(BestsellerProductFields(page, SiteUS, fields));
        ToolTable table;
        QString panel;
        QVERIFY(BestsellersNodeTable({"cat^https://www.ebay.com/ctg/1" + fields + "^"}, 1, SiteUS,
                                     table, panel));
        QCOMPARE(table.rows.size(), 1);
        const QStringList row = table.rows.first();
        VerifyOnlyTheLinkTags(row.last());
        QCOMPARE(ShownText(row.last()), shown);
        QCOMPARE(TagsIn(row.at(2)), QStringList()); // the new price
        QCOMPARE(ShownText(row.at(2)), shown);
    }
    void bestSellerProducts_data() { AddPageTextRows(); }

    void bestSellerCategories() {
        QFETCH(QString, written);
        QFETCH(QString, shown);
        if (written.contains('<'))
            QSKIP("a category name ends at the first \"<\"");
        const QString index = "<div id=\"centerpanel\"><table><tr><td><h2>" + written +
                              "</h2><a href=\"https://www.ebay.com/ctg/x\">" + written +
                              "</a></td></tr></table></div>";
        const QStringList links = BestsellerCategoryLinks(AsciiLower(index), SiteUS);
        QCOMPARE(links.size(), 1);
        const QString name = links.first().section(u'^', 0, 0);
        QCOMPARE(TagsIn(name), QStringList());
        QCOMPARE(ShownText(name), shown.toLower() + ": " + shown.toLower());
    }
    void bestSellerCategories_data() { AddPageTextRows(); }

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

/*
 * Checks the markup scanning helpers in two ways. Seeded random rounds compare the view-based
 * element, prefixed-element and removal scans with a step-by-step reference scanner, and the
 * search helpers with plain indexOf scans. Table rows then pin down class and attribute matching,
 * Cursor movement, folding and element bounds. Each scan gets a FoldedText that pairs the text
 * with its AsciiLower copy: case-insensitive searches run on the lowered copy, and results are cut
 * from the original.
 */
#include "web/markup_scanner.h"

#include "support/reference_scanner.h"
#include "web/text_helpers.h"

#include <QRandomGenerator>
#include <QtTest>

// The view-based scans must give exactly what the step-by-step rules give;
// they are checked against them on many generated texts full of near-misses.
namespace {
// Joins pieces fragments chosen uniformly from a fixed list. Mixed-case tags, cut-off tags,
// quotes, blanks, entities and entity halves make joins that nearly match or complete a pattern:
// "&#1" then "95;" forms "&#195;", and "&ACI" then "rc;" lowers to "&acirc;". The seeded
// generators give the same texts on every run.
QString RandomMarkup(QRandomGenerator &random, int pieces) {
    static const QStringList fragments = {
        "<div",  "</div",   "<DIV",    "</DiV",  ">",      "<",        "</",
        "a",     "x",       " ",       "\"",     "<li",    "</li>",    "<LI id=\"item",
        "<span", "</span>", "<spanx",  "<b",     "</b>",   "<br>",     "=",
        "\r\n",  "&#160;",  "&Acirc;", "\u00c2", "\u00c3", "&atilde;", "&#1",
        "95;",   "&ACI",    "rc;"};
    QString text;
    for (int i = 0; i < pieces; ++i)
        text += fragments[random.bounded(fragments.size())];
    return text;
}

// Returns a view pair over the caller's strings, so text and lower must outlive the result; every
// caller passes lower = AsciiLower(text).
FoldedText Fold(const QString &text, const QString &lower) {
    return {text, lower};
}
} // namespace

class TestMarkupScanner : public QObject {
    Q_OBJECT
private slots:
    void elementScansMatchReference();
    void prefixedScansMatchReference();
    void removeAllMatchesReference();
    void elementEndWithKnownLastCloseIsTheSame();
    void findInMatchesIndexOf();
    void findFirstOfMatchesIndexOf();
    void findTagEdgeMatchesPlainScan();
    void cleanupCandidatesMatchPlainScan();
    void asciiLowerFoldsOnlyAToZ();
    void cursorSteps();
    void foldedPageFoldsOnce();
    void elementWithClass_data();
    void elementWithClass();
    void elementAt();
    void elementWithAttribute_data();
    void elementWithAttribute();
};

// 3000 rounds of 1 to 39 pieces. The tags "b" and "span" also meet the fragments "<br>" and
// "<spanx", which begin with them, so both scanners must agree on such longer names.
void TestMarkupScanner::elementScansMatchReference() {
    QRandomGenerator random(4711);
    for (int round = 0; round < 3000; ++round) {
        const QString text = RandomMarkup(random, random.bounded(1, 40));
        const QString lower = AsciiLower(text);
        for (const QString tag : {"div", "li", "span", "b"}) {
            QCOMPARE(ElementText(Fold(text, lower), tag), ReferenceExtractElement(text, tag));
            QCOMPARE(ElementContent(Fold(text, lower), tag),
                     ReferenceExtractElementContent(text, tag));
        }
    }
}

// The prefixed scans take the text that follows a "<tag " opening; the reference gets that
// opening, behind a few unrelated characters, in front of the same text. The piece count starts at
// 0, so an empty rest is covered too.
void TestMarkupScanner::prefixedScansMatchReference() {
    QRandomGenerator random(815);
    for (int round = 0; round < 3000; ++round) {
        const QString text = RandomMarkup(random, random.bounded(0, 40));
        const QString lower = AsciiLower(text);
        for (const QString tag : {"div", "span"}) {
            QCOMPARE(PrefixedElementText(Fold(text, lower), tag),
                     ReferenceExtractElement("text<" + tag + " " + text, tag));
            QCOMPARE(PrefixedElementContent(Fold(text, lower), tag),
                     ReferenceExtractElementContent("sdf<" + tag + " " + text, tag));
        }
    }
}

void TestMarkupScanner::removeAllMatchesReference() {
    // The clean-up of result regions, on markup full of pattern pieces.
    QRandomGenerator random(99);
    const QStringList patterns = {"\u00c3",  "&atilde;", "&#195;", "\u00c2",
                                  "&acirc;", "&#194;",   "&#160;", "ab"};
    for (int round = 0; round < 3000; ++round) {
        // The fixed "aabb" tail nests one "ab" inside another, the same shape as the checked case
        // below.
        const QString text = RandomMarkup(random, random.bounded(0, 30)) + "aabb";
        for (const QString &pattern : patterns)
            QCOMPARE(RemoveAllText(pattern, text), ReferenceRemoveAllText(pattern, text));
    }
    // Removal repeats until nothing is left to remove: taking "&#160;" out of "&#1&#160;60;x"
    // joins "&#1" and "60;" into a new "&#160;", which also goes, leaving "x".
    QCOMPARE(RemoveAllText("&#160;", "&#1&#160;60;x"), QString("x"));
}

// LastCloseOf must equal lastIndexOf on the lowered text. Passing it to ElementEnd as a hint must
// not change the result for any start, sampled here every 1 to 14 positions over 200-piece texts.
void TestMarkupScanner::elementEndWithKnownLastCloseIsTheSame() {
    QRandomGenerator random(12);
    for (int round = 0; round < 500; ++round) {
        const QString text = RandomMarkup(random, 200);
        const QString lower = AsciiLower(text);
        const FoldedText folded = Fold(text, lower);
        const qsizetype lastClose = LastCloseOf(folded, u"li");
        QCOMPARE(lastClose, lower.lastIndexOf("</li"));
        for (qsizetype from = 0; from < text.size(); from += random.bounded(1, 15))
            QCOMPARE(ElementEnd(folded, from, u"li", lastClose), ElementEnd(folded, from, u"li"));
    }
}

// from runs over 0..size inclusive, so a start at the very end is tried. No fragment contains "z",
// so "zzz" exercises the miss that returns -1. "<li" must not match the "<LI" fragment, since
// indexOf is case-sensitive.
void TestMarkupScanner::findInMatchesIndexOf() {
    QRandomGenerator random(2024);
    const QStringList needles = {"<",  "<l", "<li", "</li", "<li id=\"item", "&#160;",
                                 "aa", "\"", "x<",  "zzz",  "\u00c3",        "spanx"};
    for (int round = 0; round < 2000; ++round) {
        const QString text = RandomMarkup(random, random.bounded(0, 60));
        for (const QString &needle : needles) {
            const qsizetype from = random.bounded(qint64(text.size()) + 1);
            QCOMPARE(FindIn(text, needle, from), QStringView(text).indexOf(needle, from));
        }
    }
}

// One pass for several needles finds what the earliest of their indexOf finds.
void TestMarkupScanner::findFirstOfMatchesIndexOf() {
    QRandomGenerator random(4242);
    const QList<QStringList> sets = {{"<li", "</li"},
                                     {"destForm", "ChallengeGet", "signin-form"},
                                     {"aa", "<span class", "&#160;", "x<"},
                                     {"zzz", "\u00c3x"}};
    for (int round = 0; round < 2000; ++round) {
        QString text = RandomMarkup(random, random.bounded(0, 60));
        // Every third round plants a form tag so "destForm" has hits; the other needles of that
        // set never occur in generated text.
        if (round % 3 == 0)
            text.insert(random.bounded(qint64(text.size()) + 1), "<form id=\"destForm\">");
        for (const QStringList &set : sets) {
            const qsizetype from = random.bounded(qint64(text.size()) + 1);
            // The expected result is the earliest plain indexOf hit over all needles and its index
            // within the set, or -1 for both when none hits.
            qsizetype expected = -1;
            int expectedWhich = -1;
            for (int k = 0; k < set.size(); ++k) {
                const qsizetype at = QStringView(text).indexOf(set[k], from);
                if (at >= 0 && (expected < 0 || at < expected)) {
                    expected = at;
                    expectedWhich = k;
                }
            }
            QList<QStringView> views(set.begin(), set.end());
            int which = -1;
            qsizetype found = -1;
            // FindFirstOf takes the needles as a braced list of views, so each set size is spelled
            // out in its own call; the default branch serves the four-needle set.
            switch (views.size()) {
            case 2:
                found = FindFirstOf(text, {views[0], views[1]}, from, &which);
                break;
            case 3:
                found = FindFirstOf(text, {views[0], views[1], views[2]}, from, &which);
                break;
            default:
                found = FindFirstOf(text, {views[0], views[1], views[2], views[3]}, from, &which);
                break;
            }
            QCOMPARE(found, expected);
            // which is checked only on a hit.
            if (expected >= 0)
                QCOMPARE(which, expectedWhich);
        }
    }
}

// A tag edge is the earlier of "<tag" and "</tag" at or after from, both matched as plain
// prefixes, so for "b" the "<br>" fragment counts as an opening edge. The two patterns never start
// at the same index, and the closing flag must say which one won.
void TestMarkupScanner::findTagEdgeMatchesPlainScan() {
    QRandomGenerator random(77);
    for (int round = 0; round < 2000; ++round) {
        const QString lower = AsciiLower(RandomMarkup(random, random.bounded(0, 60)));
        for (const QString tag : {"li", "div", "span", "b"}) {
            const qsizetype from = random.bounded(qint64(lower.size()) + 1);
            const qsizetype open = lower.indexOf("<" + tag, from);
            const qsizetype close = lower.indexOf("</" + tag, from);
            qsizetype expected = open;
            if (close >= 0 && (open < 0 || close < open))
                expected = close;
            bool closing = false;
            QCOMPARE(FindTagEdge(lower, tag, from, &closing), expected);
            if (expected >= 0)
                QCOMPARE(closing, expected == close);
        }
    }
}

// A candidate is the first place at or after from where one of the five starts appears in the
// lowered text. The "&a" tail puts a near-miss at the very end that matches none of them.
void TestMarkupScanner::cleanupCandidatesMatchPlainScan() {
    QRandomGenerator random(6);
    for (int round = 0; round < 2000; ++round) {
        const QString lower = AsciiLower(RandomMarkup(random, random.bounded(0, 60)) + "&a");
        const qsizetype from = random.bounded(qint64(lower.size()) + 1);
        qsizetype expected = -1;
        for (qsizetype i = from; i < lower.size() && expected < 0; ++i) {
            const QStringView rest = QStringView(lower).sliced(i);
            if (rest.startsWith(u"\u00c3") || rest.startsWith(u"\u00c2") ||
                rest.startsWith(u"&#") || rest.startsWith(u"&at") || rest.startsWith(u"&ac"))
                expected = i;
        }
        QCOMPARE(FindCleanupCandidate(lower, from), expected);
    }
}

void TestMarkupScanner::asciiLowerFoldsOnlyAToZ() {
    QString all;
    // Runs up to 0xfffe, as the loop stops before 0xffff.
    for (char16_t c = 0; c < 0xffff; ++c)
        all.append(QChar(c));
    // Every code unit, with the eight-at-a-time path and the tail loop both in play.
    QString expected = all;
    // Only A to Z move, by 32; a letter such as U+00C9 keeps its case, as foldedPageFoldsOnce also
    // shows.
    for (QChar &c : expected) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    QCOMPARE(AsciiLower(all), expected);
    // The slices start at code unit 60, so 'A' (65) is the sixth unit: lengths up to 5 hold no
    // capital, and longer ones mix both.
    for (qsizetype length = 0; length < 20; ++length)
        QCOMPARE(AsciiLower(all.mid(60, length)), expected.mid(60, length));
}

void TestMarkupScanner::cursorSteps() {
    const QString text = "<A HREF=\"x\">Go</A> <b>ebcTtl</b>";
    const QString lower = AsciiLower(text);
    // Calls without Exact match on the lowered copy and the Exact ones on the original text, so
    // "href" is found and "href" exact is not.
    Cursor c(Fold(text, lower));
    QVERIFY(c.has(u"href"));
    QVERIFY(!c.hasExact(u"href"));
    c.through(u"missing");
    QCOMPARE(c.rest().text, QStringView(text));
    // through stops one past where the match starts, not after the whole needle: "HREF" begins at
    // 3, so the rest starts at 4 with "REF". A miss leaves the position alone.
    c.through(u"href");
    QCOMPARE(c.rest().text.toString(), QString("REF=\"x\">Go</A> <b>ebcTtl</b>"));
    // before and throughFirstOf return views without moving the cursor: before ends at the match,
    // and throughFirstOf includes its first character. The throughExact miss below still shows the
    // rest from "REF".
    QCOMPARE(c.before(u"</a").text.toString(), QString("REF=\"x\">Go"));
    QCOMPARE(c.throughFirstOf(u"</a").text.toString(), QString("REF=\"x\">Go<"));
    QVERIFY(c.before(u"missing").text.isEmpty());
    QVERIFY(c.beforeExact(u"</a").text.isEmpty());
    c.throughExact(u"ebcttl");
    QCOMPARE(c.rest().text.toString(), QString("REF=\"x\">Go</A> <b>ebcTtl</b>"));
    // The exact needle matches case for case, and the rest again begins one past the match start.
    c.throughExact(u"ebcTtl");
    QCOMPARE(c.rest().text.toString(), QString("bcTtl</b>"));
    const qsizetype here = c.position();
    // moveTo never goes back: a target before the position is ignored and one after it is taken,
    // so "bcTtl</b>" moved by 3 gives "tl</b>".
    c.moveTo(here - 5);
    QCOMPARE(c.position(), here);
    c.moveTo(here + 3);
    QCOMPARE(c.rest().text.toString(), QString("tl</b>"));

    Cursor whole(Fold(text, lower));
    // past, unlike through, moves beyond the whole needle.
    whole.past(u"href");
    QCOMPARE(whole.rest().text.toString(), QString("=\"x\">Go</A> <b>ebcTtl</b>"));
}

// FoldedPage keeps the text and folds it once, and converting it to FoldedText gives views into
// the page's own strings. Needles are matched against the lowered copy, so a needle with a
// capital, such as "Class", never matches; U+00C9 stays as it is.
void TestMarkupScanner::foldedPageFoldsOnce() {
    const FoldedPage page(QString("<DIV Class=\"A\">\u00c9x</DIV>"));
    const FoldedText view = page;
    QCOMPARE(view.text, QStringView(page.text()));
    QCOMPARE(view.lower.toString(), QString("<div class=\"a\">\u00c9x</div>"));
    QVERIFY(Has(page, u"class=\"a\""));
    QVERIFY(!Has(page, u"Class"));
    // A page that is exactly one element gives itself back.
    QCOMPARE(ElementText(page, u"div"), page.text());
}

// A match needs "tme" as a whole class among blank-separated classes, inside the class attribute
// of an opening tag. The value may be quoted either way or not at all, in any case, with blanks
// around =. The result runs from that tag's "<" through its closing tag.
void TestMarkupScanner::elementWithClass_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("element"); // empty: none found
    QTest::newRow("double-quoted, alone") << "<li><span class=\"tme\"><b>1d</b></span></li>"
                                          << "<span class=\"tme\"><b>1d</b></span>";
    QTest::newRow("among other classes") << "<p class=\"a tme b\">x</p>"
                                         << "<p class=\"a tme b\">x</p>";
    QTest::newRow("single-quoted") << "<p class='tme'>x</p>"
                                   << "<p class='tme'>x</p>";
    QTest::newRow("unquoted") << "<p id=1 class=tme>x</p>"
                              << "<p id=1 class=tme>x</p>";
    QTest::newRow("blanks around =, tabs between classes") << "<p class = \"s\ttme\nr\" >x</p>"
                                                           << "<p class = \"s\ttme\nr\" >x</p>";
    QTest::newRow("case ignored") << "<SPAN CLASS=\"TME\">x</SPAN>"
                                  << "<SPAN CLASS=\"TME\">x</SPAN>";
    QTest::newRow("word in the text between tags") << "<a href=\"x\">Treatment tme</a>"
                                                   << "";
    QTest::newRow("word in another attribute's value")
        << "<a title=\"class=tme\" data-x='tme'>x</a>"
        << "";
    QTest::newRow("part of a longer class name") << "<p class=\"tmex lvtme tme-x\">x</p>"
                                                 << "";
    QTest::newRow("class attribute of another element first")
        << "<a title=\"apartment\" class=\"vip\">Department</a><span class=\"tme\">2d</span>"
        << "<span class=\"tme\">2d</span>";
    QTest::newRow("quoted > before the class") << "<i title=\"a > b\" class=\"tme\">x</i>"
                                               << "<i title=\"a > b\" class=\"tme\">x</i>";
    QTest::newRow("closing tag and comment") << "</p class=\"tme\"><!-- class=\"tme\" -->"
                                             << "";
    QTest::newRow("tag cut short") << "<p class=\"tme"
                                   << "";
    // Names in text are passed over up to the next "<": a tag right there
    // is still read.
    QTest::newRow("names in text, the tag right after")
        << "<script>x tme tme class=\"tme\" tme</script><i class=tme>y</i>"
        << "<i class=tme>y</i>";
    QTest::newRow("names in a closing tag and a comment, the tag right after")
        << "</p class=\"tme\" tme><!-- tme tme --><b class=\"tme\">z</b>"
        << "<b class=\"tme\">z</b>";
    QTest::newRow("names after a tag without it, the tag right after")
        << "<p class=a>tme tme<i class=tme>y</i></p>"
        << "<i class=tme>y</i>";
    QTest::newRow("empty") << ""
                           << "";
}

// at is the element's "<"; a second search from at + 1 finds nothing, since each row holds at most
// one matching element.
void TestMarkupScanner::elementWithClass() {
    QFETCH(QString, html);
    QFETCH(QString, element);
    const FoldedPage page(html);
    QCOMPARE(ElementWithClass(page, u"tme").text.toString(), element);
    const qsizetype at = FindElementWithClass(page, u"tme");
    QCOMPARE(at, element.isEmpty() ? -1 : html.indexOf(element));
    if (at >= 0)
        QCOMPARE(FindElementWithClass(page, u"tme", at + 1), -1);
}

// The expected offset is that of the tag's "<". In "other value" the first div, whose id is
// "results2", fails, and the second div begins at 19. In the script row, the script element's 56
// characters come first.
void TestMarkupScanner::elementWithAttribute_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("value"); // empty: any value
    QTest::addColumn<int>("tag");       // the "<" found, -1: none
    // The div's id is "Results", yet it matches the value "results": the value is compared without
    // regard to case.
    QTest::newRow("quoted value") << "<p><div id=\"Results\" class=\"results\">"
                                  << "results" << 3;
    QTest::newRow("unquoted value, blanks around =") << "<div class=a ID = results>"
                                                     << "results" << 0;
    QTest::newRow("any value") << "<b><span class=\"timeMs\" timeMs=\"0\">"
                               << "" << 3;
    QTest::newRow("other value") << "<div id=\"results2\"><div id=\"results\">"
                                 << "results" << 19;
    QTest::newRow("inside another attribute's value")
        << "<a title=\"Lamp id=results timeMs=5\" href='?id=results'>id=results</a>"
        << "results" << -1;
    QTest::newRow("in the text between tags") << "<p>id=\"results\" timems=\"1\"</p>"
                                              << "" << -1;
    QTest::newRow("part of a longer name") << "<div data-id=\"results\" idx=results>"
                                           << "results" << -1;
    QTest::newRow("closing tag") << "</div id=\"results\">"
                                 << "results" << -1;
    QTest::newRow("script full of the name, the tag right after")
        << "<script>[{\"id\":1},{\"id\":\"results\"}, id=results]</script><div id=results>"
        << "results" << 56;
}

void TestMarkupScanner::elementWithAttribute() {
    QFETCH(QString, html);
    QFETCH(QString, value);
    QFETCH(int, tag);
    const FoldedPage page(html);
    // "id" for the rows with a value, "timems" for the others.
    const QStringView name = value.isEmpty() ? QStringView(u"timems") : QStringView(u"id");
    QCOMPARE(FindElementWithAttribute(page, name, value), qsizetype(tag));
    if (tag >= 0)
        QCOMPARE(FindElementWithAttribute(page, name, value, tag + 1), qsizetype(-1));
}

// ElementAt needs a "<" at the index and pairs nested same-name tags regardless of case, so "<UL>"
// at 1 ends at the outer "</ul>". ElementAround at 7, inside "<li", gives the whole enclosing li
// with its nested list.
void TestMarkupScanner::elementAt() {
    const FoldedPage page(QString("x<UL><li>a<ul><li>b</li></ul></li></ul>y<"));
    QCOMPARE(ElementAt(page, 1).text.toString(), QString("<UL><li>a<ul><li>b</li></ul></li></ul>"));
    QCOMPARE(ElementAround(page, 7).text.toString(), QString("<li>a<ul><li>b</li></ul></li>"));
    // Index 0 is text, the last index is a lone "<" that opens nothing, and -1 lies outside the
    // text; each gives an empty element.
    QCOMPARE(ElementAt(page, 0).size(), 0);
    QCOMPARE(ElementAt(page, page.text().size() - 1).size(), 0);
    QCOMPARE(ElementAt(page, -1).size(), 0);
}

QTEST_GUILESS_MAIN(TestMarkupScanner)
#include "test_markup_scanner.moc"

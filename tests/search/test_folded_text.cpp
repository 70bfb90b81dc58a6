/*
 * Checks the FoldedText scans against plain references. The element, prefix, removal and search
 * scans each run on thousands of texts drawn from a fixed set of markup fragments, and each result
 * must equal what the web text helpers or a direct QString scan give. A FoldedText pairs a text
 * with its AsciiLower copy. As cursorSteps shows, plain steps match without regard to case and
 * return slices of the original text. Fixed seeds draw the same texts on every run, so a failure
 * repeats. AsciiLower, the Cursor steps and Trimmed are also checked directly on small inputs.
 */
#include "search/folded_text.h"
#include "web/text_helpers.h"

#include <QRandomGenerator>
#include <QtTest>

// The view-based element scans must give exactly what the text helpers give;
// they are checked against them on many generated texts full of near-misses.
namespace {
// The fragments are near-misses of tags ('<spanx', mixed-case closes, a lone '<'), entities split
// across fragments ('&#1' then '95;'), and the letters Ã and Â, so the scans often meet partial
// matches.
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

// Every test passes AsciiLower(text) as lower, keeping the pair consistent.
FoldedText Fold(const QString &text, const QString &lower) {
    return {text, lower};
}
} // namespace

class TestFoldedText : public QObject {
    Q_OBJECT
private slots:
    void elementScansMatchHelpers();
    void prefixedScansMatchHelpers();
    void removeAllMatchesHelper();
    void elementEndWithKnownLastCloseIsTheSame();
    void findInMatchesIndexOf();
    void findTagEdgeMatchesPlainScan();
    void findAnyOfMatchesPlainScan();
    void cleanupCandidatesMatchPlainScan();
    void asciiLowerFoldsOnlyAToZ();
    void cursorSteps();
    void trim_data();
    void trim();
};

void TestFoldedText::elementScansMatchHelpers() {
    QRandomGenerator random(4711);
    for (int round = 0; round < 3000; ++round) {
        // Rounds use 1 to 39 fragments. For each tag, both the whole element and its content must
        // match the helpers.
        const QString text = RandomMarkup(random, random.bounded(1, 40));
        const QString lower = AsciiLower(text);
        for (const QString tag : {"div", "li", "span", "b"}) {
            QCOMPARE(ElementText(Fold(text, lower), tag), ExtractElement(text, tag));
            QCOMPARE(ElementContent(Fold(text, lower), tag), ExtractElementContent(text, tag));
        }
    }
}

// The helpers get the text behind leading text and an opening '<tag ', so the prefixed scans must
// act as if that opening had already been read. Zero fragments test an empty rest.
void TestFoldedText::prefixedScansMatchHelpers() {
    QRandomGenerator random(815);
    for (int round = 0; round < 3000; ++round) {
        const QString text = RandomMarkup(random, random.bounded(0, 40));
        const QString lower = AsciiLower(text);
        for (const QString tag : {"div", "span"}) {
            QCOMPARE(PrefixedElementText(Fold(text, lower), tag),
                     ExtractElement("text<" + tag + " " + text, tag));
            QCOMPARE(PrefixedElementContent(Fold(text, lower), tag),
                     ExtractElementContent("sdf<" + tag + " " + text, tag));
        }
    }
}

void TestFoldedText::removeAllMatchesHelper() {
    QRandomGenerator random(99);
    const QStringList patterns = {"\u00c3",  "&atilde;", "&#195;", "\u00c2",
                                  "&acirc;", "&#194;",   "&#160;", "ab"};
    for (int round = 0; round < 3000; ++round) {
        // Appending 'aabb' makes the 'ab' pattern occur in every round.
        const QString original = RandomMarkup(random, random.bounded(0, 30)) + "aabb";
        for (const QString &pattern : patterns) {
            QString text = original;
            const QString expected = RemoveAllText(pattern, original);
            // The return value reports whether anything was removed, and text is changed in place
            // to the helper's result.
            QCOMPARE(RemoveAllFolded(text, pattern), expected != original);
            QCOMPARE(text, expected);
        }
    }
    // Removal repeats until no match remains. Taking '&#160;' out of '&#1&#160;60;x' joins a new
    // '&#160;', which is removed too, leaving 'x'.
    QString pieces = "&#1&#160;60;x";
    QVERIFY(RemoveAllFolded(pieces, u"&#160;"));
    QCOMPARE(pieces, QString("x"));
}

void TestFoldedText::elementEndWithKnownLastCloseIsTheSame() {
    QRandomGenerator random(12);
    for (int round = 0; round < 500; ++round) {
        const QString text = RandomMarkup(random, 200);
        const QString lower = AsciiLower(text);
        const FoldedText folded = Fold(text, lower);
        // Passing the last '</li' as a hint to ElementEnd must not change any end found from start
        // points spread through a 200-fragment text.
        const qsizetype lastClose = LastCloseOf(folded, u"li");
        QCOMPARE(lastClose, lower.lastIndexOf("</li"));
        for (qsizetype from = 0; from < text.size(); from += random.bounded(1, 15))
            QCOMPARE(ElementEnd(folded, from, u"li", lastClose), ElementEnd(folded, from, u"li"));
    }
}

void TestFoldedText::findInMatchesIndexOf() {
    QRandomGenerator random(2024);
    const QStringList needles = {"<",  "<l", "<li", "</li", "<li id=\"item", "&#160;",
                                 "aa", "\"", "x<",  "zzz",  "\u00c3",        "spanx"};
    for (int round = 0; round < 2000; ++round) {
        const QString text = RandomMarkup(random, random.bounded(0, 60));
        for (const QString &needle : needles) {
            // from can be text.size() itself, which covers a search starting at the very end;
            // indexOf gives -1 when nothing is found.
            const qsizetype from = random.bounded(qint64(text.size()) + 1);
            QCOMPARE(FindIn(text, needle, from), QStringView(text).indexOf(needle, from));
        }
    }
}

void TestFoldedText::findTagEdgeMatchesPlainScan() {
    QRandomGenerator random(77);
    for (int round = 0; round < 2000; ++round) {
        const QString lower = AsciiLower(RandomMarkup(random, random.bounded(0, 60)));
        for (const QString tag : {"li", "div", "span", "b"}) {
            const qsizetype from = random.bounded(qint64(lower.size()) + 1);
            const qsizetype open = lower.indexOf("<" + tag, from);
            const qsizetype close = lower.indexOf("</" + tag, from);
            // The expected edge is whichever of '<tag' or '</tag' comes first; the two can never
            // start at the same position. closing is checked only when an edge exists.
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

void TestFoldedText::findAnyOfMatchesPlainScan() {
    QRandomGenerator random(5);
    for (int round = 0; round < 2000; ++round) {
        const QString text = RandomMarkup(random, random.bounded(0, 60));
        const qsizetype from = random.bounded(qint64(text.size()) + 1);
        qsizetype expected = -1;
        for (qsizetype i = from; i < text.size() && expected < 0; ++i) {
            if (text[i] == u'&' || text[i] == u'\u00c3' || text[i] == u'\u00c2')
                expected = i;
        }
        QCOMPARE(FindAnyOf(text, u'&', u'\u00c3', u'\u00c2', from), expected);
    }
}

void TestFoldedText::cleanupCandidatesMatchPlainScan() {
    QRandomGenerator random(6);
    for (int round = 0; round < 2000; ++round) {
        // The appended '&a' is a cut-short entity at the very end. It must not count, because
        // neither '&at' nor '&ac' fits there.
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

void TestFoldedText::asciiLowerFoldsOnlyAToZ() {
    QString all;
    // The loop adds code units 0 through 0xfffe, including lone surrogates; only 'A' to 'Z' may
    // change.
    for (char16_t c = 0; c < 0xffff; ++c)
        all.append(QChar(c));
    // Every code unit, with the eight-at-a-time path and the tail loop both in play.
    QString expected = all;
    for (QChar &c : expected) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    QCOMPARE(AsciiLower(all), expected);
    // Offset 60 with lengths 0 to 19 gives short texts of every length from empty to 19.
    for (qsizetype length = 0; length < 20; ++length)
        QCOMPARE(AsciiLower(all.mid(60, length)), expected.mid(60, length));
}

void TestFoldedText::cursorSteps() {
    // Plain steps match without regard to case. Exact steps match the original case. A step that
    // finds nothing leaves the cursor where it was.
    const QString text = "<A HREF=\"x\">Go</A> <b>ebcTtl</b>";
    const QString lower = AsciiLower(text);
    Cursor c(Fold(text, lower));
    QVERIFY(c.has(u"href"));
    QVERIFY(!c.hasExact(u"href"));
    c.through(u"missing");
    QCOMPARE(c.rest().text, QStringView(text));
    // through stops one character into the match, so after 'HREF' the rest starts at 'REF'.
    c.through(u"href");
    QCOMPARE(c.rest().text.toString(), QString("REF=\"x\">Go</A> <b>ebcTtl</b>"));
    // before returns the text up to the match without moving. throughFirstOf includes the match's
    // first character.
    QCOMPARE(c.before(u"</a").text.toString(), QString("REF=\"x\">Go"));
    QCOMPARE(c.throughFirstOf(u"</a").text.toString(), QString("REF=\"x\">Go<"));
    QVERIFY(c.before(u"missing").text.isEmpty());
    // The original text has '</A' in upper case, so the exact search finds nothing and gives an
    // empty slice.
    QVERIFY(c.beforeExact(u"</a").text.isEmpty());
    // 'ebcttl' does not match the original 'ebcTtl' exactly, so the cursor stays put.
    c.throughExact(u"ebcttl");
    QCOMPARE(c.rest().text.toString(), QString("REF=\"x\">Go</A> <b>ebcTtl</b>"));
    c.throughExact(u"ebcTtl");
    QCOMPARE(c.rest().text.toString(), QString("bcTtl</b>"));

    Cursor whole(Fold(text, lower));
    // past moves over the whole match, unlike through.
    whole.past(u"href");
    QCOMPARE(whole.rest().text.toString(), QString("=\"x\">Go</A> <b>ebcTtl</b>"));
}

void TestFoldedText::trim_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Trimmed drops ASCII blanks and control characters at both ends but keeps the no-break space;
    // an all-blank text becomes empty.
    QTest::newRow("blanks and controls") << " \t\x01 a b\r\n"
                                         << "a b";
    QTest::newRow("no-break space stays") << "\u00a0a\u00a0"
                                          << "\u00a0a\u00a0";
    QTest::newRow("all blank") << " \t "
                               << "";
}

void TestFoldedText::trim() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(Trimmed(text), expected);
}

QTEST_GUILESS_MAIN(TestFoldedText)
#include "test_folded_text.moc"

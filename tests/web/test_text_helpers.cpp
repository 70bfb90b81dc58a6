/*
 * Checks the text helpers used to pull values out of web markup against hand-traced expected
 * values and, for the scanning helpers, against the step-by-step versions from the reference
 * scanner. Most tests are Qt data-driven pairs: the _data slot adds named rows, and QtTest runs
 * the slot of the same name once per row, fetching the columns by the names given to addColumn.
 * Two slots instead feed many seeded random texts to both versions and require equal results.
 * Because the seeds are fixed, any input where the versions differ fails the same way on every
 * run.
 */
#include "web/text_helpers.h"

#include "web/cell_markup.h"

#include "support/reference_scanner.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Builds a text of 0 to maxLength characters inclusive, since bounded takes an exclusive upper
// limit. Each character is drawn by index from alphabet, which must not be empty. The generator is
// passed by reference so that successive calls continue one seeded sequence.
QString RandomText(QRandomGenerator &random, const QString &alphabet, int maxLength) {
    QString text;
    const int length = random.bounded(maxLength + 1);
    for (int i = 0; i < length; ++i)
        text += alphabet[random.bounded(alphabet.size())];
    return text;
}

} // namespace

class TestTextHelpers : public QObject {
    Q_OBJECT
private slots:
    // Pos and LastPos give 1-based positions, with 0 for no match: in "a</b></c" the two "</"
    // start at characters 2 and 6. Matching is case-sensitive. An empty pattern gives 0 for the
    // first position and the text's length for the last, as the row with 0 and 3 shows.
    void positions_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("closing markers") << "</"
                                         << "a</b></c" << 2 << 6;
        QTest::newRow("absent") << "x"
                                << "a</b></c" << 0 << 0;
        QTest::newRow("case matters") << "A"
                                      << "abc" << 0 << 0;
        QTest::newRow("at both ends") << "ab"
                                      << "abxab" << 1 << 4;
        // LastPos finds a match that overlaps an earlier one: "aa" in "aaa" starts at 1 and again
        // at 2.
        QTest::newRow("overlapping") << "aa"
                                     << "aaa" << 1 << 2;
        QTest::newRow("longer than the text") << "abcd"
                                              << "abc" << 0 << 0;
        QTest::newRow("empty text") << "a"
                                    << "" << 0 << 0;
        QTest::newRow("empty pattern") << ""
                                       << "abc" << 0 << 3;
        QTest::newRow("both empty") << ""
                                    << "" << 0 << 0;
    }
    void positions() {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(int, first);
        QFETCH(int, last);
        QCOMPARE(Pos(pattern, text), first);
        QCOMPARE(LastPos(pattern, text), last);
    }

    // Only A to Z are lowered. "@" and "[" sit just outside that range in ASCII, and the non-ASCII
    // letters keep their case, so the length never changes.
    void asciiLowerKeepsLengthAndOtherLetters() {
        const QString text = QString::fromUtf8("AbZ\xc3\x89\xc3\x96[@");
        QCOMPARE(AsciiLower(text), QString::fromUtf8("abz\xc3\x89\xc3\x96[@"));
    }

    // The element runs from the first "<" plus tag, found without regard to case, to the closing
    // marker that balances it. The rows show nested openings of the same tag being balanced before
    // the cut is made, and later elements are never reached.
    void extractElement_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("element");
        QTest::newRow("nested, later element ignored")
            << "x<div a>1<div>2</div>3</div>y<div>z</div>"
            << "div"
            << "<div a>1<div>2</div>3</div>";
        QTest::newRow("no opening marker after the inner element") << "x<div>1<div>2</div>yy</div>z"
                                                                   << "div"
                                                                   << "<div>1<div>2</div>yy</div>";
        QTest::newRow("case ignored, letters kept") << "A<DIV>x</DIV>"
                                                    << "div"
                                                    << "<DIV>x</DIV>";
        // Without an opening marker the scan starts at the text's first character, and a "<" is
        // still put in front: "ab</div>cd" gives "<ab</div>".
        QTest::newRow("no opening marker") << "ab</div>cd"
                                           << "div"
                                           << "<ab</div>";
        QTest::newRow("three levels") << "<ul><li>a<ul><li>b<ul></ul></li></ul></li></ul>tail"
                                      << "ul"
                                      << "<ul><li>a<ul><li>b<ul></ul></li></ul></li></ul>";
        // Nothing is required after the tag name in the opening marker, so "<br" also counts as an
        // opening of b. The single "</b>" then cannot balance both openings, and the result runs
        // to the end of the text.
        QTest::newRow("prefix marker counts <br> as an opening") << "<br><b>x</b>"
                                                                 << "b"
                                                                 << "<br><b>x</b>";
        QTest::newRow("element at the very start") << "<td>1</td><td>2</td>"
                                                   << "td"
                                                   << "<td>1</td>";
        QTest::newRow("closing tag at the very end") << "<p>x</p"
                                                     << "p"
                                                     << "<p>x</p";
        // Without a closing marker the result is "<" and at most five more characters, one fewer
        // than the six of "</div>". So "<div>abc" gives "<div>a", "x<div" has only "div" left to
        // add, and an empty text still yields "<".
        QTest::newRow("no closing marker") << "<div>abc"
                                           << "div"
                                           << "<div>a";
        QTest::newRow("only an opening marker at the end") << "x<div"
                                                           << "div"
                                                           << "<div";
        QTest::newRow("empty html") << ""
                                    << "div"
                                    << "<";
    }
    // Each row must hold for both ExtractElement and ReferenceExtractElement, which ties the fast
    // version and the step-by-step version to one set of expected values.
    void extractElement() {
        QFETCH(QString, html);
        QFETCH(QString, tag);
        QFETCH(QString, element);
        QCOMPARE(ExtractElement(html, tag), element);
        QCOMPARE(ReferenceExtractElement(html, tag), element);
    }

    // The content lies between the end of the opening tag, attributes included in that tag, and
    // the closing tag that balances it. With no opening tag the input comes back as it was; with
    // no closing tag the result is empty.
    void extractElementContent_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("content");
        QTest::newRow("cell") << "<td class=x><b>7</b></td>"
                              << "td"
                              << "<b>7</b>";
        QTest::newRow("tag absent: input unchanged") << "<td>1</td>"
                                                     << "tr"
                                                     << "<td>1</td>";
        // The inner pair is balanced first, so the content stops at the second "</div>" and the
        // next element is not read.
        QTest::newRow("nested same tags") << "<div><div>in</div>out</div><div>next</div>"
                                          << "div"
                                          << "<div>in</div>out";
        QTest::newRow("upper-case markup") << "<TD>5</TD>"
                                           << "td"
                                           << "5";
        QTest::newRow("no closing marker: empty") << "<td>abc"
                                                  << "td"
                                                  << "";
        QTest::newRow("empty element") << "<b></b>"
                                       << "b"
                                       << "";
    }
    void extractElementContent() {
        QFETCH(QString, html);
        QFETCH(QString, tag);
        QFETCH(QString, content);
        QCOMPARE(ExtractElementContent(html, tag), content);
        QCOMPARE(ReferenceExtractElementContent(html, tag), content);
    }

    // CleanTrim drops blanks, controls, the no-break space and Latin-1 letters from the front, but
    // only blanks and controls from the end, so a trailing no-break space survives. A letter above
    // the Latin-1 range ends the front scan and is kept.
    void cleanTrim_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("no-break space in front") << QString(QChar(0xA0)) + "abc "
                                                 << "abc";
        QTest::newRow("accented first letter lost") << QString::fromUtf8("\xc3\xa9"
                                                                         "cole")
                                                    << "cole";
        QTest::newRow("trailing no-break space kept")
            << "abc" + QString(QChar(0xA0)) << "abc" + QString(QChar(0xA0));
        QTest::newRow("control characters trimmed") << "\t a b \r\n"
                                                    << "a b";
        QTest::newRow("only Latin-1 letters") << QString::fromUtf8("\xc3\xa9\xc3\xbf") << "";
        QTest::newRow("only spaces") << "   "
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("letter past Latin-1 kept") << QString::fromUtf8("\xc4\x81x") // U+0101
                                                  << QString::fromUtf8("\xc4\x81x");
    }
    void cleanTrim() {
        QFETCH(QString, text);
        QFETCH(QString, cleaned);
        QCOMPARE(CleanTrim(text), cleaned);
    }

    // TagText takes each run that starts after a ">" and ends at the next "<", cleans the run, and
    // joins the runs with nothing between them. Text before the first ">", and a final run with no
    // "<" after it, are dropped. A text with neither marker comes back whole.
    void tagText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("link") << "<a href=x>Title</a>"
                              << "Title";
        QTest::newRow("text before the first tag dropped") << "Price: <b>5</b>"
                                                           << "5";
        QTest::newRow("no markup") << "abc"
                                   << "abc";
        QTest::newRow("lone >") << "x > y"
                                << "";
        QTest::newRow("neighbouring elements join") << "<b>New</b> <i>Item</i>"
                                                    << "NewItem";
        // Runs are cleaned one by one, so " 1 " and "\t2" lose their blanks, and the empty runs
        // between "</td>" and "<td>" add nothing.
        QTest::newRow("runs are cleaned") << "<td> 1 </td><td>\t2</td>"
                                          << "12";
        // Every ">" starts a run, even one inside an earlier run. In "a>b>c<d" the first ">" gives
        // "b>c" and the second gives "c" again, which makes "b>cc".
        QTest::newRow("stray > inside a run") << "a>b>c<d"
                                              << "b>cc";
        QTest::newRow("text after the last tag dropped") << "<b>x</b>tail"
                                                         << "x";
        QTest::newRow("empty") << ""
                               << "";
    }
    void tagText() {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(TagText(text), result);
    }

    // StripTags removes one piece per round, from the first "<" to the first ">" after it. It
    // stops once the text's first ">" comes before its first "<", or once a "<" has no ">" after
    // it; in those cases the text is returned as it stands.
    void stripTags_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stripped");
        QTest::newRow("tags removed, text kept") << "<b>5</b> bids"
                                                 << "5 bids";
        QTest::newRow("stray > first: unchanged") << "5 > 3 <b>x</b>"
                                                  << "5 > 3 <b>x</b>";
        // Once "<b>" and "</b>" are gone, the ">" after z is the first ">" and it precedes the "<"
        // of "<q", so the scan stops with both left in place.
        QTest::newRow("stray > after some tags") << "x<b>y</b>z>w<q"
                                                 << "xyz>w<q";
        QTest::newRow("unclosed tag") << "a<b"
                                      << "a<b";
        QTest::newRow("lone >") << "a>b"
                                << "a>b";
        QTest::newRow("attributes") << "<a href=\"x\">T</a>"
                                    << "T";
        // Ten bare tags: after round 7 the text ("<i><j>") is shorter than
        // 7 characters and the loop ends with two tags left.
        QTest::newRow("round bound") << "<a><b><c><d><e><f><g><h><i><j>"
                                     << "<i><j>";
        QTest::newRow("round bound not reached") << "<a>1<b>2<c>3<d>4"
                                                 << "1234";
        QTest::newRow("empty") << ""
                               << "";
    }
    // The same rows bind StripTags and ReferenceStripTags, the round bound included.
    void stripTags() {
        QFETCH(QString, text);
        QFETCH(QString, stripped);
        QCOMPARE(StripTags(text), stripped);
        QCOMPARE(ReferenceStripTags(text), stripped);
    }

    // DecodeEntities turns "&#39;" into an apostrophe and, without regard to case, "&lt;" and
    // "&gt;" into angle brackets. It also adds a blank after every "/" and turns every ":" into
    // "-". Other references stay as written.
    void decodeEntities_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("all kinds") << "Tom&#39;s 1/2 Size: M"
                                   << "Tom's 1/ 2 Size- M";
        QTest::newRow("case ignored") << "&LT;b&Gt;"
                                      << "<b>";
        // The slash gets its blank while it still follows "&lt;", so the decoded closing tag reads
        // "</ b>" rather than "</b>".
        QTest::newRow("slash spaced before the tag appears") << "&lt;/b&gt;"
                                                             << "</ b>";
        QTest::newRow("other entities kept") << "&amp;&quot;"
                                             << "&amp;&quot;";
        QTest::newRow("empty") << ""
                               << "";
        // Long runs of "&" without ";" are read once (each "&" looked ahead
        // to the end made 200,000 of them take 1.6 s).
        QTest::newRow("200,000 & then a reference")
            << QString(200000, u'&') + "&lt;" << QString(200000, u'&') + "<";
    }
    void decodeEntities() {
        QFETCH(QString, text);
        QFETCH(QString, decoded);
        QCOMPARE(DecodeEntities(text), decoded);
    }

    // ReplaceAll matches with ASCII letters folded in both text and pattern. It replaces each
    // match in one left-to-right pass and resumes after the match, so "aaa" with "aa" gives "Xa",
    // and an inserted replacement is never matched again. An empty pattern leaves the text alone.
    void replaceAll_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("result");
        QTest::newRow("case ignored") << "a<BR>b<br>c"
                                      << "<br>"
                                      << " "
                                      << "a b c";
        QTest::newRow("pattern case ignored too") << "a<br>b"
                                                  << "<BR>"
                                                  << "|"
                                                  << "a|b";
        QTest::newRow("one left-to-right scan") << "aaa"
                                                << "aa"
                                                << "X"
                                                << "Xa";
        QTest::newRow("replacement not rescanned") << "ab"
                                                   << "a"
                                                   << "aa"
                                                   << "aab";
        QTest::newRow("empty replacement deletes") << "x&nbsp;y&NBSP;"
                                                   << "&nbsp;"
                                                   << ""
                                                   << "xy";
        QTest::newRow("empty pattern") << "abc"
                                       << ""
                                       << "x"
                                       << "abc";
        QTest::newRow("only ASCII letters fold")
            << QString::fromUtf8("\xc3\x89") << QString::fromUtf8("\xc3\xa9") << "x"
            << QString::fromUtf8("\xc3\x89");
        QTest::newRow("at both ends") << "abxab"
                                      << "ab"
                                      << "-"
                                      << "-x-";
    }
    void replaceAll() {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(QString, result);
        QCOMPARE(ReplaceAll(text, pattern, replacement), result);
    }

    // RemoveAllText keeps removing until no match is left, so a removal that brings two pieces
    // together removes the new match too. In "aabb", dropping the middle "ab" joins "a" and "b"
    // into another "ab", and nothing remains. Matching ignores ASCII case, and an empty pattern
    // changes nothing.
    void removeAllText_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("pieces that meet are removed") << "ab"
                                                      << "aabb"
                                                      << "";
        QTest::newRow("case ignored") << "ab"
                                      << "xAaBby"
                                      << "xy";
        QTest::newRow("upper-case pattern") << "AB"
                                            << "xaby"
                                            << "xy";
        // Taking the first "aba" leaves "baba", and taking that "aba" leaves "b".
        QTest::newRow("self-overlapping pattern") << "aba"
                                                  << "abababa"
                                                  << "b";
        QTest::newRow("absent") << "zz"
                                << "abc"
                                << "abc";
        QTest::newRow("empty pattern") << ""
                                       << "abc"
                                       << "abc";
        QTest::newRow("empty text") << "ab"
                                    << ""
                                    << "";
        QTest::newRow("whole text") << "<br>"
                                    << "<BR>"
                                    << "";
    }
    // Both the function and ReferenceRemoveAllText answer to these rows.
    void removeAllText() {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(RemoveAllText(pattern, text), result);
        QCOMPARE(ReferenceRemoveAllText(pattern, text), result);
    }

    // Fixed seeds make every run draw the same 4000 cases, so a mismatch repeats. The alphabet
    // holds both cases of "d", slashes and doubled angle brackets. Both "d" and "div" are tried as
    // tags because one is a prefix of the other. Patterns of 0 to 3 letters use only a and b,
    // while the texts add "c", which no pattern can match.
    void scansMatchTheStepByStepRules() {
        QRandomGenerator random(20240517);
        const QString markup = "<<>>//dDiv a";
        for (int i = 0; i < 4000; ++i) {
            const QString text = RandomText(random, markup, 24);
            QCOMPARE(StripTags(text), ReferenceStripTags(text));
            QCOMPARE(TagText(text), ReferenceTagText(text));
            QCOMPARE(ExtractElement(text, "d"), ReferenceExtractElement(text, "d"));
            QCOMPARE(ExtractElement(text, "div"), ReferenceExtractElement(text, "div"));
            QCOMPARE(ExtractElementContent(text, "div"),
                     ReferenceExtractElementContent(text, "div"));
            const QString pattern = RandomText(random, "aAbB", 3);
            const QString letters = RandomText(random, "aAbBc", 24);
            QCOMPARE(RemoveAllText(pattern, letters), ReferenceRemoveAllText(pattern, letters));
        }
    }

    // ProgramMarkup reads every "<" once; it gives what reading each "<"
    // forward to its tag's end gave, on texts made of the pieces of tags.
    void programMarkupMatchesTheStepByStepRules() {
        // Texts are 0 to 39 pieces drawn from tag fragments, attribute words, quotes, reference
        // fragments, a control and a non-ASCII character, so tag starts, quotes and references
        // meet in many orders.
        QRandomGenerator random(20250311);
        const QStringList pieces = {
            "<", ">", "</",  "/",  "a",    "b",     "i",    "u",     "font",         "br",
            "x", " ", "\t",  "=",  "\"",   "'",     "href", "color", "https://e.x/", "red",
            "&", ";", "amp", "#1", "\x01", "\u00e9"};
        for (int i = 0; i < 20000; ++i) {
            QString text;
            const int length = random.bounded(40);
            for (int k = 0; k < length; ++k)
                text += pieces[random.bounded(pieces.size())];
            QCOMPARE(ProgramMarkup(text), ReferenceProgramMarkup(text));
        }
    }

    // Trimmed and TrimView drop blanks and control characters at both ends, but unlike CleanTrim
    // they keep the no-break space. TrimView's result is compared as a view, so both must cut the
    // same span.
    void trim_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blanks and controls") << " \t\x01 a b\r\n"
                                             << "a b";
        QTest::newRow("no-break space stays") << "\u00a0a\u00a0"
                                              << "\u00a0a\u00a0";
        QTest::newRow("all blank") << " \t "
                                   << "";
    }
    void trim() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Trimmed(text), expected);
        QCOMPARE(TrimView(text), QStringView(expected));
    }

    // Every carriage return and line feed is removed, in any order and at either end, so "\n\r"
    // and a lone trailing "\r" go just as "\r\n" does.
    void stripLineBreaks() {
        QCOMPARE(StripLineBreaks("a\r\nb\n\rc\rd\ne\r"), QString("abcde"));
        QCOMPARE(StripLineBreaks(""), QString(""));
    }
    // A cell reduced to what it shows: tags out first, then references decoded,
    // so an escaped "<" never turns into a tag and a real tag never stays.
    void shownText_data() {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("shown");
        QTest::newRow("escaped title in a link")
            << "<a href=\"https://www.ebay.com/itm/1\">Lamp shades &lt;set&gt; of 3</a>"
            << "Lamp shades <set> of 3";
        QTest::newRow("escaped tag is not removed") << "&lt;b&gt;bold&lt;/b&gt;"
                                                    << "<b>bold</b>";
        QTest::newRow("real tags removed") << "<b>Buy It</b> <font color=\"#FF0000\">Now</font>"
                                           << "Buy It Now";
        // References are decoded in one pass, so the "&lt;" produced from "&amp;lt;" stays as
        // written.
        QTest::newRow("decoded once") << "&amp;lt;"
                                      << "&lt;";
        QTest::newRow("quote and apostrophe") << "&quot;a&quot; &#39;b&apos;"
                                              << "\"a\" 'b'";
        // Numeric references may be decimal, or hexadecimal with "x" in either case.
        QTest::newRow("numbers") << "&#233;&#xE9;&#X20ac;"
                                 << QString::fromUtf8("\xc3\xa9\xc3\xa9\xe2\x82\xac");
        QTest::newRow("beyond the basic plane")
            << "&#128512;" << QString::fromUtf8("\xf0\x9f\x98\x80");
        QTest::newRow("named letters") << "Caf&eacute; &pound;5 &euro;"
                                       << QString::fromUtf8("Caf\xc3\xa9 \xc2\xa3"
                                                            "5 \xe2\x82\xac");
        // "&nbsp;" shows as a plain blank, not as a no-break space.
        QTest::newRow("non-breaking space as blank") << "a&nbsp;b"
                                                     << "a b";
        QTest::newRow("unknown name stays") << "AT&T &bogus; &;"
                                            << "AT&T &bogus; &;";
        // References to character 0, to a surrogate, past the last Unicode code point, or with a
        // sign stay as written rather than producing a character.
        QTest::newRow("no character 0 or surrogate") << "&#0;&#xD800;&#x110000;&#-5;"
                                                     << "&#0;&#xD800;&#x110000;&#-5;";
        QTest::newRow("reference without semicolon stays") << "&amp &lt"
                                                           << "&amp &lt";
        QTest::newRow("plain") << "$12.50"
                               << "$12.50";
        // Long runs of "&" without ";": each "&" is looked at once.
        QTest::newRow("200,000 & without ;") << QString(200000, u'&') << QString(200000, u'&');
        QTest::newRow("200,000 & before references")
            << QString(200000, u'&') + "&amp;&#233;&bogus;"
            << QString(200000, u'&') + QString::fromUtf8("&\xc3\xa9&bogus;");
        // The "&" whose name would run to a far ";" is left as written, and the "&lt;" after it is
        // still decoded.
        QTest::newRow("& and a far ;") << "&a" + QString(100000, u'&') + "x;&lt;"
                                       << "&a" + QString(100000, u'&') + "x;<";
    }
    void shownText() {
        QFETCH(QString, markup);
        QFETCH(QString, shown);
        QCOMPARE(ShownText(markup), shown);
    }

    // Page text placed into markup shows as the same text and adds no tag.
    void escapedPageText_data() {
        // Page text is decoded first, and then "<", ">", "&" and the double quote are escaped. A
        // reference already in the text is therefore not escaped twice, and "/" is left bare.
        QTest::addColumn<QString>("pageText");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("encoded image") << "&lt;img src=&#47;etc&#47;hostname&gt;"
                                       << "&lt;img src=/etc/hostname&gt;";
        QTest::newRow("raw less-than") << "5 < 6 & \"x\""
                                       << "5 &lt; 6 &amp; &quot;x&quot;";
        QTest::newRow("ampersand kept as one") << "Tom &amp; Jerry"
                                               << "Tom &amp; Jerry";
    }
    void escapedPageText() {
        QFETCH(QString, pageText);
        QFETCH(QString, escaped);
        QCOMPARE(EscapedPageText(pageText), escaped);
        // Round trip: ShownText of the escaped form must equal the decoded page text, which holds
        // only if no escaped character is read back as markup.
        QCOMPARE(ShownText(escaped), DecodeHtmlEntities(pageText));
    }
};

// QTEST_GUILESS_MAIN supplies a main with a QCoreApplication. The moc file included after it
// carries the slot tables QtTest uses to find each test.
QTEST_GUILESS_MAIN(TestTextHelpers)
#include "test_text_helpers.moc"

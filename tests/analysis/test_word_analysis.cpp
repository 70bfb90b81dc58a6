/*
 * Checks RunWordCount, which splits the linked titles of a hot items or hit counts grid into words
 * and fills the words_ grid. Each word row gets its occurrences and the summed bids, hits, sold or
 * views counts, each with its ratio to the occurrences. The helpers build source grids in the
 * column layouts the run reads, and run bundles the scripted dialogs, abort flag, status panels
 * and a busy recorder into a WordCountContext. init resets that state before every test; a run
 * over a words grid that already holds data first asks DiscardDataQuestion, whose answer such
 * tests queue. TitleWords and RatioText are also checked on their own.
 */
#include "analysis/hit_counter.h"
#include "analysis/word_analysis.h"
#include "base/abort_flag.h"
#include "base/status_panels.h"
#include "search/hot_table.h"
#include "support/scripted_dialogs.h"
#include "tables/grid.h"

#include <QtTest>

namespace {
// Titles are read from inside a link; text outside one yields no words.
QString Link(const QString &title) {
    return "<a href=\"http://www.ebay.com/itm/1\">" + title + "</a>";
}

// A hot items table of (bids, title) rows.
void FillHot(Grid &table, const QList<QPair<QString, QString>> &rows) {
    // The status panels are thrown away; SetHotGrid gives the grid its current-listing captions.
    StatusPanels status(HotPanelCount);
    SetHotGrid(table, status, ListingKind::Current);
    int item = 100;
    for (const auto &[bids, title] : rows)
        table.appendDataRow({bids, QString::number(++item), "$1", "-", "-", "1h", Link(title)});
}

// A hit counts table of (hits, bids, title) rows.
void FillHits(Grid &table, const QList<QStringList> &rows) {
    // Eight columns: Hits before the seven current-listing captions.
    table.resetToEmpty(8);
    table.setCaptions(QStringList{"Hits"} + HotHeaders(ListingKind::Current));
    int item = 100;
    for (const QStringList &r : rows)
        table.appendDataRow(
            {r[0], r[1], QString::number(++item), "$1", "-", "-", "1h", Link(r[2])});
}

// Rows of (hits, bids, title, sold) as a nine-column hot items table, or in
// hits mode as its hit counts table; "" for a sold cell leaves the table in
// its seven-column form of older files.
void FillWithSold(Grid &table, WordMode mode, const QList<QStringList> &rows, bool soldColumn) {
    // The current headers carry the Sold column and the one after it; without soldColumn, the
    // completed headers give the older seven-column form that has no Sold column.
    QStringList captions = HotHeaders(soldColumn ? ListingKind::Current : ListingKind::Completed);
    if (mode == WordMode::Hits)
        captions.prepend("Hits");
    table.resetToEmpty(int(captions.size()));
    table.setCaptions(captions);
    int item = 100;
    for (const QStringList &r : rows) {
        // r[1] is bids and r[2] the title; r[3] goes to the Sold column and "7" to the column
        // after it, and r[0], the hits, is put first only in hits mode.
        QStringList row = {r[1], QString::number(++item), "$1", "-", "-", "1h", Link(r[2])};
        if (soldColumn)
            row << r[3] << "7";
        if (mode == WordMode::Hits)
            row.prepend(r[0]);
        table.appendDataRow(row);
    }
}

// Row 0 holds the captions and is skipped.
QList<QStringList> DataRows(const Grid &table) {
    QList<QStringList> rows;
    for (int r = 1; r < table.rows(); ++r)
        rows.append(table.row(r));
    return rows;
}
} // namespace

// The fields are shared by every test and reset in init; words_ is the grid every run writes to.
class TestWordAnalysis : public QObject {
    Q_OBJECT
private slots:
    void init();
    void titleWords_data();
    void titleWords();
    void ratioText_data();
    void ratioText();
    void ratioIgnoresLocale();
    void normalMode();
    void hitsMode();
    void countsThatAreNoNumbers();
    void zeroRatioFirstRowIsNotOverwritten();
    void alphabeticalWithoutCase();
    void sortsNumericallyByEveryColumn();
    void emptySource_data();
    void emptySource();
    void noWords();
    void declinedKeepsTable();
    void abortLeavesTableEmpty_data();
    void abortLeavesTableEmpty();
    void statusText();
    void soldWeighting_data();
    void soldWeighting();
    void noSoldColumn_data();
    void noSoldColumn();
    void viewsWeighting();

private:
    WordCountOutcome run(const Grid &source, WordMode mode);

    AbortFlag abort_;
    ScriptedDialogs dialogs_;
    StatusPanels status_{WordPanelCount};
    Grid words_;
    // One entry per busy callback, in order.
    QList<bool> busy_;
};

void TestWordAnalysis::init() {
    abort_.reset();
    dialogs_.messages.clear();
    dialogs_.answers.clear();
    busy_.clear();
    // Normal mode gives the words grid its four captions, so each test starts with an empty grid
    // and no discard question.
    SetWordGrid(words_, status_, WordMode::Normal);
}

WordCountOutcome TestWordAnalysis::run(const Grid &source, WordMode mode) {
    // The busy callback appends each state, so a run shows as true followed by false.
    WordCountContext ctx{dialogs_, abort_, status_, [this](bool busy) { busy_.append(busy); }};
    return RunWordCount(source, mode, words_, ctx);
}

void TestWordAnalysis::titleWords_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QStringList>("words");
    // Punctuation splits words, and Latin letters are lowercased.
    QTest::newRow("punctuation") << "<a href=\"x\">Lamp (NEW)!</a>" << QStringList{"lamp", "new"};
    QTest::newRow("digits") << Link("2016 Model") << QStringList{"2016", "model"};
    // A Latin letter outside ASCII splits like punctuation: "Café" gives "caf" and "crème" gives
    // "cr" and "me".
    QTest::newRow("latin-1 splits") << Link("Café crème") << QStringList{"caf", "cr", "me"};
    QTest::newRow("no-break space splits") << Link("a\u00A0b") << QStringList{"a", "b"};
    // Cyrillic words stay whole and keep their case.
    QTest::newRow("non-latin kept") << Link("Привет мир") << QStringList{"Привет", "мир"};
    QTest::newRow("symbols split")
        << Link("5/ 8\" x-ray_tube{}~") << QStringList{"5", "8", "x", "ray", "tube"};
    QTest::newRow("repeated blanks") << Link("  a   b  ") << QStringList{"a", "b"};
    // The closing tag is removed in any case, and the opening tag needs no quotes.
    QTest::newRow("closing tag any case") << "<A HREF=x>Red</A>" << QStringList{"red"};
    // Only the link's opening tag is cut off: inner tags are text like any other.
    QTest::newRow("inner markup is text")
        << "<a href=x><b>Red</b>Box</a>" << QStringList{"b", "red", "b", "box"};
    QTest::newRow("no link") << "Red lamp" << QStringList();
    QTest::newRow("empty link") << Link("") << QStringList();
    QTest::newRow("only punctuation") << Link("!!! ---") << QStringList();
    // A trailing "<" counts as a separator, not as part of "lamp".
    QTest::newRow("completed table title") << Link("Nice lamp<") << QStringList{"nice", "lamp"};
    // Escaped page text counts as the words it shows: no "lt", "gt" or "amp".
    QTest::newRow("escaped title") << Link("Lamp shades &lt;set&gt; of 3 &amp; more")
                                   << QStringList{"lamp", "shades", "set", "of", "3", "more"};
    // Entities are decoded before splitting: &iuml; becomes ï, which splits like é, and the
    // numeric ones give the Cyrillic "при".
    QTest::newRow("escaped letters")
        << Link("na&iuml;ve &#1087;&#1088;&#1080;") << QStringList{"na", "ve", "при"};
    // "&B;" is no entity, so "&" and ";" split like any punctuation.
    QTest::newRow("ampersand alone") << Link("R&B; lamp") << QStringList{"r", "b", "lamp"};
}

void TestWordAnalysis::titleWords() {
    QFETCH(QString, cell);
    QFETCH(QStringList, words);
    QCOMPARE(TitleWords(cell), words);
}

void TestWordAnalysis::ratioText_data() {
    QTest::addColumn<qint64>("sum");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << qint64(8) << qint64(2) << "4.00";
    // 1 / 8 = 0.125 rounds half away from zero to 0.13, and −1 / 8 to −0.13.
    QTest::newRow("half away from zero") << qint64(1) << qint64(8) << "0.13";
    // 107 / 40 is exactly 2.675, but the nearest double lies just below it, so rounding that
    // double would give 2.67; "2.68" needs the exact half to round up.
    QTest::newRow("half up 2.675") << qint64(107) << qint64(40) << "2.68";
    QTest::newRow("thirds") << qint64(5) << qint64(3) << "1.67";
    QTest::newRow("two thirds") << qint64(2) << qint64(3) << "0.67";
    QTest::newRow("zero") << qint64(0) << qint64(1) << "0.00";
    QTest::newRow("negative") << qint64(-1) << qint64(8) << "-0.13";
    // A sum beyond the 32-bit range keeps every digit.
    QTest::newRow("large") << qint64(999999999999LL) << qint64(1) << "999999999999.00";
}

void TestWordAnalysis::ratioText() {
    QFETCH(qint64, sum);
    QFETCH(qint64, count);
    QFETCH(QString, text);
    QCOMPARE(RatioText(sum, count), text);
}

void TestWordAnalysis::ratioIgnoresLocale() {
    // The default is restored before the comparison, so a failing QCOMPARE cannot leave the German
    // default, which writes a decimal comma, to later tests.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Grid hot;
    FillHot(hot, {{"5", "Red Lamp"}, {"2", "red box"}});
    QCOMPARE(run(hot, WordMode::Normal), WordCountOutcome::Done);
    QLocale::setDefault(before);
    // Row 3 is "red", with 5 + 2 = 7 bids over 2 occurrences; column 3 holds the ratio.
    QCOMPARE(words_.cell(3, 3), QString("3.50"));
}

void TestWordAnalysis::normalMode() {
    Grid hot;
    FillHot(hot, {{"5", "Red Lamp"}, {"3", "red box"}});
    QCOMPARE(run(hot, WordMode::Normal), WordCountOutcome::Done);
    QCOMPARE(words_.row(0),
             QStringList({"Word", "Occurrences in Title", "Bids Per Word", "Bids/Occurrences"}));
    // Rows are sorted by word; "red" has 5 + 3 = 8 bids over 2 occurrences, 4.00.
    QCOMPARE(DataRows(words_), (QList<QStringList>{{"box", "1", "3", "3.00"},
                                                   {"lamp", "1", "5", "5.00"},
                                                   {"red", "2", "8", "4.00"}}));
    // The busy callback comes once on and once off, and the progress bar is hidden afterwards.
    QCOMPARE(busy_, QList<bool>({true, false}));
    QVERIFY(!status_.progressVisible());
    QVERIFY(dialogs_.messages.isEmpty());
}

void TestWordAnalysis::hitsMode() {
    Grid hits;
    FillHits(
        hits,
        {{"-", "2", "lamp red"}, {"12", "-", "lamp blue"}, {"-", "-", "red"}, {"-", "4", "blue"}});
    QCOMPARE(run(hits, WordMode::Hits), WordCountOutcome::Done);
    QCOMPARE(words_.cols(), 6);
    QCOMPARE(words_.row(0).mid(4), QStringList({"Hits Per Word", "Hits/Occurrences"}));
    // Ratios divide by every occurrence, even where the count is "-": blue's 4 bids over 2
    // occurrences give 2.00, and red has no hits at all, so both its hit cells read "-".
    QCOMPARE(DataRows(words_), (QList<QStringList>{{"blue", "2", "4", "2.00", "12", "6.00"},
                                                   {"lamp", "2", "2", "1.00", "12", "6.00"},
                                                   {"red", "2", "2", "1.00", "-", "-"}}));
}

// Counts from a hand-edited table that are not whole numbers count as "-".
void TestWordAnalysis::countsThatAreNoNumbers() {
    Grid hits;
    // Only " 7 " among the hits and "+2" among the bids read as whole numbers; "abc", hex, "1.5",
    // "$3", an empty cell and the 20-digit overflow count as "-". Over 4 occurrences: 2 / 4 = 0.50
    // and 7 / 4 = 1.75.
    FillHits(hits, {{"abc", "1.5", "lamp"},
                    {"0x10", "$3", "lamp"},
                    {" 7 ", "+2", "lamp"},
                    {"99999999999999999999", "", "lamp"}});
    QCOMPARE(run(hits, WordMode::Hits), WordCountOutcome::Done);
    QCOMPARE(DataRows(words_), (QList<QStringList>{{"lamp", "4", "2", "0.50", "7", "1.75"}}));
}

// A word row whose ratio reads "0.00" and new words: each stays, once;
// without any count the ratio is "-" like the sum, never "0.00".
void TestWordAnalysis::zeroRatioFirstRowIsNotOverwritten() {
    Grid hot;
    // A bid of 0 gives "0" and "0.00", while "-" gives "-" in both cells.
    FillHot(hot, {{"-", "alpha"}, {"0", "beta"}, {"-", "gamma"}});
    QCOMPARE(run(hot, WordMode::Normal), WordCountOutcome::Done);
    QCOMPARE(DataRows(words_),
             (QList<QStringList>{
                 {"alpha", "1", "-", "-"}, {"beta", "1", "0", "0.00"}, {"gamma", "1", "-", "-"}}));
}

void TestWordAnalysis::alphabeticalWithoutCase() {
    Grid hot;
    // Six words: яблоко keeps its capital, and "10" and "9" count as words.
    FillHot(hot, {{"1", "Яблоко арбуз"}, {"1", "zebra Apple 10 9"}});
    QCOMPARE(run(hot, WordMode::Normal), WordCountOutcome::Done);
    const QStringList words = words_.column(0).mid(1);
    QCOMPARE(words.size(), 6);
    QVERIFY(words.indexOf("apple") < words.indexOf("zebra"));
    // Order ignores case: by code point Я (U+042F) comes before а (U+0430), yet "арбуз" comes
    // first.
    QVERIFY(words.indexOf("арбуз") < words.indexOf("Яблоко"));
}

void TestWordAnalysis::sortsNumericallyByEveryColumn() {
    Grid hot;
    FillHot(hot, {{"10", "2016 Model"}, {"9", "lamp"}, {"-", "box"}});
    QCOMPARE(run(hot, WordMode::Normal), WordCountOutcome::Done);
    // HotGridSortKeys makes cells that read as numbers sort by value.
    words_.setSortKeyMaker(HotGridSortKeys(words_));
    words_.sortByColumn(0, Qt::AscendingOrder);
    // "2016" sorts after the words, not before them as in character order.
    QCOMPARE(words_.column(0).mid(1), QStringList({"box", "lamp", "model", "2016"}));
    words_.sortByColumn(2, Qt::AscendingOrder);
    // 9 comes before 10 although "10" comes first as text, and "-" sorts first.
    QCOMPARE(words_.column(2).mid(1), QStringList({"-", "9", "10", "10"}));
}

void TestWordAnalysis::emptySource_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("message");
    QTest::newRow("normal") << int(WordMode::Normal)
                            << "There are no items in the Hot Items data table.\r\n";
    QTest::newRow("hits") << int(WordMode::Hits)
                          << "There are no items in the Hit Counts data table.\r\n";
}

void TestWordAnalysis::emptySource() {
    QFETCH(int, mode);
    QFETCH(QString, message);
    Grid filled;
    // The first run fills words_ so there is something to discard.
    FillHot(filled, {{"1", "kept"}});
    QCOMPARE(run(filled, WordMode::Normal), WordCountOutcome::Done);
    Grid empty;
    empty.resetToEmpty(8);
    dialogs_.answers.enqueue(true);
    // An eight-column grid with no data rows has no items in either mode.
    QCOMPARE(run(empty, WordMode(mode)), WordCountOutcome::NoItems);
    QCOMPARE(dialogs_.texts(), QStringList({DiscardDataQuestion("Word Counts"), message}));
    QCOMPARE(dialogs_.messages.last().icon, ScriptedDialogs::Icon::Error);
    // Even after the yes, the words grid keeps the earlier run's table.
    QCOMPARE(words_.cell(0, 1), QString("kept"));
}

void TestWordAnalysis::noWords() {
    Grid hot;
    FillHot(hot, {{"1", "!!!"}});
    // The second title has no link, so neither row yields a word.
    hot.appendDataRow({"2", "102", "$1", "-", "-", "1h", "no link here"});
    QCOMPARE(run(hot, WordMode::Normal), WordCountOutcome::NoWords);
    // Only this message appears: words_ was empty after init, so no discard question is asked.
    QCOMPARE(dialogs_.texts(), QStringList({"No words were found in the item titles."}));
    QVERIFY(!words_.hasData());
    // The grid keeps its four captions.
    QCOMPARE(words_.cols(), 4);
    QCOMPARE(busy_, QList<bool>({true, false}));
}

void TestWordAnalysis::declinedKeepsTable() {
    Grid hot;
    FillHot(hot, {{"1", "kept"}});
    QCOMPARE(run(hot, WordMode::Normal), WordCountOutcome::Done);
    FillHot(hot, {{"1", "other"}});
    // Answering no to the discard question stops the run.
    dialogs_.answers.enqueue(false);
    QCOMPARE(run(hot, WordMode::Normal), WordCountOutcome::Declined);
    QCOMPARE(words_.cell(0, 1), QString("kept"));
}

void TestWordAnalysis::abortLeavesTableEmpty_data() {
    QTest::addColumn<int>("abortAtRow");
    // At position 3 the stop comes while titles are still being read; 10 lies past the last title.
    QTest::newRow("while titles are read") << 3;
    // After the last title: the stop comes while the table is built.
    QTest::newRow("while the table is built") << 10;
}

void TestWordAnalysis::abortLeavesTableEmpty() {
    QFETCH(int, abortAtRow);
    Grid hot;
    QList<QPair<QString, QString>> rows;
    for (int i = 0; i < 10; ++i)
        rows.append({"1", "word" + QString::number(i)});
    FillHot(hot, rows);
    // The stop is requested from within the progress signal once the position equals abortAtRow.
    connect(&status_, &StatusPanels::progressChanged, this, [this, abortAtRow] {
        if (status_.progressPosition() == abortAtRow)
            abort_.requestStop();
    });
    QCOMPARE(run(hot, WordMode::Normal), WordCountOutcome::Aborted);
    // status_ outlives this test, so the connection is removed to keep the lambda from firing in
    // later tests.
    disconnect(&status_, nullptr, this, nullptr);
    QVERIFY(!words_.hasData());
    // A stopped run empties the grid, names "Stopped" in the phase panel, clears busy and hides
    // the progress bar.
    QCOMPARE(status_.text(WordPanelPhase), QString("Stopped"));
    QCOMPARE(busy_, QList<bool>({true, false}));
    QVERIFY(!status_.progressVisible());
}

void TestWordAnalysis::statusText() {
    // Drawing an empty grid gives a plain 0.
    WordGridDrawCell(words_, status_);
    QCOMPARE(status_.text(WordPanelTotal), QString("Total Words: 0"));
    Grid hot;
    FillHot(hot, {{"1", "a b c"}});
    run(hot, WordMode::Normal);
    WordGridDrawCell(words_, status_);
    // Once words exist the total, here 3 for a, b and c, is drawn in a red font tag.
    QCOMPARE(status_.text(WordPanelTotal),
             QString("Total Words: <font color=\"#FF0000\">3</font>"));
}

void TestWordAnalysis::soldWeighting_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QList<QStringList>>("words");
    const QStringList normal = {"Word",          "Occurrences in Title",
                                "Bids Per Word", "Bids/Occurrences",
                                "Sold Per Word", "Sold/Occurrences"};
    // "-" counts as no count given, as bids and hits "-" do.
    const QList<QStringList> rows = {
        {"-", "5", "Red Lamp", "1234"}, {"12", "3", "red box", "-"}, {"-", "-", "blue box", "6"}};
    // red: 8 bids / 2 = 4.00, and sold only from "Red Lamp", 1234 / 2 = 617.00; box: 3 bids / 2 =
    // 1.50 and 6 sold / 2 = 3.00; blue has "-" bids.
    QTest::newRow("bids and sold")
        << int(WordMode::Normal) << rows << normal
        << QList<QStringList>{{"blue", "1", "-", "-", "6", "6.00"},
                              {"box", "2", "3", "1.50", "6", "3.00"},
                              {"lamp", "1", "5", "5.00", "1234", "1234.00"},
                              {"red", "2", "8", "4.00", "1234", "617.00"}};
    // The hits columns come before the sold columns.
    QTest::newRow("bids, hits and sold of a hit counts table")
        << int(WordMode::Hits) << rows
        << QStringList{"Word",          "Occurrences in Title", "Bids Per Word", "Bids/Occurrences",
                       "Hits Per Word", "Hits/Occurrences",     "Sold Per Word", "Sold/Occurrences"}
        << QList<QStringList>{{"blue", "1", "-", "-", "-", "-", "6", "6.00"},
                              {"box", "2", "3", "1.50", "12", "6.00", "6", "3.00"},
                              {"lamp", "1", "5", "5.00", "-", "-", "1234", "1234.00"},
                              {"red", "2", "8", "4.00", "12", "6.00", "1234", "617.00"}};
    // With no sold count the sold cells read "-", not "0.00".
    QTest::newRow("no sold count at all")
        << int(WordMode::Normal) << QList<QStringList>{{"-", "2", "lamp", "-"}} << normal
        << QList<QStringList>{{"lamp", "1", "2", "2.00", "-", "-"}};
}

void TestWordAnalysis::soldWeighting() {
    QFETCH(int, mode);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QStringList, captions);
    QFETCH(QList<QStringList>, words);
    Grid source;
    FillWithSold(source, WordMode(mode), rows, true);
    // No busy callback is given, so nothing is recorded.
    WordCountContext ctx{dialogs_, abort_, status_, {}};
    // The second argument of WordWeights turns on weighting by sold.
    QCOMPARE(RunWordCount(source, WordWeights(WordMode(mode), true), words_, ctx),
             WordCountOutcome::Done);
    QCOMPARE(words_.row(0), captions);
    QCOMPARE(DataRows(words_), words);
    QVERIFY(dialogs_.messages.isEmpty());
}

void TestWordAnalysis::noSoldColumn_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("hot items table") << int(WordMode::Normal);
    QTest::newRow("hit counts table") << int(WordMode::Hits);
}

// A table of an older file has no Sold column: the run says so and the word
// counts table keeps what it held.
void TestWordAnalysis::noSoldColumn() {
    QFETCH(int, mode);
    Grid filled;
    FillHot(filled, {{"1", "kept"}});
    QCOMPARE(run(filled, WordMode::Normal), WordCountOutcome::Done);
    Grid old;
    // With soldColumn false the completed headers give a table without a Sold column.
    FillWithSold(old, WordMode(mode), {{"4", "1", "lamp", ""}}, false);
    QCOMPARE(old.cols(),
             mode == int(WordMode::Hits) ? CompletedHotColumnCount + 1 : CompletedHotColumnCount);
    // The discard question is answered yes, and only then does the missing column end the run.
    dialogs_.answers.enqueue(true);
    WordCountContext ctx{dialogs_, abort_, status_, {}};
    QCOMPARE(RunWordCount(old, WordWeights(WordMode(mode), true), words_, ctx),
             WordCountOutcome::NoSoldColumn);
    QCOMPARE(dialogs_.texts(),
             QStringList({DiscardDataQuestion("Word Counts"),
                          "This table has no Sold column: tables saved before it was added do "
                          "not hold it."}));
    QCOMPARE(dialogs_.messages.last().icon, ScriptedDialogs::Icon::Error);
    QCOMPARE(words_.cell(0, 1), QString("kept"));
    // Without the sold weighting the same table counts as before.
    dialogs_.answers.enqueue(true);
    // Without sold weighting the same old table counts normally.
    QCOMPARE(run(old, WordMode(mode)), WordCountOutcome::Done);
    QCOMPARE(words_.cell(0, 1), QString("lamp"));
}

// A hit counts table of today holds the item pages' views after the rows:
// the words are weighed by them as by hits. A table without them says so.
void TestWordAnalysis::viewsWeighting() {
    Grid hits;
    // HitCaptions builds the hit counts captions around the current headers.
    const QStringList captions = HitCaptions(HotHeaders(ListingKind::Current));
    hits.resetToEmpty(int(captions.size()));
    hits.setCaptions(captions);
    // The market columns stand between Watchers and the views.
    const QStringList market(6, "-");
    // Cells: hits, bids, item, price, two dashes, time, title, two further counts, the six market
    // cells and finally the views.
    hits.appendDataRow(
        QStringList{"-", "5", "101", "$1", "-", "-", "1h", Link("Red Lamp"), "2", "9"} + market +
        QStringList{"164"});
    hits.appendDataRow(
        QStringList{"7", "1", "102", "$1", "-", "-", "1h", Link("red box"), "-", "-"} + market +
        QStringList{"-"});
    hits.appendDataRow(QStringList{"-", "2", "103", "$1", "-", "-", "1h", Link("box"), "-", "-"} +
                       market + QStringList{"35"});
    WordCountContext ctx{dialogs_, abort_, status_, {}};
    // WordWeights(Hits, false, true) leaves sold weighting off and turns views weighting on.
    QCOMPARE(RunWordCount(hits, WordWeights(WordMode::Hits, false, true), words_, ctx),
             WordCountOutcome::Done);
    QCOMPARE(words_.row(0), (QStringList{"Word", "Occurrences in Title", "Bids Per Word",
                                         "Bids/Occurrences", "Hits Per Word", "Hits/Occurrences",
                                         "Views Per Word", "Views/Occurrences"}));
    // red: 5 + 1 = 6 bids / 2 = 3.00, 7 hits / 2 = 3.50 and 164 views / 2 = 82.00; box: 3 / 2 =
    // 1.50, 7 / 2 = 3.50 and 35 / 2 = 17.50.
    QCOMPARE(DataRows(words_),
             (QList<QStringList>{{"box", "2", "3", "1.50", "7", "3.50", "35", "17.50"},
                                 {"lamp", "1", "5", "5.00", "-", "-", "164", "164.00"},
                                 {"red", "2", "6", "3.00", "7", "3.50", "164", "82.00"}}));

    Grid older;
    // A FillHits table ends at the current-listing captions and so has no views column.
    FillHits(older, {{"4", "1", "lamp"}});
    dialogs_.answers.enqueue(true);
    QCOMPARE(RunWordCount(older, WordWeights(WordMode::Hits, false, true), words_, ctx),
             WordCountOutcome::NoViewsColumn);
    QCOMPARE(dialogs_.texts(),
             QStringList({DiscardDataQuestion("Word Counts"),
                          "This table has no Views (24 h) column: tables saved before it was "
                          "added do not hold it."}));
    // The grid still holds the previous run, whose first word is "box".
    QCOMPARE(words_.cell(0, 1), QString("box"));
}

QTEST_GUILESS_MAIN(TestWordAnalysis)
#include "test_word_analysis.moc"

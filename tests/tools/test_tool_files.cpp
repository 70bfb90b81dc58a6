/*
 * Exercises the research tools' file helpers and the category statistics with Qt Test. The areas
 * covered are per-site file names, the tab-indented tree file and its depth rules, caret-separated
 * record lists and how their bytes are decoded, the paired category/record write that replaces
 * both files or neither, and the mapping of tree nodes to record indexes. Further tests cover
 * parsing the category list file, reading an item count from a result page, and the figures a
 * clicked tree node shows. Each data-driven slot has a `_data` twin that adds the rows its QFETCH
 * lines read. Every test writes into the one temporary folder `dir_`, so a name written by one
 * test can still be there for a later one.
 */
#include "search/category_lists.h"
#include "search/search_address.h"
#include "tools/category_analysis.h"
#include "tools/category_list_file.h"
#include "tools/tool_files.h"
#include "web/site_categories.h"
#include "web/site_pages.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

// The research tools' data files, the category list file and the statistics
// a click on the category count tree shows.
class TestToolFiles : public QObject {
    Q_OBJECT
private slots:
    void siteFileNamesDifferPerSite();
    void treeRoundTrip();
    void treeDepthRules_data();
    void treeDepthRules();
    void dataListLines_data();
    void dataListLines();
    void malformedFilesLoadNothingOrFail_data();
    void malformedFilesLoadNothingOrFail();
    void listToolFilesAreWrittenTogether();
    void failedWriteKeepsBothOldFiles();
    void failedSecondCommitPutsTheFirstBack_data();
    void failedSecondCommitPutsTheFirstBack();
    void recordsForNodes_data();
    void recordsForNodes();
    void recordFieldsAndNames();
    void categoryListSkipsBadLines();
    void categoryListHonoursByteOrderMarks_data();
    void categoryListHonoursByteOrderMarks();
    void shippedCategoryListCoversEveryTopLevelCategory_data();
    void shippedCategoryListCoversEveryTopLevelCategory();
    void itemCounts_data();
    void itemCounts();
    void statistics_data();
    void statistics();
    void statisticsOfSubcategoryAndBadText();

private:
    // Writes a fixture file into `dir_` and returns its full path, or an empty string when the
    // file cannot be opened or fewer bytes than given were written.
    QString write(const QString &name, const QByteArray &bytes);
    // Made once for the whole test object and shared by all slots, so tests that reuse a file name
    // must remove or overwrite what an earlier test left.
    QTemporaryDir dir_;
};

QString TestToolFiles::write(const QString &name, const QByteArray &bytes) {
    const QString path = dir_.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

// If no two sites may share a data file, the set of generated names must be exactly as large as
// the site list; any collision shrinks the set.
void TestToolFiles::siteFileNamesDifferPerSite() {
    QSet<QString> names;
    for (const QString &site : AllSites())
        names.insert(SiteFileName(site, "/data/qdata/psdata.qdf"));
    QCOMPARE(names.size(), AllSites().size());
    // The site's dots are dropped and the result is put before the file name, while the folder
    // part stays where it was.
    QCOMPARE(SiteFileName(SiteUK, "/data/qdata/psdata.qdf"),
             QString("/data/qdata/ebaycouk_psdata.qdf"));
    // Belgium's two sites keep two sets of files.
    QCOMPARE(SiteFileName("befr.ebay.be", "psdata.qdf"), QString("befrebaybe_psdata.qdf"));
    // A bare file name without a folder gets the same prefix.
    QCOMPARE(SiteFileName("benl.ebay.be", "psdata.qdf"), QString("benlebaybe_psdata.qdf"));
    QCOMPARE(SiteFileName(SiteAU, "cats.qdf"), QString("ebaycomau_cats.qdf"));
}

// The nodes include markup with quotes and semicolons, a node with no text, and a child under that
// empty node. The saved file must reload to an identical list.
void TestToolFiles::treeRoundTrip() {
    const TreeLines nodes = {{0, "<b>All Categories</b>;;<b><font color=\"clRed\">3</font></b>"},
                             {1, "<b>1: Art</b>;<font color=\"clBlue\">550</font>;x"},
                             {2, "1: Paintings;1;2"},
                             {2, "2: Prints;3;1"},
                             {1, "second top"},
                             {0, ""},
                             {1, "child of an empty node"}};
    const QString path = dir_.filePath("round.qdf");
    QCOMPARE(SaveTreeFile(path, nodes), QString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("<b>All Categories</b>"));
    // A depth-2 node is written after two tabs, and every line ends with CR LF.
    QVERIFY(bytes.contains("\r\n\t\t1: Paintings;1;2\r\n"));
    // The last node's line is terminated too. The data-list rows below show that such a final line
    // end adds no extra line when read.
    QVERIFY(bytes.endsWith("\r\n"));
    TreeLines loaded;
    QVERIFY(LoadTreeFile(path, loaded));
    QCOMPARE(loaded, nodes);
}

// Each leading space or tab counts as one level. A line may be at most one level deeper than the
// line before it, but may climb any number of levels. The first line is top level whatever its
// indent. A jump stops parsing with false and keeps the lines read before it.
void TestToolFiles::treeDepthRules_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<QList<int>>("depths");
    QTest::addColumn<QStringList>("texts");
    // The indent is stripped from the node text, so " B" becomes depth 1 with text "B".
    QTest::newRow("one space is a child") << "A\r\n B\r\n"
                                          << true << QList<int>{0, 1} << QStringList{"A", "B"};
    // Two spaces under a depth-0 line would be depth 2, one level too many. Parsing fails and
    // keeps only "A".
    QTest::newRow("two spaces jump") << "A\r\n  B\r\n"
                                     << false << QList<int>{0} << QStringList{"A"};
    // The first line's two tabs are treated as depth 0, so the next line with one tab is its child
    // at depth 1.
    QTest::newRow("deep first line is top level")
        << "\t\tA\r\n\tB\r\n"
        << true << QList<int>{0, 1} << QStringList{"A", "B"};
    // "D" at column 0 after "C" at depth 2 climbs two levels in one step, which is allowed.
    QTest::newRow("shallower line climbs")
        << "A\n\tB\n\t\tC\nD\n\tE\r\n"
        << true << QList<int>{0, 1, 2, 0, 1} << QStringList{"A", "B", "C", "D", "E"};
    // A lone CR, a lone LF and the end of the text each end a line, so the unterminated "C" is
    // still read.
    QTest::newRow("lone CR and LF end lines")
        << "A\r\tB\n\tC" << true << QList<int>{0, 1, 1} << QStringList{"A", "B", "C"};
    // "C" with three tabs under a depth-1 line fails, but "A" and "B" stay in the output.
    QTest::newRow("jump after good lines keeps them")
        << "A\r\n\tB\r\n\t\t\tC\r\n"
        << false << QList<int>{0, 1} << QStringList{"A", "B"};
    // Empty input succeeds with no nodes and no error text.
    QTest::newRow("empty text") << "" << true << QList<int>{} << QStringList{};
}

void TestToolFiles::treeDepthRules() {
    QFETCH(QString, text);
    QFETCH(bool, loads);
    QFETCH(QList<int>, depths);
    QFETCH(QStringList, texts);
    TreeLines nodes;
    QString error;
    // The return value and the error text are checked together: the error must be filled exactly
    // when parsing fails.
    QCOMPARE(ParseTreeText(text, nodes, &error), loads);
    QCOMPARE(error.isEmpty(), loads);
    QList<int> gotDepths;
    QStringList gotTexts;
    for (const TreeLine &node : nodes) {
        gotDepths.append(node.depth);
        gotTexts.append(node.text);
    }
    QCOMPARE(gotDepths, depths);
    QCOMPARE(gotTexts, texts);
}

void TestToolFiles::dataListLines_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    // The CR LF after the last record does not produce an empty trailing line.
    QTest::newRow("final line end adds nothing")
        << QByteArray("a^b^\r\nc^\r\n") << QStringList{"a^b^", "c^"};
    QTest::newRow("no final line end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    // In "a\rb\n\r\nc", CR ends "a", LF ends "b", and the CR LF right after that ends an empty
    // line, which is kept.
    QTest::newRow("lone CR, lone LF, empty line")
        << QByteArray("a\rb\n\r\nc") << QStringList{"a", "b", "", "c"};
    // Bytes that form valid UTF-8 are decoded as UTF-8.
    QTest::newRow("utf-8") << QByteArray("Caf\xc3\xa9\r\n") << QStringList{"Caf\u00e9"};
    // The lone byte 0xE9 is not valid UTF-8, so the line falls back to a single-byte decoding that
    // gives the same é as Latin-1.
    QTest::newRow("latin-1") << QByteArray("Caf\xe9\r\n") << QStringList{"Caf\u00e9"};
    // An ANSI file of Windows: the quotes and the euro of 0x80-0x9F are letters,
    // not control characters.
    QTest::newRow("windows-1252") << QByteArray("Joe\x92s \x80 5 \x93"
                                                "best\x94 \x96 caf\xe9\r\n")
                                  << QStringList{
                                         "Joe\u2019s \u20ac 5 \u201cbest\u201d \u2013 caf\u00e9"};
    // These five bytes have no Windows-1252 character. They must come through as the control
    // characters with the same numbers rather than being dropped or replaced.
    QTest::newRow("windows-1252, unassigned codes kept")
        << QByteArray("a\x81\x8d\x8f\x90\x9d\r\n")
        << QStringList{"a\u0081\u008d\u008f\u0090\u009d"};
}

void TestToolFiles::dataListLines() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    const QString path = write("list.qdf", bytes);
    // The list starts with a stale entry, so the comparison proves that LoadDataList replaces the
    // list instead of appending to it.
    QStringList list = {"left over"};
    QVERIFY(LoadDataList(path, list));
    QCOMPARE(list, lines);
}

// Each row's bytes are read both as a tree and as a data list. The list loader accepts any bytes,
// while the tree loader fails only on a depth jump.
void TestToolFiles::malformedFilesLoadNothingOrFail_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("treeLoads");
    QTest::newRow("zero bytes") << QByteArray() << true;
    // The explicit length keeps the embedded NUL bytes, which the C-string constructor would
    // otherwise stop at.
    QTest::newRow("binary garbage")
        << QByteArray("\x00\x01\xff\xfe\t\t\t\x00\r\n\x80\x81", 12) << true;
    // After a first line at depth 0, a line with three leading tabs is a depth jump, so the tree
    // load fails.
    QTest::newRow("garbage with a depth jump")
        << QByteArray("\x89PNG\r\n\t\t\t\x1a\x00\x00", 12) << false;
}

void TestToolFiles::malformedFilesLoadNothingOrFail() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, treeLoads);
    const QString path = write("broken.qdf", bytes);
    TreeLines nodes;
    QString error;
    QCOMPARE(LoadTreeFile(path, nodes, &error), treeLoads);
    QStringList list;
    QVERIFY(LoadDataList(path, list));
    // Whatever came in, no statistics can crash on it.
    CategoryStats stats;
    // Indexes run from -1 to one past the last node, covering both out-of-range sides. The results
    // are not checked; the calls only must not crash.
    for (int i = -1; i <= nodes.size(); ++i)
        CategoryStatistics(nodes, i, true, stats);
    // A missing file fails with a reason.
    QVERIFY(!LoadTreeFile(dir_.filePath("missing.qdf"), nodes, &error));
    QVERIFY(error.contains("missing.qdf"));
    QVERIFY(nodes.isEmpty());
    QVERIFY(!LoadDataList(dir_.filePath("missing.qdf"), list));
}

void TestToolFiles::listToolFilesAreWrittenTogether() {
    const QString cats = dir_.filePath("ebaycom_pscats.qdf");
    const QString data = dir_.filePath("ebaycom_psdata.qdf");
    const QStringList records = {"antiques^http://www.ebay.com/a^vase^http://v^",
                                 "art^http://www.ebay.com/b^"};
    // An empty string from WriteListToolFiles means both files were written.
    QCOMPARE(WriteListToolFiles(cats, data, PopSearchesHeaders, records), QString());
    TreeLines nodes;
    QVERIFY(LoadTreeFile(cats, nodes));
    // The popular-searches headers add two nodes ("All Search Terms" and "Top Search Terms"), and
    // each of the two records adds one node named by its first field: 2 + 2 = 4.
    QCOMPARE(nodes.size(), 4);
    QCOMPARE(nodes.at(0).text, QString("All Search Terms"));
    QCOMPARE(nodes.at(1).text, QString("Top Search Terms"));
    QCOMPARE(nodes.at(3).text, QString("art"));
    QStringList list;
    QVERIFY(LoadDataList(data, list));
    // The record file reads back line for line as the records that were passed in.
    QCOMPARE(list, records);
}

void TestToolFiles::failedWriteKeepsBothOldFiles() {
    const QString cats = write("ebaycouk_bscats.qdf", "All Best Sellers\r\nold\r\n");
    const QString data = write("ebaycouk_bsdata.qdf", "old^x^\r\n");
    // The record file's folder does not exist: neither file may change.
    const QString error = WriteListToolFiles(cats, dir_.filePath("nowhere/bsdata.qdf"),
                                             BestsellersHeaders, {"new^y^"});
    // Because the record file cannot be created, the call returns an error text and must not touch
    // the category file either.
    QVERIFY(!error.isEmpty());
    QStringList list;
    // Reading the tree file as a plain data list gives its raw lines, which is enough to see that
    // its bytes kept the old content.
    QVERIFY(LoadDataList(cats, list));
    QCOMPARE(list, QStringList({"All Best Sellers", "old"}));
    QVERIFY(LoadDataList(data, list));
    QCOMPARE(list, QStringList({"old^x^"}));
}

void TestToolFiles::failedSecondCommitPutsTheFirstBack_data() {
    QTest::addColumn<bool>("firstExisted");
    // The rows cover a category file that existed before the write, which must be restored, and
    // one that did not, which must end up absent.
    QTest::newRow("category file replaced") << true;
    QTest::newRow("category file new") << false;
}

// Both files are written in full; then the record file's replacement itself
// fails (a folder stands where it goes): the category file, already
// replaced, is put back as it was, or removed when there was none.
void TestToolFiles::failedSecondCommitPutsTheFirstBack() {
    QFETCH(bool, firstExisted);
    const QString cats = dir_.filePath("ebaycom_bscats.qdf");
    // Earlier rows share `dir_`, so any category file left behind is removed before this row
    // decides whether one exists.
    QFile::remove(cats);
    const QByteArray old = "All Best Sellers\r\nold\r\n";
    if (firstExisted)
        write("ebaycom_bscats.qdf", old);
    const QString blocked = dir_.filePath("blocked_bsdata.qdf");
    // A folder is created under the record file's own name, so replacing that path with a file
    // cannot succeed.
    QVERIFY(QDir().mkpath(blocked));
    const QString error = WriteListToolFiles(cats, blocked, BestsellersHeaders, {"new^y^"});
    QVERIFY(!error.isEmpty());
    // The category file exists afterwards exactly when it existed before.
    QCOMPARE(QFile::exists(cats), firstExisted);
    if (firstExisted) {
        QFile file(cats);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
    }
    // The blocking folder must still be a folder after the rollback. It is then removed so later
    // tests in `dir_` do not meet it.
    QVERIFY(QFileInfo(blocked).isDir());
    QDir(blocked).removeRecursively();
}

// RecordIndexForNode subtracts the header count from the node index and gives -1 for header nodes
// and for nodes past the records. With two headers and three records, node 2 maps to 0, node 4 to
// 2, and node 5 would be record 3, so it gives -1.
void TestToolFiles::recordsForNodes_data() {
    QTest::addColumn<int>("node");
    QTest::addColumn<int>("headers");
    QTest::addColumn<int>("expected");
    QTest::newRow("all search terms") << 0 << 2 << -1;
    QTest::newRow("top search terms") << 1 << 2 << -1;
    QTest::newRow("first category") << 2 << 2 << 0;
    QTest::newRow("last category") << 4 << 2 << 2;
    QTest::newRow("beyond the records") << 5 << 2 << -1;
    // Best sellers use one header: node 1 maps to record 0, and node 4 would be record 3, which is
    // beyond the three records.
    QTest::newRow("best sellers first") << 1 << 1 << 0;
    QTest::newRow("best sellers beyond") << 4 << 1 << -1;
}

void TestToolFiles::recordsForNodes() {
    QFETCH(int, node);
    QFETCH(int, headers);
    QFETCH(int, expected);
    // The record count is fixed at three for every row.
    QCOMPARE(RecordIndexForNode(node, headers, 3), expected);
}

void TestToolFiles::recordFieldsAndNames() {
    // A trailing caret adds no empty last field.
    QCOMPARE(RecordFields("a^b^c^"), QStringList({"a", "b", "c"}));
    // A doubled caret gives an empty field in the middle.
    QCOMPARE(RecordFields("a^^c"), QStringList({"a", "", "c"}));
    // RecordFieldText turns a caret into its HTML character reference and drops CR and LF, so a
    // field can neither split a record nor break its line.
    QCOMPARE(RecordFieldText("up^down\r\nline"), QString("up&#94;downline"));
    QCOMPARE(CategoryDisplayName("top"), QString("top"));
    // A name starting with a tab, as a subcategory does, is shown after an arrow prefix.
    QCOMPARE(CategoryDisplayName("\tsub"), QString("==>\tsub"));
    // A missing file gives no "last updated" text at all.
    QCOMPARE(LastUpdatedText(dir_.filePath("absent.qdf")), QString());
    const QString path = write("dated.qdf", "x\r\n");
    QVERIFY(LastUpdatedText(path).startsWith("Data last updated: "));
    // The second argument replaces the default "Data last updated: " prefix.
    QVERIFY(LastUpdatedText(path, "Last updated: ").startsWith("Last updated: "));
    // The expected text is only the locale's short date, so FileDateText must print no time of
    // day.
    QCOMPARE(FileDateText(QDateTime(QDate(2024, 3, 9), QTime(0, 0))),
             QLocale().toString(QDate(2024, 3, 9), QLocale::ShortFormat));
}

// A line has the form site|name|number{entries}, and each entry is name|number|address followed by
// a caret. Lines for other sites are passed over without being counted. Broken lines for the
// requested site are counted in `skippedLines`.
void TestToolFiles::categoryListSkipsBadLines() {
    const QString text =
        "ebay.com|Art|550{Paintings|551|http://www.ebay.com/sch/551/i.html^Prints|360|"
        "http://www.ebay.com/sch/360/i.html^leftover}\r\n"
        "ebay.com|No bar number{A|1|http://www.ebay.com/a^}\r\n"
        "ebay.com|No brace|12 A|1|http://www.ebay.com/a^}\r\n"
        "ebay.com|Unclosed|12{A|1|http://www.ebay.com/a^\r\n"
        "ebay.com|Twice closed|12{A|1|http://www.ebay.com/a^}}\r\n"
        "ebay.com|Word number|twelve{A|1|http://www.ebay.com/a^}\r\n"
        "ebay.com|Word subnumber|12{A|one|http://www.ebay.com/a^}\r\n"
        "ebay.com|Short entry|12{A|http://www.ebay.com/a^}\r\n"
        "ebay.com.au|Other site|34{B|2|http://www.ebay.com.au/b^}\r\n"
        "\r\n"
        "ebay.com|Empty|99{}\r\n";
    // For the US site, seven lines are skipped: no bar before the number, no brace, no closing
    // brace, two closing braces, a word as number, a word as subnumber, and an entry without a
    // number. The blank line is not counted.
    const SiteCategoryList us = ParseCategoryList(text, SiteUS);
    QCOMPARE(us.skippedLines, 7);
    // "Art" keeps its two well-formed entries. Its trailing piece without bars is dropped without
    // rejecting the line, and "Empty{}" is kept as a line with no entries.
    QCOMPARE(us.lines.size(), 2);
    QCOMPARE(us.lines.at(0).name, QString("Art"));
    QCOMPARE(us.lines.at(0).number, QString("550"));
    QCOMPARE(us.lines.at(0).entries.size(), 2);
    QCOMPARE(us.lines.at(0).entries.at(1).name, QString("Prints"));
    QCOMPARE(us.lines.at(0).entries.at(1).number, QString("360"));
    QCOMPARE(us.lines.at(0).entries.at(1).address, QString("http://www.ebay.com/sch/360/i.html"));
    QCOMPARE(us.lines.at(1).entries.size(), 0);
    // entryCount adds up the entries of all lines: 2 from Art plus 0 from Empty.
    QCOMPARE(us.entryCount(), 2);
    // The broken US lines do not count against the Australian site, so its skipped count is 0.
    const SiteCategoryList au = ParseCategoryList(text, SiteAU);
    QCOMPARE(au.lines.size(), 1);
    QCOMPARE(au.skippedLines, 0);
    // A site with no lines gives an empty list rather than an error.
    QCOMPARE(ParseCategoryList(text, SiteCA).lines.size(), 0);
}

void TestToolFiles::categoryListHonoursByteOrderMarks_data() {
    QTest::addColumn<QByteArray>("bytes");
    // The same line is encoded five ways, and each must decode back to "Cafés".
    const QString line = "ebay.co.uk|Caf\u00e9s|1{Tea|2|http://www.ebay.co.uk/t^}\r\n";
    QTest::newRow("utf-8 bom") << QByteArray("\xef\xbb\xbf") + line.toUtf8();
    // With WriteBom, the encoder puts the byte order mark before the first encoded text.
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    QTest::newRow("utf-16 bom") << QByteArray(utf16.encode(line));
    QTest::newRow("no bom, utf-8") << line.toUtf8();
    QTest::newRow("no bom, latin-1") << line.toLatin1();
    // The byte 0x92 next to 0xE9 is not valid UTF-8, so this row needs the single-byte fallback.
    QTest::newRow("no bom, windows-1252")
        << QByteArray("ebay.co.uk|Caf\xe9s|1{Tea\x92s|2|http://www.ebay.co.uk/t^}\r\n");
}

void TestToolFiles::categoryListHonoursByteOrderMarks() {
    QFETCH(QByteArray, bytes);
    SiteCategoryList list;
    // The UK site selects the one ebay.co.uk line; the path comes straight from the write helper.
    QVERIFY(ReadCategoryListFile(write("catanalysisdata.txt", bytes), SiteUK, list));
    QCOMPARE(list.lines.size(), 1);
    QCOMPARE(list.lines.at(0).name, QString("Caf\u00e9s"));
}

// Sources are tried in this order: the count heading, then an element with class rcnt (matched in
// any case), then listingscnt. The first source found decides the result. A number with blanks
// around it or a word after it is accepted, and thousands separators (comma, dot or space) are
// removed.
void TestToolFiles::itemCounts_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("text");
    // "12,345" gives the digits-only text "12345" and the count 12345.
    QTest::newRow("rcnt") << "<h1><span class=\"rcnt\">12,345</span> results</h1>" << true
                          << "12345";
    QTest::newRow("listingscnt with word")
        << "<span class=\"listingscnt\">678 results</span>" << true << "678";
    // Both markers are present, and the class written "RCNT" still wins over listingscnt.
    QTest::newRow("both markers: rcnt wins")
        << "<span class=\"listingscnt\">5</span><span class=\"RCNT\">7</span>" << true << "7";
    QTest::newRow("blanks around") << "<b class=\"rcnt\">  1,234 results  </b>" << true << "1234";
    // A word before the number makes the read fail.
    QTest::newRow("word in front") << "<b class=\"rcnt\">about 1,234</b>" << false << "";
    QTest::newRow("no marker, number first") << "<p>1234 items in a title</p>" << false << "";
    // 3,000,000,000 is larger than 2147483647, the largest signed 32-bit value, so it is rejected.
    QTest::newRow("beyond 32 bits") << "<b class=\"rcnt\">3,000,000,000</b>" << false << "";
    QTest::newRow("negative") << "<b class=\"rcnt\">-5</b>" << false << "";
    QTest::newRow("empty page") << "" << false << "";
    // Today's count heading, in any language, before the older elements.
    QTest::newRow("count heading")
        << "<h1 class=srp-controls__count-heading><span class=BOLD>52,318</span> results</h1>"
        << true << "52318";
    QTest::newRow("count heading, German")
        << "<h1 class=srp-controls__count-heading><span class=BOLD>3.456</span> Ergebnisse</h1>"
        << true << "3456";
    // The first BOLD span inside the heading holds the count: "5 000" becomes 5000, and the later
    // span with 42 is ignored.
    QTest::newRow("count heading with keyword, French")
        << "<h1 class=srp-controls__count-heading>Plus de <span class=BOLD>5 000</span> "
           "résultats pour <span class=BOLD>42</span></h1>"
        << true << "5000";
    QTest::newRow("count heading wins over rcnt")
        << "<span class=\"rcnt\">7</span><h1 class=srp-controls__count-heading><span "
           "class=BOLD>12</span> results</h1>"
        << true << "12";
    // An out-of-range heading count fails the whole read; the rcnt element after it is not used as
    // a fallback.
    QTest::newRow("count heading beyond 32 bits")
        << "<h1 class=srp-controls__count-heading><span class=BOLD>3,000,000,000</span> "
           "results</h1><span class=\"rcnt\">7</span>"
        << false << "";
    // The heading's class name counts only inside a class attribute, not as plain page text.
    QTest::newRow("heading word in a title, no element")
        << "<p>srp-controls__count-heading 12 results</p>" << false << "";
}

void TestToolFiles::itemCounts() {
    QFETCH(QString, page);
    QFETCH(bool, read);
    QFETCH(QString, text);
    QString countText;
    // The count is compared only when the read succeeds, and then it must equal the numeric value
    // of the returned text.
    qint64 count = -1;
    QCOMPARE(ReadItemCount(page, countText, count), read);
    if (read) {
        QCOMPARE(countText, text);
        QCOMPARE(count, text.toLongLong());
    }
}

// One row per site, named after the site.
void TestToolFiles::shippedCategoryListCoversEveryTopLevelCategory_data() {
    QTest::addColumn<QString>("site");
    for (const QString &site : AllSites())
        QTest::newRow(qPrintable(site)) << site;
}

void TestToolFiles::shippedCategoryListCoversEveryTopLevelCategory() {
    QFETCH(QString, site);
    SiteCategoryList list;
    // The path comes from a build-defined macro pointing at the category list shipped with the
    // program.
    QVERIFY(ReadCategoryListFile(QUILLORY_CATEGORY_LIST_FILE, site, list));
    // The shipped file must parse without a single skipped line for any site.
    QCOMPARE(list.skippedLines, 0);
    QStringList numbers;
    for (const CategoryListLine &line : list.lines) {
        numbers.append(line.number);
        // A category new on the site has no subcategories listed yet.
        for (const SubcategoryEntry &entry : line.entries) {
            // Every entry's address is built from the site and the entry's own number, so the two
            // can never disagree.
            QCOMPARE(entry.address, "https://www." + site + "/sch/i.html?_sacat=" + entry.number);
            // Semicolons separate the tree file's columns, as the node texts in treeRoundTrip
            // show, so a name containing one would break the saved tree.
            QVERIFY(!entry.name.contains(u';'));
        }
    }
    // Every top-level category of the keyword search's list, in its order.
    QStringList expected;
    // mid(1) drops the keyword search list's first entry. The remaining entries give the category
    // numbers the shipped list must match, in the same order.
    for (const QString &entry : CategoryList(site).mid(1))
        expected.append(CategoryFromEntry(entry).trimmed());
    QCOMPARE(numbers, expected);
    // The same names as the site's own page, in the site's language.
    QStringList names;
    for (const CategoryListLine &line : list.lines)
        names.append(line.name);
    QStringList siteNames;
    for (const SiteCategory &category : SiteTopCategories(site))
        siteNames.append(category.name);
    // The top-level names must also equal the site's own category names, in order.
    QCOMPARE(names, siteNames);
}

namespace {
// Node indexes: 0 is the root (total 400), 1 is Art & Craft (300) with 2 and 3 as its
// subcategories, 4 is Books (100) with child 5, and 6 is Coins (0) with no children.
TreeLines SampleTree() {
    return {{0, CatRootText(400)},
            {1, CatTopText(1, "Art & Craft", "550", "300")},
            {2, CatSubText(1, "Paintings", "551", "100")},
            {2, CatSubText(3, "Prints & More", "360", "200")},
            {1, CatTopText(2, "Books", "267", "100")},
            {2, CatSubText(1, "Fiction", "377", "100")},
            {1, CatTopText(3, "Coins", "11116", "0")}};
}
} // namespace

// For a clicked node, one bar is shown per direct child, labelled with the child's leading number.
// Captions show "&" as "and". Percentages are of the clicked node's total, with one decimal. The
// average is of the raw counts with two decimals, whatever the mode.
void TestToolFiles::statistics_data() {
    QTest::addColumn<int>("node");
    QTest::addColumn<bool>("percentages");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("captions");
    // Counts 300, 100 and 0 give an average of 400 / 3 = 133.33.
    QTest::newRow("root, counts") << 0 << false << "All Categories" << QList<double>{300, 100, 0}
                                  << QStringList{"1", "2", "3"}
                                  << QStringList{"Largest Category: Art and Craft (300)",
                                                 "Smallest Category: Coins (0)",
                                                 "Category Average Number of Items: 133.33"};
    // Percentages are of the root total 400: 300 gives 75, 100 gives 25, 0 gives 0.
    QTest::newRow("root, percentages")
        << 0 << true << "All Categories" << QList<double>{75, 25, 0} << QStringList{"1", "2", "3"}
        << QStringList{"Largest Category: Art and Craft (75.0%)", "Smallest Category: Coins (0.0%)",
                       "Category Average Number of Items: 133.33"};
    // Bar labels are the subcategories' own numbers 1 and 3, not their positions; the average is
    // (100 + 200) / 2 = 150.00.
    QTest::newRow("top-level node keeps its numbers as labels")
        << 1 << false << "Art & Craft" << QList<double>{100, 200} << QStringList{"1", "3"}
        << QStringList{"Largest Category: Prints and More (200)",
                       "Smallest Category: Paintings (100)",
                       "Category Average Number of Items: 150.00"};
    // A node with no children is still Shown, with no bars, "none" for largest and smallest, and
    // an average of 0.
    QTest::newRow("no children") << 6 << true << "Coins" << QList<double>{} << QStringList{}
                                 << QStringList{"Largest Category: none", "Smallest Category: none",
                                                "Category Average Number of Items: 0"};
}

void TestToolFiles::statistics() {
    QFETCH(int, node);
    QFETCH(bool, percentages);
    QFETCH(QString, title);
    QFETCH(QList<double>, values);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, captions);
    CategoryStats stats;
    // Every row expects Shown; the Unchanged and Failed results are covered in the next slot.
    QCOMPARE(CategoryStatistics(SampleTree(), node, percentages, stats), StatsResult::Shown);
    QCOMPARE(stats.title, title);
    QList<double> gotValues;
    QStringList gotLabels;
    for (const ChartBar &bar : stats.bars) {
        gotValues.append(bar.value);
        gotLabels.append(bar.label);
    }
    QCOMPARE(gotValues, values);
    QCOMPARE(gotLabels, labels);
    QCOMPARE(QStringList({stats.largestText, stats.smallestText, stats.averageText}), captions);
}

void TestToolFiles::statisticsOfSubcategoryAndBadText() {
    CategoryStats stats;
    // Node 2 is a subcategory, so the call reports Unchanged and the chart keeps whatever it held.
    QCOMPARE(CategoryStatistics(SampleTree(), 2, false, stats), StatsResult::Unchanged);
    // Equal largest children: the first one is named.
    const TreeLines ties = {{0, CatRootText(25)},
                            {1, CatTopText(1, "First", "1", "10")},
                            {1, CatTopText(2, "Second", "2", "10")},
                            {1, CatTopText(3, "Third", "3", "5")}};
    // First and Second tie at 10, and the first of them is named as largest.
    QCOMPARE(CategoryStatistics(ties, 0, false, stats), StatsResult::Shown);
    QCOMPARE(stats.largestText, QString("Largest Category: First (10)"));
    QCOMPARE(stats.smallestText, QString("Smallest Category: Third (5)"));
    // All equal: neither label names one of them as larger or smaller.
    const TreeLines equal = {{0, CatRootText(20)},
                             {1, CatTopText(1, "First", "1", "10")},
                             {1, CatTopText(2, "Second", "2", "10")}};
    QCOMPARE(CategoryStatistics(equal, 0, true, stats), StatsResult::Shown);
    // Each of the two equal counts is 10 of the root's 20, which prints as 50.0%.
    QCOMPARE(stats.largestText, QString("Largest Category: none, all are equal (50.0%)"));
    QCOMPARE(stats.smallestText, QString("Smallest Category: none, all are equal (50.0%)"));
    // One category is both, truly; counts past a billion are read whole.
    const TreeLines one = {{0, CatRootText(2000000000)},
                           {1, CatTopText(1, "Only", "1", "2000000000")}};
    // One child is named as both largest and smallest. The count 2000000000 must come back as it
    // is, not cut.
    QCOMPARE(CategoryStatistics(one, 0, false, stats), StatsResult::Shown);
    QCOMPARE(stats.largestText, QString("Largest Category: Only (2000000000)"));
    QCOMPARE(stats.smallestText, QString("Smallest Category: Only (2000000000)"));
    // A root whose total is 0 gives 0 percent, never a division by zero.
    const TreeLines zero = {{0, CatRootText(0)}, {1, CatTopText(1, "Empty", "1", "0")}};
    // The root's total is 0, so the only bar is 0 percent.
    QCOMPARE(CategoryStatistics(zero, 0, true, stats), StatsResult::Shown);
    QCOMPARE(stats.bars.at(0).value, 0.0);
    // Counts that are no numbers: the click reports an error.
    const TreeLines bad = {{0, CatRootText(5)}, {1, "<b>1: Odd</b>;x;<font>many</font>"}};
    // Counts that are not numbers make the click report Failed.
    QCOMPARE(CategoryStatistics(bad, 0, false, stats), StatsResult::Failed);
    // A lone root whose text has no semicolon-separated columns also fails.
    QCOMPARE(CategoryStatistics({{0, "no columns"}}, 0, false, stats), StatsResult::Failed);
    // Counts no site can have (a damaged or edited file) fail the same way,
    // never reaching the chart as numbers too large to show (a fuzz finding).
    for (const char *count : {"-4", "9223372036854775807", "1000000000000001"}) {
        // The counts are a negative number, the largest 64-bit signed value, and a very large
        // 16-digit number.
        const TreeLines odd = {{0, CatRootText(5)}, {1, CatTopText(1, "Odd", "1", count)}};
        QCOMPARE(CategoryStatistics(odd, 0, false, stats), StatsResult::Failed);
        // NodeTotal gives 0 for each of these, so no such count can reach a total.
        QCOMPARE(NodeTotal(odd.at(1).text), 0);
    }
}

// The tested helpers need no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestToolFiles)
#include "test_tool_files.moc"

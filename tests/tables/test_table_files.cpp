/*
 * Tests the GRD, CSV, HTML and TXT table files with QtTest. Writers turn a TableContent into bytes
 * or text, ParseGrd and ParseCsv read them back, and LoadTable, SaveTable and SaveToolTable move a
 * Grid through files. ScriptedDialogs takes the place of the user: its queue of answers replies to
 * questions, and its message list records every message shown. The fixed rows from TrickyRows,
 * CurrentTable and CompletedTable supply the cells, and each _data slot feeds its test one row at
 * a time. Files go into a QTemporaryDir, two tests start python3 so an independent CSV reader
 * checks the output, and WriteFailure makes saves fail on purpose.
 */
#include "support/scripted_dialogs.h"
#include "support/write_faults.h"
#include "tables/grid.h"
#include "tables/result_cells.h"
#include "tables/table_file_form.h"
#include "tables/table_files.h"
#include "tables/table_formats.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

// Lets WriteFault serve as a QTest data column, as failedSaveKeepsOldFile_data adds one with
// QTest::addColumn<WriteFault>.
Q_DECLARE_METATYPE(WriteFault)

namespace {
// Cells that break naive writers and readers.
QList<QStringList> TrickyRows() {
    // The first row is the header, and its three captions match the cols of 3 in Tricky. The cells
    // cover commas, doubled quotes, CR LF and lone LF, non-Latin text and an emoji, empty cells,
    // and a title with link markup, which the CSV file form moves into a Link column.
    return {
        {"Bids", "Item #", "Item Title"},
        {"3", "a,b", "<a href=\"http://www.ebay.com/itm/1\">Red, &quot;big&quot; Box</a>"},
        {"0", "say \"hi\"", "line one\r\nline two"},
        {"12", "", "unix\nbreak"},
        {"7", "pipe | caret ^ tab\there", "Кириллица 中文 🎉"},
        {"", " leading blank", "quote and break &quot;x&quot;\r\nnext"},
        {"1", "\"", "trailing comma,"},
        // What a spreadsheet would run as a formula, and what it would not.
        {"-5", "=HYPERLINK(\"http://x/?a\",\"y\")", "@SUM(A1)"},
        {"-", "+1.50", "'=already quoted"},
        {"+cmd", "-2+3", "\tstarts with a tab"},
    };
}

// A cell of TrickyRows as a spreadsheet shows it: a formula's behind one more
// apostrophe, so that it is text.
QString AsSpreadsheetShowsIt(const QString &cell) {
    // These are exactly the TrickyRows cells the CSV writer puts an apostrophe before. "-5",
    // "+1.50" and "-" are left out because the writer keeps numbers and the no-value mark as they
    // are, as csvCells_data shows.
    static const QStringList formulas = {"=HYPERLINK(\"http://x/?a\",\"y\")",
                                         "@SUM(A1)",
                                         "'=already quoted",
                                         "+cmd",
                                         "-2+3",
                                         "\tstarts with a tab"};
    // Example: "@SUM(A1)" is returned as "'@SUM(A1)", while "-5" is returned unchanged.
    return formulas.contains(cell) ? "'" + cell : cell;
}

// Three columns with widths 40, 80 and 300; roundTrip expects only a GRD file to give these widths
// back.
TableContent Tricky() {
    return TableContent{3, TrickyRows(), {40, 80, 300}};
}

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one; tests that must tell them apart use QFile::exists.
QByteArray ReadAll(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// QVERIFY and QCOMPARE return from this helper only: the failure is recorded and the caller goes
// on. Comparing write's result with bytes.size() also catches a short write.
void WriteBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Encodes as UTF-16 little-endian through EncodeText; the GRD tests build their input files with
// it.
QByteArray Utf16(const QString &text) {
    return EncodeText(text, TextEncoding::Utf16LE);
}

// Result tables as the program holds them, and as a spreadsheet should read
// their CSV files: values, the sold state and the links in columns of their own.
const QString Link1 = QStringLiteral("https://www.ebay.com/itm/111?hash=a&var=2");
const QString Link2 = QStringLiteral("https://www.ebay.de/itm/222");
// The six market captions go after the base captions in both the grid and the file form; the file
// form then ends with Link, and in completed tables with State before it.
const QStringList MarketCaptionsOfFile = {"Condition",      "Seller",   "Feedback",
                                          "Feedback Count", "Location", "Offer"};

// Pairs a result table as the program holds it with the rows a spreadsheet should read from its
// CSV file.
struct ResultTable {
    // Rows as set into a Grid, header first; title, price and BIN cells may carry the markup built
    // by TitleCell, SoldPriceCell or BuyItNowCell.
    QList<QStringList> grid;
    // Rows Python's csv module must read: the same values without markup, entities such as &amp;
    // decoded, and the extra columns at the end.
    QList<QStringList> file;
};

// Current listings have nine columns, or fifteen with the market columns; the file form adds one
// Link column, filled from each title's link.
ResultTable CurrentTable(bool market) {
    ResultTable t;
    // Each title cell carries its link. In the file the title is plain text, and the link moves to
    // the last column.
    t.grid = {{"Bids", "Item #", "Price", "BIN Price", "Shipping", "Time", "Item Title", "Sold",
               "Watchers"},
              {"3", "111", "C $13.50", "-", "Free", "2d 3h",
               TitleCell("Lamp & \"Shade\" <set>", Link1), "12", "-"},
              {"0", "222", "12,50 EUR", "15,00 EUR", "-", "5h", TitleCell("Tisch, rund", Link2),
               "-", "7"}};
    t.file = {{"Bids", "Item #", "Price", "BIN Price", "Shipping", "Time", "Item Title", "Sold",
               "Watchers"},
              {"3", "111", "C $13.50", "-", "Free", "2d 3h", "Lamp & \"Shade\" <set>", "12", "-"},
              {"0", "222", "12,50 EUR", "15,00 EUR", "-", "5h", "Tisch, rund", "-", "7"}};
    // The seller cell "lamp&amp;co" in the grid must read as "lamp&co" in the file: the CSV writer
    // decodes the entity when it takes the text out of the markup.
    if (market) {
        t.grid[0] += MarketCaptionsOfFile;
        t.grid[1] +=
            QStringList{"Pre-Owned", "lamp&amp;co", "99.8", "1234", "Canada", "Best Offer"};
        t.grid[2] += QStringList{"Neu", "tisch_de", "100", "5", "Deutschland", "-"};
        t.file[0] += MarketCaptionsOfFile;
        t.file[1] += QStringList{"Pre-Owned", "lamp&co", "99.8", "1234", "Canada", "Best Offer"};
        t.file[2] += QStringList{"Neu", "tisch_de", "100", "5", "Deutschland", "-"};
    }
    // Link is appended after the market columns, so it is the last column of the file form in both
    // variants.
    t.file[0] << "Link";
    t.file[1] << Link1;
    t.file[2] << Link2;
    return t;
}

// Completed listings have seven columns; the file form ends with State and then Link. The State
// values follow the price cells: SoldPriceCell(..., true) gives "Sold", false gives "Unsold", and
// a plain "-" gives an empty State.
ResultTable CompletedTable(bool market) {
    ResultTable t;
    // Row 2's title has no link, so its Link cell in the file is empty. BuyItNowCell() in the grid
    // becomes the words "Buy It Now" in the file.
    t.grid = {{"Bids", "Item #", "Price", "BIN", "Shipping", "Ended", "Item Title"},
              {"4", "111", SoldPriceCell("C $13.50", true), BuyItNowCell(), "Free", "Dec-01 10:00",
               TitleCell("Lamp", Link1)},
              {"0", "222", SoldPriceCell("12,50 EUR", false), "-", "-", "Dec-02 11:30",
               TitleCell("Tisch <rund>", QString())},
              {"1", "333", "-", "-", "-", "Dec-03", TitleCell("Stuhl", Link2)}};
    t.file = {{"Bids", "Item #", "Price", "BIN", "Shipping", "Ended", "Item Title"},
              {"4", "111", "C $13.50", "Buy It Now", "Free", "Dec-01 10:00", "Lamp"},
              {"0", "222", "12,50 EUR", "-", "-", "Dec-02 11:30", "Tisch <rund>"},
              {"1", "333", "-", "-", "-", "Dec-03", "Stuhl"}};
    if (market) {
        // The header row gets the captions. Every data row gets the same six values except the
        // seller, "s1" to "s3", built from the row index. The grid and the file get identical
        // cells because these values hold no markup.
        for (int r = 0; r < t.grid.size(); ++r) {
            const QStringList cells =
                r == 0 ? MarketCaptionsOfFile
                       : QStringList{"Used", "s" + QString::number(r), "98", "10",
                                     "USA",  "Offer accepted"};
            t.grid[r] += cells;
            t.file[r] += cells;
        }
    }
    // State comes before Link, the same order as the header line expected in
    // resultTableTxtHoldsValues.
    t.file[0] << "State"
              << "Link";
    t.file[1] << "Sold" << Link1;
    t.file[2] << "Unsold"
              << "";
    t.file[3] << "" << Link2;
    return t;
}

// Runs tests/tables/check_csv.py: Python's csv module must read `rows`.
void CheckWithPython(const QString &csv, const QList<QStringList> &rows, const QString &dir) {
    // A missing python3 on PATH fails the test rather than skipping it.
    const QString python = QStandardPaths::findExecutable("python3");
    QVERIFY2(!python.isEmpty(), "python3 is needed (scripts/packages.txt)");
    QJsonArray expected;
    for (const QStringList &row : rows)
        expected.append(QJsonArray::fromStringList(row));
    // The expected rows go to a JSON file in dir, which the script compares with what it reads
    // from the CSV file.
    const QString json = dir + "/expected.json";
    WriteBytes(json, QJsonDocument(expected).toJson());
    QProcess process;
    // Unlike csvReadsWithPythonsCsvModule, this call passes --values before the CSV path and the
    // JSON path.
    process.start(python, {QStringLiteral(QUILLORY_CSV_CHECK_SCRIPT), "--values", csv, json});
    // Waits up to 120000 ms; a timeout fails the test. A non-zero exit code fails it too, with the
    // script's standard error as the message.
    QVERIFY(process.waitForFinished(120000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
}

// The XHTML entity the documents use; the DTD that declares it is not read.
class NbspResolver : public QXmlStreamEntityResolver {
public:
    // Maps only "nbsp" to U+00A0; any other name gets a null string and so stays unresolved.
    QString resolveUndeclaredEntity(const QString &name) override {
        return name == QLatin1String("nbsp") ? QString(QChar(0xA0)) : QString();
    }
};

} // namespace

// Each private slot is a QtTest case. A slot named X_data fills the data table that QFETCH reads
// in slot X, and X runs once for each row.
class TestTableFiles : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void grdLayout();
    void grdKeepsWholeCellAndTabsWithoutBreaks();
    void malformedGrd_data();
    void malformedGrd();
    void grdHugeHeaderIsNotAllocated();
    void csvCells_data();
    void csvCells();
    void malformedCsv_data();
    void malformedCsv();
    void csvDelimiterDetection_data();
    void csvDelimiterDetection();
    void csvReadsWithPythonsCsvModule();
    void resultTableCsvHoldsValues_data();
    void resultTableCsvHoldsValues();
    void resultTableTxtHoldsValues();
    void csvWithMarkupOpensAsBefore();
    void htmlIsOneWellFormedDocumentPerTable();
    void htmlKeepsOnlyTheProgramsMarkup_data();
    void htmlKeepsOnlyTheProgramsMarkup();
    void txtLayout();
    void txtShowsEscapedTextAsText_data();
    void txtShowsEscapedTextAsText();
    void toolTxtLayoutAndAppend();
    void fileNameRule_data();
    void fileNameRule();
    void captionsGiveActionAndType_data();
    void captionsGiveActionAndType();
    void saveWarnings();
    void appendedCsvHoldsTwoBlocks();
    void appendToMissingFile();
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
    void loadAsksBeforeReplacingData();
    void loadFailuresKeepTheTable_data();
    void loadFailuresKeepTheTable();
    void loadCsvOfZeroBytesEmptiesTable();
    void loadGrdListingFewerCells();
    void loadTakesOnlyItsKindOfTable_data();
    void loadTakesOnlyItsKindOfTable();
    void equalColumnWidths();
};

// The type column holds the enum as an int, and roundTrip turns it back with TableFileType(type).
// Only GRD and CSV are round-tripped here.
void TestTableFiles::roundTrip_data() {
    QTest::addColumn<int>("type");
    QTest::newRow("grd") << int(TableFileType::Grd);
    QTest::newRow("csv") << int(TableFileType::Csv);
}

// Every tricky cell comes back unchanged through the file and the reader.
void TestTableFiles::roundTrip() {
    QFETCH(int, type);
    QTemporaryDir dir;
    const auto fileType = TableFileType(type);
    // The extension comes from TableFileTypeText, so each data row writes its own file.
    const QString path = dir.filePath("t." + TableFileTypeText(fileType));
    // An empty result from WriteTableFile means the write succeeded.
    QVERIFY(WriteTableFile(path, Tricky(), fileType, TableFileAction::Save).isEmpty());
    const TableFileRead read = ReadTableFile(path, fileType);
    QCOMPARE(read.status, ReadStatus::Ok);
    QCOMPARE(read.content.cols, 3);
    QCOMPARE(read.content.rows, TrickyRows());
    // Only a GRD file stores column widths, so they are checked only for it.
    if (fileType == TableFileType::Grd)
        QCOMPARE(read.content.widths, QList<int>({40, 80, 300}));

    // And through a Grid, as the window loads and saves it.
    ScriptedDialogs dialogs;
    Grid grid;
    // The new Grid holds no data, so LoadTable asks nothing; the final check requires the dialogs
    // to have shown no message at all.
    QCOMPARE(LoadTable(grid, path, fileType, dialogs), TableFileOutcome::Done);
    QCOMPARE(grid.allRows(), TrickyRows());
    // "again" has no extension. SaveTable adds it, by the rule in fileNameRule, which is why the
    // read below appends "." and the extension.
    const QString again = dir.filePath("again");
    QCOMPARE(SaveTable(grid, again, fileType, TableFileAction::Save, dialogs, {40, 80, 300}),
             TableFileOutcome::Done);
    // Byte-for-byte equal files show that the Grid path writes exactly what WriteTableFile wrote,
    // including the widths passed as the last argument.
    QCOMPARE(ReadAll(again + "." + TableFileTypeText(fileType)), ReadAll(path));
    QVERIFY(dialogs.messages.isEmpty());
}

void TestTableFiles::grdLayout() {
    // Expected text: the header "2,3" gives columns and then rows, then one "cw column,width" line
    // per column, then one "column,row,text" line per non-empty cell. So "lamp" gives "0,1,lamp",
    // "3" gives "1,2,3", and the empty cells write nothing.
    const TableContent table{2, {{"Word", "Count"}, {"lamp", ""}, {"", "3"}}, {100, 57}};
    const QByteArray bytes = GrdBytes(table);
    // GRD bytes start with the UTF-16 little-endian byte-order mark.
    QVERIFY(bytes.startsWith("\xFF\xFE"));
    QCOMPARE(DecodeText(bytes).text, QString("2,3\r\ncw 0,100\r\ncw 1,57\r\n0,0,Word\r\n"
                                             "1,0,Count\r\n0,1,lamp\r\n1,2,3\r\n"));
    // A line break is written with the substitute characters on one line.
    const TableContent broken{1, {{"a\r\nb" + QString(QChar(0))}}, {}};
    // With no widths given, the one column gets 64. In the cell, CR LF becomes characters 9 and 8,
    // and character 0 becomes character 1, all kept on one line.
    QCOMPARE(DecodeText(GrdBytes(broken)).text,
             QString("1,1\r\ncw 0,64\r\n0,0,a") + QChar(9) + QChar(8) + "b" + QChar(1) + "\r\n");
    // ParseGrd reverses both substitutions, so the cell reads back unchanged.
    QCOMPARE(ParseGrd(GrdBytes(broken)).table.rows, broken.rows);
    // The codes' own characters would read back as others: character 8 (a
    // line feed to the reader) goes from every cell; in a cell with a line
    // break, character 1 (character 0 to the reader) goes too and a tab (a CR
    // to the reader) becomes a blank.
    const QChar eight(8);
    // Worked example: "back"+8+"space\ttab" has no line break, so only character 8 is dropped and
    // the tab stays. "a\tb"+1+"\nc"+8 has a break: the tab becomes a blank, character 1 and the
    // last 8 are dropped, and the lone LF is written as 8. That gives "a b"+8+"c", which reads
    // back as "a b\nc".
    const TableContent codes{
        1,
        {{"back" + QString(eight) + "space\ttab"}, {"a\tb" + QString(QChar(1)) + "\nc" + eight}},
        {}};
    QCOMPARE(DecodeText(GrdBytes(codes)).text,
             QString("1,2\r\ncw 0,64\r\n0,0,backspace\ttab\r\n0,1,a b") + eight + "c\r\n");
    QCOMPARE(ParseGrd(GrdBytes(codes)).table.rows,
             QList<QStringList>({{"backspace\ttab"}, {"a b\nc"}}));
}

void TestTableFiles::grdKeepsWholeCellAndTabsWithoutBreaks() {
    // A file from an older writer: the text after the substituted line break
    // stays in the cell, and a tab in a cell without one stays a tab.
    const QString text = QString("1,3\r\n0,1,first") + QChar(9) + QChar(8) + "second" + QChar(9) +
                         QChar(8) + "third\r\n0,2,a\tb\r\n";
    const ParsedTable parsed = ParseGrd(Utf16(text));
    QCOMPARE(parsed.status, ReadStatus::Ok);
    QCOMPARE(parsed.table.rows[1][0], QString("first\r\nsecond\r\nthird"));
    // Row 2 has no substitute pair, so its tab is not taken as a CR and stays a tab.
    QCOMPARE(parsed.table.rows[2][0], QString("a\tb"));
}

// column0 lists the first cell of every row; it is compared only when the status is Ok.
void TestTableFiles::malformedGrd_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("column0");
    const int corrupt = int(ReadStatus::Corrupt);
    const int ok = int(ReadStatus::Ok);
    // The Corrupt rows: no bytes, a header that is not two positive integers joined by a comma,
    // and bytes that give no header line.
    QTest::newRow("empty file") << QByteArray() << corrupt << QStringList();
    QTest::newRow("bad first line") << Utf16("hello\r\n0,0,x\r\n") << corrupt << QStringList();
    QTest::newRow("zero rows") << Utf16("2,0\r\n") << corrupt << QStringList();
    QTest::newRow("zero columns") << Utf16("0,5\r\n") << corrupt << QStringList();
    QTest::newRow("negative") << Utf16("-3,5\r\n") << corrupt << QStringList();
    QTest::newRow("first line without comma") << Utf16("35\r\n") << corrupt << QStringList();
    QTest::newRow("binary") << QByteArray("\x00\x01\xFF\x13garbage\x00\x00", 13) << corrupt
                            << QStringList();
    // Lines the parser cannot use are skipped without failing the read. "kept" lands in row 2, and
    // row 1 stays empty because its only line has no text field.
    QTest::newRow("lines without commas and junk")
        << Utf16("1,3\r\nno comma here\r\ncw\r\ncw x,5\r\n0,x,bad row\r\n0,2,kept\r\n0,1\r\n") << ok
        << QStringList({"", "", "kept"});
    // Cells outside the declared 1 column by 2 rows are dropped, including a row number too large
    // for 32 bits and a negative one; only "0,1,in" is placed.
    QTest::newRow("cells far outside")
        << Utf16("1,2\r\n5,0,right\r\n0,99999999999,below\r\n0,-1,above\r\n0,1,in\r\n") << ok
        << QStringList({"", "in"});
    // Without a byte-order mark the bytes must still decode: valid UTF-8 as UTF-8, and the byte
    // E9, which is not valid UTF-8, as Latin-1.
    QTest::newRow("utf-8 without byte-order mark")
        << QString("1,2\r\n0,0,Цена\r\n0,1,5\r\n").toUtf8() << ok << QStringList({"Цена", "5"});
    QTest::newRow("latin-1 without byte-order mark")
        << QByteArray("1,2\r\n0,1,caf\xE9\r\n") << ok << QStringList({"", "café"});
}

void TestTableFiles::malformedGrd() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(QStringList, column0);
    const ParsedTable parsed = ParseGrd(bytes);
    QCOMPARE(int(parsed.status), status);
    // A failed read has no rows worth comparing.
    if (parsed.status != ReadStatus::Ok)
        return;
    QStringList column;
    for (const QStringList &row : parsed.table.rows)
        column.append(row.value(0));
    QCOMPARE(column, column0);
}

void TestTableFiles::grdHugeHeaderIsNotAllocated() {
    // Two billion rows would need hundreds of gigabytes; the file is corrupt.
    for (const char *header :
         {"7,2000000000\r\n", "2000000000,7\r\n", "3000,3000\r\n", "7,99999999999999999999\r\n"}) {
        const ParsedTable parsed = ParseGrd(Utf16(header));
        QVERIFY2(parsed.status == ReadStatus::Corrupt, header);
        QVERIFY(parsed.table.rows.isEmpty());
    }
    // A large but sane table is fine.
    const ParsedTable sane = ParseGrd(Utf16("7,100001\r\n0,100000,last\r\n"));
    QCOMPARE(sane.status, ReadStatus::Ok);
    QCOMPARE(sane.table.rows.size(), 100001);
    QCOMPARE(sane.table.rows.last().first(), QString("last"));
}

void TestTableFiles::csvCells_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read"); // the cell read back; null: the cell itself
    // Adds one data row. read defaults to a null QString, which csvCells replaces with the cell
    // itself.
    const auto row = [](const char *name, const QString &cell, const QString &written,
                        const QString &read = QString()) {
        QTest::newRow(name) << cell << written << read;
    };
    // In these rows a cell is quoted when it holds a comma, a quote, a line break or a tab, starts
    // with a blank, or is empty; quotes inside a cell are doubled.
    row("comma", "a,b", "\"a,b\"");
    row("quotes", "say \"hi\"", "\"say \"\"hi\"\"\"");
    row("empty", "", "\"\"");
    row("plain", "Red Box", "Red Box");
    // CR LF inside a cell is written as character 11, and the cell is quoted for its comma. A lone
    // LF is kept as LF inside quotes.
    row("line break with comma", "a,\r\nb", QString("\"a,") + QChar(11) + "b\"");
    row("line break with quote", "\"x\"\r\ny", QString("\"\"\"x\"\"") + QChar(11) + "y\"");
    row("lone line feed", "a\nb", "\"a\nb\"");
    row("leading blank", " x", "\" x\"");
    // A tab is no delimiter of the file: quoted, the reader does not count it as one.
    row("tab", "a\tb", "\"a\tb\"");

    // A spreadsheet runs a cell that starts with "=", "+", "-", "@", a tab
    // or a CR as a formula: behind an apostrophe it shows it as text.
    row("formula", "=1+2", "'=1+2");
    // The apostrophe is put in front first, then the formula's own quotes are doubled and the
    // whole cell, apostrophe included, is quoted.
    row("formula with quotes and commas", "=HYPERLINK(\"http://evil.example/\",\"Click\")",
        "\"'=HYPERLINK(\"\"http://evil.example/\"\",\"\"Click\"\")\"");
    row("plus", "+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0");
    row("minus", "-2+3", "'-2+3");
    row("two minus signs", "--5", "'--5");
    row("lone plus", "+", "'+");
    row("at", "@SUM(A1:A9)", "'@SUM(A1:A9)");
    // A leading tab or line break also gets the apostrophe and quotes; the CR LF after the
    // apostrophe becomes character 11.
    row("leading tab", "\t=1", "\"'\t=1\"");
    row("leading line break", "\r\n=1", QString("\"'") + QChar(11) + "=1\"");
    // An apostrophe already in front of a formula gets one more, so reading strips only the added
    // one and gives the cell back as it was.
    row("apostrophe before a formula", "'=1", "''=1");
    row("apostrophes before a formula", "''@x", "'''@x");
    // Numbers, the table's "no value" mark and other texts stay as they are.
    row("negative number", "-5", "-5");
    row("signed decimal", "+1.50", "+1.50");
    // This cell is quoted only for its comma; a minus before a number gets no apostrophe.
    row("negative with digit groups", "-1,234.50", "\"-1,234.50\"");
    row("no value", "-", "-");
    row("equals later", "a=b", "a=b");
    // An apostrophe before a number is left alone, because one is added only before what a
    // spreadsheet would run.
    row("apostrophe before a number", "'-5", "'-5");
    row("apostrophe alone", "'", "'");
    // Markup starting with "<" is written as it stands, quoted only for its quotes.
    row("program's markup", "<font color=\"#FF0000\">-5</font>",
        "\"<font color=\"\"#FF0000\"\">-5</font>\"");

    // Control characters decoded from page text are removed; those that
    // separate words become blanks.
    row("control characters",
        "Lamp\x1b[2J" + QString(QChar(0x7F)) + " sh" + QChar(1) + "ade" + QChar(0x9B) + "!",
        "Lamp[2J shade!", "Lamp[2J shade!");
    // Trace of the row above: character 27 is dropped, leaving "[2J"; DEL, character 1 and U+009B
    // are dropped too, which gives "Lamp[2J shade!". In this row, vertical tab, form feed and
    // U+0085 each become a blank.
    row("vertical tab, form feed, next line", "a\vb\fc" + QString(QChar(0x85)) + "d", "a b c d",
        "a b c d");
    // Character 1 is removed first, then the rest "=1+2" gets the apostrophe, and reading strips
    // the apostrophe again, giving "=1+2".
    row("control before a formula", "\x01=1+2", "'=1+2", "=1+2");
}

void TestTableFiles::csvCells() {
    QFETCH(QString, cell);
    QFETCH(QString, written);
    QFETCH(QString, read);
    // kept is what ParseCsv must give back for the cell.
    const QString kept = read.isNull() ? cell : read;
    // A one-column table: the written cell is the whole line, ended by CR LF.
    QCOMPARE(CsvText({1, {{cell}}, {}}), written + "\r\n");
    // Read back between other cells, as a table file holds it: alone, a
    // cell's "-", "+" or "@" could be taken for the file's delimiter.
    const TableContent table{3, {{"A", "B", "C"}, {"1", cell, "3"}}, {}};
    QCOMPARE(CsvText(table), "A,B,C\r\n1," + written + ",3\r\n");
    const QByteArray bytes = CsvBytes(table);
    // CsvBytes starts with the UTF-8 byte-order mark; the CsvText comparisons above carry none.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const ParsedTable back = ParseCsv(bytes);
    QCOMPARE(back.status, ReadStatus::Ok);
    // The reader removes the apostrophe that the writer added before a formula, so "=1+2" comes
    // back as "=1+2", while "'-5", whose apostrophe belongs to the cell, comes back unchanged.
    QCOMPARE(back.table.rows, QList<QStringList>({{"A", "B", "C"}, {"1", kept, "3"}}));
}

void TestTableFiles::malformedCsv_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QList<QStringList>>("rows");
    // Zero bytes and a lone byte-order mark give different statuses, NoContent and Empty; the load
    // tests below depend on that split.
    QTest::newRow("zero bytes") << QByteArray() << int(ReadStatus::NoContent)
                                << QList<QStringList>();
    QTest::newRow("byte-order mark alone")
        << QByteArray("\xEF\xBB\xBF") << int(ReadStatus::Empty) << QList<QStringList>();
    // These bytes hold NUL and other control characters, and the test expects Corrupt even though
    // the bytes contain a comma.
    QTest::newRow("binary") << QByteArray("PK\x03\x04\x00\x00,\x01\x02", 9)
                            << int(ReadStatus::Corrupt) << QList<QStringList>();
    // A quote that never closes is taken as text; the rows after it stay rows.
    QTest::newRow("unbalanced quote")
        << QByteArray("a,b\r\n\"open,c\r\nd,e\r\n") << int(ReadStatus::Ok)
        << QList<QStringList>({{"a", "b"}, {"\"open", "c"}, {"d", "e"}});
    // A quote that does not open a field is part of the cell's text.
    QTest::newRow("quote inside an unquoted cell")
        << QByteArray("size,item\r\n5\" tall,lamp\r\n") << int(ReadStatus::Ok)
        << QList<QStringList>({{"size", "item"}, {"5\" tall", "lamp"}});
    // Rows are padded with empty cells to the widest record, three cells here; the blank line
    // becomes a row of three empty cells.
    QTest::newRow("ragged records grow the table")
        << QByteArray("a\r\nb,c,d\r\n\r\ne,f\r\n") << int(ReadStatus::Ok)
        << QList<QStringList>({{"a", "", ""}, {"b", "c", "d"}, {"", "", ""}, {"e", "f", ""}});
    // Semicolons appear twice on each line and commas once; the steadier count that is higher
    // wins, so the commas stay inside cells.
    QTest::newRow("mixed delimiters: semicolons win")
        << QByteArray("a;b,c;d\r\n1;2,5;3\r\n") << int(ReadStatus::Ok)
        << QList<QStringList>({{"a", "b,c", "d"}, {"1", "2,5", "3"}});
    // Blanks before a field are dropped, also before a quoted one; a doubled quote inside quotes
    // reads as one quote; the last record needs no line end.
    QTest::newRow("blanks before fields, no final line break")
        << QByteArray("a,  b,  \"c\"\"d\"\r\n1,2,3") << int(ReadStatus::Ok)
        << QList<QStringList>({{"a", "b", "c\"d"}, {"1", "2", "3"}});
    // With the UTF-16 byte-order mark the bytes are decoded as UTF-16 before they are split into
    // cells.
    QTest::newRow("utf-16 with byte-order mark")
        << Utf16("Слово,Число\r\nлампа,3\r\n") << int(ReadStatus::Ok)
        << QList<QStringList>({{"Слово", "Число"}, {"лампа", "3"}});
}

void TestTableFiles::malformedCsv() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(QList<QStringList>, rows);
    const ParsedTable parsed = ParseCsv(bytes);
    QCOMPARE(int(parsed.status), status);
    // Only Ok rows list expected rows.
    if (parsed.status == ReadStatus::Ok)
        QCOMPARE(parsed.table.rows, rows);
}

void TestTableFiles::csvDelimiterDetection_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("delimiter");
    QTest::newRow("comma") << "a,b,c\r\n1,2,3\r\n"
                           << ",";
    QTest::newRow("semicolon") << "a;b;c\r\n1;2;3\r\n"
                               << ";";
    QTest::newRow("tab") << "a\tb\r\n1\t2\r\n"
                         << "\t";
    // Commas appear once and then not at all, pipes once on each line: a delimiter with the same
    // count on every line beats one without.
    QTest::newRow("pipe beats unequal commas") << "a,x|b\r\n1|2\r\n"
                                               << "|";
    // Quoted text is not counted: outside the quotes the first line has one semicolon and no
    // comma, and the second line has one semicolon.
    QTest::newRow("commas inside quotes do not count") << "\"a;b\";\"c,d,e\"\r\n1;2\r\n"
                                                       << ";";
    // Comma and semicolon both appear once on each line; the comma, earlier among the candidates,
    // wins.
    QTest::newRow("tie goes to the earlier candidate") << "a,b;c\r\n1,2;3\r\n"
                                                       << ",";
    // Semicolons appear 2 then 0 times, commas 0 then 1: no candidate is steady, so the one seen
    // most often, 2 against 1, wins.
    QTest::newRow("no equal counts: most often") << "a;b;c\r\n1,2\r\n"
                                                 << ";";
    // With no candidate in the text, the comma is returned.
    QTest::newRow("nothing at all") << "abc\r\n"
                                    << ",";
}

void TestTableFiles::csvDelimiterDetection() {
    QFETCH(QString, text);
    QFETCH(QString, delimiter);
    // DetectCsvDelimiter returns one character, wrapped in a QString so it compares with the data
    // column.
    QCOMPARE(QString(DetectCsvDelimiter(text)), delimiter);
}

// A spreadsheet program must see the same rows and columns: Python's csv
// module reads what we write.
void TestTableFiles::csvReadsWithPythonsCsvModule() {
    const QString python = QStandardPaths::findExecutable("python3");
    QVERIFY2(!python.isEmpty(), "python3 is needed (scripts/packages.txt)");
    QTemporaryDir dir;
    const QString csv = dir.filePath("t.csv");
    QVERIFY(WriteTableFile(csv, Tricky(), TableFileType::Csv, TableFileAction::Save).isEmpty());
    // Line breaks inside cells are stored as character 11.
    // The titles' links go to a column of their own; cells hold their text.
    QJsonArray expected;
    // CsvFileForm gives the rows the file should hold. Each cell is then turned into what a
    // spreadsheet shows, so that the expected JSON matches the script's reading of the file.
    for (const QStringList &row : CsvFileForm(Tricky()).rows) {
        QJsonArray cells;
        for (const QString &cell : row)
            cells.append(AsSpreadsheetShowsIt(cell).replace("\r\n", QString(QChar(11))));
        expected.append(cells);
    }
    // Spot checks that tie the expectation to TrickyRows: the header gains Link, and row 1's title
    // is its link text, with &quot; decoded to a quote.
    QCOMPARE(expected[0].toArray().last().toString(), QString("Link"));
    QCOMPARE(expected[1].toArray().at(2).toString(), QString("Red, \"big\" Box"));
    QCOMPARE(expected[1].toArray().last().toString(), QString("http://www.ebay.com/itm/1"));
    const QString json = dir.filePath("expected.json");
    WriteBytes(json, QJsonDocument(expected).toJson());
    QProcess process;
    // Called without --values, unlike CheckWithPython; the script gets the CSV path and then the
    // JSON path.
    process.start(python, {QStringLiteral(QUILLORY_CSV_CHECK_SCRIPT), csv, json});
    QVERIFY(process.waitForFinished(120000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
}

void TestTableFiles::resultTableCsvHoldsValues_data() {
    QTest::addColumn<QList<QStringList>>("grid");
    QTest::addColumn<QList<QStringList>>("file");
    // Four data rows: current and completed tables, each with and without the six market columns,
    // named for example "completed with market columns".
    for (const bool market : {false, true}) {
        const char *suffix = market ? " with market columns" : "";
        const ResultTable current = CurrentTable(market);
        const ResultTable completed = CompletedTable(market);
        QTest::addRow("current%s", suffix) << current.grid << current.file;
        QTest::addRow("completed%s", suffix) << completed.grid << completed.file;
    }
}

// A saved hot items table reads in a spreadsheet as the table shows it, and
// opening the file gives back the very table that was saved.
void TestTableFiles::resultTableCsvHoldsValues() {
    QFETCH(QList<QStringList>, grid);
    QFETCH(QList<QStringList>, file);
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    Grid table;
    // The column count comes from the size of the header row.
    table.setTable(int(grid.first().size()), grid);
    const QString path = dir.filePath("hot.csv");
    QCOMPARE(SaveTable(table, path, TableFileType::Csv, TableFileAction::Save, dialogs),
             TableFileOutcome::Done);
    // The file must hold no font or anchor markup: the values go out as plain text, with links in
    // their own column.
    QVERIFY(!ReadAll(path).contains("<font"));
    QVERIFY(!ReadAll(path).contains("<a "));
    // Python must read exactly the separately built file rows.
    CheckWithPython(path, file, dir.path());

    Grid opened;
    // Loading the saved file must rebuild the markup cells, since the comparison is with the grid
    // rows made by TitleCell and SoldPriceCell. The grid opened holds no data, so no question is
    // asked.
    QCOMPARE(LoadTable(opened, path, TableFileType::Csv, dialogs), TableFileOutcome::Done);
    QCOMPARE(opened.allRows(), grid);
    QVERIFY(dialogs.messages.isEmpty());
}

// TXT holds the same values, one row a line, the sold state included.
void TestTableFiles::resultTableTxtHoldsValues() {
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    Grid table;
    const ResultTable completed = CompletedTable(false);
    // Only the seven completed-listing columns, without market columns.
    table.setTable(7, completed.grid);
    const QString path = dir.filePath("hot.txt");
    QCOMPARE(SaveTable(table, path, TableFileType::Txt, TableFileAction::Save, dialogs),
             TableFileOutcome::Done);
    // The file is read as UTF-8 and split on CR LF.
    const QStringList lines = QString::fromUtf8(ReadAll(path)).split("\r\n");
    // Fields are joined by "|", and State and Link follow the title as in the CSV form.
    QCOMPARE(lines.value(0), QString("Bids|Item #|Price|BIN|Shipping|Ended|Item Title|State|Link"));
    QCOMPARE(lines.value(1), "4|111|C $13.50|Buy It Now|Free|Dec-01 10:00|Lamp|Sold|" + Link1);
    // Row 2 has no link. The empty last field is left out, so the line ends with "Unsold" and no
    // "|".
    QCOMPARE(lines.value(2), QString("0|222|12,50 EUR|-|-|Dec-02 11:30|Tisch <rund>|Unsold"));
}

// A CSV file saved by earlier versions holds the cells' markup and no State
// or Link column: it opens as it did.
void TestTableFiles::csvWithMarkupOpensAsBefore() {
    QTemporaryDir dir;
    const QString path = dir.filePath("old.csv");
    // The bytes of such a file: a byte-order mark, the seven captions, and quoted cells that hold
    // font and anchor markup.
    WriteBytes(path, "\xEF\xBB\xBF"
                     "Bids,Item #,Price,BIN,Shipping,Ended,Item Title\r\n"
                     "4,111,\"<font color=\"\"#006600\"\">C $13.50</font>\",-,Free,Dec-01,"
                     "\"<a href=\"\"https://www.ebay.com/itm/111\"\">Lamp</a>\"\r\n");
    ScriptedDialogs dialogs;
    Grid opened;
    QCOMPARE(LoadTable(opened, path, TableFileType::Csv, dialogs), TableFileOutcome::Done);
    // No State or Link column is added to the seven.
    QCOMPARE(opened.cols(), 7);
    // cell takes the column first, then the row. The price cell must equal what SoldPriceCell
    // builds for a sold price, and the title cell what TitleCell builds for the title and its
    // link.
    QCOMPARE(opened.cell(2, 1), SoldPriceCell("C $13.50", true));
    QCOMPARE(opened.cell(6, 1), TitleCell("Lamp", "https://www.ebay.com/itm/111"));
}

void TestTableFiles::htmlIsOneWellFormedDocumentPerTable() {
    QTemporaryDir dir;
    const QString path = dir.filePath("t.html");
    // Row 1's title holds a raw "&" inside a link; row 2 has an empty first cell and a title
    // ending in a stray "<".
    const TableContent table{2,
                             {{"Bids", "Item Title"},
                              {"3", "<a href=\"http://x/1\">Tom & Jerry</a>"},
                              {"", "Nice lamp<"}},
                             {}};
    QVERIFY(WriteTableFile(path, table, TableFileType::Html, TableFileAction::Save).isEmpty());
    // Appending to the same file adds a second whole document after the first.
    QVERIFY(WriteTableFile(path, table, TableFileType::Html, TableFileAction::Append).isEmpty());
    const QByteArray bytes = ReadAll(path);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // The byte-order mark appears only once, so the append writes none.
    QCOMPARE(bytes.count("\xEF\xBB\xBF"), 1);
    const QString text = DecodeText(bytes).text;
    // Splitting on "<!DOCTYPE" gives one piece per document. The split removes the keyword, so
    // each piece is put back behind it before parsing.
    const QStringList documents = text.split("<!DOCTYPE", Qt::SkipEmptyParts);
    QCOMPARE(documents.size(), 2);
    for (const QString &document : documents) {
        QXmlStreamReader xml("<!DOCTYPE" + document);
        NbspResolver nbsp;
        xml.setEntityResolver(&nbsp);
        int rows = 0;
        QStringList cells;
        while (!xml.atEnd()) {
            xml.readNext();
            // Each document needs three tr elements: the header and two data rows.
            if (xml.isStartElement() && xml.name() == QLatin1String("tr"))
                ++rows;
            if (xml.isStartElement() && xml.name() == QLatin1String("td"))
                cells.append(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(rows, 3);
        // The empty cell is written as &nbsp; and reads as U+00A0. The "<" in "Nice lamp<" has to
        // be escaped, or the document would not parse.
        QCOMPARE(cells, QStringList({"Bids", "Item Title", "3", "Tom & Jerry", QString(QChar(0xA0)),
                                     "Nice lamp<"}));
    }
    // Inside the kept link, the raw "&" is written as &amp;.
    QVERIFY(text.contains("<a href=\"http://x/1\">Tom &amp; Jerry</a>"));
    QVERIFY(text.contains("<td>&nbsp;</td>"));
}

// A cell's own links, bold, italics and colours stay markup; anything else a
// title or a loaded file holds (a script, an image, a style) is text in the file.
void TestTableFiles::htmlKeepsOnlyTheProgramsMarkup_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("written");
    // The text is already escaped, so the cell is written unchanged.
    QTest::newRow("escaped script in a title")
        << "<a href=\"https://www.ebay.com/itm/1\">&lt;script&gt;alert(1)&lt;/script&gt;</a>"
        << "<a href=\"https://www.ebay.com/itm/1\">&lt;script&gt;alert(1)&lt;/script&gt;</a>";
    // A raw script tag inside an allowed link is escaped, and the link itself stays.
    QTest::newRow("raw script from a loaded file")
        << "<a href=\"https://www.ebay.com/itm/1\">Lamp<script>alert(1)</script></a>"
        << "<a href=\"https://www.ebay.com/itm/1\">Lamp&lt;script&gt;alert(1)&lt;/script&gt;</a>";
    QTest::newRow("image") << "<img src=\"/etc/hostname\" onerror=\"alert(1)\">x"
                           << "&lt;img src=\"/etc/hostname\" onerror=\"alert(1)\"&gt;x";
    QTest::newRow("style") << "<style>body{display:none}</style>x"
                           << "&lt;style&gt;body{display:none}&lt;/style&gt;x";
    // A javascript: address is dropped: the a tag stays without its href.
    QTest::newRow("script link") << "<a href=\"javascript:alert(1)\">x</a>"
                                 << "<a>x</a>";
    // Allowed tags keep only their allowed attributes: b loses its handler, and font keeps color
    // and loses style.
    QTest::newRow("handler on an allowed tag")
        << "<b onmouseover=\"alert(1)\">x</b><font color=\"red\" style=\"x\">y</font>"
        << "<b>x</b><font color=\"red\">y</font>";
    // A single-quoted address is written in double quotes, with its own double quote as &quot;.
    QTest::newRow("quote in the address")
        << "<a href='https://www.ebay.com/itm/1?q=\"x'>t</a>"
        << "<a href=\"https://www.ebay.com/itm/1?q=&quot;x\">t</a>";
    QTest::newRow("program's badge")
        << "<i><b><font color=\"#000000\">Buy It</font> <font color=\"#FF0000\">Now</font></b></i>"
        << "<i><b><font color=\"#000000\">Buy It</font> <font color=\"#FF0000\">Now</font></b></i>";
    // Open tags are closed in reverse order, and a closing tag with no open match is dropped, so
    // each cell is balanced.
    QTest::newRow("unclosed tags are closed") << "<b><i>x"
                                              << "<b><i>x</i></b>";
    QTest::newRow("stray closing tag dropped") << "x</b>"
                                               << "x";
    // Texts that made the reader go to the end of the text for every "<" or
    // closing tag (30,000 "<a " took 35 s): each is read once now.
    QTest::newRow("30,000 unclosed <a")
        << QString("<a ").repeated(30000) << QString("&lt;a ").repeated(30000);
    // The final ">" makes the whole run of "<a " one a tag; its attributes are dropped and the tag
    // is closed after "x".
    QTest::newRow("30,000 <a closed by the last >") << QString("<a ").repeated(30000) + ">x"
                                                    << "<a>x</a>";
    QTest::newRow("30,000 unclosed quoted values")
        << QString("<a x=\"").repeated(30000) << QString("&lt;a x=\"").repeated(30000);
    // The 30,000 stray </i> are dropped and the 30,000 open b tags are closed, so the output ends
    // in 30,000 </b>.
    QTest::newRow("30,000 open tags, 30,000 stray closing tags")
        << QString("<b>").repeated(30000) + QString("</i>").repeated(30000)
        << QString("<b>").repeated(30000) + QString("</b>").repeated(30000);
    // Each of the 200,000 "&" becomes "&amp;".
    QTest::newRow("200,000 &") << QString(200000, u'&') << QString("&amp;").repeated(200000);
}

void TestTableFiles::htmlKeepsOnlyTheProgramsMarkup() {
    QFETCH(QString, cell);
    QFETCH(QString, written);
    // HtmlDocument builds a whole document around a one-column table whose only data row is the
    // cell.
    const QString html = HtmlDocument({1, {{"Item Title"}, {cell}}, {}});
    // On failure the whole document is printed.
    QVERIFY2(html.contains("<td>" + written + "</td>"), qPrintable(html));
    // The document's elements: the head's one style sheet, no script, no image.
    QXmlStreamReader xml(html);
    QStringList elements;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            elements.append(xml.name().toString());
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    // Exactly one style element, the head's, so no style from a cell survives as an element; there
    // must be no script and no img at all.
    QCOMPARE(elements.count("style"), 1);
    QCOMPARE(elements.count("script"), 0);
    QCOMPARE(elements.count("img"), 0);
}

void TestTableFiles::txtShowsEscapedTextAsText_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("field");
    // For TXT, entities in the title are decoded and the link markup is removed.
    QTest::newRow("escaped title")
        << "<a href=\"https://www.ebay.com/itm/1\">Lamp shades &lt;set&gt; of 3</a>"
        << "Lamp shades <set> of 3";
    QTest::newRow("ampersand") << "<a href=\"x\">Tom &amp; Jerry</a>"
                               << "Tom & Jerry";
    // Named entities decode too, and &nbsp; becomes a plain blank.
    QTest::newRow("letters") << "Caf&eacute;&nbsp;bar" << QString::fromUtf8("Caf\xc3\xa9 bar");
    // Control characters, raw or decoded from a character reference, are
    // removed; those that break a line or a column become blanks.
    QTest::newRow("control characters")
        << "Lamp&#27;[2J\x1b]0;x\x07 sh" + QString(QChar(0x7F)) + "ade" + QChar(0x9B) + "&#1;!"
        << "Lamp[2J]0;x shade!";
    // Tab, &#9;, vertical tab, form feed, U+0085, U+2028 and U+2029 each become one blank, so the
    // seven separators give "a b c d e f g h".
    QTest::newRow("tabs and line separators") << "a\tb&#9;c\vd\fe" + QString(QChar(0x85)) + "f" +
                                                     QChar(0x2028) + "g" + QChar(0x2029) + "h"
                                              << "a b c d e f g h";
    // CR LF, a lone CR and a lone LF each become one blank.
    QTest::newRow("line breaks") << "one\r\ntwo\rthree\nfour"
                                 << "one two three four";
}

void TestTableFiles::txtShowsEscapedTextAsText() {
    QFETCH(QString, cell);
    QFETCH(QString, field);
    const TableContent table{2, {{"Bids", "Item Title"}, {"3", cell}}, {}};
    // AnalysisTxtText writes the header and the row joined by "|". ToolTxtLines returns only the
    // title field, without the header or the Bids value.
    QCOMPARE(AnalysisTxtText(table), "Bids|Item Title\r\n3|" + field + "\r\n");
    QCOMPARE(ToolTxtLines(table), QStringList{field});
}

void TestTableFiles::txtLayout() {
    // Expected: link markup removed; the all-empty row and the row of blanks and empty markup left
    // out; trailing empty fields dropped, so "", "7", "" gives "|7"; line breaks turned into
    // blanks.
    const TableContent table{3,
                             {{"Bids", "Item #", "Item Title"},
                              {"3", "17", "<a href=\"x\">Red Box</a>"},
                              {"", "", ""},
                              {"", "7", ""},
                              {"two\r\nlines", "", "and\nmore"},
                              {"  ", "<b></b>", " "}},
                             {}};
    QCOMPARE(AnalysisTxtText(table),
             QString("Bids|Item #|Item Title\r\n3|17|Red Box\r\n|7\r\ntwo lines|and more\r\n"));
}

void TestTableFiles::toolTxtLayoutAndAppend() {
    QTemporaryDir dir;
    const QString path = dir.filePath("terms.txt");
    const TableContent table{
        2, {{"Rank", "Popular Search Terms"}, {"1", "<a href=\"x\"> lamp </a>"}, {"2", ""}}, {}};
    ScriptedDialogs dialogs;
    Grid grid;
    grid.setTable(table.cols, table.rows);
    QCOMPARE(SaveToolTable(grid, path, TableFileType::Txt, TableFileAction::Save, dialogs),
             TableFileOutcome::Done);
    // The file holds only "lamp" and CR LF: no header and no byte-order mark.
    QCOMPARE(ReadAll(path), QByteArray("lamp\r\n"));
    // Appending keeps the file's encoding.
    WriteBytes(path, Utf16("первый\r\n"));
    QCOMPARE(SaveToolTable(grid, path, TableFileType::Txt, TableFileAction::Append, dialogs),
             TableFileOutcome::Done);
    QCOMPARE(ReadAll(path), Utf16("первый\r\nlamp\r\n"));
    // Tool tables have no GRD writer: nothing, and no message.
    QCOMPARE(SaveToolTable(grid, path, TableFileType::Grd, TableFileAction::Save, dialogs),
             TableFileOutcome::Nothing);
    // None of the three calls showed a message.
    QVERIFY(dialogs.messages.isEmpty());
}

void TestTableFiles::fileNameRule_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("written");
    // As these rows show, everything from the first dot of the file name on is replaced by the
    // type's extension, dots in folder names are ignored, and a name without a dot gets the
    // extension added.
    QTest::newRow("no dot") << "/d/results" << int(TableFileType::Csv) << "/d/results.csv";
    QTest::newRow("after the first dot")
        << "/d/results.2016.txt" << int(TableFileType::Html) << "/d/results.html";
    QTest::newRow("other extension")
        << "/d/report.old.txt" << int(TableFileType::Csv) << "/d/report.csv";
    QTest::newRow("folder with dots stays")
        << "/d/v1.2/table" << int(TableFileType::Grd) << "/d/v1.2/table.grd";
    QTest::newRow("same type") << "/d/a.txt" << int(TableFileType::Txt) << "/d/a.txt";
}

void TestTableFiles::fileNameRule() {
    QFETCH(QString, chosen);
    QFETCH(int, type);
    QFETCH(QString, written);
    QCOMPARE(TableFileName(chosen, TableFileType(type)), written);
}

void TestTableFiles::captionsGiveActionAndType_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("saveType");
    QTest::addColumn<int>("loadType");
    // The "&" that marks a shortcut key is ignored. A caption that names no file type for loading
    // falls back to GRD, and a caption with no Save or Append gives the action None.
    QTest::newRow("save grd") << "Save as &GRD" << int(TableFileAction::Save)
                              << int(TableFileType::Grd) << int(TableFileType::Grd);
    QTest::newRow("append html") << "Append to H&TML" << int(TableFileAction::Append)
                                 << int(TableFileType::Html) << int(TableFileType::Grd);
    QTest::newRow("append txt") << "Append to TXT" << int(TableFileAction::Append)
                                << int(TableFileType::Txt) << int(TableFileType::Grd);
    QTest::newRow("load csv") << "Load From CSV" << int(TableFileAction::None)
                              << int(TableFileType::Csv) << int(TableFileType::Csv);
    QTest::newRow("nothing") << "Print" << int(TableFileAction::None) << int(TableFileType::None)
                             << int(TableFileType::Grd);
}

void TestTableFiles::captionsGiveActionAndType() {
    QFETCH(QString, caption);
    QFETCH(int, action);
    QFETCH(int, saveType);
    QFETCH(int, loadType);
    QCOMPARE(int(FileActionOfCaption(caption)), action);
    QCOMPARE(int(SaveTypeOfCaption(caption)), saveType);
    QCOMPARE(int(LoadTypeOfCaption(caption)), loadType);
    // These two checks do not depend on the data row; they run for every row.
    QCOMPARE(TableFileFilter(TableFileType::Html), QString("HTML files (*.html *.HTML)"));
    QCOMPARE(ProposedTableFileName(TableFileType::Csv), QString("untitled.csv"));
}

void TestTableFiles::saveWarnings() {
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    Grid grid;
    grid.setTable(1, {{"A"}, {"1"}});
    // A missing type or a missing action fails before any file is touched, and each shows its own
    // warning.
    QCOMPARE(
        SaveTable(grid, dir.filePath("x"), TableFileType::None, TableFileAction::Save, dialogs),
        TableFileOutcome::Failed);
    QCOMPARE(SaveTable(grid, dir.filePath("x"), TableFileType::Csv, TableFileAction::None, dialogs),
             TableFileOutcome::Failed);
    QCOMPARE(dialogs.texts(),
             QStringList({"No file type was given.", "No file action was given."}));
    // Only the first message's icon is checked.
    QCOMPARE(dialogs.messages[0].icon, ScriptedDialogs::Icon::Warning);
    // Appending to a GRD or TXT file of a result table does nothing.
    QCOMPARE(
        SaveTable(grid, dir.filePath("x"), TableFileType::Grd, TableFileAction::Append, dialogs),
        TableFileOutcome::Nothing);
    // The folder is still empty: neither the failed saves nor the GRD append created a file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

void TestTableFiles::appendedCsvHoldsTwoBlocks() {
    QTemporaryDir dir;
    const QString path = dir.filePath("out.csv");
    ScriptedDialogs dialogs;
    Grid grid;
    grid.setTable(2, {{"Word", "Count"}, {"lamp", "3"}});
    QCOMPARE(SaveTable(grid, path, TableFileType::Csv, TableFileAction::Save, dialogs),
             TableFileOutcome::Done);
    // The second table replaces the grid's contents before the append.
    grid.setTable(2, {{"Word", "Count"}, {"box", "1"}, {"red, big", "2"}});
    QCOMPARE(SaveTable(grid, path, TableFileType::Csv, TableFileAction::Append, dialogs),
             TableFileOutcome::Done);
    const QByteArray bytes = ReadAll(path);
    // The append writes no second byte-order mark but repeats the header line; "red, big" is
    // quoted for its comma.
    QCOMPARE(bytes, QByteArray("\xEF\xBB\xBFWord,Count\r\nlamp,3\r\nWord,Count\r\nbox,1\r\n"
                               "\"red, big\",2\r\n"));
    // Read back, the header comes once: the block's repeated header is no row.
    QCOMPARE(
        ParseCsv(bytes).table.rows,
        QList<QStringList>({{"Word", "Count"}, {"lamp", "3"}, {"box", "1"}, {"red, big", "2"}}));
    // Also a repeated header on the last line without a line end.
    QCOMPARE(ParseCsv("Word,Count\nlamp,3\nWord,Count").table.rows,
             QList<QStringList>({{"Word", "Count"}, {"lamp", "3"}}));
    // A row that only looks like the header in part stays.
    QCOMPARE(ParseCsv("Word,Count\nWord,Counts\n").table.rows,
             QList<QStringList>({{"Word", "Count"}, {"Word", "Counts"}}));
}

void TestTableFiles::appendToMissingFile() {
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    Grid grid;
    grid.setTable(1, {{"A"}, {"1"}});
    const QString csv = dir.filePath("none.csv");
    // Appending CSV to a file that does not exist fails with one "Cannot open file" message and
    // creates nothing.
    QCOMPARE(SaveTable(grid, csv, TableFileType::Csv, TableFileAction::Append, dialogs),
             TableFileOutcome::Failed);
    QVERIFY(!QFile::exists(csv));
    QCOMPARE(dialogs.messages.size(), 1);
    QVERIFY(dialogs.texts()[0].startsWith("Cannot open file \"" + csv + "\". "));
    // The tool TXT append fails the same way.
    QCOMPARE(SaveToolTable(grid, dir.filePath("none.txt"), TableFileType::Txt,
                           TableFileAction::Append, dialogs),
             TableFileOutcome::Failed);
    QVERIFY(!QFile::exists(dir.filePath("none.txt")));
    // An HTML file is created.
    QCOMPARE(SaveTable(grid, dir.filePath("new.html"), TableFileType::Html, TableFileAction::Append,
                       dialogs),
             TableFileOutcome::Done);
    QVERIFY(QFile::exists(dir.filePath("new.html")));
}

void TestTableFiles::failedSaveKeepsOldFile_data() {
    QTest::addColumn<bool>("tool");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("action");
    QTest::addColumn<WriteFault>("fault");
    // One entry per writer under test; tool chooses SaveToolTable over SaveTable. The GRD and TXT
    // appends of result tables are left out because saveWarnings shows they do nothing.
    struct Writer {
        const char *name;
        bool tool;
        TableFileType type;
        TableFileAction action;
    };
    const QList<Writer> writers = {
        {"save grd", false, TableFileType::Grd, TableFileAction::Save},
        {"save csv", false, TableFileType::Csv, TableFileAction::Save},
        {"save html", false, TableFileType::Html, TableFileAction::Save},
        {"save txt", false, TableFileType::Txt, TableFileAction::Save},
        {"append csv", false, TableFileType::Csv, TableFileAction::Append},
        {"append html", false, TableFileType::Html, TableFileAction::Append},
        {"tool save csv", true, TableFileType::Csv, TableFileAction::Save},
        {"tool save html", true, TableFileType::Html, TableFileAction::Save},
        {"tool save txt", true, TableFileType::Txt, TableFileAction::Save},
        {"tool append csv", true, TableFileType::Csv, TableFileAction::Append},
        {"tool append html", true, TableFileType::Html, TableFileAction::Append},
        {"tool append txt", true, TableFileType::Txt, TableFileAction::Append},
    };
    // Every writer is crossed with every named fault in WriteFaults, giving one data row per pair,
    // named "writer, fault".
    for (const Writer &writer : writers) {
        for (const auto &[name, fault] : WriteFaults)
            QTest::addRow("%s, %s", writer.name, name)
                << writer.tool << int(writer.type) << int(writer.action) << fault;
    }
}

// A write that fails half-way (a full disk) or at its last step leaves the
// previous file as it was, with one message; the same save then works.
void TestTableFiles::failedSaveKeepsOldFile() {
    QFETCH(bool, tool);
    QFETCH(int, type);
    QFETCH(int, action);
    QFETCH(WriteFault, fault);
    QTemporaryDir dir;
    const auto fileType = TableFileType(type);
    const QString path = dir.filePath("old." + TableFileTypeText(fileType));
    // The old content starts with the UTF-8 byte-order mark, so the final check can see whether it
    // stays at the front of the file.
    const QByteArray old("\xEF\xBB\xBFold,content\r\n");
    WriteBytes(path, old);
    // 2001 rows of about forty characters each, so the saved file grows past the 4096 bytes that
    // are also given to WriteFailure.
    QList<QStringList> rows = {{"A", "B"}};
    for (int i = 0; i < 2000; ++i)
        rows.append({QString::number(i), "a cell long enough to pass the limit"});
    Grid grid;
    grid.setTable(2, rows);
    ScriptedDialogs dialogs;
    // save calls the writer chosen by the data row, with the row's type and action.
    auto save = [&](const QString &name) {
        return tool ? SaveToolTable(grid, name, fileType, TableFileAction(action), dialogs)
                    : SaveTable(grid, name, fileType, TableFileAction(action), dialogs);
    };
    {
        // Scoped to this block, so the later saves run without the fault.
        const WriteFailure failure(fault, 4096);
        QCOMPARE(save(path), TableFileOutcome::Failed);
    }
    // The old bytes are untouched.
    QCOMPARE(ReadAll(path), old);
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].icon, ScriptedDialogs::Icon::Error);
    const QString named = "Cannot create file \"" + path + "\". ";
    // The message must name the path and go on with a reason after it.
    QVERIFY2(dialogs.texts()[0].startsWith(named) && dialogs.texts()[0].size() > named.size(),
             qPrintable(dialogs.texts()[0]));
    // Only the old file remains in the folder, so no partial or temporary file is left.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({path.section('/', -1)}));

    // A folder where the file should go.
    const QString folder = dir.filePath("folder." + TableFileTypeText(fileType));
    QVERIFY(QDir().mkpath(folder));
    // A folder in place of the file is a second failure with a second message, and the folder
    // stays a folder.
    QCOMPARE(save(folder), TableFileOutcome::Failed);
    QCOMPARE(dialogs.messages.size(), 2);
    QVERIFY(QFileInfo(folder).isDir());

    // Without the fault, the same save succeeds and shows no new message.
    QCOMPARE(save(path), TableFileOutcome::Done);
    QCOMPARE(dialogs.messages.size(), 2);
    const QByteArray saved = ReadAll(path);
    QVERIFY(saved.size() > 4096);
    // An append keeps the old bytes at the front; a save replaces them.
    QCOMPARE(saved.startsWith(old), TableFileAction(action) == TableFileAction::Append);
}

void TestTableFiles::loadAsksBeforeReplacingData() {
    QTemporaryDir dir;
    const QString path = dir.filePath("t.grd");
    // The GRD bytes are written directly, not through a Grid.
    WriteBytes(path, GrdBytes(Tricky()));
    ScriptedDialogs dialogs;
    Grid grid;
    grid.setTable(2, {{"A", "B"}, {"1", "x"}});
    // The first answer is No to the discard question: the load is Declined and the table stays.
    dialogs.answers.enqueue(false);
    QCOMPARE(LoadTable(grid, path, TableFileType::Grd, dialogs), TableFileOutcome::Declined);
    QCOMPARE(grid.allRows(), QList<QStringList>({{"A", "B"}, {"1", "x"}}));
    // The only message is the question DiscardDataQuestion gives.
    QCOMPARE(dialogs.texts(), QStringList({DiscardDataQuestion()}));
    // The next answer is Yes: the file replaces the table.
    dialogs.answers.enqueue(true);
    QCOMPARE(LoadTable(grid, path, TableFileType::Grd, dialogs), TableFileOutcome::Done);
    QCOMPARE(grid.allRows(), TrickyRows());
    // A table whose first key cell is empty is replaced without a question.
    dialogs.messages.clear();
    // The key cell, the first cell of row 1, is empty, so no question is asked even though the row
    // below holds "5".
    grid.setTable(2, {{"A", "B"}, {"", "x"}, {"5", "y"}});
    QCOMPARE(LoadTable(grid, path, TableFileType::Grd, dialogs), TableFileOutcome::Done);
    QVERIFY(dialogs.messages.isEmpty());
}

void TestTableFiles::loadFailuresKeepTheTable_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message"); // %1 is the file name
    // Each row yields two messages in loadFailuresKeepTheTable: the discard question, then an
    // error starting with the row's text.
    QTest::newRow("grd with 0 rows") << Utf16("2,0\r\n") << int(TableFileType::Grd)
                                     << "File contains no data or corrupt file %1";
    QTest::newRow("grd binary") << QByteArray("\x7F\x45LF\x02\x01", 6) << int(TableFileType::Grd)
                                << "File contains no data or corrupt file %1";
    QTest::newRow("csv byte-order mark only")
        << QByteArray("\xEF\xBB\xBF") << int(TableFileType::Csv) << "File is empty";
    // An empty byte array means no file is written, so the path does not exist.
    QTest::newRow("vanished file")
        << QByteArray() << int(TableFileType::Grd) << "Cannot open file \"%1\". ";
}

// The user answered Yes, but a file that cannot be read loses nothing.
void TestTableFiles::loadFailuresKeepTheTable() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, type);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // The ".file" extension names no type; the type passed to LoadTable decides which reader is
    // used.
    const QString path = dir.filePath("in.file");
    if (!bytes.isEmpty())
        WriteBytes(path, bytes);
    ScriptedDialogs dialogs;
    Grid grid;
    const QList<QStringList> rows = {{"A", "B"}, {"1", "x"}};
    grid.setTable(2, rows);
    // The grid holds data, so the discard question comes first; the read then fails and the rows
    // must be kept.
    QCOMPARE(LoadTable(grid, path, TableFileType(type), dialogs), TableFileOutcome::Failed);
    QCOMPARE(grid.allRows(), rows);
    QCOMPARE(dialogs.messages.size(), 2);
    QCOMPARE(dialogs.messages[1].icon, ScriptedDialogs::Icon::Error);
    // Rows with %1 get the path filled in; "File is empty" has no placeholder.
    const QString expected = message.contains("%1") ? message.arg(path) : message;
    // startsWith, because the message may go on after the given text.
    QVERIFY2(dialogs.texts()[1].startsWith(expected), qPrintable(dialogs.texts()[1]));
}

void TestTableFiles::loadCsvOfZeroBytesEmptiesTable() {
    QTemporaryDir dir;
    const QString path = dir.filePath("empty.csv");
    WriteBytes(path, QByteArray());
    ScriptedDialogs dialogs;
    Grid grid;
    grid.setTable(2, {{"A", "B"}, {"1", "x"}});
    // Zero bytes read as NoContent, which is no failure: after the question the table is emptied.
    QCOMPARE(LoadTable(grid, path, TableFileType::Csv, dialogs), TableFileOutcome::Done);
    QVERIFY(!grid.hasData());
    // rows() is still 2 while hasData() is false.
    QCOMPARE(grid.rows(), 2);
    QCOMPARE(dialogs.texts(), QStringList({DiscardDataQuestion()}));
}

void TestTableFiles::loadGrdListingFewerCells() {
    QTemporaryDir dir;
    const QString path = dir.filePath("few.grd");
    // A 3 by 3 file with widths for columns 0 and 1 and only two cells.
    WriteBytes(path, Utf16("3,3\r\ncw 0,10\r\ncw 1,500\r\n0,0,Word\r\n2,2,z\r\n"));
    ScriptedDialogs dialogs;
    Grid grid;
    grid.setTable(3, {{"a", "b", "c"}, {"1", "2", "3"}, {"4", "5", "6"}});
    QList<int> widths;
    // Yes to the discard question, since the grid holds data.
    dialogs.answers.enqueue(true);
    QCOMPARE(LoadTable(grid, path, TableFileType::Grd, dialogs, &widths), TableFileOutcome::Done);
    // Cells the file does not list are empty; nothing of the old grid is left.
    QCOMPARE(grid.allRows(), QList<QStringList>({{"Word", "", ""}, {"", "", ""}, {"", "", "z"}}));
    // Column 2 has no cw line and gets DefaultColumnWidth.
    QCOMPARE(widths, QList<int>({10, 500, DefaultColumnWidth}));
}

void TestTableFiles::loadTakesOnlyItsKindOfTable_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<bool>("accepted");
    // Headers that match neither of the hot-items caption lists are refused.
    QTest::newRow("a summary") << QByteArray("Figure,Value\r\nItems,14\r\nSold,3\r\n") << false;
    QTest::newRow("word counts") << QByteArray("Word,Occurrences in Title\r\nlamp,3\r\n") << false;
    // An extra leading column moves every caption one place to the right, so the header no longer
    // matches.
    QTest::newRow("hit counts: one column too far right")
        << QByteArray("Hits,Bids,Item #,Price,BIN Price,Shipping,Time,Item Title\r\n"
                      "3,1,11,$1,-,-,1h,x\r\n")
        << false;
    // Exactly the current-listings captions.
    QTest::newRow("current listings, saved before Sold and Watchers")
        << QByteArray(
               "Bids,Item #,Price,BIN Price,Shipping,Time,Item Title\r\n1,11,$1,-,-,1h,x\r\n")
        << true;
    // Extra columns after the seven captions, Link included, are accepted.
    QTest::newRow("current listings with market columns and Link")
        << QByteArray("Bids,Item #,Price,BIN Price,Shipping,Time,Item Title,Sold,Watchers,"
                      "Condition,Link\r\n1,11,$1,-,-,1h,x,-,-,New,https://www.ebay.com/itm/11\r\n")
        << true;
    // The completed-listings captions followed by State and Link.
    QTest::newRow("completed listings with State and Link")
        << QByteArray("Bids,Item #,Price,BIN,Shipping,Ended,Item Title,State,Link\r\n"
                      "1,11,$1,-,-,Dec-01,x,Sold,\r\n")
        << true;
}

// Open refuses a file that holds another kind of table, with one message,
// and keeps the table as it was.
void TestTableFiles::loadTakesOnlyItsKindOfTable() {
    QFETCH(QByteArray, csv);
    QFETCH(bool, accepted);
    // The two caption lists a file's header may begin with: current and completed listings.
    const TableShape hotItems{
        "hot items",
        {{"Bids", "Item #", "Price", "BIN Price", "Shipping", "Time", "Item Title"},
         {"Bids", "Item #", "Price", "BIN", "Shipping", "Ended", "Item Title"}}};
    QTemporaryDir dir;
    const QString path = dir.filePath("table.csv");
    WriteBytes(path, csv);
    ScriptedDialogs dialogs;
    Grid grid;
    // A grid that holds only a header: no discard question is asked, so an accepted load shows no
    // message.
    grid.setTable(2, {{"Bids", "Item #"}});
    const QList<QStringList> before = grid.allRows();
    const TableFileOutcome outcome =
        LoadTable(grid, path, TableFileType::Csv, dialogs, nullptr, hotItems);
    if (accepted) {
        QCOMPARE(outcome, TableFileOutcome::Done);
        QVERIFY(dialogs.messages.isEmpty());
        // The Item # of the first data row holds 11 from the file.
        QCOMPARE(grid.cell(ColumnOfCaption(grid, "Item #"), 1), QString("11"));
        // The file's Link column does not appear in the loaded grid.
        QCOMPARE(ColumnOfCaption(grid, "Link"), -1);
        return;
    }
    QCOMPARE(outcome, TableFileOutcome::Failed);
    // The refusal names the file and the shape; it is the only message, so no question came before
    // it.
    QCOMPARE(dialogs.texts(), QStringList{"The file \"" + path + "\" is not a hot items table."});
    QCOMPARE(grid.allRows(), before);
}

void TestTableFiles::equalColumnWidths() {
    // 1000 divided by 3 gives 333 for each column; the remainder of 1 is dropped.
    QCOMPARE(EqualColumnWidths(1000, 3), QList<int>({333, 333, 333}));
    // 550 divided by 7 gives 78 with 4 left over; all seven columns get 78.
    QCOMPARE(EqualColumnWidths(550, 7), QList<int>(7, 78));
    // Zero columns give an empty list rather than a division.
    QCOMPARE(EqualColumnWidths(100, 0), QList<int>());
}

// Runs the tests without a GUI application object. The .moc include supplies the meta-object code
// that Q_OBJECT needs for a class declared in this .cpp file.
QTEST_GUILESS_MAIN(TestTableFiles)
#include "test_table_files.moc"

/*
 * Runs the command-line program's convert and search commands as a child process and checks the
 * table files they leave on disk. Each test writes its input with the same WriteTableFile the
 * window uses, runs the program through the shared CliRunner, then reads the output back with
 * ReadTableFile and compares rows or bytes. initTestCase must run first, because it starts the
 * FixtureServer and puts its proxy and a fixed time zone on the runner that every test shares.
 * Tests that only convert files keep them in the shared dir_. Tests that check a file was not
 * created or was kept unchanged make a temporary folder of their own.
 */
#include "cli_runner.h"
#include "support/fixture_server.h"
#include "support/fixtures_dir.h"
#include "support/write_faults.h"
#include "tables/table_files.h"
#include "tables/table_formats.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The address the search command is expected to request for keyword "lamp"; searchOutputFile
// serves its fixture page on a FixtureRoute::exact route for this address only.
const QString LampAddress = "https://www.ebay.com/sch/i.html?_nkw=lamp&_sacat=-1&_sabdlo=0&"
                            "_sabdhi=100000&_ipg=240&_dmd=1&LH_NOB=1";

// A header and two rows covering what a format round trip can spoil: an HTML link holding entities
// and a comma, Cyrillic text with an emoji, an empty cell and a cell with a CR LF break.
QList<QStringList> Rows() {
    return {{"Word", "Count", "Item Title"},
            {"lamp", "3", "<a href=\"http://x/1\">Red, &quot;big&quot; lamp</a>"},
            {"Лампа 🎉", "", "two\r\nlines"}};
}

// Gives empty bytes when the file cannot be opened, so callers check the file's status before
// comparing bytes.
QByteArray ReadAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestCliTables : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    FixtureServer server_;
    CliRunner cli_;

private slots:
    // timeZone is set to UTC so the child runs under one fixed zone whatever the host's is.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(server_.start());
        cli_.proxy = server_.proxyAddress();
        cli_.timeZone = "UTC";
    }

    // The last row writes to an upper-case ".GRD" name, so the output type must be found from the
    // extension whatever its case.
    void convert_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("grd to csv") << "t.grd"
                                    << "t.csv";
        QTest::newRow("csv to grd") << "t.csv"
                                    << "t.grd";
        QTest::newRow("grd to grd") << "t.grd"
                                    << "copy.GRD";
    }

    // Through the same readers and writers: the table comes back unchanged.
    void convert() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        // The "in_" and "out_" prefixes keep rows apart in the shared dir_: without them, the "csv
        // to grd" input t.csv would be the file the "grd to csv" row just wrote.
        const QString input = dir_.filePath("in_" + in);
        const QString output = dir_.filePath("out_" + out);
        // An empty returned string means the write succeeded.
        QVERIFY(WriteTableFile(input, TableContent{3, Rows(), {10, 20, 30}},
                               TableFileTypeOfName(input), TableFileAction::Save)
                    .isEmpty());
        const CliResult result = cli_.run({"convert", input, output});
        QCOMPARE(result.err, QString());
        QCOMPARE(result.exitCode, 0);
        // Only rows are compared for the mixed-format rows; grd to grd also checks below that the
        // whole file comes through byte for byte.
        const TableFileRead read = ReadTableFile(output, TableFileTypeOfName(output));
        QCOMPARE(read.status, ReadStatus::Ok);
        QCOMPARE(read.content.rows, Rows());
        if (in == "t.grd" && out == "copy.GRD")
            QCOMPARE(ReadAll(output), ReadAll(input));
    }

    void convertToHtmlAndTxt() {
        const QString input = dir_.filePath("words.csv");
        // Saved as csv with no third field, unlike the inputs in convert.
        QVERIFY(WriteTableFile(input, TableContent{3, Rows(), {}}, TableFileType::Csv,
                               TableFileAction::Save)
                    .isEmpty());
        QCOMPARE(cli_.run({"convert", input, dir_.filePath("words.html")}).exitCode, 0);
        // The HTML must keep the link cell as the same markup, not escaped a second time.
        const QString html = DecodeText(ReadAll(dir_.filePath("words.html"))).text;
        QVERIFY(html.contains("<a href=\"http://x/1\">Red, &quot;big&quot; lamp</a>"));
        QCOMPARE(cli_.run({"convert", input, dir_.filePath("words.txt")}).exitCode, 0);
        // The expected text shows how the txt writer flattens cells: fields joined by "|", the
        // anchor split into its decoded text and a Link field, the CR LF inside a cell turned into
        // a space, and the third row written as only two fields.
        QCOMPARE(QString::fromUtf8(ReadAll(dir_.filePath("words.txt"))),
                 QString("Word|Count|Item Title|Link\r\nlamp|3|Red, \"big\" lamp|http://x/1\r\n"
                         "Лампа 🎉|two lines\r\n"));
    }

    void convertFailures_data() {
        // Exit code 2 marks a command line that is refused (wrong extension, missing argument); 1
        // marks a file that cannot be read or written.
        QTest::addColumn<QStringList>("arguments"); // %1 the test folder
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("input type") << QStringList{"convert", "%1/a.html", "%1/b.csv"} << 2
                                    << "The input file must end in .grd or .csv";
        QTest::newRow("output type") << QStringList{"convert", "%1/good.grd", "%1/b.xls"} << 2
                                     << "The output file must end in .grd, .csv, .html or .txt";
        QTest::newRow("missing input") << QStringList{"convert", "%1/none.grd", "%1/b.csv"} << 1
                                       << "Cannot open file \"%1/none.grd\".";
        QTest::newRow("corrupt input") << QStringList{"convert", "%1/bad.grd", "%1/b.csv"} << 1
                                       << "File contains no data or corrupt file %1/bad.grd";
        QTest::newRow("output is a folder")
            << QStringList{"convert", "%1/good.grd", "%1/folder.csv"} << 1
            << "Cannot create file \"%1/folder.csv\".";
        // An empty message matches any stderr, since QString::contains("") is true, so this row
        // checks only the exit code.
        QTest::newRow("one argument") << QStringList{"convert", "%1/good.grd"} << 2 << "";
    }

    void convertFailures() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // A fresh folder for each row, so the absence of b.csv at the end shows this run did not
        // create it.
        QTemporaryDir dir;
        // A folder under an output name makes creating that file fail; the last check confirms the
        // folder survives the attempt.
        QVERIFY(QDir().mkpath(dir.filePath("folder.csv")));
        QFile bad(dir.filePath("bad.grd"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // A few bytes that the grd reader must refuse, for the corrupt-input row.
        bad.write("\xFF\xFE\x30\x00");
        bad.close();
        QVERIFY(WriteTableFile(dir.filePath("good.grd"), TableContent{3, Rows(), {}},
                               TableFileType::Grd, TableFileAction::Save)
                    .isEmpty());
        // The placeholders are filled only after the fixtures exist, so every path names a real or
        // deliberately absent file.
        for (QString &argument : arguments)
            argument.replace("%1", dir.path());
        const CliResult result = cli_.run(arguments);
        QCOMPARE(result.exitCode, exitCode);
        // QString(message) copies first because replace changes the string in place.
        QVERIFY2(result.err.contains(QString(message).replace("%1", dir.path())),
                 qPrintable(result.err));
        // No row, failing early or late, may leave a partial b.csv behind.
        QVERIFY(!QFile::exists(dir.filePath("b.csv")));
        QVERIFY(QFileInfo(dir.filePath("folder.csv")).isDir());
    }

    void convertToAFullDiskKeepsOldFile_data() {
        QTest::addColumn<QString>("output");
        // One row for each output format the writers know.
        for (const char *name : {"out.grd", "out.csv", "out.html", "out.txt"})
            QTest::newRow(name) << QString(name);
    }

    // The limit is inherited by quillory-cli: its write fails after 64 bytes,
    // the old file stays, and it says so once with a failure's exit code.
    void convertToAFullDiskKeepsOldFile() {
        QFETCH(QString, output);
        QTemporaryDir dir;
        const QString input = dir.filePath("in.grd");
        QVERIFY(WriteTableFile(input, TableContent{3, Rows(), {}}, TableFileType::Grd,
                               TableFileAction::Save)
                    .isEmpty());
        // The output already exists, so a failed write can be seen to keep the old bytes rather
        // than truncate them.
        const QString out = dir.filePath(output);
        const QByteArray old = "old content\r\n";
        QVERIFY(PutFile(out, old));
        CliResult result;
        {
            // The fault holds only while `failure` lives, and the closing brace ends it before the
            // second run.
            const WriteFailure failure(WriteFault::FullAfterBytes);
            result = cli_.run({"convert", input, out});
        }
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(FileBytes(out), old);
        // Only the input and the output remain, so no temporary or partial file is left beside the
        // output.
        QCOMPARE(FilesIn(dir.path()), QStringList({"in.grd", output}));
        // The message, with its trailing space, must appear exactly once.
        QCOMPARE(result.err.count("Cannot create file \"" + out + "\". "), 1);
        // After trimming, stderr holds no newline, so the failure is reported on a single line.
        QCOMPARE(result.err.trimmed().count('\n'), 0);

        // The same command without the fault succeeds. An output longer than 64 bytes shows that
        // the faulty run really needed to write past its limit.
        result = cli_.run({"convert", input, out});
        QCOMPARE(result.exitCode, 0);
        QVERIFY(FileBytes(out).size() > 64);
    }

    void searchOutputFile() {
        // Only the lamp page is routed; --pages 1 keeps the search to that single page.
        server_.clearRoutes();
        FixtureRoute route = FixtureRoute::exact(LampAddress);
        route.filePath = FixturePath("search/multipage_450_page1.html");
        server_.addRoute(route);
        const QString output = dir_.filePath("lamps.csv");
        const CliResult result =
            cli_.run({"search", "--keyword", "lamp", "--pages", "1", "--output", output});
        QCOMPARE(result.exitCode, 0);
        // With --output the table goes to the file and nothing is printed.
        QCOMPARE(result.out, QString());
        const TableFileRead read = ReadTableFile(output, TableFileType::Csv);
        QCOMPARE(read.status, ReadStatus::Ok);
        QCOMPARE(read.content.rows.value(0),
                 QStringList({"Bids", "Item #", "Price", "BIN Price", "Shipping", "Time",
                              "Item Title", "Sold", "Watchers", "Condition", "Seller", "Feedback",
                              "Feedback Count", "Location", "Offer"}));
        QVERIFY(read.content.rows.size() > 2);
        // Row 0 is the header, so [1][1] is the Item # of the first listing on the fixture page.
        QCOMPARE(read.content.rows[1][1], QString("660000000101"));

        // A format the writers do not know is refused before anything is fetched.
        server_.clearRequests();
        const CliResult refused =
            cli_.run({"search", "--keyword", "lamp", "--output", dir_.filePath("lamps.xls")});
        QCOMPARE(refused.exitCode, 2);
        QVERIFY(refused.err.contains(".grd, .csv, .html or .txt"));
        QVERIFY(server_.requests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCliTables)
#include "test_cli_tables.moc"

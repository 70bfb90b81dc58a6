/*
 * Drives collect and show of the copied program for the categories, popular searches and best
 * sellers tools, and checks their output, exit codes and data files. initTestCase runs once: it
 * copies the built program, then writes the category list file and settings file beside it. init
 * then empties the server's routes and requests before every test, so each test adds its own
 * failing or slow routes and then calls addToolRoutes. collect writes the .qdf files under
 * bin/qdata, and show prints them as tab-separated lines that are compared whole. Failure tests
 * seed those files with known bytes and check that they are left unchanged.
 */
#include "cli_runner.h"
#include "support/category_pages.h"
#include "support/tool_routes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// quillory-cli collect and show against the fixture server. The program runs
// from a copy in a folder of its own, so its data folder, category list file
// and settings file beside it are the test's.
namespace {
// The message of a page that redirects off the web.
QString RedirectedText(const QString &host) {
    // Must match the program's wording exactly, since tests count how often it appears in stderr.
    return host + " sent Quillory on to an address it does not follow (another site, plain http "
                  "or a loop), so the page was not read.";
}

// Builds an anchor as show prints a linked cell; the caller passes text that is already escaped.
QString Link(const QString &address, const QString &text) {
    return "<a href=\"" + address + "\">" + text + "</a>";
}

QByteArray ReadAll(const QString &path) {
    QFile file(path);
    // Gives "<missing>" instead of empty bytes on failure, so a deleted file never equals any
    // expected content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// True only when the file opened and every byte was written; Truncate drops earlier content, so
// empty bytes leave an empty file.
bool WriteAll(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}
} // namespace

class TestCliTools : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    FixtureServer server_;
    // The copy of quillory-cli in the test's folder.
    CliRunner cli_;

    QString binPath(const QString &name) const { return dir_.filePath("bin/" + name); }
    // The data folder sits beside the program copy, under bin.
    QString dataPath(const QString &name) const { return dir_.filePath("bin/qdata/" + name); }

    // The pages of all three collections of ebay.com, after any routes a test adds first.
    void addToolRoutes() {
        // The list file's two top categories, whose panels name the subcategories.
        server_.addRoute(
            FixtureRoute::exact(SubAddress(550), CategoryPage("1,678", {{1, "One"}, {2, "Two"}})));
        server_.addRoute(FixtureRoute::exact(SubAddress(267), CategoryPage("5", {{4, "Four"}})));
        // The counts agree: 1000 + 678 = 1678, the figure on Art & Craft's page, and 1678 + 5 =
        // 1683, the All Categories total that collectThenShow expects.
        server_.addRoute(FixtureRoute::exact(SubAddress(1), CountPage(1000)));
        server_.addRoute(FixtureRoute::exact(SubAddress(2), CountPage(678)));
        server_.addRoute(FixtureRoute::exact(SubAddress(4), CountPage(5)));
        AddPopularSearchesRoutes(server_);
        AddBestsellersRoutes(server_);
    }

    // The command line of a collection; best sellers read the category of AddBestsellersRoutes.
    static QStringList CollectArguments(const QString &tool) {
        QStringList arguments = {"collect", tool, "--site", "ebay.com"};
        // Only best sellers takes a --category.
        if (tool == "bestsellers")
            arguments << "--category" << AntiquesBestsellers().category;
        return arguments;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(server_.start());
        // "." makes the bin folder itself, which the program copy and its neighbour files need.
        QVERIFY(QDir().mkpath(binPath(".")));
        cli_.program = binPath("quillory-cli");
        cli_.proxy = server_.proxyAddress();
        // The child's data home is kept inside the temporary folder as well.
        cli_.dataHome = dir_.filePath("xdg");
        QVERIFY(QFile::copy(BuiltCliPath(), cli_.program));
        // Each line gives a site, a top category's name and number, then braces holding
        // name|number|address entries, each ended by "^".
        QVERIFY(
            WriteAll(binPath("catanalysisdata.txt"),
                     ("ebay.com|Art & Craft|550{One|1|" + SubAddress(1) + "^Two|2|" +
                      SubAddress(2) + "^}\r\nebay.com|Books|267{Four|4|" + SubAddress(4) + "^}\r\n")
                         .toUtf8()));
        // The window's setting: one page at a time.
        QVERIFY(WriteAll(binPath("quillory.ini"), "[SETTINGS]\r\nToolDownloads=1\r\n"));
    }

    // Qt Test calls this before every test function and every data row, so routes and recorded
    // requests never carry over from one to the next.
    void init() {
        server_.clearRoutes();
        server_.clearRequests();
    }

    void collectThenShow_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("tree");
        // The node whose table the second show prints: Art & Craft for categories, Books for
        // searches, the root for best sellers.
        QTest::addColumn<int>("node");
        QTest::addColumn<QStringList>("table");
        QTest::newRow("categories")
            << "categories" << QStringList{"ebaycom_cats.qdf"}
            << QStringList{"Node\tDepth\tCategory\tCategory #\tItem Count",
                           "0\t0\tAll Categories\t\t1683",
                           "1\t1\t1: Art & Craft\t550\t1678",
                           "2\t2\t1: One\t1\t1000",
                           "3\t2\t2: Two\t2\t678",
                           "4\t1\t2: Books\t267\t5",
                           "5\t2\t1: Four\t4\t5"}
            << 1 << QStringList{"Category index\tNumber of items", "1\t1000", "2\t678"};
        // Every keyword gets the one answer for all but "Antiques". The nodes
        // print as the tree holds them: a category name escaped.
        const QString books = "books <new>";
        // Weight 27 and the single term are the fixture's answer for Books; the link text is
        // escaped, giving "books &lt;new&gt;".
        QTest::newRow("searches") << "searches"
                                  << QStringList{"ebaycom_pscats.qdf", "ebaycom_psdata.qdf"}
                                  << QStringList{"Node\tDepth\tCategory", "0\t0\tAll Search Terms",
                                                 "1\t0\tTop Search Terms", "2\t0\tArt &amp; Craft",
                                                 "3\t0\tBooks"}
                                  << 3
                                  << QStringList{"Rank\tWeight\tPopular Search Terms",
                                                 "1\t27\t" +
                                                     Link(ListingsSearchAddress(SiteUS, books),
                                                          books.toHtmlEscaped())};
        // The category is not in the list file: it goes by its number.
        QTest::newRow("bestsellers")
            << "bestsellers" << QStringList{"ebaycom_bscats.qdf", "ebaycom_bsdata.qdf"}
            << QStringList{"Node\tDepth\tCategory", "0\t0\tAll Best Sellers", "1\t0\t20081"} << 0
            << QStringList{
                   "Category\tSold\tWatchers\tPrice\tTitle",
                   "20081\t1234\t56\t$24.99\t" +
                       Link("https://www.ebay.com/itm/287200000001", "Brass teapot &amp; stand"),
                   "20081\t340\t-\t$15.00\t" +
                       Link("https://www.ebay.com/itm/227600000004", "Teapot &amp; cups"),
                   "20081\t12\t1\t$40.00\t" +
                       Link("https://www.ebay.com/itm/287200000003", "Tea set")};
    }

    void collectThenShow() {
        QFETCH(QString, tool);
        QFETCH(QStringList, files);
        QFETCH(QStringList, tree);
        QFETCH(int, node);
        QFETCH(QStringList, table);
        // Removing the files first means their existence after collect shows this run wrote them.
        for (const QString &file : files)
            QFile::remove(dataPath(file));
        addToolRoutes();

        CliResult result = cli_.run(CollectArguments(tool));
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QVERIFY(result.out.isEmpty());
        // The run's final status: its time and "Done".
        QVERIFY2(result.err.contains("Processing Time: ") && result.err.contains("Done"),
                 qPrintable(result.err));
        for (const QString &file : files)
            QVERIFY2(QFile::exists(dataPath(file)), qPrintable(file));

        result = cli_.run({"show", tool, "--site", "ebay.com"});
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QCOMPARE(result.lines(), tree);
        // "ast updated: " leaves out the first letter, so the check holds whether it is printed
        // upper or lower case.
        QVERIFY2(result.err.contains("ast updated: "), qPrintable(result.err));

        result = cli_.run({"show", tool, "--site", "ebay.com", "--node", QString::number(node)});
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QCOMPARE(result.lines(), table);

        // A node beyond the tree is refused with the tree's size.
        const QString beyond = QString::number(tree.size() - 1);
        result = cli_.run({"show", tool, "--site", "ebay.com", "--node", beyond});
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains("There is no node " + beyond), qPrintable(result.err));
        QVERIFY(result.out.isEmpty());
    }

    void collectFollowsToolDownloadsSetting_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("secondBeforeFirstEnds");
        // With one download at a time, the second page is asked for only after the first ends.
        QTest::newRow("ToolDownloads=1")
            << QByteArray("[SETTINGS]\r\nToolDownloads=1\r\n") << false;
        // An empty settings file leaves the program's default of several pages in flight, so the
        // second request comes while the first is still being sent.
        QTest::newRow("no setting: 4 in flight") << QByteArray() << true;
    }

    void collectFollowsToolDownloadsSetting() {
        QFETCH(QByteArray, settings);
        QFETCH(bool, secondBeforeFirstEnds);
        const QString ini = binPath("quillory.ini");
        // The settings file is saved here and restored after the run, so later tests again see
        // ToolDownloads=1.
        const QByteArray kept = ReadAll(ini);
        QVERIFY(WriteAll(ini, settings));
        // The first page takes two seconds; is the second asked for before it ends?
        const QByteArray first = CountPage(1000);
        FixtureRoute slow = FixtureRoute::exact(SubAddress(1), first);
        // Half the size plus one makes two chunks cover the body, for example 1001 bytes as 501
        // and 500, with 2000 ms between them.
        slow.chunkSize = int(first.size() / 2) + 1;
        slow.chunkDelayMs = 2000;
        // Added before addToolRoutes, as that helper's comment requires for a test's own routes.
        server_.addRoute(slow);
        addToolRoutes();
        QStringList events;
        // events records the order of requests and when the first page's full body has gone out.
        connect(&server_, &FixtureServer::requestReceived, this,
                [&events](const FixtureRequest &request) { events.append(request.address); });
        connect(&server_, &FixtureServer::bodyBytesSent, this,
                [&events, &first](const QString &address, qint64 bytes) {
                    // Appended when the reported byte count for SubAddress(1) equals the full page
                    // size.
                    if (address == SubAddress(1) && bytes == first.size())
                        events.append("first page sent");
                });
        const CliResult result = cli_.run({"collect", "categories", "--site", "ebay.com"});
        // Disconnects before the captured locals go out of scope; the file is restored before any
        // check can end the test early.
        disconnect(&server_, nullptr, this, nullptr);
        QVERIFY(WriteAll(ini, kept));
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        const qsizetype second = events.indexOf(SubAddress(2));
        const qsizetype firstSent = events.indexOf("first page sent");
        QVERIFY2(second >= 0 && firstSent >= 0, qPrintable(events.join(", ")));
        // Where "first page sent" falls against the second request shows whether the two downloads
        // overlapped.
        QCOMPARE(second < firstSent, secondBeforeFirstEnds);
        // The root total is still 1683, so the slow page was read in full despite its delay.
        QCOMPARE(cli_.run({"show", "categories", "--site", "ebay.com"}).lines().value(1),
                 QString("0\t0\tAll Categories\t\t1683"));
    }

    void failedCollectKeepsFiles_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("failedAddress"); // empty: the category list file is missing
        QTest::addColumn<QString>("checkPage");     // empty: the page redirects off the web
        QTest::addColumn<QString>("message");
        // quillory-cli has no browser window: its message says what to do at a terminal.
        const QString terminalCheck =
            "eBay wants to check this browser before it shows results. quillory-cli has no "
            "browser window to show eBay's page. Open Quillory, run the same search or tool "
            "there, finish the check or sign in in its browser window, then run this command "
            "again; Quillory's cookies are used here too. Or wait a while: eBay often stops "
            "asking.";
        const QString terminalVerify =
            "eBay asks you to verify yourself before it shows results. quillory-cli has no "
            "browser window to show eBay's page. Open Quillory, run the same search or tool "
            "there, solve the check in its browser window, then run this command again; "
            "Quillory's cookies are used here too. Or wait a while: eBay often stops asking.";
        QTest::newRow("categories without list file")
            << "categories" << QStringList{"ebaycom_cats.qdf"} << QString() << QString()
            << "No category data file found";
        QTest::newRow("categories, a count page fails")
            << "categories" << QStringList{"ebaycom_cats.qdf"} << SubAddress(2) << QString()
            << RedirectedText("www.ebay.com");
        QTest::newRow("categories, a count page is eBay's check")
            << "categories" << QStringList{"ebaycom_cats.qdf"} << SubAddress(2)
            << "search/bot_check_page.html" << terminalCheck;
        QTest::newRow("categories, a count page is the Security Measure")
            << "categories" << QStringList{"ebaycom_cats.qdf"} << SubAddress(2)
            << "search/security_measure_de.html" << terminalVerify;
        QTest::newRow("searches, one answer fails")
            << "searches" << QStringList{"ebaycom_pscats.qdf", "ebaycom_psdata.qdf"}
            << SuggestAddress(SiteUS, "Books m") << QString() << RedirectedText("autosug.ebay.com");
        QTest::newRow("searches without list file")
            << "searches" << QStringList{"ebaycom_pscats.qdf", "ebaycom_psdata.qdf"} << QString()
            << QString() << "No category data file found";
        QTest::newRow("bestsellers, a result page fails")
            << "bestsellers" << QStringList{"ebaycom_bscats.qdf", "ebaycom_bsdata.qdf"}
            << BestSellersAddress(SiteUS, "20081", QString(), 3) << QString()
            << RedirectedText("www.ebay.com");
        QTest::newRow("bestsellers, a result page is eBay's check")
            << "bestsellers" << QStringList{"ebaycom_bscats.qdf", "ebaycom_bsdata.qdf"}
            << BestSellersAddress(SiteUS, "20081", QString(), 3) << "search/bot_check_fr.html"
            << terminalCheck;
    }

    void failedCollectKeepsFiles() {
        QFETCH(QString, tool);
        QFETCH(QStringList, files);
        QFETCH(QString, failedAddress);
        QFETCH(QString, checkPage);
        QFETCH(QString, message);
        // Each tool's files are seeded with known bytes that must survive the failed run.
        QVERIFY(QDir().mkpath(dataPath(".")));
        for (const QString &file : files)
            QVERIFY(WriteAll(dataPath(file), "old " + file.toUtf8() + "\r\n"));
        const QString list = binPath("catanalysisdata.txt");
        const QString listAside = binPath("catanalysisdata.aside");
        // One of three failures: the list file hidden, a page redirected to a file: address, or a
        // page answered with a check page.
        if (failedAddress.isEmpty())
            QVERIFY(QFile::rename(list, listAside));
        else if (checkPage.isEmpty()) // the page redirects off the web and cannot be read
            server_.addRoute(FixtureRoute::redirect(failedAddress, "file:///etc/hostname"));
        else {
            FixtureRoute check = FixtureRoute::exact(failedAddress);
            check.filePath = FixturePath(checkPage);
            server_.addRoute(check);
        }
        // The failing route is added first, ahead of the ordinary pages of addToolRoutes.
        addToolRoutes();

        const CliResult result = cli_.run(CollectArguments(tool));
        // The list file is put back right after the run, before any check can end the test, so
        // later tests still find it.
        if (failedAddress.isEmpty())
            QVERIFY(QFile::rename(listAside, list));
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        // Exactly once: the failure is not repeated for every page that follows.
        QCOMPARE(result.err.count(message), 1);
        // Its last line says how it ended: never "Done" with exit code 1.
        QVERIFY2(!result.err.contains("Done"), qPrintable(result.err));
        for (const QString &file : files)
            QCOMPARE(ReadAll(dataPath(file)), "old " + file.toUtf8() + "\r\n");
    }

    void refusedCommandLines_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no site") << QStringList{"collect", "categories"}
                                 << "Give the eBay site with --site";
        QTest::newRow("unknown site")
            << QStringList{"show", "searches", "--site", "ebay.cat"}
            << "The eBay site must be one of: ebay.com, ebay.co.uk, ebay.com.au, ebay.ca, ebay.de, "
               "ebay.fr, ebay.it, ebay.es, ebay.at, ebay.ch, ebay.ie, ebay.nl, befr.ebay.be, "
               "benl.ebay.be, ebay.pl, ebay.com.sg, ebay.com.hk, ebay.com.my, ebay.ph.";
        // Site names are matched exactly, so the capitalised form of a known site is refused.
        QTest::newRow("best sellers of a site in capitals")
            << QStringList{"collect", "bestsellers", "--site", "EBAY.DE"}
            << "The eBay site must be one of: ebay.com, ebay.co.uk, ebay.com.au, ebay.ca, ebay.de, "
               "ebay.fr, ebay.it, ebay.es, ebay.at, ebay.ch, ebay.ie, ebay.nl, befr.ebay.be, "
               "benl.ebay.be, ebay.pl, ebay.com.sg, ebay.com.hk, ebay.com.my, ebay.ph.";
        QTest::newRow("unknown tool")
            << QStringList{"collect", "cats", "--site", "ebay.com"} << "Unknown tool: cats";
        QTest::newRow("no tool") << QStringList{"show", "--site", "ebay.com"}
                                 << "Missing argument: TOOL";
        QTest::newRow("node not a number")
            << QStringList{"show", "searches", "--site", "ebay.com", "--node", "two"}
            << "--node takes a node number";
        QTest::newRow("negative node")
            << QStringList{"show", "categories", "--site", "ebay.com", "--node", "-1"}
            << "--node takes a node number";
        // --node belongs to show only, so collect refuses it as an unknown option.
        QTest::newRow("node on collect")
            << QStringList{"collect", "searches", "--site", "ebay.com", "--node", "1"}
            << "Unknown option 'node'";
    }

    void refusedCommandLines() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const CliResult result = cli_.run(arguments);
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QVERIFY(result.out.isEmpty());
        // init cleared the request list, so empty means every refusal came before any page was
        // fetched.
        QVERIFY(server_.requests().isEmpty());
    }

    // The demo's routes answer every tool's Get Data on ebay.com.
    void demoRoutesServeTheTools_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("line");
        // The test's list file has two top categories, each counted by the
        // demo's category page: 1,234 listings.
        QTest::newRow("categories") << "categories"
                                    << "0\t0\tAll Categories\t\t2468";
        QTest::newRow("searches") << "searches"
                                  << "3\t0\tBooks";
        QTest::newRow("bestsellers") << "bestsellers"
                                     << "1\t0\t20081";
    }
    void demoRoutesServeTheTools() {
        QFETCH(QString, tool);
        QFETCH(QString, line);
        QString error;
        // The demo's route file replaces the per-test routes; on failure `error` says why, and it
        // is printed.
        QVERIFY2(server_.loadRouteFile(FixturePath("demo/routes.txt"), &error), qPrintable(error));
        const CliResult collect = cli_.run(CollectArguments(tool));
        QVERIFY2(collect.exitCode == 0, qPrintable(collect.err));
        const CliResult show = cli_.run({"show", tool, "--site", "ebay.com"});
        QCOMPARE(show.exitCode, 0);
        // Only one telling line is checked, since the demo's other pages are not the test's.
        QVERIFY2(show.lines().contains(line), qPrintable(show.out));
    }

    void showWithoutData_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("message");
        // Each row uses a site and tool whose data file no test has written, so show finds none.
        QTest::newRow("categories") << "categories"
                                    << "ebay.ca"
                                    << "No category data file found: ";
        QTest::newRow("searches") << "searches"
                                  << "ebay.com.au"
                                  << "No popular searches data file found: ";
        QTest::newRow("bestsellers") << "bestsellers"
                                     << "ebay.co.uk"
                                     << "No best sellers data file found: ";
    }

    void showWithoutData() {
        QFETCH(QString, tool);
        QFETCH(QString, site);
        QFETCH(QString, message);
        const CliResult result = cli_.run({"show", tool, "--site", site});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        // The message names the collect command that would create the missing file.
        QVERIFY2(result.err.contains("quillory-cli collect " + tool + " --site " + site),
                 qPrintable(result.err));
        QVERIFY(result.out.isEmpty());
    }

    void showCategorySubcategoryHasNoChart() {
        QVERIFY(QDir().mkpath(dataPath(".")));
        // A hand-written file: tabs mark depth, ";" separates name, category number and item
        // count, giving a root, one top category and one subcategory.
        QVERIFY(WriteAll(dataPath("ebaycouk_cats.qdf"),
                         "<b>All Categories</b>;;<b><font color=\"clRed\">7</font></b>\r\n"
                         "\t<b>1: Art</b>;<font color=\"clBlue\">550</font>;"
                         "<font color=\"clRed\">7</font>\r\n"
                         "\t\t1: One;<font color=\"clBlue\">1</font>;"
                         "<font color=\"clRed\">7</font>\r\n"));
        // Node 2 is the depth-2 subcategory "1: One", which has no table to show, so it is refused
        // with exit code 2.
        CliResult result = cli_.run({"show", "categories", "--site", "ebay.co.uk", "--node", "2"});
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains("Node 2 is a subcategory"), qPrintable(result.err));
        result = cli_.run({"show", "categories", "--site", "ebay.co.uk", "--node", "0"});
        QCOMPARE(result.exitCode, 0);
        // The root's table lists its one top category, Art, with its 7 items.
        QCOMPARE(result.lines(), QStringList({"Category index\tNumber of items", "1\t7"}));
    }
};

QTEST_GUILESS_MAIN(TestCliTools)
#include "test_cli_tools.moc"

/*
 * Runs the research tools from the command line: collect runs one tool's collection for one eBay
 * site, and show prints what that tool has stored for the site. Both commands take a tool name and
 * a site through ReadToolAndSite, which checks the name against the fixed tool table and the site
 * against that tool's own site list. Collect builds a fetcher, status panels and a run context,
 * hands them to the tool's run function, and turns its outcome into an exit code. Show maps the
 * tool and site to a tree file and a record file with FilesOf. It then prints the tree, or with a
 * node number that node's chart or table, through PrintRows.
 */
#include "base/abort_flag.h"
#include "base/ini_file.h"
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "cli/cli_commands.h"
#include "cli/console_dialogs.h"
#include "cli/row_printing.h"
#include "search/listing_cards.h"
#include "tables/grid.h"
#include "tools/best_sellers.h"
#include "tools/category_analysis.h"
#include "tools/category_list_file.h"
#include "tools/popular_searches.h"
#include "tools/tool_files.h"
#include "web/page_fetcher.h"
#include "web/site_pages.h"
#include "web/text_helpers.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <optional>
#include <unistd.h>

// quillory-cli collect and show: the research tools' collections into the
// window's data files, and what those files hold.
namespace {
// Chooses the data files and the run function; FilesOf and the switch in RunCollectCommand each
// handle all three values.
enum class Tool { Categories, Searches, Bestsellers };

// One row of the tool table, matched by name against the TOOL argument.
struct ToolEntry {
    QString name;
    Tool tool;
    QString what; // names the data in messages
};

const QList<ToolEntry> &Tools() {
    // Built once on first use; the order here is the order in which ToolNames lists the tools in
    // refusal messages.
    static const QList<ToolEntry> tools = {
        {QStringLiteral("categories"), Tool::Categories, QStringLiteral("category")},
        {QStringLiteral("searches"), Tool::Searches, QStringLiteral("popular searches")},
        {QStringLiteral("bestsellers"), Tool::Bestsellers, QStringLiteral("best sellers")},
    };
    return tools;
}

// Joins the tool names in table order, giving "categories, searches, bestsellers".
QString ToolNames() {
    QStringList names;
    for (const ToolEntry &entry : Tools())
        names.append(entry.name);
    return names.join(QStringLiteral(", "));
}

// Best sellers accept only the BestsellersSites list; the other two tools accept every site in
// AllSites.
QStringList SitesOf(Tool tool) {
    return tool == Tool::Bestsellers ? BestsellersSites() : AllSites();
}

// Shared by collect and show; the help lists all sites, and ReadToolAndSite narrows what is
// accepted for each tool.
const QCommandLineOption SiteOption{
    QStringLiteral("site"),
    QStringLiteral("The eBay site, in lower case: ") + AllSites().join(QStringLiteral(", ")) +
        QStringLiteral(" (befr.ebay.be and benl.ebay.be are Belgium in French and in Dutch)."),
    QStringLiteral("SITE")};

// The command word comes first, so TOOL is positional argument 1, the index ReadToolAndSite reads.
void AddToolArgument(QCommandLineParser &parser, const QString &command) {
    AddCommandArgument(parser, command);
    parser.addPositionalArgument(QStringLiteral("TOOL"),
                                 QStringLiteral("categories, searches or bestsellers."));
}

// The tool and the site of a read command line; the exit code when they are refused.
std::optional<int> ReadToolAndSite(const QCommandLineParser &parser, ToolEntry &tool,
                                   QString &site) {
    // value(1) gives an empty string when no tool was named; that matches no entry and is refused
    // as unknown.
    const QString name = parser.positionalArguments().value(1);
    bool known = false;
    // The names in the table differ, so at most one entry matches even though the loop does not
    // stop early.
    for (const ToolEntry &entry : Tools()) {
        if (entry.name == name) {
            tool = entry;
            known = true;
        }
    }
    if (!known)
        return RefuseInput(QStringLiteral("Unknown tool: ") + name +
                           QStringLiteral("\nThe tools are: ") + ToolNames() + u'.');
    const QStringList sites = SitesOf(tool.tool);
    // There is no default site; leaving out --site is refused and the message lists the valid
    // sites.
    if (!parser.isSet(SiteOption))
        return RefuseInput(QStringLiteral("Give the eBay site with --site: one of ") +
                           sites.join(QStringLiteral(", ")) + u'.');
    site = parser.value(SiteOption);
    // The comparison is exact and case-sensitive, so a site typed in upper case is refused; the
    // option's help asks for lower case.
    if (!sites.contains(site))
        return RefuseInput(QStringLiteral("The eBay site must be one of: ") +
                           sites.join(QStringLiteral(", ")) + u'.');
    // No exit code means the command may go on: both tool and site are filled and valid.
    return std::nullopt;
}

// Joins only the non-empty panel texts with three spaces, so unused panels leave no gaps; if every
// panel is empty the result is empty.
QString PanelsLine(const StatusPanels &status) {
    QStringList texts;
    for (int p = 0; p < status.count(); ++p) {
        if (!status.text(p).isEmpty())
            texts.append(status.text(p));
    }
    return texts.join(QStringLiteral("   "));
}

// Progress on a terminal: the status panels on one line that is rewritten as
// they change.
void ShowProgressOnTerminal(StatusPanels &status) {
    // When standard error is not a terminal, no live line is written; RunCollectCommand still
    // writes the final status line.
    if (!isatty(fileno(stderr)))
        return;
    // Any panel change rebuilds the whole line, so the panel index is ignored. The connection uses
    // status as its context, so it lasts exactly as long as the panels it reads.
    QObject::connect(&status, &StatusPanels::textChanged, &status, [&status](int) {
        // "\r" returns to the line start and "\x1b[K" clears to its end, so a shorter text leaves
        // no characters from the longer one before it.
        const QString line = QStringLiteral("\r\x1b[K") + PanelsLine(status);
        std::fputs(line.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    });
}

// One site's data file paths under the data folder, as FilesOf builds them.
struct ToolFiles {
    QString tree;    // the tree the page shows
    QString records; // the list tools' record file; empty for the category analysis
};

// Each path comes from SiteFileName applied to the site and the data folder joined with the tool's
// base file name.
ToolFiles FilesOf(Tool tool, const QString &site, const QString &dataDir) {
    switch (tool) {
    case Tool::Categories:
        return {SiteFileName(site, dataDir + CatsFileName), QString()};
    case Tool::Searches:
        return {SiteFileName(site, dataDir + PopSearchesCatsFileName),
                SiteFileName(site, dataDir + PopSearchesDataFileName)};
    case Tool::Bestsellers:
        return {SiteFileName(site, dataDir + BestsellersCatsFileName),
                SiteFileName(site, dataDir + BestsellersDataFileName)};
    }
    // Reached only with a value outside the enum; the paths are empty, and later existence checks
    // fail on them.
    return {};
}

// Prints a table with its captions first, as quillory-cli search prints one.
int PrintRows(const QStringList &captions, const QList<QStringList> &rows) {
    Grid table;
    // The column count is set from the captions first. When there are no rows, setDataRows is
    // skipped and the table holds captions only.
    table.resetToEmpty(captions.size());
    table.setCaptions(captions);
    if (!rows.isEmpty())
        table.setDataRows(rows);
    return FinishWithTable(table, true);
}

// The tree as lines: node number, depth, then the columns of the node text
// as the page shows them (the category tree's three columns are split at
// ";"), markup removed.
int PrintTree(const TreeLines &nodes, const QStringList &captions) {
    QList<QStringList> rows;
    // A node's number is its position in nodes, which is the number --node takes.
    for (int i = 0; i < nodes.size(); ++i) {
        const TreeLine &node = nodes.at(i);
        QStringList row = {QString::number(i), QString::number(node.depth)};
        // With several captions the node text holds ";"-separated columns. value(c) turns a
        // missing column into an empty cell, and columns past the caption count are dropped. For
        // example, "Books;267;1200" under three captions gives three cells.
        if (captions.size() > 1) {
            const QStringList columns = node.text.split(u';');
            for (int c = 0; c < captions.size(); ++c)
                row.append(ShownText(columns.value(c)));
        } else {
            // With a single caption, the node text is added as it is stored.
            row.append(node.text);
        }
        rows.append(row);
    }
    return PrintRows(QStringList{QStringLiteral("Node"), QStringLiteral("Depth")} + captions, rows);
}

// The chart a click on the node shows, as a table of its bars.
int PrintChart(const TreeLines &nodes, int node) {
    CategoryStats stats;
    // CategoryStatistics decides whether the node has a chart; Unchanged is what it gives for a
    // subcategory, which is refused as bad input rather than reported as a failure.
    switch (CategoryStatistics(nodes, node, false, stats)) {
    case StatsResult::Shown:
        break;
    case StatsResult::Unchanged:
        return RefuseInput(QStringLiteral("Node ") + QString::number(node) +
                           QStringLiteral(" is a subcategory: only the root and the top-level "
                                          "categories have a chart."));
    case StatsResult::Failed:
        return ReportFailure(StatsErrorText);
    }
    QList<QStringList> rows;
    // Bar values are rounded to whole item counts; qRound64 turns 12.5 into 13.
    for (const ChartBar &bar : stats.bars)
        rows.append({bar.label, QString::number(qRound64(bar.value))});
    return PrintRows({QStringLiteral("Category index"), QStringLiteral("Number of items")}, rows);
}

int NoDataFile(const ToolEntry &tool, const QString &site, const QString &path) {
    // Categories use the shared missing-file text; the list tools build one from their noun, such
    // as "No popular searches data file found".
    const QString missing = tool.tool == Tool::Categories ? NoCategoryFileText
                                                          : QStringLiteral("No ") + tool.what +
                                                                QStringLiteral(" data file found");
    // The message ends with the exact command that creates the file, for example "Run quillory-cli
    // collect searches --site ebay.com first."
    return ReportFailure(missing + QStringLiteral(": ") + QDir::toNativeSeparators(path) +
                         QStringLiteral("\nRun quillory-cli collect ") + tool.name +
                         QStringLiteral(" --site ") + site + QStringLiteral(" first."));
}

// For node 7 in a tree of 5 nodes: "There is no node 7: the tree has 5 nodes, numbered from 0."
int RefuseNode(int node, int nodeCount) {
    return RefuseInput(QStringLiteral("There is no node ") + QString::number(node) +
                       QStringLiteral(": the tree has ") + QString::number(nodeCount) +
                       QStringLiteral(" nodes, numbered from 0."));
}

int ShowCategories(const ToolEntry &tool, const QString &site, const ToolFiles &files,
                   std::optional<int> node) {
    // Existence is checked before loading, so a missing file gets the collect hint instead of a
    // load error.
    if (!QFile::exists(files.tree))
        return NoDataFile(tool, site, files.tree);
    TreeLines nodes;
    QString error;
    if (!LoadTreeFile(files.tree, nodes, &error))
        return ReportFailure(error);
    // An empty tree is refused before the node range check, which would otherwise report a tree of
    // 0 nodes.
    if (nodes.isEmpty())
        return ReportFailure(QStringLiteral("The category tree of ") + site +
                             QStringLiteral(" is empty."));
    // The date goes to standard error, so standard output carries only the table.
    WriteToStandardError(LastUpdatedText(files.tree));
    if (!node)
        return PrintTree(nodes, {QStringLiteral("Category"), QStringLiteral("Category #"),
                                 QStringLiteral("Item Count")});
    // RunShowCommand already refuses negative numbers, so only the upper bound is checked here.
    if (*node >= nodes.size())
        return RefuseNode(*node, nodes.size());
    return PrintChart(nodes, *node);
}

int ShowListTool(const ToolEntry &tool, const QString &site, const ToolFiles &files,
                 std::optional<int> node) {
    // The page shows a site's data only when its record file is there.
    if (!QFile::exists(files.records))
        return NoDataFile(tool, site, files.records);
    QStringList records;
    TreeLines nodes;
    QString error;
    // The record file is loaded first, and the || stops at the first failure, so the tree is not
    // read when the records fail; error holds the message of whichever load failed.
    if (!LoadDataList(files.records, records, &error) || !LoadTreeFile(files.tree, nodes, &error))
        return ReportFailure(error);
    // Best sellers read their date after BestsellersDatePrefix; popular searches use the plain
    // date form.
    WriteToStandardError(tool.tool == Tool::Bestsellers
                             ? LastUpdatedText(files.records, BestsellersDatePrefix)
                             : LastUpdatedText(files.records));
    if (!node)
        return PrintTree(nodes, {QStringLiteral("Category")});
    if (*node >= nodes.size())
        return RefuseNode(*node, nodes.size());
    ToolTable table;
    QString panelText;
    // An empty record list fails without calling the node table function. Otherwise the tool's
    // function decides whether the node has a record and fills the table and panel text.
    const bool shown =
        !records.isEmpty() &&
        (tool.tool == Tool::Bestsellers ? BestsellersNodeTable(records, *node, table, panelText)
                                        : PopSearchesNodeTable(records, *node, table, panelText));
    if (!shown)
        return ReportFailure(QStringLiteral("Node ") + QString::number(*node) +
                             QStringLiteral(" has no record in ") +
                             QDir::toNativeSeparators(files.records) + u'.');
    return PrintRows(table.captions, table.rows);
}
} // namespace

namespace {
// This option and the next two are read only for collect bestsellers, through
// BestsellersRequestOf.
const QCommandLineOption CategoryOption{
    QStringLiteral("category"),
    QStringLiteral("bestsellers: the category number whose listings are read."),
    QStringLiteral("NUMBER")};
const QCommandLineOption KeywordOption{
    QStringLiteral("keyword"), QStringLiteral("bestsellers: only listings matching the keyword."),
    QStringLiteral("TEXT")};
// BestsellersRequestOf copies any integer given here without checking the range in the help; text
// that is not a number leaves the request's own page count unchanged.
const QCommandLineOption PagesOption{
    QStringLiteral("pages"),
    QStringLiteral("bestsellers: how many result pages are read (1 to 10, default 4)."),
    QStringLiteral("N")};

// The best sellers asked for; the category is named as the category list
// file names it, else by its number.
BestsellersRequest BestsellersRequestOf(const QCommandLineParser &parser, const QString &site,
                                        const SharedValues &values) {
    BestsellersRequest request;
    request.site = site;
    // The category is trimmed so that surrounding spaces do not stop the match against the
    // category list's numbers; its name starts as the number and stays so when no line matches.
    request.category = parser.value(CategoryOption).trimmed();
    request.categoryName = request.category;
    request.keyword = parser.value(KeywordOption);
    bool ok = false;
    // When --pages is not given, the value is empty, toInt fails, and the request keeps its
    // default.
    const int pages = parser.value(PagesOption).toInt(&ok);
    if (ok)
        request.pages = pages;
    SiteCategoryList list;
    // If the category list file cannot be read for this site, the name stays the number.
    if (ReadCategoryListFile(values.categoryListFile(), site, list)) {
        // The loop does not stop early, so when several lines carry the number, the last one's
        // name wins.
        for (const CategoryListLine &line : list.lines) {
            if (line.number == request.category)
                request.categoryName = line.name;
        }
    }
    return request;
}
} // namespace

int RunCollectCommand(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs a research tool's collection for one eBay site as its Get Data button does and "
        "writes the site's data files into the window's data folder (qdata beside the "
        "programs, or in the user's data folder for an installed copy), where the window and "
        "quillory-cli show read them. categories and searches read the category list file "
        "catanalysisdata.txt beside the programs, else the installed one; searches asks eBay's "
        "search suggestions for every top category's name and its a-z expansion. bestsellers "
        "reads the first --pages result pages of the --category (a number) narrowed by "
        "--keyword and keeps the listings whose cards show the most sold. The downloads kept in "
        "flight follow ToolDownloads in the window's settings file. Messages go to standard "
        "error; progress too when it is a terminal, and the final status line always. Exit "
        "code 0 when the collection is complete; 1 when it stopped, a download failed, eBay's "
        "page could not be read (it is saved in the data folder for a fault report) or a file "
        "was missing or could not be written. Only a complete collection changes the data "
        "files; after any other end they are exactly as they were."));
    AddToolArgument(parser, QStringLiteral("collect"));
    parser.addOptions({SiteOption, CategoryOption, KeywordOption, PagesOption});
    // A non-negative code means reading the command line already ended the command with that code.
    if (const int code = ReadCommandLine(parser, arguments, 2); code >= 0)
        return code;
    ToolEntry tool;
    QString site;
    if (const std::optional<int> code = ReadToolAndSite(parser, tool, site))
        return *code;

    const SharedValues values = WindowValues();
    // mkpath creates the data folder and any missing parents; the collection writes its files
    // there.
    if (!QDir().mkpath(values.DataDir))
        return ReportFailure(QStringLiteral("The data folder could not be created: ") +
                             QDir::toNativeSeparators(values.DataDir));
    ConsoleDialogs dialogs;
    AbortFlag abortFlag;
    // The window's cookie file: a sign-in made there is used here too.
    PageFetcher fetcher(abortFlag, dialogs, values.CookieFile, ProxyPolicy::System);
    StatusPanels status(CatAnPanelCount);
    // One panel set serves all three tools, so the panel counts must agree at compile time.
    static_assert(CatAnPanelCount == PopSearchesPanelTotal &&
                  CatAnPanelCount == BestsellersPanelTotal);
    // Connected before the run starts so that every panel change during the collection reaches the
    // terminal.
    ShowProgressOnTerminal(status);
    ToolRunContext ctx{fetcher, dialogs, abortFlag, status, DownloadsInFlightSetting(values)};
    // Receives the records that the searches and best-sellers runs collect.
    QStringList records;
    // Each case of the switch below assigns the outcome.
    CollectionOutcome outcome = CollectionOutcome::Done;
    switch (tool.tool) {
    case Tool::Categories:
        outcome = RunCategoryAnalysis(ctx, site, values.categoryListFile(),
                                      FilesOf(tool.tool, site, values.DataDir).tree);
        break;
    case Tool::Searches:
        outcome = RunPopularSearches(ctx, site, values.categoryListFile(), values.DataDir, records);
        break;
    case Tool::Bestsellers:
        outcome = RunBestsellers(ctx, BestsellersRequestOf(parser, site, values), values.DataDir,
                                 records, ReadListingCards);
        break;
    }
    // The final line is taken after the run. On a terminal the progress line is cleared first, so
    // the final text replaces it instead of following it.
    const QString line = PanelsLine(status);
    if (isatty(fileno(stderr)))
        std::fputs("\r\x1b[K", stderr);
    if (!line.isEmpty())
        WriteToStandardError(line);
    // Only a complete collection exits with success; every other outcome exits with failure.
    return outcome == CollectionOutcome::Done ? ExitSuccess : ExitFailure;
}

int RunShowCommand(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Prints what a research tool has stored for one eBay site, as tab-separated lines with "
        "a header line first. Without --node: the tree the page shows, one line per node in "
        "tree order: Node (the number --node takes), Depth (0 for the top level), then the "
        "page's tree columns with their markup removed (categories: Category, Category #, Item "
        "Count). With --node: what a click on that node shows; for searches and bestsellers "
        "the page's table, cells as it holds them (links as <a href=\"...\">text</a>); for "
        "categories the bars of the chart (Category index, Number of items) of the root or a "
        "top-level category. The date of the data goes to standard error."));
    AddToolArgument(parser, QStringLiteral("show"));
    // --node exists only for show, so it is a local option rather than one shared with collect.
    const QCommandLineOption nodeOption{
        QStringLiteral("node"),
        QStringLiteral("Show what a click on node N shows (0 is the first)."), QStringLiteral("N")};
    parser.addOptions({SiteOption, nodeOption});
    if (const int code = ReadCommandLine(parser, arguments, 2); code >= 0)
        return code;
    ToolEntry tool;
    QString site;
    if (const std::optional<int> code = ReadToolAndSite(parser, tool, site))
        return *code;
    std::optional<int> node;
    if (parser.isSet(nodeOption)) {
        bool ok = false;
        // toInt refuses text that is not a number, and negatives are refused here, so later checks
        // test only the upper bound.
        const int value = parser.value(nodeOption).toInt(&ok);
        if (!ok || value < 0)
            return RefuseInput(QStringLiteral("--node takes a node number: 0 or more, as the "
                                              "Node column of the tree gives it."));
        node = value;
    }
    // The paths come from the window's data folder, the same one collect writes to.
    const ToolFiles files = FilesOf(tool.tool, site, WindowValues().DataDir);
    if (tool.tool == Tool::Categories)
        return ShowCategories(tool, site, files, node);
    return ShowListTool(tool, site, files, node);
}

#include "base/abort_flag.h"
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "cli/cli_commands.h"
#include "cli/console_dialogs.h"
#include "cli/row_printing.h"
#include "history/history_store.h"
#include "search/category_lists.h"
#include "search/hot_table.h"
#include "search/result_totals.h"
#include "search/search_address.h"
#include "search/search_run.h"
#include "tables/grid.h"
#include "web/page_fetcher.h"
#include "web/site_pages.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {
struct SearchOptions {
    QCommandLineOption keyword{QStringLiteral("keyword"),
                               QStringLiteral("Search for a keyword phrase."),
                               QStringLiteral("TEXT")};
    QCommandLineOption category{
        QStringLiteral("category"),
        QStringLiteral("With --keyword: search one top-level category of the site, by its "
                       "number (default -1, all categories)."),
        QStringLiteral("NUMBER"), QStringLiteral("-1")};
    QCommandLineOption categoryNumber{QStringLiteral("category-number"),
                                      QStringLiteral("List everything in one category."),
                                      QStringLiteral("NUMBER")};
    QCommandLineOption site{QStringLiteral("site"),
                            QStringLiteral("The eBay site: ebay.com (default), ebay.co.uk, "
                                           "ebay.com.au or ebay.ca."),
                            QStringLiteral("SITE"), SiteUS};
    QCommandLineOption minBids{QStringLiteral("min-bids"),
                               QStringLiteral("Only listings with at least N bids (default 0)."),
                               QStringLiteral("N"), QStringLiteral("0")};
    QCommandLineOption pages{QStringLiteral("pages"),
                             QStringLiteral("Read at most N result pages of up to 240 listings "
                                            "(default all)."),
                             QStringLiteral("N|all"), QStringLiteral("all")};
    QCommandLineOption completed{QStringLiteral("completed"),
                                 QStringLiteral("Completed listings only.")};
    QCommandLineOption soldOnly{QStringLiteral("sold-only"),
                                QStringLiteral("Only completed listings that sold (needs "
                                               "--completed).")};
    QCommandLineOption titlesDesc{QStringLiteral("titles-desc"),
                                  QStringLiteral("Search in titles and descriptions.")};

    QCommandLineOption output{QStringLiteral("output"),
                              QStringLiteral("Write the table to FILE instead of standard output; "
                                             "its extension (.grd, .csv, .html, .txt) gives the "
                                             "format."),
                              QStringLiteral("FILE")};
    QCommandLineOption database{
        QStringLiteral("database"),
        QStringLiteral("Store the complete run in this history instead of the window's: a SQLite "
                       "file, or postgresql://user@host:port/dbname?sslmode=... (the password "
                       "comes from ~/.pgpass or PGPASSWORD)."),
        QStringLiteral("LOCATION")};
    QList<QCommandLineOption> all() const {
        return {keyword,   category, categoryNumber, site,   minBids, pages,
                completed, soldOnly, titlesDesc,     output, database};
    }
};

QString SitesText() {
    return AllSites().join(QStringLiteral(", "));
}

// The keyword page's category box offers "All Categories" (-1) and the
// site's top-level categories. The box entry of the number, as the window
// would send it, or nothing when the box has no such entry.
std::optional<QString> KeywordCategory(const QString &site, const QString &number) {
    const QString wanted = number.trimmed();
    for (const QString &entry : CategoryList(site)) {
        const QString category = CategoryFromEntry(entry);
        if (category.trimmed() == wanted)
            return category;
    }
    return std::nullopt;
}

QString UnknownCategoryText(const QString &site, const QString &number) {
    return QStringLiteral("The category ") + number +
           QStringLiteral(" is not one of the categories the keyword search offers for ") + site +
           QStringLiteral(":\n") + CategoryList(site).join(u'\n');
}

// Checks of the command line itself: which search, which site, and options
// that belong together. Empty when they pass.
QString CommandLineError(const QCommandLineParser &parser, const SearchOptions &options) {
    const bool byKeyword = parser.isSet(options.keyword);
    const bool byCategory = parser.isSet(options.categoryNumber);
    if (byKeyword == byCategory)
        return QStringLiteral("Give either --keyword or --category-number.");
    if (byCategory && parser.isSet(options.category))
        return QStringLiteral("--category belongs to the keyword search; a category search "
                              "takes --category-number.");
    if (!AllSites().contains(parser.value(options.site)))
        return QStringLiteral("The eBay site must be one of: ") + SitesText() + u'.';
    if (parser.isSet(options.output)) {
        if (const QString error = TableOutputError(parser.value(options.output)); !error.isEmpty())
            return error;
    }
    if (const QString error =
            HistoryLocationError(HistoryLocationFor(parser.value(options.database)));
        !error.isEmpty())
        return error;
    return SoldOnlyError(parser.isSet(options.soldOnly), parser.isSet(options.completed));
}

// What names the search in the history: the same search run again adds a run to it.
template <typename Input>
SearchKey KeyOf(const Input &input, const QString &kind, const QString &terms,
                const QString &category) {
    SearchKey key;
    key.site = input.site;
    key.kind = kind;
    key.terms = terms.trimmed();
    key.category = category.trimmed();
    key.completed = input.completed;
    key.soldOnly = input.soldOnly;
    key.minimumBids = MinimumBidsValue(input.minimumBids);
    key.titlesAndDescriptions = input.titlesDesc;
    return key;
}

// What both search pages hold: the site, the minimum bids, the pages and the
// three boxes.
template <typename Input>
Input PageInput(const QCommandLineParser &parser, const SearchOptions &options) {
    Input input;
    input.site = parser.value(options.site);
    input.minimumBids = parser.value(options.minBids);
    input.pages = parser.value(options.pages);
    input.titlesDesc = parser.isSet(options.titlesDesc);
    input.completed = parser.isSet(options.completed);
    input.soldOnly = parser.isSet(options.soldOnly);
    return input;
}

// The keyword page's input checks, in the window's order; the plan when they pass.
std::optional<SearchPlan> PlanKeyword(const QCommandLineParser &parser,
                                      const SearchOptions &options, QString &error,
                                      SearchKey &key) {
    KeywordSearchInput input = PageInput<KeywordSearchInput>(parser, options);
    input.keyword = parser.value(options.keyword);
    error = KeywordError(input.keyword);
    if (error.isEmpty())
        error = KeywordSearchError(input);
    if (!error.isEmpty())
        return std::nullopt;
    const std::optional<QString> category =
        KeywordCategory(input.site, parser.value(options.category));
    if (!category) {
        error = UnknownCategoryText(input.site, parser.value(options.category));
        return std::nullopt;
    }
    input.category = *category;
    key = KeyOf(input, QStringLiteral("keyword"), input.keyword, input.category);
    return PlanKeywordSearch(input);
}

// The category page's input checks; the plan when they pass.
std::optional<SearchPlan> PlanCategory(const QCommandLineParser &parser,
                                       const SearchOptions &options, QString &error,
                                       SearchKey &key) {
    CategorySearchInput input = PageInput<CategorySearchInput>(parser, options);
    input.categoryNumber = parser.value(options.categoryNumber);
    error = CategorySearchError(input);
    if (!error.isEmpty())
        return std::nullopt;
    key = KeyOf(input, QStringLiteral("category"), input.categoryNumber, QString());
    return PlanCategorySearch(input);
}

// Progress on a terminal: the page, estimate and page-count panels on one
// line that is rewritten as they change.
void ShowProgressOnTerminal(StatusPanels &status) {
    if (!isatty(fileno(stderr)))
        return;
    QObject::connect(&status, &StatusPanels::textChanged, &status, [&status](int panel) {
        if (panel == HotPanelItems)
            return;
        QStringList texts;
        for (int p : {HotPanelPage, HotPanelTime, HotPanelPages}) {
            if (!status.text(p).isEmpty())
                texts.append(status.text(p));
        }
        const bool finished = status.text(HotPanelTime).startsWith(u"Processing Time: ");
        const QString line = QStringLiteral("\r\x1b[K") + texts.join(QStringLiteral("   ")) +
                             (finished ? QStringLiteral("\n") : QString());
        std::fputs(line.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    });
}

// The pages the run read, from its "Total Pages Found: " panel.
int PagesFound(const StatusPanels &status) {
    return status.text(HotPanelPages).section(u':', 1).trimmed().toInt();
}

// A complete run goes into the history before its table is written; the
// table is written also when the history refused it.
int FinishCompleteRun(const Grid &table, const SearchKey &key, const QDateTime &ranAt,
                      const StatusPanels &status, bool noItems, const QString &outputFile,
                      const QString &database) {
    RunRecord run = RunOfTable(table, key, ranAt, PagesFound(status), QString());
    const int stored = StoreSearchRun(run, database);
    const int written = outputFile.isEmpty() ? FinishWithTable(table, noItems)
                                             : WriteTableOutput(table, outputFile, noItems);
    return written != ExitSuccess ? written : stored;
}

// Runs a checked plan as the window does and turns its outcome into an exit code.
// With an output file the table goes there instead of standard output. Only a
// complete run is stored in the history.
int RunPlan(const SearchPlan &plan, const SearchKey &key, const QString &outputFile,
            const QString &database) {
    const QDateTime ranAt = QDateTime::currentDateTimeUtc();
    ConsoleDialogs dialogs;
    AbortFlag abortFlag;
    // The window's cookie file: a sign-in made there is used here too.
    const SharedValues values = WindowValues();
    PageFetcher fetcher(abortFlag, dialogs, values.CookieFile, ProxyPolicy::System);
    StatusPanels status(HotPanelCount);
    ShowProgressOnTerminal(status);
    ConsoleSignIn signIn;
    SearchContext ctx{fetcher, dialogs,       abortFlag, status, values.SupportAddress,
                      signIn,  values.DataDir};
    Grid table;
    SetHotGrid(table, status, plan.completed ? ListingKind::Completed : ListingKind::Current);

    BeginSearch(ctx);
    SearchOutcome outcome = CheckCategorySearchStart(plan, ctx);
    if (outcome == SearchOutcome::Done)
        outcome = RunSearch(table, plan, ctx);
    switch (outcome) {
    case SearchOutcome::Done:
    case SearchOutcome::NoItems:
        return FinishCompleteRun(table, key, ranAt, status, outcome == SearchOutcome::NoItems,
                                 outputFile, database);
    case SearchOutcome::ConnectionFailed:
    case SearchOutcome::HttpError:
    case SearchOutcome::Aborted:
    case SearchOutcome::PageUnreadable:
        // The header line always, and the rows of the pages read before the failure.
        if (!outputFile.isEmpty())
            WriteTableOutput(table, outputFile, true);
        else
            PrintTable(table);
        break;
    default:
        break; // eBay refused the search itself; its message says why
    }
    return ExitCodeFor(outcome);
}
} // namespace

int RunSearchCommand(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs the Hot Items page's keyword or category search and prints the hot items: "
        "tab-separated columns, a header line first. Progress goes to standard error when it "
        "is a terminal."));
    AddCommandArgument(parser, QStringLiteral("search"));
    const SearchOptions options;
    parser.addOptions(options.all());
    if (const int code = ReadCommandLine(parser, arguments, 1); code >= 0)
        return code;
    if (const QString error = CommandLineError(parser, options); !error.isEmpty())
        return RefuseInput(error);

    QString error;
    SearchKey key;
    const std::optional<SearchPlan> plan = parser.isSet(options.keyword)
                                               ? PlanKeyword(parser, options, error, key)
                                               : PlanCategory(parser, options, error, key);
    if (!plan)
        return RefuseInput(error);
    return RunPlan(*plan, key, parser.value(options.output), parser.value(options.database));
}

/*
 * Runs the keyword comparison from the command line. It reads keywords from the arguments and an
 * optional file, builds the fetcher, dialogs, status panels and sign-in step that a search needs,
 * runs the comparison and prints or writes the resulting table. Every command-line check happens
 * before any download and returns the refused-input code. The table is written even when the
 * comparison stops early; the exit code then follows the search outcome. Only a complete
 * comparison is stored in the history.
 */
#include "base/abort_flag.h"
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "cli/cli_commands.h"
#include "cli/console_dialogs.h"
#include "history/history_store.h"
#include "history/keyword_compare.h"
#include "search/page_loop.h"
#include "tables/grid.h"
#include "web/page_fetcher.h"
#include "web/site_pages.h"

#include <QCommandLineParser>

#include <algorithm>

// quillory-cli compare: the Compare keywords tool.
namespace {
// The keywords of the command line and of the keywords file, in that order.
QStringList KeywordsOf(const QCommandLineParser &parser, const QString &file, QString *error) {
    // Positional 0 is the subcommand name itself, so the keywords start at index 1.
    QStringList keywords = parser.positionalArguments().mid(1);
    if (!file.isEmpty()) {
        // A read error ends here with an empty list; the caller checks `error` before it checks
        // whether the list is empty.
        keywords += KeywordsOfFile(file, error);
        if (!error->isEmpty())
            return {};
    }
    // Both sources go through the same text reader, one keyword per line. For example, the
    // arguments "red shoe" and a file line "blue hat" become one text of two lines.
    return KeywordsFromText(keywords.join(u'\n'));
}

// Stores a complete comparison in the window's history (keeping its days, as a
// search does); a failure is said, the table still printed.
bool StoreComparison(const QString &site, const QList<KeywordFigures> &rows) {
    RunRecord run = ComparisonRun(site, rows);
    // An empty database option makes StoreSearchRun use the configured history; only its
    // ExitSuccess code counts as stored.
    return StoreSearchRun(run, QString()) == ExitSuccess;
}
} // namespace

int RunCompareCommand(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Compares keywords by the first page of their current listings and the first page of "
        "their sold listings, as the Compare keywords tool does, and stores the comparison in "
        "the history. Prints tab-separated columns Keyword, Listings, Sold, Sold per Listing, "
        "Median Sold Price, Average Bids, Watchers per Listing and Free Delivery %, a header line "
        "first. Exit code 0 when every keyword was read, 1 when a download failed or eBay asked "
        "for a check or a sign-in, 2 for a refused command line."));
    AddCommandArgument(parser, QStringLiteral("compare"));
    parser.addPositionalArgument(QStringLiteral("KEYWORD..."),
                                 QStringLiteral("The keywords (or give them with --file)."));
    const QCommandLineOption site{QStringLiteral("site"),
                                  QStringLiteral("The eBay site: ") +
                                      AllSites().join(QStringLiteral(", ")) + u'.',
                                  QStringLiteral("SITE")};
    const QCommandLineOption file{QStringLiteral("file"),
                                  QStringLiteral("Read keywords from FILE, one a line."),
                                  QStringLiteral("FILE")};
    const QCommandLineOption output{
        QStringLiteral("output"),
        QStringLiteral("Write the table to FILE (GRD, CSV, HTML or TXT by its extension)."),
        QStringLiteral("FILE")};
    parser.addOptions({site, file, output});
    // Any number of keywords: a first quiet reading counts them.
    const int given = parser.parse(arguments) ? int(parser.positionalArguments().size()) : 1;
    if (const int code = ReadCommandLine(parser, arguments, std::max(1, given)); code >= 0)
        return code;
    if (!AllSites().contains(parser.value(site)))
        return RefuseInput(QStringLiteral("Give the eBay site with --site: one of ") +
                           AllSites().join(QStringLiteral(", ")) + u'.');
    const QString outputFile = parser.value(output);
    // The output name's extension is checked before any download, so a bad name costs no network
    // time.
    if (!outputFile.isEmpty()) {
        if (const QString error = TableOutputError(outputFile); !error.isEmpty())
            return RefuseInput(error);
    }
    QString error;
    const QStringList keywords = KeywordsOf(parser, parser.value(file), &error);
    if (!error.isEmpty())
        return RefuseInput(error);
    if (keywords.isEmpty())
        return RefuseInput(NoKeywordsText);

    // The console dialogs and sign-in step take the place of the window's message boxes: messages
    // go to standard error and questions are answered Yes.
    ConsoleDialogs dialogs;
    AbortFlag abortFlag;
    const SharedValues values = WindowValues();
    PageFetcher fetcher(abortFlag, dialogs, values.CookieFile, ProxyPolicy::System);
    StatusPanels status(ComparePanelCount);
    ConsoleSignIn signIn;
    SearchContext ctx{fetcher, dialogs,       abortFlag, status, values.SupportAddress,
                      signIn,  values.DataDir};
    QList<KeywordFigures> rows;
    // Whatever the outcome, whatever rows were filled are printed; the outcome only decides
    // storing and the exit code.
    const SearchOutcome outcome = RunKeywordCompare(ctx, DownloadsInFlightSetting(values),
                                                    parser.value(site), keywords, rows);
    Grid table;
    // The captions are set even when there are no rows, so an empty result still prints its header
    // line.
    table.resetToEmpty(int(KeywordCompareCaptions().size()));
    table.setCaptions(KeywordCompareCaptions());
    if (!rows.isEmpty())
        table.setDataRows(KeywordCompareTableCells(rows));
    const bool complete = outcome == SearchOutcome::Done;
    // The && skips storing unless the outcome is Done, so a partial comparison never enters the
    // history.
    const bool stored = complete && StoreComparison(parser.value(site), rows);
    // True tells the writer that no "no items" note is wanted. Printing happens before the exit
    // code is chosen, so an early stop or a failed store still leaves the table.
    const int printed = outputFile.isEmpty() ? FinishWithTable(table, true)
                                             : WriteTableOutput(table, outputFile, true);
    if (!complete)
        return ExitCodeFor(outcome);
    // A complete comparison whose storing failed exits with failure even when printing succeeded.
    return stored ? printed : ExitFailure;
}

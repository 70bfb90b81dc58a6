/*
 * Runs the Buyer Searches tool from the command line for a seed keyword and prints or writes the
 * resulting table. RunSuggestCommand checks the seed, the site and the output file, then builds a
 * PageFetcher over the window's cookie file, status panels and a ToolRunContext, and hands these
 * to RunBuyerSearches. That call collects SuggestionRow values. The outcome picks the exit code,
 * and the rows read are passed to PrintRows, which builds a Grid with the Buyer Searches captions
 * and sends it to the file or to standard output.
 */
#include "base/abort_flag.h"
#include "base/ini_file.h"
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "cli/cli_commands.h"
#include "cli/console_dialogs.h"
#include "search/result_totals.h"
#include "tables/grid.h"
#include "tools/buyer_searches.h"
#include "web/page_fetcher.h"
#include "web/site_pages.h"

#include <QCommandLineParser>
#include <QCoreApplication>

// quillory-cli suggest: the Buyer Searches page's table for a seed keyword.
namespace {
// The table printed, or written to the output file. A file holds the cells
// as the page's table does (markup, eBay's texts escaped), so that every
// format shows them as text; the terminal gets the plain texts.
int PrintRows(const QList<SuggestionRow> &rows, bool listings, const QString &outputFile,
              bool complete) {
    // The captions depend on whether the Listings column is wanted, and the grid is reset to
    // exactly that many columns before they are set.
    Grid table;
    const QStringList captions = BuyerSearchesCaptions(listings);
    table.resetToEmpty(captions.size());
    table.setCaptions(captions);
    const bool toFile = !outputFile.isEmpty();
    // With no rows, the table holds only its captions.
    if (!rows.isEmpty())
        table.setDataRows(toFile ? BuyerSearchesTableCells(rows, listings)
                                 : BuyerSearchesCells(rows, listings));
    // Only a complete run reports that eBay suggested nothing.
    if (toFile)
        return WriteTableOutput(table, outputFile, !complete);
    return FinishWithTable(table, !complete);
}
} // namespace

int RunSuggestCommand(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Prints what buyers search for around a keyword, from the suggestions of eBay's search "
        "box, as the Buyer Searches page shows it: tab-separated columns Suggestion, "
        "Appearances, Best rank, Category (and Listings), a header line first. The downloads "
        "kept in flight follow ToolDownloads in the window's settings file. Exit code 0 when "
        "every answer was read, 1 when a download failed or eBay asked for a browser check "
        "(the rows read before are printed), 2 for a refused command line."));
    AddCommandArgument(parser, QStringLiteral("suggest"));
    parser.addPositionalArgument(QStringLiteral("KEYWORD"), QStringLiteral("The seed keyword."));
    // This option has no default, so the site comes only from --site and is checked against
    // AllSites below.
    const QCommandLineOption site{QStringLiteral("site"),
                                  QStringLiteral("The eBay site: ") +
                                      AllSites().join(QStringLiteral(", ")) + u'.',
                                  QStringLiteral("SITE")};
    const QCommandLineOption expand{
        QStringLiteral("expand"),
        QStringLiteral("Also ask for the keyword followed by a to z and 0 to 9.")};
    const QCommandLineOption countListings{
        QStringLiteral("count-listings"),
        QStringLiteral("Add the Listings column: the number of results of each suggestion's "
                       "search, for the first 100 suggestions.")};
    const QCommandLineOption output{
        QStringLiteral("output"),
        QStringLiteral("Write the table to FILE (GRD, CSV, HTML or TXT by its extension)."),
        QStringLiteral("FILE")};
    parser.addOptions({site, expand, countListings, output});
    if (const int code = ReadCommandLine(parser, arguments, 2); code >= 0)
        return code;

    BuyerSearchesInput input;
    // value(1) gives an empty string when the seed is missing, and the trimmed test below then
    // refuses it. A seed made only of blanks is refused as well.
    input.seed = parser.positionalArguments().value(1);
    input.site = parser.value(site);
    input.expand = parser.isSet(expand);
    input.countListings = parser.isSet(countListings);
    if (input.seed.trimmed().isEmpty())
        return RefuseInput(NoSeedText);
    if (!AllSites().contains(input.site))
        return RefuseInput(QStringLiteral("Give the eBay site with --site: one of ") +
                           AllSites().join(QStringLiteral(", ")) + u'.');
    const QString outputFile = parser.value(output);
    if (!outputFile.isEmpty()) {
        if (const QString error = TableOutputError(outputFile); !error.isEmpty())
            return RefuseInput(error);
    }

    ConsoleDialogs dialogs;
    AbortFlag abortFlag;
    // The window's cookie file: a check passed there is used here too.
    const SharedValues values = WindowValues();
    // Refused input ends the command before any network object is made.
    PageFetcher fetcher(abortFlag, dialogs, values.CookieFile, ProxyPolicy::System);
    StatusPanels status(BuyerSearchesPanelTotal);
    ToolRunContext ctx{fetcher, dialogs, abortFlag, status, DownloadsInFlightSetting(values)};
    QList<SuggestionRow> rows;
    // The rows are filled during the run, so they hold whatever was read even when the run does
    // not end as Done.
    const SearchOutcome outcome = RunBuyerSearches(ctx, input, rows, ReadItemTotal);
    if (outcome == SearchOutcome::BadInput)
        return ExitBadInput;
    if (outcome == SearchOutcome::BotCheck)
        return ExitCodeFor(outcome);
    // As the page's status says: only the first suggestions were counted.
    if (input.countListings && outcome == SearchOutcome::Done &&
        rows.size() > MaxCountedSuggestions)
        WriteToStandardError(CountedSuggestionsText(MaxCountedSuggestions, rows.size()));
    // The complete flag is true only for Done; any other outcome still prints the rows read so
    // far.
    const int printed =
        PrintRows(rows, input.countListings, outputFile, outcome == SearchOutcome::Done);
    // After a complete run, the exit code reports whether the table could be written; otherwise it
    // is the outcome's code, even when printing succeeded.
    return outcome == SearchOutcome::Done ? printed : ExitCodeFor(outcome);
}

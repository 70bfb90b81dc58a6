/*
 * Loads a hot-items table saved as CSV or GRD and prints the figures of its summary, or writes
 * them to a table file. The command line is checked first: the output file, --least-bids and the
 * table's type as given by its name. The table is then loaded, and its origin, taken from the file
 * and completed by --sold-only and --least-bids, goes with it to SummarizeTable. A summary that
 * cannot be read is refused with its problems. Otherwise the summary is either laid into a Grid
 * and written, or printed as text.
 */
#include "analysis/search_summary.h"
#include "cli/cli_commands.h"
#include "cli/console_dialogs.h"
#include "cli/row_printing.h"
#include "tables/grid.h"
#include "tables/table_files.h"
#include "web/number_text.h"

#include <QCommandLineParser>

#include <cstdio>

// quillory-cli summary: the figures of the Summary window for a saved table.
namespace {
const QCommandLineOption SummaryOutputOption{
    QStringLiteral("output"),
    QStringLiteral("Write the summary to FILE (.csv, .html, .grd or .txt) instead of printing it."),
    QStringLiteral("FILE")};

// UTF-8 on standard output; false when the write failed.
bool PrintText(const QString &text) {
    // Texts taken from the table pass through TerminalText, so control characters in them never
    // reach the terminal.
    const QByteArray bytes = TerminalText(text).toUtf8();
    const bool written = std::fwrite(bytes.constData(), 1, bytes.size(), stdout) ==
                         static_cast<size_t>(bytes.size());
    return std::fflush(stdout) == 0 && written;
}

const QCommandLineOption SoldOnlyOption{
    QStringLiteral("sold-only"),
    QStringLiteral("TABLE comes from a search of sold listings only: it has no sell-through.")};
const QCommandLineOption LeastBidsOption{
    QStringLiteral("least-bids"),
    QStringLiteral("TABLE comes from a search that kept listings with at least N bids."),
    QStringLiteral("N")};
} // namespace

int RunSummaryCommand(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Prints the summary of a saved hot items table as the Summary window shows it: of "
        "completed listings the sell-through and the spread of sold prices, of current "
        "listings the asking prices, bids, sold quantities and watchers; by condition, week, "
        "seller, offer, shipping and location where the table has those columns. It starts "
        "with the table's file, site and date of saving. Notes say what could not be computed "
        "and why."));
    AddCommandArgument(parser, QStringLiteral("summary"));
    parser.addPositionalArgument(QStringLiteral("TABLE"),
                                 QStringLiteral("A hot items table saved as CSV or GRD."));
    parser.addOptions({SummaryOutputOption, SoldOnlyOption, LeastBidsOption});
    if (const int code = ReadCommandLine(parser, arguments, 2); code >= 0)
        return code;
    const QString output = parser.value(SummaryOutputOption);
    if (parser.isSet(SummaryOutputOption)) {
        if (const QString error = TableOutputError(output); !error.isEmpty())
            return RefuseInput(error);
    }
    // For example, "--least-bids 3" gives 3, while "-1" or "two" is refused. Without the option
    // the value stays 0.
    int leastBids = 0;
    if (parser.isSet(LeastBidsOption) &&
        (!ParseWholeNumber(parser.value(LeastBidsOption), &leastBids) || leastBids < 0))
        return RefuseInput(QStringLiteral("--least-bids takes a whole number, such as 1."));
    const QString path = parser.positionalArguments().at(1);
    // The type is judged only by the file's name; its content is examined later by LoadTable.
    const TableFileType type = TableFileTypeOfName(path);
    if (type != TableFileType::Csv && type != TableFileType::Grd)
        return RefuseInput(QStringLiteral("TABLE must be a .csv or .grd file."));

    ConsoleDialogs dialogs;
    Grid table;
    // Any outcome other than Done ends the command with ExitFailure, and no message is written
    // here.
    if (LoadTable(table, path, type, dialogs) != TableFileOutcome::Done)
        return ExitFailure;
    SummaryOrigin origin = OriginOfFile(path, table);
    // These are set after OriginOfFile so that the command line decides them.
    origin.soldOnly = parser.isSet(SoldOnlyOption);
    origin.minimumBids = leastBids;
    const SearchSummary summary = SummarizeTable(table, origin);
    // Each problem is put on its own line of the refusal message.
    if (!summary.readable)
        return RefuseInput(summary.problems.join(u'\n'));
    if (parser.isSet(SummaryOutputOption)) {
        Grid lines;
        FillSummaryGrid(lines, summary);
        return WriteTableOutput(lines, output, true);
    }
    if (!PrintText(SummaryText(summary)))
        return ReportFailure(
            QStringLiteral("The summary could not be written to standard output."));
    return ExitSuccess;
}

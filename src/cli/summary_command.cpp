#include "analysis/search_summary.h"
#include "cli/cli_commands.h"
#include "cli/console_dialogs.h"
#include "cli/row_printing.h"
#include "tables/grid.h"
#include "tables/table_files.h"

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
    const QByteArray bytes = TerminalText(text).toUtf8();
    const bool written = std::fwrite(bytes.constData(), 1, bytes.size(), stdout) ==
                         static_cast<size_t>(bytes.size());
    return std::fflush(stdout) == 0 && written;
}

} // namespace

int RunSummaryCommand(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Prints the summary of a saved hot items table as the Summary window shows it: of "
        "completed listings the sell-through and the spread of sold prices, of current "
        "listings the asking prices, bids, sold quantities and watchers. Notes say what could "
        "not be computed and why."));
    AddCommandArgument(parser, QStringLiteral("summary"));
    parser.addPositionalArgument(QStringLiteral("TABLE"),
                                 QStringLiteral("A hot items table saved as CSV or GRD."));
    parser.addOption(SummaryOutputOption);
    if (const int code = ReadCommandLine(parser, arguments, 2); code >= 0)
        return code;
    const QString output = parser.value(SummaryOutputOption);
    if (parser.isSet(SummaryOutputOption)) {
        if (const QString error = TableOutputError(output); !error.isEmpty())
            return RefuseInput(error);
    }
    const QString path = parser.positionalArguments().at(1);
    const TableFileType type = TableFileTypeOfName(path);
    if (type != TableFileType::Csv && type != TableFileType::Grd)
        return RefuseInput(QStringLiteral("TABLE must be a .csv or .grd file."));

    ConsoleDialogs dialogs;
    Grid table;
    if (LoadTable(table, path, type, dialogs) != TableFileOutcome::Done)
        return ExitFailure;
    const SearchSummary summary = SummarizeTable(table);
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

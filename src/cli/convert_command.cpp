/*
 * Converts table files, and also provides the output-name check and table writer that other
 * commands share. TableOutputError accepts an output name only when its extension maps to a table
 * file type. WriteTableOutput writes a Grid in the format its name selects. The convert command
 * refuses bad names before touching any file, then reads the input and writes it out in the
 * output's format. Read and write errors are reported as failures, separately from refused input.
 */
#include "cli/cli_commands.h"
#include "cli/console_dialogs.h"
#include "search/result_totals.h"
#include "tables/grid.h"
#include "tables/table_files.h"

#include <QCommandLineParser>

namespace {
QString OutputTypesError(const QString &fileName) {
    return QStringLiteral("The output file must end in .grd, .csv, .html or .txt: ") + fileName;
}
} // namespace

QString TableOutputError(const QString &fileName) {
    // TableFileType::None means the extension matched no known type; any other type gives an empty
    // string, meaning no error.
    return TableFileTypeOfName(fileName) == TableFileType::None ? OutputTypesError(fileName)
                                                                : QString();
}

int WriteTableOutput(const Grid &table, const QString &fileName, bool noItemsMessageShown) {
    const QString error = WriteTableFile(fileName, ContentOf(table), TableFileTypeOfName(fileName),
                                         TableFileAction::Save);
    if (!error.isEmpty())
        return ReportFailure(error);
    // An empty table is still written. The no-items note goes to standard error only when the
    // caller says none was shown.
    if (!table.hasData() && !noItemsMessageShown)
        WriteToStandardError(NoItemsFoundText);
    return ExitSuccess;
}

int RunConvertCommand(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Converts a table file: reads a GRD or CSV file, writes a GRD, CSV, HTML "
                       "or TXT file, each by its extension, as the Save and Open menus do."));
    AddCommandArgument(parser, QStringLiteral("convert"));
    parser.addPositionalArgument(QStringLiteral("IN"), QStringLiteral("A .grd or .csv file."));
    parser.addPositionalArgument(QStringLiteral("OUT"),
                                 QStringLiteral("A .grd, .csv, .html or .txt file."));
    // Three positionals are expected: the command name, IN and OUT.
    if (const int code = ReadCommandLine(parser, arguments, 3); code >= 0)
        return code;
    const QString in = parser.positionalArguments().value(1);
    const QString out = parser.positionalArguments().value(2);
    const TableFileType inType = TableFileTypeOfName(in);
    // Only GRD and CSV are accepted as input, even though HTML and TXT are valid outputs.
    if (inType != TableFileType::Grd && inType != TableFileType::Csv)
        return RefuseInput(QStringLiteral("The input file must end in .grd or .csv: ") + in);
    if (const QString error = TableOutputError(out); !error.isEmpty())
        return RefuseInput(error);

    TableFileRead read = ReadTableFile(in, inType);
    // An input with no content gets the common empty-file message instead of read.error.
    if (read.status == ReadStatus::NoContent)
        return ReportFailure(FileIsEmptyMessage());
    if (read.status != ReadStatus::Ok)
        return ReportFailure(read.error);
    const QString error =
        WriteTableFile(out, read.content, TableFileTypeOfName(out), TableFileAction::Save);
    if (!error.isEmpty())
        return ReportFailure(error);
    return ExitSuccess;
}

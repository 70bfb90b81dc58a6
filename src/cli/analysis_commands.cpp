/*
 * Runs the hits, words and filter commands of quillory-cli on a table saved by the window. Each
 * command reads its command line through ReadTableCommandLine, which also refuses a bad --output
 * name before any work starts. LoadInputTable then loads the CSV or GRD table, and a routine from
 * the analysis code runs with console dialogs, an abort flag and status panels. Each outcome
 * becomes an exit code, and Finish prints the resulting table or writes it to the --output file.
 * The filter command turns its conditions into the filter panel's options before it loads the
 * table.
 */
#include "analysis/hit_counter.h"
#include "analysis/result_filter.h"
#include "analysis/word_analysis.h"
#include "base/abort_flag.h"
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "cli/cli_commands.h"
#include "cli/console_dialogs.h"
#include "cli/row_printing.h"
#include "search/hot_table.h"
#include "tables/grid.h"
#include "tables/table_files.h"
#include "web/number_text.h"
#include "web/page_fetcher.h"

#include <QCommandLineParser>

#include <optional>

// quillory-cli hits, words and filter: the item analysis of a saved table.
namespace {
// Shared by all three commands. The file's extension picks the format, and TableOutputError checks
// it.
const QCommandLineOption OutputOption{
    QStringLiteral("output"),
    QStringLiteral("Write the result to FILE (.csv, .grd, .html or .txt) instead of printing it."),
    QStringLiteral("FILE")};

// The command's name is positional argument 0 and TABLE is argument 1, which is why two positional
// arguments are required and LoadInputTable reads at(1).
void AddTableArgument(QCommandLineParser &parser, const QString &command, const QString &what) {
    AddCommandArgument(parser, command);
    parser.addPositionalArgument(QStringLiteral("TABLE"), what);
}

// Reads the command line of a command on TABLE; the output file's type comes
// from its name and is refused before any work is done. The exit code when
// the command ends here, nothing when it goes on.
std::optional<int> ReadTableCommandLine(QCommandLineParser &parser, const QStringList &arguments) {
    if (const int code = ReadCommandLine(parser, arguments, 2); code >= 0)
        return code;
    // The check runs before the table is loaded, so a bad output name costs no file reading or
    // page fetching.
    if (parser.isSet(OutputOption)) {
        if (const QString error = TableOutputError(parser.value(OutputOption)); !error.isEmpty())
            return RefuseInput(error);
    }
    return std::nullopt;
}

// Reads TABLE, a CSV or GRD file as the window saves them. The exit code when
// it cannot be read, nothing when it was.
std::optional<int> LoadInputTable(const QCommandLineParser &parser, Grid &table,
                                  ConsoleDialogs &dialogs) {
    // at(1) exists because ReadCommandLine has already insisted on exactly two positional
    // arguments.
    const QString path = parser.positionalArguments().at(1);
    const TableFileType type = TableFileTypeOfName(path);
    // HTML and text files can be written as output but cannot be read back as input.
    if (type != TableFileType::Csv && type != TableFileType::Grd)
        return RefuseInput(QStringLiteral("TABLE must be a .csv or .grd file."));
    // Any outcome other than Done counts as a file failure, so the exit code is ExitFailure, not
    // ExitBadInput.
    if (LoadTable(table, path, type, dialogs) != TableFileOutcome::Done)
        return ExitFailure;
    return std::nullopt;
}

// Prints the table as quillory-cli search does, or writes it to --output.
// A table without rows is a result here, not a search that found nothing.
int Finish(const QCommandLineParser &parser, const Grid &table) {
    // The true passed here means an empty table never gets the no-items message.
    if (parser.isSet(OutputOption))
        return WriteTableOutput(table, parser.value(OutputOption), true);
    return FinishWithTable(table, true);
}

// A hit counts table is recognised by its top-left cell alone: the caption of its first column.
bool IsHitCountsTable(const Grid &table) {
    return table.cell(0, 0) == HitsCaption;
}

// "<20" gives Less and "20"; an empty value is left to the panel's checks.
std::optional<NumberFilter> ReadCondition(const QString &text) {
    // Only the first character is taken as the operator. ">5" gives Greater and "5", while ">=5"
    // gives Greater and "=5", which the panel then judges. "5" or an empty text has no operator
    // and gives nothing.
    NumberFilter filter;
    filter.checked = true;
    const QChar op = text.isEmpty() ? QChar() : text.front();
    if (op == u'>')
        filter.comparison = FilterComparison::Greater;
    else if (op == u'<')
        filter.comparison = FilterComparison::Less;
    else if (op == u'=')
        filter.comparison = FilterComparison::Equal;
    else
        return std::nullopt;
    filter.value = text.mid(1);
    return filter;
}

// One set of option objects: RunFilterCommand registers them and ReadFilterOptions asks the parser
// about the same objects.
struct FilterCommandOptions {
    QCommandLineOption bids{QStringLiteral("bids"), QStringLiteral("Bids condition: >N, <N or =N."),
                            QStringLiteral("COND")};
    QCommandLineOption sold{QStringLiteral("sold"),
                            QStringLiteral("Quantity sold condition: >N, <N or =N."),
                            QStringLiteral("COND")};
    QCommandLineOption watchers{QStringLiteral("watchers"),
                                QStringLiteral("Watchers condition: >N, <N or =N."),
                                QStringLiteral("COND")};
    QCommandLineOption price{QStringLiteral("price"),
                             QStringLiteral("Price condition: >N, <N or =N."),
                             QStringLiteral("COND")};
    QCommandLineOption bin{QStringLiteral("bin"),
                           QStringLiteral("Buy It Now price condition: >N, <N or =N."),
                           QStringLiteral("COND")};
    QCommandLineOption shipping{QStringLiteral("shipping"),
                                QStringLiteral("Shipping cost condition: >N, <N or =N."),
                                QStringLiteral("COND")};
    QCommandLineOption time{QStringLiteral("time"),
                            QStringLiteral("Time condition in whole minutes: '<60' keeps the "
                                           "listings that end within the hour."),
                            QStringLiteral("COND")};
    QCommandLineOption titleAny{QStringLiteral("title-any"),
                                QStringLiteral("Keep titles with any of the words."),
                                QStringLiteral("TEXT")};
    QCommandLineOption titleAll{QStringLiteral("title-all"),
                                QStringLiteral("Keep titles with all of the words."),
                                QStringLiteral("TEXT")};
    QCommandLineOption titleExact{QStringLiteral("title-exact"),
                                  QStringLiteral("Keep titles that hold the text."),
                                  QStringLiteral("TEXT")};
    QCommandLineOption matchCase{QStringLiteral("match-case"),
                                 QStringLiteral("Title words match with their letter case.")};
};

QString NoFilterConditionText() {
    return JoinLines({QStringLiteral("Give at least one condition: --bids, --sold, --watchers, "
                                     "--price, --bin, --shipping or --time (such as '>5'),"),
                      QStringLiteral("or --title-any, --title-all or --title-exact with words.")});
}

// The panel's options from the command line; an error text when they are no
// panel's options at all (the panel's own checks come later).
QString ReadFilterOptions(const QCommandLineParser &parser, const FilterCommandOptions &o,
                          FilterOptions &options) {
    // Each row binds an option to the NumberFilter it fills, by reference, so the assignment below
    // writes straight into options. --shipping fills options.ship.
    const struct {
        const QCommandLineOption &option;
        NumberFilter &filter;
    } rows[] = {{o.bids, options.bids},   {o.sold, options.sold}, {o.watchers, options.watchers},
                {o.price, options.price}, {o.bin, options.bin},   {o.shipping, options.ship},
                {o.time, options.time}};
    // Options not given leave their filter as FilterOptions had it.
    for (const auto &row : rows) {
        if (!parser.isSet(row.option))
            continue;
        // Reading stops at the first bad condition. The message names the option by its first
        // name, such as "--bids takes an operator…".
        const std::optional<NumberFilter> filter = ReadCondition(parser.value(row.option));
        if (!filter)
            return QStringLiteral("--") + row.option.names().constFirst() +
                   QStringLiteral(" takes an operator and a value, such as '>5', '<20' or '=5'.");
        row.filter = *filter;
    }
    // The time value goes into the condition as it is: whole minutes only.
    if (options.time.checked && !options.time.value.isEmpty()) {
        // Digits only and at most nine of them, so the number stays below one billion. "<1440"
        // passes; "<1.5" and "<1234567890" are refused.
        bool digitsOnly = true;
        for (const QChar c : options.time.value)
            digitsOnly = digitsOnly && IsAsciiDigit(c);
        if (!digitsOnly || options.time.value.size() > 9)
            return QStringLiteral("--time takes whole minutes, such as '<60'.");
    }
    // "--time '<'" leaves an empty value, refused here. Empty values of the other conditions are
    // left to the panel's checks.
    if (options.time.checked && options.time.value.isEmpty())
        return QStringLiteral("--time takes whole minutes, such as '<60'.");

    const QList<QPair<const QCommandLineOption *, TitleMatch>> titles = {
        {&o.titleAny, TitleMatch::AnyWords},
        {&o.titleAll, TitleMatch::AllWords},
        {&o.titleExact, TitleMatch::ExactMatch}};
    // Only one title option may be given. A second one set, such as --title-any with
    // --title-exact, is refused when the loop reaches it.
    for (const auto &[option, match] : titles) {
        if (!parser.isSet(*option))
            continue;
        if (options.titleChecked)
            return QStringLiteral("Give only one of --title-any, --title-all and --title-exact.");
        options.titleChecked = true;
        options.titleMatch = match;
        options.titleText = parser.value(*option);
    }
    // The case choice is read whether or not a title option is given.
    options.caseSensitive = parser.isSet(o.matchCase);
    const bool anyNumber = options.bids.checked || options.sold.checked ||
                           options.watchers.checked || options.price.checked ||
                           options.bin.checked || options.ship.checked || options.time.checked;
    // Neither a title option nor any number condition is an error: a filter with no condition has
    // nothing to do.
    if (!options.titleChecked && !anyNumber)
        return NoFilterConditionText();
    return QString();
}
} // namespace

// Loads a hot items table, counts the hits of its items over the network and prints or writes the
// hit counts table.
int RunHitsCommand(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Asks eBay's page-view counter of every item of a saved hot items table, as \"Get Hits\" "
        "does, reads the item page of each item without one (views of the last 24 hours, "
        "watchers, sold) and prints the hit counts table. Counts a page does not show are "
        "\"-\"."));
    AddTableArgument(parser, QStringLiteral("hits"),
                     QStringLiteral("A hot items table saved as CSV or GRD."));
    parser.addOption(OutputOption);
    if (const std::optional<int> code = ReadTableCommandLine(parser, arguments))
        return *code;

    ConsoleDialogs dialogs;
    Grid hotGrid;
    if (const std::optional<int> code = LoadInputTable(parser, hotGrid, dialogs))
        return *code;
    AbortFlag abortFlag;
    // The window's cookie file: a sign-in made there is used here too.
    const SharedValues values = WindowValues();
    // The fetcher shares the abort flag and console dialogs with the count and uses the system
    // proxy settings.
    PageFetcher fetcher(abortFlag, dialogs, values.CookieFile, ProxyPolicy::System);
    StatusPanels status(HitPanelCount);
    Grid hitGrid;
    // The number of downloads kept in flight comes from the window's ToolDownloads setting.
    HitCountContext ctx{fetcher, dialogs, abortFlag, status, {}, DownloadsInFlightSetting(values)};
    // Done and Declined are both finished results. NoItems means the table gave nothing to count,
    // so it is bad input.
    switch (RunHitCount(hotGrid, hitGrid, ctx)) {
    case HitCountOutcome::Done:
    case HitCountOutcome::Declined:
        return Finish(parser, hitGrid);
    case HitCountOutcome::NoItems:
        return ExitBadInput;
    case HitCountOutcome::ConnectionFailed:
    case HitCountOutcome::BrowserCheck:
    case HitCountOutcome::Aborted:
        // The items counted before the failure are still given.
        Finish(parser, hitGrid);
        break;
    }
    return ExitFailure;
}

// Counts the title words of a hot items or hit counts table and prints or writes the word counts
// table.
int RunWordsCommand(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Counts the title words of a saved hot items table (or, with --hits, of a hit counts "
        "table) against bids and hits (and, with --sold, the quantities sold; with --views, the "
        "views of the last 24 hours), as \"Get Words\" does, and prints the word counts "
        "table."));
    AddTableArgument(parser, QStringLiteral("words"),
                     QStringLiteral("A hot items or hit counts table saved as CSV or GRD."));
    const QCommandLineOption hits{QStringLiteral("hits"),
                                  QStringLiteral("TABLE is a hit counts table: count hits too.")};
    const QCommandLineOption sold{
        QStringLiteral("sold"),
        QStringLiteral("Count the quantities sold too (TABLE needs a Sold column).")};
    const QCommandLineOption views{
        QStringLiteral("views"),
        QStringLiteral("Count the views of the last 24 hours too (TABLE needs a \"Views (24 h)\" "
                       "column: a hit counts table).")};
    parser.addOptions({hits, sold, views, OutputOption});
    if (const std::optional<int> code = ReadTableCommandLine(parser, arguments))
        return *code;

    ConsoleDialogs dialogs;
    Grid source;
    if (const std::optional<int> code = LoadInputTable(parser, source, dialogs))
        return *code;
    const bool hitsMode = parser.isSet(hits);
    // With more than one column, --hits must match the table's kind: a hit counts table without
    // --hits is refused, and so is --hits on a hot items table. A one-column table skips this
    // check.
    if (source.cols() > 1 && hitsMode != IsHitCountsTable(source)) {
        return RefuseInput(hitsMode ? QStringLiteral("--hits needs a hit counts table (its first "
                                                     "column is \"Hits\").")
                                    : QStringLiteral("TABLE is a hit counts table: add --hits."));
    }
    AbortFlag abortFlag;
    StatusPanels status(WordPanelCount);
    Grid wordGrid;
    WordCountContext ctx{dialogs, abortFlag, status, {}};
    // The mode comes from --hits; the two flags add the sold and views weights.
    const WordWeights weights{hitsMode ? WordMode::Hits : WordMode::Normal, parser.isSet(sold),
                              parser.isSet(views)};
    // NoWords still prints the word table. A table without items, or without a column a flag asked
    // for, is bad input; an abort is a failure.
    switch (RunWordCount(source, weights, wordGrid, ctx)) {
    case WordCountOutcome::Done:
    case WordCountOutcome::Declined:
    case WordCountOutcome::NoWords:
        return Finish(parser, wordGrid);
    case WordCountOutcome::NoItems:
    case WordCountOutcome::NoSoldColumn:
    case WordCountOutcome::NoViewsColumn:
        return ExitBadInput;
    case WordCountOutcome::Aborted:
        break;
    }
    return ExitFailure;
}

// Filters a hot items table by the given conditions and prints or writes the rows that pass.
int RunFilterCommand(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Filters a saved hot items table as the filter panel does and prints the rows that "
        "pass. A condition is the panel's operator and value: '>5', '<20' or '=5' ('=' compares "
        "the cleaned number as text); --time takes whole minutes. A row whose Sold or Watchers "
        "cell is \"-\" passes no condition on it."));
    AddTableArgument(parser, QStringLiteral("filter"),
                     QStringLiteral("A hot items table saved as CSV or GRD."));
    const FilterCommandOptions o;
    parser.addOptions({o.bids, o.sold, o.watchers, o.price, o.bin, o.shipping, o.time, o.titleAny,
                       o.titleAll, o.titleExact, o.matchCase, OutputOption});
    if (const std::optional<int> code = ReadTableCommandLine(parser, arguments))
        return *code;
    // The conditions are read before the table is loaded, so a bad condition is refused without
    // opening the file.
    FilterOptions options;
    if (const QString error = ReadFilterOptions(parser, o, options); !error.isEmpty())
        return RefuseInput(error);

    ConsoleDialogs dialogs;
    Grid hotGrid;
    if (const std::optional<int> code = LoadInputTable(parser, hotGrid, dialogs))
        return *code;
    // A hit counts table is refused even when its column count would pass.
    if (!IsHotColumnCount(hotGrid.cols()) || IsHitCountsTable(hotGrid))
        return RefuseInput(
            QStringLiteral("TABLE must be a hot items table (seven columns, nine with Sold and "
                           "Watchers, 13 or 15 with the market columns)."));
    // Finish prints hotGrid afterwards, so the passing rows are left in it. undoGrid and
    // filterGrid are not used again here.
    Grid undoGrid;
    Grid filterGrid;
    StatusPanels status(HotPanelCount);
    // A filter that matches nothing still prints its table. An empty table or input the panel
    // refuses gives ExitBadInput.
    switch (ExecuteFilter(hotGrid, undoGrid, filterGrid, status, options, dialogs)) {
    case FilterOutcome::Filtered:
    case FilterOutcome::NoMatch:
        return Finish(parser, hotGrid);
    case FilterOutcome::EmptyTable:
    case FilterOutcome::BadInput:
        break;
    }
    return ExitBadInput;
}

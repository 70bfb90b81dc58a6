/*
 * Implements the history subcommand and the storing of search runs that other commands share.
 * RunHistoryCommand picks an action from the third argument. Each action builds its own parser,
 * resolves the history location from an option or the settings file, checks a PostgreSQL address,
 * then opens the store. HistoryStore reports failures through lastError, so every call is checked
 * right after it is made. Tables print tab-separated through a Grid. Bad numbers and addresses
 * exit with the refused-input code, and store or output failures exit with ExitFailure.
 */
#include "app/settings_table.h"
#include "base/ini_file.h"
#include "base/shared_values.h"
#include "cli/cli_commands.h"
#include "cli/console_dialogs.h"
#include "cli/row_printing.h"
#include "history/history_store.h"
#include "history/history_store_address.h"
#include "history/run_diff.h"
#include "tables/grid.h"
#include "tables/table_file_form.h"
#include "tables/table_files.h"
#include "tables/table_formats.h"

#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>
#include <optional>
#include <utility>

namespace {
// Shared by list, show, export and diff; copy names its target with --to instead.
const QCommandLineOption DatabaseOption{
    QStringLiteral("database"),
    QStringLiteral("The history: a SQLite file, or postgresql://user@host:port/dbname?sslmode=... "
                   "(the password comes from ~/.pgpass or PGPASSWORD). Default: the window's "
                   "HistoryDatabase setting, else history.sqlite in the data folder."),
    QStringLiteral("LOCATION")};

// Each call loads the settings file again; an absent key gives an empty string.
QString IniSetting(const QString &key) {
    IniFile ini;
    ini.load(WindowValues().SettingsFile);
    return ini.readString(SettingsSection, key, QString());
}

int KeepDaysSetting() {
    // A missing or non-numeric setting converts to 0, and negative values clamp to 0. For example,
    // " 30 " trims to 30.
    return std::max(0, IniSetting(HistoryKeepDaysKey).trimmed().toInt());
}

// The history at `location`, open; null after its message.
std::unique_ptr<HistoryStore> OpenHistory(const QString &location) {
    QString error;
    // On failure, ReportFailure prints the error; callers only test for null and return
    // ExitFailure.
    std::unique_ptr<HistoryStore> store = HistoryStore::open(location, &error);
    if (!store)
        ReportFailure(error);
    return store;
}

QString YesNo(bool value) {
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

QString TimeText(const QDateTime &time) {
    // An invalid time prints as an empty field, and valid ones print in UTC ISO form.
    return time.isValid() ? time.toUTC().toString(Qt::ISODate) : QString();
}

// A figure the run could not say (-1) prints as an empty field.
QString FigureText(double value, int decimals) {
    // For example, 42.56 with 1 decimal prints 42.6, and -1 prints nothing.
    return value < 0 ? QString() : QString::number(value, 'f', decimals);
}

int PrintRows(const QStringList &captions, const QList<QStringList> &rows) {
    Grid grid;
    // The captions become the first row, so the printed table starts with its header line.
    QList<QStringList> all{captions};
    all.append(rows);
    grid.setTable(int(captions.size()), all);
    return PrintTable(grid) ? ExitSuccess
                            : ReportFailure(QStringLiteral("Could not write the output."));
}

std::optional<qint64> IdArgument(const QCommandLineParser &parser, int index = 2) {
    bool ok = false;
    const qint64 id = parser.positionalArguments().value(index).toLongLong(&ok);
    // Non-numbers, zero and negatives all give nothing, so callers refuse them with their own
    // text. Index 2 is the first argument after "history" and the action.
    return ok && id > 0 ? std::optional<qint64>(id) : std::nullopt;
}

// Reads the run a command line names; -1 when read, else the exit code
// after the message: a number the history does not hold is refused input.
int ReadNamedRun(HistoryStore &store, qint64 runId, RunRecord *run) {
    if (store.readRun(runId, run))
        return -1;
    // The read's error is saved first because the scan below resets the store's error.
    const QString failure = store.lastError();
    bool known = false;
    // Every search's run headers are scanned to tell an absent run from a store that failed to
    // read it; a failed listing stops the scan.
    for (const StoredSearch &search : store.searches()) {
        for (const RunHeader &header : store.runsOf(search.id))
            known = known || header.id == runId;
        if (!store.lastError().isEmpty())
            break;
    }
    // A run that exists but could not be read, or a scan that failed, is a failure; only a run a
    // working store does not hold is refused input.
    if (known || !store.lastError().isEmpty())
        return ReportFailure(failure);
    return RefuseInput(QStringLiteral("The history holds no run ") + QString::number(runId) +
                       QStringLiteral("; history show lists them."));
}

int ListSearches(const QString &location) {
    auto store = OpenHistory(location);
    if (!store)
        return ExitFailure;
    const QList<StoredSearch> searches = store->searches();
    if (!store->lastError().isEmpty())
        return ReportFailure(store->lastError());
    QList<QStringList> rows;
    for (const StoredSearch &s : searches)
        rows.append({QString::number(s.id), s.key.site, s.key.kind, s.key.terms, s.key.category,
                     YesNo(s.key.completed), YesNo(s.key.soldOnly), s.key.minimumBids,
                     YesNo(s.key.titlesAndDescriptions), YesNo(s.tracked),
                     QString::number(s.runCount), TimeText(s.lastRunAt)});
    return PrintRows({"Search", "Site", "Kind", "Terms", "Category", "Completed", "Sold only",
                      "Min bids", "Titles and descriptions", "Tracked", "Runs", "Last run"},
                     rows);
}

int ShowSearch(const QCommandLineParser &parser, const QString &location) {
    const std::optional<qint64> searchId = IdArgument(parser);
    if (!searchId)
        return RefuseInput(QStringLiteral("history show takes a search number, as the Search "
                                          "column of history list gives it."));
    auto store = OpenHistory(location);
    if (!store)
        return ExitFailure;
    // The search number is checked against the list, so an unknown number is refused instead of
    // printing an empty table.
    bool known = false;
    for (const StoredSearch &search : store->searches())
        known = known || search.id == *searchId;
    if (!store->lastError().isEmpty())
        return ReportFailure(store->lastError());
    if (!known)
        return RefuseInput(QStringLiteral("The history holds no search ") +
                           QString::number(*searchId) +
                           QStringLiteral("; history list shows them."));
    QList<QStringList> rows;
    for (const RunHeader &run : store->runsOf(*searchId))
        rows.append({QString::number(run.id), TimeText(run.ranAt),
                     QString::number(run.figures.listings), QString::number(run.figures.sold),
                     FigureText(run.figures.sellThrough, 1), FigureText(run.figures.medianPrice, 2),
                     FigureText(run.figures.averageBids, 2), run.figures.currency});
    if (!store->lastError().isEmpty())
        return ReportFailure(store->lastError());
    return PrintRows({"Run", "Ran at", "Listings", "Sold", "Sell-through %", "Median price",
                      "Average bids", "Currency"},
                     rows);
}

int ExportRun(const QCommandLineParser &parser, const QString &location,
              const QCommandLineOption &output) {
    const std::optional<qint64> runId = IdArgument(parser);
    if (!runId)
        return RefuseInput(QStringLiteral("history export takes a run number, as the Run column "
                                          "of history show gives it."));
    const QString file = parser.value(output);
    // The output extension is checked before the store is opened.
    if (!file.isEmpty()) {
        if (const QString error = TableOutputError(file); !error.isEmpty())
            return RefuseInput(error);
    }
    auto store = OpenHistory(location);
    if (!store)
        return ExitFailure;
    RunRecord run;
    if (const int code = ReadNamedRun(*store, *runId, &run); code >= 0)
        return code;
    TableContent content;
    // The stored captions become the first row, and their count sets the column count.
    content.cols = int(run.captions.size());
    content.rows.append(run.captions);
    content.rows.append(run.rows);
    if (!file.isEmpty()) {
        const QString error =
            WriteTableFile(file, content, TableFileTypeOfName(file), TableFileAction::Save);
        return error.isEmpty() ? ExitSuccess : ReportFailure(error);
    }
    // Values for a spreadsheet, as a saved CSV file holds them.
    const QByteArray bytes = CsvBytes(CsvFileForm(content), false);
    // A short write or a failed flush is reported as a failure.
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size()) ||
        std::fflush(stdout) != 0)
        return ReportFailure(QStringLiteral("Could not write the output."));
    return ExitSuccess;
}

// Copies every run the target does not hold yet, one transaction each: a
// copy that stops part-way keeps what it copied, and the next one goes on.
int CopyHistory(const QCommandLineParser &parser, const QString &location,
                const QCommandLineOption &from) {
    const QString source = parser.value(from);
    if (source.isEmpty())
        return RefuseInput(QStringLiteral("history copy needs --from: the history file to copy."));
    // A PostgreSQL address is not a file, so only other sources must exist on disk.
    if (!IsPostgresAddress(source) && !QFileInfo(source).isFile())
        return RefuseInput(QStringLiteral("There is no history file ") + source + u'.');
    QString error;
    // The source is opened with DamagedFile::Leave, while the target goes through OpenHistory with
    // open's default.
    std::unique_ptr<HistoryStore> in = HistoryStore::open(source, &error, DamagedFile::Leave);
    if (!in)
        return ReportFailure(error);
    auto out = OpenHistory(location);
    if (!out)
        return ExitFailure;
    int copied = 0;
    int present = 0;
    // Every read is checked as it is made: the next one clears the store's error.
    const auto stopped = [&copied](const QString &reason) {
        return ReportFailure(reason + QStringLiteral("\n") + QString::number(copied) +
                             QStringLiteral(" runs were copied before; run the copy again to "
                                            "copy the rest."));
    };
    const QList<StoredSearch> searches = in->searches();
    if (!in->lastError().isEmpty())
        return ReportFailure(in->lastError());
    for (const StoredSearch &search : searches) {
        // Tracking is set before the runs are copied, so a tracked source search is tracked in the
        // target even when all its runs were there already.
        if (search.tracked && !out->setTracked(search.key, true))
            return stopped(out->lastError());
        const QList<RunHeader> runs = in->runsOf(search.id);
        if (!in->lastError().isEmpty())
            return stopped(in->lastError());
        for (const RunHeader &header : runs) {
            RunRecord run;
            if (!in->readRun(header.id, &run))
                return stopped(in->lastError());
            if (out->containsRun(run)) {
                ++present;
                continue;
            }
            // containsRun may fail while returning false, so its error is checked before storeRun
            // is tried.
            if (!out->lastError().isEmpty() || !out->storeRun(run))
                return stopped(out->lastError());
            ++copied;
        }
    }
    // After .arg(copied) fills %1, the two-argument arg fills the lowest remaining markers, %2 and
    // %3, and the last arg fills %4.
    WriteToStandardError(QStringLiteral("Copied %1 runs from %2 to %3; %4 were there already.")
                             .arg(copied)
                             .arg(in->describe(), out->describe())
                             .arg(present));
    return ExitSuccess;
}
} // namespace

QString HistoryLocationFor(const QString &databaseOption) {
    // A non-blank option wins, trimmed; otherwise the HistoryDatabase setting and the data folder
    // decide.
    if (!databaseOption.trimmed().isEmpty())
        return databaseOption.trimmed();
    return HistoryLocation(IniSetting(HistoryDatabaseKey), WindowValues().DataDir);
}

QString HistoryLocationError(const QString &location) {
    QString error;
    // Only PostgreSQL addresses are parsed here; any other location is left for open to judge.
    if (IsPostgresAddress(location) && !ParsePostgresAddress(location, &error))
        return error;
    return QString();
}

// Opens the chosen history, stores the run while keeping the HistoryKeepDays setting, and turns
// any failure into a reported exit code.
int StoreSearchRun(RunRecord &run, const QString &databaseOption) {
    QString error;
    std::unique_ptr<HistoryStore> store =
        HistoryStore::open(HistoryLocationFor(databaseOption), &error);
    if (!store)
        return ReportFailure(QStringLiteral("The run was not stored in the history: ") + error);
    const QString failure = StoreRunKeeping(*store, run, KeepDaysSetting());
    return failure.isEmpty() ? ExitSuccess : ReportFailure(failure);
}

namespace {
// The parser of one action: "quillory-cli history ACTION [options]".
void AddHistoryAction(QCommandLineParser &parser, const QString &action,
                      const QString &description) {
    parser.setApplicationDescription(description);
    AddCommandArgument(parser, QStringLiteral("history"));
    // The action is a named positional, so --help shows it in the usage line.
    parser.addPositionalArgument(action, QStringLiteral("The action."), action);
}

// The history an option names (the configured one when it is not given);
// nothing, after the message, when its address cannot be used.
std::optional<QString> CheckedLocation(const QString &option) {
    const QString location = HistoryLocationFor(option);
    if (const QString error = HistoryLocationError(location); !error.isEmpty()) {
        // RefuseInput prints the message; callers then return ExitBadInput themselves.
        RefuseInput(error);
        return std::nullopt;
    }
    return location;
}

int HistoryListCommand(const QStringList &arguments) {
    QCommandLineParser parser;
    AddHistoryAction(parser, QStringLiteral("list"),
                     QStringLiteral("Prints the stored searches, tab-separated with a header line "
                                    "first: the number \"history show\" takes, the search, its "
                                    "runs and the time of the last one (UTC)."));
    parser.addOption(DatabaseOption);
    // Two positionals are expected: "history" and the action.
    if (const int code = ReadCommandLine(parser, arguments, 2); code >= 0)
        return code;
    const std::optional<QString> location = CheckedLocation(parser.value(DatabaseOption));
    return location ? ListSearches(*location) : ExitBadInput;
}

int HistoryShowCommand(const QStringList &arguments) {
    QCommandLineParser parser;
    AddHistoryAction(parser, QStringLiteral("show"),
                     QStringLiteral("Prints the runs of a stored search, oldest first, with the "
                                    "figures of its chart: the number \"history export\" takes, "
                                    "the time (UTC), listings, sold, sell-through, median price, "
                                    "average bids and currency. An empty field is a figure the "
                                    "run cannot say."));
    parser.addPositionalArgument(QStringLiteral("SEARCH"),
                                 QStringLiteral("The search's number from history list."));
    parser.addOption(DatabaseOption);
    // Three positionals: "history", "show" and SEARCH.
    if (const int code = ReadCommandLine(parser, arguments, 3); code >= 0)
        return code;
    const std::optional<QString> location = CheckedLocation(parser.value(DatabaseOption));
    return location ? ShowSearch(parser, *location) : ExitBadInput;
}

int HistoryExportCommand(const QStringList &arguments) {
    QCommandLineParser parser;
    AddHistoryAction(parser, QStringLiteral("export"),
                     QStringLiteral("Writes a stored run's table, every column as it was stored: "
                                    "CSV on standard output, or a file whose extension gives the "
                                    "format."));
    parser.addPositionalArgument(QStringLiteral("RUN"),
                                 QStringLiteral("The run's number from history show."));
    const QCommandLineOption output{QStringLiteral("output"),
                                    QStringLiteral("Write the table to FILE (.csv, .grd, .html "
                                                   "or .txt) instead of standard output."),
                                    QStringLiteral("FILE")};
    parser.addOptions({DatabaseOption, output});
    if (const int code = ReadCommandLine(parser, arguments, 3); code >= 0)
        return code;
    const std::optional<QString> location = CheckedLocation(parser.value(DatabaseOption));
    return location ? ExportRun(parser, *location, output) : ExitBadInput;
}

int HistoryCopyCommand(const QStringList &arguments) {
    QCommandLineParser parser;
    AddHistoryAction(parser, QStringLiteral("copy"),
                     QStringLiteral("Copies every run of a history file that the target history "
                                    "does not hold yet, each run in one transaction; run again, "
                                    "it copies nothing twice. A search tracked there is tracked "
                                    "in the target too."));
    const QCommandLineOption from{QStringLiteral("from"),
                                  QStringLiteral("The history file to copy from."),
                                  QStringLiteral("FILE")};
    const QCommandLineOption to{
        QStringLiteral("to"),
        QStringLiteral("The history to copy into: a SQLite file, or "
                       "postgresql://user@host:port/dbname?sslmode=... (the password comes from "
                       "~/.pgpass or PGPASSWORD). Default: the window's history."),
        QStringLiteral("LOCATION")};
    parser.addOptions({from, to});
    if (const int code = ReadCommandLine(parser, arguments, 2); code >= 0)
        return code;
    const std::optional<QString> location = CheckedLocation(parser.value(to));
    return location ? CopyHistory(parser, *location, from) : ExitBadInput;
}

int HistoryDiffCommand(const QStringList &arguments) {
    QCommandLineParser parser;
    AddHistoryAction(parser, QStringLiteral("diff"),
                     QStringLiteral("Compares two runs of one search (their numbers from history "
                                    "show): the listings that are new and gone, and those whose "
                                    "price or bids changed or that sold in between, tab-separated "
                                    "with a header line first: Change, Item #, Item Title, Before, "
                                    "After."));
    parser.addPositionalArgument(QStringLiteral("EARLIER"), QStringLiteral("The earlier run."));
    parser.addPositionalArgument(QStringLiteral("LATER"), QStringLiteral("The later run."));
    parser.addOption(DatabaseOption);
    // Four positionals: "history", "diff" and the two run numbers.
    if (const int code = ReadCommandLine(parser, arguments, 4); code >= 0)
        return code;
    const std::optional<QString> location = CheckedLocation(parser.value(DatabaseOption));
    if (!location)
        return ExitBadInput;
    const std::optional<qint64> earlierId = IdArgument(parser, 2);
    const std::optional<qint64> laterId = IdArgument(parser, 3);
    if (!earlierId || !laterId)
        return RefuseInput(QStringLiteral("history diff takes two run numbers, as the Run column "
                                          "of history show gives them."));
    auto store = OpenHistory(*location);
    if (!store)
        return ExitFailure;
    RunRecord earlier, later;
    if (const int code = ReadNamedRun(*store, *earlierId, &earlier); code >= 0)
        return code;
    if (const int code = ReadNamedRun(*store, *laterId, &later); code >= 0)
        return code;
    // Runs of different searches are refused before anything is compared.
    if (earlier.searchId != later.searchId)
        return RefuseInput(QStringLiteral("The two runs belong to different searches."));
    // The runs may be given in either order; swapping by ranAt keeps the diff running from earlier
    // to later.
    if (earlier.ranAt > later.ranAt)
        std::swap(earlier, later);
    return PrintRows(RunDiffCaptions(), RunDiffCells(DiffRuns(earlier, later)));
}

// The actions of "quillory-cli history", in the order its usage lists them.
const QList<CliCommand> &HistoryActions() {
    // Built once on the first call; the order here is the order HistoryUsage prints.
    static const QList<CliCommand> actions = {
        {"list", "The stored searches.", HistoryListCommand},
        {"show", "The runs of a search and their figures.", HistoryShowCommand},
        {"export", "A run's table as CSV (or another table file).", HistoryExportCommand},
        {"copy", "Copy another history's runs into this one, none twice.", HistoryCopyCommand},
        {"diff", "What changed between two runs of a search.", HistoryDiffCommand},
    };
    return actions;
}

QString HistoryUsage() {
    QString text = QStringLiteral("Usage: quillory-cli history ACTION [options]\n\nActions:\n");
    for (const CliCommand &action : HistoryActions())
        text += QStringLiteral("  %1  %2\n")
                    .arg(QString::fromLatin1(action.name), -7)
                    .arg(QString::fromLatin1(action.summary));
    return text + QStringLiteral("\nRun quillory-cli history ACTION --help for its options.\n");
}
} // namespace

int RunHistoryCommand(const QStringList &arguments) {
    // arguments[0] is the program, [1] is "history" and [2] is the action; a missing action reads
    // as empty.
    const QString action = arguments.value(2);
    for (const CliCommand &entry : HistoryActions()) {
        if (action == QLatin1String(entry.name))
            return entry.run(arguments);
    }
    // Only a help flag in the action's place prints the usage, to standard output, with success.
    // Anything else, including no action, is refused with the usage as its message.
    if (action == QLatin1String("--help") || action == QLatin1String("-h")) {
        const QByteArray usage = HistoryUsage().toUtf8();
        std::fwrite(usage.constData(), 1, size_t(usage.size()), stdout);
        return ExitSuccess;
    }
    return RefuseInput(HistoryUsage().trimmed());
}

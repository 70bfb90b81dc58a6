/*
 * Runs the track command's four subcommands: add, list, remove and run, chosen by RunSubcommand
 * from the word after "track". add builds a SearchKey from the command-line options, checks it,
 * and marks it tracked in the window's history store. list and remove read the tracked searches
 * through OpenTrackedHistory, and remove finds its search by the Id that list prints. run opens
 * the same history, sets up a fetcher and a search context from the window's values, runs every
 * tracked search once, and reports each result on standard error as it ends.
 */
#include "app/settings_table.h"
#include "base/abort_flag.h"
#include "base/ini_file.h"
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "cli/cli_commands.h"
#include "cli/console_dialogs.h"
#include "cli/row_printing.h"
#include "history/history_store.h"
#include "history/tracked_searches.h"
#include "search/hot_table.h"
#include "search/page_loop.h"
#include "tables/grid.h"
#include "web/page_fetcher.h"
#include "web/site_pages.h"

#include <QCommandLineParser>

#include <memory>
#include <optional>
#include <utility>

// quillory-cli track: the searches "track run" runs and stores.
namespace {
// A table of plain texts, escaped as a table's cells are, printed as the other commands print.
int PrintPlainTable(const QStringList &captions, const QList<QStringList> &rows) {
    // The rows are copied because the input is const. Each cell is HTML-escaped, so plain text
    // with "<" or "&" comes out as written. Without rows, the table holds only its captions.
    Grid table;
    table.resetToEmpty(int(captions.size()));
    table.setCaptions(captions);
    QList<QStringList> cells = rows;
    for (QStringList &row : cells) {
        for (QString &cell : row)
            cell = cell.toHtmlEscaped();
    }
    if (!cells.isEmpty())
        table.setDataRows(cells);
    // PrintTable's success or failure becomes the exit code.
    return PrintTable(table) ? ExitSuccess : ExitFailure;
}

QString YesNo(bool value) {
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

QString WhenText(const QDateTime &when) {
    // An invalid time, such as a search never run, gives an empty cell; a valid one is converted
    // to UTC in ISO form, matching the "Last Run (UTC)" caption.
    return when.isValid() ? when.toUTC().toString(Qt::ISODate) : QString();
}

// The command-line options of "track add"; all() hands every option to the parser in one call.
struct TrackOptions {
    QCommandLineOption keyword{QStringLiteral("keyword"), QStringLiteral("A keyword search."),
                               QStringLiteral("TEXT")};
    // Defaults to "-1" and is read only for keyword searches.
    QCommandLineOption category{QStringLiteral("category"),
                                QStringLiteral("With --keyword: the category number "
                                               "(default -1, all categories)."),
                                QStringLiteral("NUMBER"), QStringLiteral("-1")};
    QCommandLineOption categoryNumber{QStringLiteral("category-number"),
                                      QStringLiteral("A category search."),
                                      QStringLiteral("NUMBER")};
    // Defaults to SiteUS; KeyOfCommandLine still checks the value against AllSites.
    QCommandLineOption site{QStringLiteral("site"),
                            QStringLiteral("The eBay site (default ebay.com)."),
                            QStringLiteral("SITE"), SiteUS};
    QCommandLineOption minBids{QStringLiteral("min-bids"),
                               QStringLiteral("Only listings with at least N bids (default 0)."),
                               QStringLiteral("N"), QStringLiteral("0")};
    QCommandLineOption completed{QStringLiteral("completed"),
                                 QStringLiteral("Completed listings (needs a sign-in).")};
    QCommandLineOption soldOnly{QStringLiteral("sold-only"),
                                QStringLiteral("Only completed listings that sold.")};
    QCommandLineOption titlesDesc{QStringLiteral("titles-desc"),
                                  QStringLiteral("Search in titles and descriptions.")};
    QList<QCommandLineOption> all() const {
        return {keyword, category, categoryNumber, site, minBids, completed, soldOnly, titlesDesc};
    }
};

// Fills the fields that keyword and category search inputs share, by name, so either input type
// works.
template <typename Input>
void Fill(Input &input, const QCommandLineParser &parser, const TrackOptions &options) {
    input.site = parser.value(options.site);
    // The minimum bid count is kept as text, as the option gives it.
    input.minimumBids = parser.value(options.minBids);
    // A tracked search always asks for all result pages.
    input.pages = QStringLiteral("all");
    input.titlesDesc = parser.isSet(options.titlesDesc);
    input.completed = parser.isSet(options.completed);
    input.soldOnly = parser.isSet(options.soldOnly);
}

// The search that "track add" names; empty `error` when it passes the search pages' checks.
SearchKey KeyOfCommandLine(const QCommandLineParser &parser, const TrackOptions &options,
                           QString *error) {
    SearchKey key;
    // Equal answers mean both options were given or neither was; exactly one must be set.
    if (parser.isSet(options.keyword) == parser.isSet(options.categoryNumber)) {
        *error = QStringLiteral("Give either --keyword or --category-number.");
        // On refusal a default key is returned and error is set, so callers test error rather than
        // the key.
        return key;
    }
    if (!AllSites().contains(parser.value(options.site))) {
        *error = QStringLiteral("The eBay site must be one of: ") +
                 AllSites().join(QStringLiteral(", ")) + u'.';
        return key;
    }
    // SoldOnlyError checks the sold-only and completed flags together; a non-empty text refuses
    // the search.
    if (const QString sold =
            SoldOnlyError(parser.isSet(options.soldOnly), parser.isSet(options.completed));
        !sold.isEmpty()) {
        *error = sold;
        return key;
    }
    // --category is used only here, so it is ignored for a category search.
    if (parser.isSet(options.keyword)) {
        KeywordSearchInput input;
        input.keyword = parser.value(options.keyword);
        input.category = parser.value(options.category);
        Fill(input, parser, options);
        key = KeywordSearchKey(input);
    } else {
        CategorySearchInput input;
        input.categoryNumber = parser.value(options.categoryNumber);
        Fill(input, parser, options);
        key = CategorySearchKey(input);
    }
    // PlanOfKey applies the search pages' remaining checks and writes into error on failure; the
    // key is returned either way.
    PlanOfKey(key, error);
    return key;
}

// The history the window uses: its HistoryDatabase setting, else the file in its data folder.
std::unique_ptr<HistoryStore> OpenWindowHistory(QString *error) {
    return HistoryStore::open(HistoryLocationFor(QString()), error);
}

// Runs older than the window's HistoryKeepDays setting go as runs are stored.
int KeepDays() {
    // The settings file is read on each call. A missing or non-numeric value gives 0, and std::max
    // turns a negative count into 0.
    IniFile ini;
    ini.load(WindowValues().SettingsFile);
    return std::max(0, ini.readString(SettingsSection, HistoryKeepDaysKey, QString()).toInt());
}

// The window's history with its tracked searches; nothing after a message
// of why it could not be opened or read.
struct TrackedHistory {
    std::unique_ptr<HistoryStore> store;
    QList<StoredSearch> tracked;
};
std::optional<TrackedHistory> OpenTrackedHistory() {
    QString error;
    TrackedHistory history{OpenWindowHistory(&error), {}};
    // When the store cannot be opened, the message is written here, so callers only return
    // ExitFailure.
    if (!history.store) {
        ReportFailure(error);
        return std::nullopt;
    }
    history.tracked = history.store->trackedSearches();
    // A non-empty lastError after the read counts as failure, even though a list was returned.
    if (!history.store->lastError().isEmpty()) {
        ReportFailure(history.store->lastError());
        return std::nullopt;
    }
    return history;
}

// The tracked search of a number that "track list" shows.
std::optional<StoredSearch> TrackedById(const QList<StoredSearch> &tracked, const QString &idText) {
    bool ok = false;
    // Text that is not a number leaves ok false, and then no search matches.
    const qint64 id = idText.toLongLong(&ok);
    // Only searches in the tracked list can match, so the Id of a search that is stored but not
    // tracked is refused.
    for (const StoredSearch &search : tracked) {
        if (ok && search.id == id)
            return search;
    }
    return std::nullopt;
}

int TrackAdd(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Marks a search as tracked: \"track run\" runs it and stores its runs."));
    AddCommandArgument(parser, QStringLiteral("track"));
    // The "add" word is declared as a positional argument, so the help shows it.
    parser.addPositionalArgument(QStringLiteral("add"), QStringLiteral("add"));
    const TrackOptions options;
    parser.addOptions(options.all());
    if (const int code = ReadCommandLine(parser, arguments, 2); code >= 0)
        return code;
    QString error;
    const SearchKey key = KeyOfCommandLine(parser, options, &error);
    // Refused input is reported as a refusal before the history is opened, so a bad search leaves
    // the store untouched.
    if (!error.isEmpty())
        return RefuseInput(error);
    const auto store = OpenWindowHistory(&error);
    if (!store)
        return ReportFailure(error);
    // Marks the key as tracked; a failure reports the store's own error text.
    if (!store->setTracked(key, true))
        return ReportFailure(store->lastError());
    WriteToStandardError(QStringLiteral("Tracked: ") + SearchKeyText(key));
    return ExitSuccess;
}

int TrackList(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Prints the tracked searches: tab-separated columns, a header line first."));
    AddCommandArgument(parser, QStringLiteral("track"));
    parser.addPositionalArgument(QStringLiteral("list"), QStringLiteral("list"));
    if (const int code = ReadCommandLine(parser, arguments, 2); code >= 0)
        return code;
    std::optional<TrackedHistory> history = OpenTrackedHistory();
    if (!history)
        return ExitFailure;
    const QList<StoredSearch> &tracked = history->tracked;
    QList<QStringList> rows;
    for (const StoredSearch &search : tracked) {
        // The cell order must match the captions passed to PrintPlainTable below.
        rows.append({QString::number(search.id), search.key.site, search.key.kind, search.key.terms,
                     search.key.category, YesNo(search.key.completed), YesNo(search.key.soldOnly),
                     search.key.minimumBids, QString::number(search.runCount),
                     WhenText(search.lastRunAt)});
    }
    return PrintPlainTable({"Id", "Site", "Kind", "Terms", "Category", "Completed", "Sold Only",
                            "Minimum Bids", "Runs", "Last Run (UTC)"},
                           rows);
}

int TrackRemove(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Stops tracking a search, named by its Id in \"track list\". Its runs stay stored."));
    AddCommandArgument(parser, QStringLiteral("track"));
    parser.addPositionalArgument(QStringLiteral("remove"), QStringLiteral("remove"));
    parser.addPositionalArgument(QStringLiteral("ID"), QStringLiteral("The tracked search."));
    // Three positional arguments: "track", "remove" and the Id, which is read at index 2.
    if (const int code = ReadCommandLine(parser, arguments, 3); code >= 0)
        return code;
    std::optional<TrackedHistory> history = OpenTrackedHistory();
    if (!history)
        return ExitFailure;
    HistoryStore &store = *history->store;
    const QList<StoredSearch> &tracked = history->tracked;
    const QString id = parser.positionalArguments().value(2);
    const std::optional<StoredSearch> search = TrackedById(tracked, id);
    if (!search)
        return RefuseInput(QStringLiteral("No tracked search has the Id ") + id +
                           QStringLiteral(": \"quillory-cli track list\" shows them."));
    // Clearing the tracked mark is all this step does to the search.
    if (!store.setTracked(search->key, false))
        return ReportFailure(store.lastError());
    WriteToStandardError(QStringLiteral("No longer tracked: ") + SearchKeyText(search->key));
    return ExitSuccess;
}

int TrackRun(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs every tracked search once and stores its run in the history: its current "
        "listings, and its sold listings when a sign-in of Quillory's window is present. Each "
        "search is stored on its own. Exit code 0 when every search was stored, 1 when any "
        "failed (each failure is named on standard error)."));
    AddCommandArgument(parser, QStringLiteral("track"));
    parser.addPositionalArgument(QStringLiteral("run"), QStringLiteral("run"));
    if (const int code = ReadCommandLine(parser, arguments, 2); code >= 0)
        return code;
    std::optional<TrackedHistory> history = OpenTrackedHistory();
    if (!history)
        return ExitFailure;
    HistoryStore &store = *history->store;
    const QList<StoredSearch> &tracked = history->tracked;

    ConsoleDialogs dialogs;
    AbortFlag abortFlag;
    const SharedValues values = WindowValues();
    PageFetcher fetcher(abortFlag, dialogs, values.CookieFile, ProxyPolicy::System);
    // qobject_cast gives null when the jar is not a PersistentCookieJar; then the run counts as
    // signed out.
    const auto *jar = qobject_cast<PersistentCookieJar *>(fetcher.cookieJar());
    // Any stored cookie counts as a sign-in; RunTrackedSearches gets this flag to decide whether
    // sold listings are fetched.
    const bool signedIn = jar && !jar->cookies().isEmpty();
    // Sized with the hot-search panel count for the searches' progress.
    StatusPanels status(HotPanelCount);
    ConsoleSignIn signIn;
    SearchContext ctx{fetcher, dialogs,       abortFlag, status, values.SupportAddress,
                      signIn,  values.DataDir};
    int failures = 0;
    // Each search's line as it ends, below the messages of its run.
    const QList<TrackedRunResult> results = RunTrackedSearches(
        tracked, ctx, store, signedIn, KeepDays(), [&failures](const TrackedRunResult &result) {
            // An empty failure text means the run was stored; each failure is counted and named
            // with its search.
            if (result.failure.isEmpty()) {
                WriteToStandardError(QStringLiteral("Stored: ") + SearchKeyText(result.key));
                return;
            }
            ++failures;
            WriteToStandardError(SearchKeyText(result.key) + QStringLiteral(": ") + result.failure);
        });
    // No results means there was nothing to run; this case still exits with success, since no
    // failure was counted.
    if (results.isEmpty())
        WriteToStandardError(QStringLiteral("No search is tracked: \"quillory-cli track add\" "
                                            "or the History tab marks one."));
    return failures == 0 ? ExitSuccess : ExitFailure;
}

// "track" and the word after it: "track add".
int RunSubcommand(const QStringList &arguments,
                  const QList<std::pair<QString, int (*)(const QStringList &)>> &subcommands) {
    // arguments holds the program name, "track" and then the subcommand word; a missing word is
    // empty and matches no name.
    const QString word = arguments.value(2);
    QStringList words;
    // Names are collected in table order as the loop goes, so a word that matches nothing gets a
    // message listing every subcommand.
    for (const auto &[name, run] : subcommands) {
        if (word == name)
            return run(arguments);
        words.append(name);
    }
    return RefuseInput(QStringLiteral("quillory-cli ") + arguments.value(1) +
                       QStringLiteral(" takes one of: ") + words.join(QStringLiteral(", ")) +
                       QStringLiteral(" (add --help to see its options)."));
}
} // namespace

int RunTrackCommand(const QStringList &arguments) {
    // The order of this table is the order in which the refusal message lists the subcommands.
    return RunSubcommand(arguments, {{QStringLiteral("add"), TrackAdd},
                                     {QStringLiteral("list"), TrackList},
                                     {QStringLiteral("remove"), TrackRemove},
                                     {QStringLiteral("run"), TrackRun}});
}

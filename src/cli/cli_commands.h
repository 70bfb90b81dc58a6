#pragma once

#include "base/search_outcome.h"

#include <QList>
#include <QStringList>

class Grid;
class QCommandLineParser;
struct RunRecord;
struct SharedValues;

// The exit codes of every command.
enum CliExitCode {
    ExitSuccess = 0,  // also a search or page without results
    ExitFailure = 1,  // a network or file failure
    ExitBadInput = 2, // the input checks refused the command
};

// Runs the command that arguments[1] names; arguments[0] is the program.
int RunCli(const QStringList &arguments);

// One subcommand: its name, a line for the usage text, and the function that
// runs it with the whole argument list (arguments[1] is the name).
struct CliCommand {
    const char *name;
    const char *summary;
    int (*run)(const QStringList &arguments);
};

// Every subcommand, in the order the usage text lists them (command_table.cpp).
const QList<CliCommand> &CliCommands();

// The commands. Each one is a line of the table in command_table.cpp.

// quillory-cli parse FILE [--completed] [--min-bids N] [--sold-only]
int RunParseCommand(const QStringList &arguments);
// quillory-cli search (--keyword TEXT [--category NUMBER] | --category-number NUMBER) ...
int RunSearchCommand(const QStringList &arguments);
// quillory-cli convert IN OUT
int RunConvertCommand(const QStringList &arguments);

// quillory-cli hits TABLE [--output FILE]
int RunHitsCommand(const QStringList &arguments);
// quillory-cli words TABLE [--hits] [--output FILE]
int RunWordsCommand(const QStringList &arguments);
// quillory-cli filter TABLE [--bids COND] ... [--title-any|--title-all|--title-exact TEXT]
int RunFilterCommand(const QStringList &arguments);
// quillory-cli summary TABLE [--output FILE]
int RunSummaryCommand(const QStringList &arguments);

// quillory-cli collect (categories|searches|bestsellers) --site SITE
int RunCollectCommand(const QStringList &arguments);
// quillory-cli show (categories|searches|bestsellers) --site SITE [--node N]
int RunShowCommand(const QStringList &arguments);
// quillory-cli suggest KEYWORD --site SITE [--expand] [--count-listings] [--output FILE]
int RunSuggestCommand(const QStringList &arguments);

// quillory-cli history (list | show SEARCH | export RUN | copy --from FILE | diff EARLIER LATER)
//                      [--database LOCATION]
int RunHistoryCommand(const QStringList &arguments);
// quillory-cli track (add|list|remove|run)
int RunTrackCommand(const QStringList &arguments);
// quillory-cli compare KEYWORD... --site SITE [--file FILE] [--output FILE]
int RunCompareCommand(const QStringList &arguments);

// Helpers the commands share.

// The values of the window's program beside this one: its settings file, data
// folder, cookie file and category list file are the ones the commands use.
SharedValues WindowValues();
// The downloads a research run keeps in flight: ToolDownloads in the settings file.
int DownloadsInFlightSetting(const SharedValues &values);
// The command's name as its first positional argument, as the usage line shows it.
void AddCommandArgument(QCommandLineParser &parser, const QString &command);
// Adds --help, reads the arguments and checks the number of positional
// arguments (the command's name included). Returns the exit code when the
// command ends here (help shown, or a bad command line), -1 when it goes on.
int ReadCommandLine(QCommandLineParser &parser, const QStringList &arguments, int positionalCount);
// The exit code of a search, count or collection that came to `outcome`:
// ExitSuccess for Done and NoItems, ExitBadInput for what the input checks or
// eBay refused as input (BadInput, CategoryNotFound, TopLevelCategory),
// ExitFailure for everything else.
int ExitCodeFor(SearchOutcome outcome);
// Writes a message to standard error and gives ExitBadInput.
int RefuseInput(const QString &message);
// Writes a message to standard error and gives ExitFailure.
int ReportFailure(const QString &message);
// The sold-only choice needs completed listings, as in the window, where the
// box is disabled otherwise. Empty when the combination is fine.
QString SoldOnlyError(bool soldOnly, bool completed);
// Prints the table; a table without data also gets the no-items message on
// standard error unless it was shown already. ExitSuccess, or ExitFailure
// when standard output could not be written.
int FinishWithTable(const Grid &table, bool noItemsMessageShown);
// FinishWithTable into a table file whose extension gives its format
// (convert_command.cpp). ExitFailure when the file could not be written.
int WriteTableOutput(const Grid &table, const QString &fileName, bool noItemsMessageShown);
// Empty when the file name's extension is one of the table file formats.
QString TableOutputError(const QString &fileName);

// The history the commands use: `databaseOption` when it is given, else the
// window's HistoryDatabase setting, else history.sqlite in the data folder.
QString HistoryLocationFor(const QString &databaseOption);
// Empty when the history's location is one the store can open.
QString HistoryLocationError(const QString &location);
// Stores a complete search's run in the history and keeps the days the
// window's settings say: ExitSuccess, or ExitFailure with one message.
int StoreSearchRun(RunRecord &run, const QString &databaseOption);

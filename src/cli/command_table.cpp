/*
 * Builds the table of top-level subcommands. Each entry holds a name, a one-line summary and the
 * function that runs it. That function receives the full argument list: index 0 is the program and
 * index 1 is the command name.
 */
#include "cli/cli_commands.h"

// The subcommands of quillory-cli: one line each, in the order of the usage text.
const QList<CliCommand> &CliCommands() {
    // A function-local static is built once, on the first call, and shared after that. Callers get
    // a reference, so the list is never rebuilt, and its order stays the order given here.
    static const QList<CliCommand> commands = {
        {"parse", "Print the hot items of a results page saved from a browser.", RunParseCommand},
        {"search", "Search eBay's result pages as the Hot Items page does and print the hot items.",
         RunSearchCommand},
        {"convert", "Convert a table file (GRD or CSV) to GRD, CSV, HTML or TXT.",
         RunConvertCommand},
        {"hits", "Count the page views of the items of a saved hot items table.", RunHitsCommand},
        {"words", "Count the title words of a saved hot items or hit counts table.",
         RunWordsCommand},
        {"filter", "Filter a saved hot items table as the filter panel does.", RunFilterCommand},
        {"summary", "Summarise a saved hot items table: sell-through and prices.",
         RunSummaryCommand},
        {"history", "List, show, export, copy or compare the history of complete searches.",
         RunHistoryCommand},
        {"collect", "Collect a research tool's data for a site into the window's data files.",
         RunCollectCommand},
        {"show", "Print a research tool's stored data for a site.", RunShowCommand},
        {"suggest",
         "Print what buyers search for around a keyword, from eBay's search suggestions.",
         RunSuggestCommand},
        {"compare",
         "Compare keywords by their current and sold listings; the comparison is stored.",
         RunCompareCommand},
        {"track", "Mark searches as tracked, list them, or run them all once and store the runs.",
         RunTrackCommand},
    };
    return commands;
}

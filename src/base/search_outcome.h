#pragma once

#include <QString>

// What a search, a download or a collection run came to. The messages the
// user sees still go through Dialogs; callers (the window, quillory-cli and
// its exit codes, tests) decide from this value, never from a message text.
enum class SearchOutcome {
    Done,             // ran to its end (also a download that was read whole)
    NoItems,          // eBay reported no results
    CategoryNotFound, // eBay does not know the category number
    TopLevelCategory, // a completed-listings search of a top-level category
    SignInNeeded,     // eBay answered with its sign-in page
    BotCheck,         // eBay answered with a check for automated access
    ConnectionFailed, // the page could not be downloaded
    HttpError,        // eBay (or the network in front of it) answered with an error
    Aborted,          // the user pressed Abort (or closed the window)
    BadInput,         // an input check refused the command
    PageUnreadable,   // a page arrived that is neither results, a check nor an error
};

// The enumerator's name ("Done", "NoItems", ...), for logs and test output.
QString SearchOutcomeName(SearchOutcome outcome);

// The status bar's word on how a run ended: "Done" only for a complete run,
// "Stopped" for Abort, "Failed: " and the reason for a failure.
QString EndStatusText(SearchOutcome outcome);

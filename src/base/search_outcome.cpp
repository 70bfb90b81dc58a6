/*
 * Turns a SearchOutcome into text in two ways: its enumerator name for logs and test output, and
 * the words the status bar shows at the end of a run.
 */
#include "base/search_outcome.h"

// The switch names every enumerator and has no default, so a compiler warning about unhandled
// cases points at an enumerator added without a name here.
QString SearchOutcomeName(SearchOutcome outcome) {
    switch (outcome) {
    case SearchOutcome::Done:
        return QStringLiteral("Done");
    case SearchOutcome::NoItems:
        return QStringLiteral("NoItems");
    case SearchOutcome::CategoryNotFound:
        return QStringLiteral("CategoryNotFound");
    case SearchOutcome::TopLevelCategory:
        return QStringLiteral("TopLevelCategory");
    case SearchOutcome::SignInNeeded:
        return QStringLiteral("SignInNeeded");
    case SearchOutcome::BotCheck:
        return QStringLiteral("BotCheck");
    case SearchOutcome::ConnectionFailed:
        return QStringLiteral("ConnectionFailed");
    case SearchOutcome::HttpError:
        return QStringLiteral("HttpError");
    case SearchOutcome::Aborted:
        return QStringLiteral("Aborted");
    case SearchOutcome::BadInput:
        return QStringLiteral("BadInput");
    case SearchOutcome::PageUnreadable:
        return QStringLiteral("PageUnreadable");
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return QStringLiteral("Unknown");
}

// Done and Aborted give single words; a stop on eBay's answer or on the input gives "Stopped: "
// and the cause; a page that did not arrive or could not be read gives "Failed: " and the reason.
QString EndStatusText(SearchOutcome outcome) {
    switch (outcome) {
    case SearchOutcome::Done:
        return QStringLiteral("Done");
    case SearchOutcome::NoItems:
        return QStringLiteral("No items found");
    case SearchOutcome::CategoryNotFound:
        return QStringLiteral("Category not found");
    case SearchOutcome::TopLevelCategory:
        return QStringLiteral("Stopped: top-level category");
    case SearchOutcome::SignInNeeded:
        return QStringLiteral("Stopped: eBay asks to sign in");
    case SearchOutcome::BotCheck:
        return QStringLiteral("Stopped: eBay's browser check");
    case SearchOutcome::ConnectionFailed:
        return QStringLiteral("Failed: page not downloaded");
    case SearchOutcome::HttpError:
        return QStringLiteral("Failed: error from eBay");
    case SearchOutcome::Aborted:
        return QStringLiteral("Stopped");
    case SearchOutcome::BadInput:
        return QStringLiteral("Stopped: check the input");
    case SearchOutcome::PageUnreadable:
        return QStringLiteral("Failed: page not readable");
    }
    // The same fallback as above for a value outside the enumerators, shown as a plain failure.
    return QStringLiteral("Failed");
}

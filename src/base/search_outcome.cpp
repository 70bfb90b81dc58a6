#include "base/search_outcome.h"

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
    case SearchOutcome::Aborted:
        return QStringLiteral("Aborted");
    case SearchOutcome::BadInput:
        return QStringLiteral("BadInput");
    case SearchOutcome::PageUnreadable:
        return QStringLiteral("PageUnreadable");
    }
    return QStringLiteral("Unknown");
}

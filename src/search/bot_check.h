#pragma once

#include "base/search_outcome.h"
#include "web/check_pages.h"

#include <QString>

#include <optional>

struct SearchContext;

// For a check page instead of results: shows its CheckPageText, opens the
// address in the browser window whose cookies the fetcher shares, and gives
// BotCheck or SignInNeeded. Nothing for any other page.
std::optional<SearchOutcome> RunBrowserCheckStep(const QString &page, const QString &address,
                                                 SearchContext &ctx);

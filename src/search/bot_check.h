#pragma once

#include "base/search_outcome.h"
#include "web/check_pages.h"

#include <QString>

#include <optional>

struct SearchContext;

// For a check page instead of results: ShowCheckPageStep for the run (its
// message, and the browser window whose Continue runs it again), then
// BotCheck or SignInNeeded. Nothing for any other page.
std::optional<SearchOutcome> RunBrowserCheckStep(const QString &page, const QString &address,
                                                 SearchContext &ctx,
                                                 CheckedRun run = CheckedRun::Search);

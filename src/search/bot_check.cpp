#include "search/bot_check.h"

#include "base/dialogs.h"
#include "base/status_panels.h"
#include "search/hot_table.h"
#include "search/page_loop.h"
#include "web/page_fetcher.h"

std::optional<SearchOutcome> RunBrowserCheckStep(const QString &page, const QString &address,
                                                 SearchContext &ctx, CheckedRun run) {
    const CheckPageKind kind = CheckPageOf(page);
    if (kind == CheckPageKind::None)
        return std::nullopt;
    const SearchOutcome outcome =
        kind == CheckPageKind::SignIn ? SearchOutcome::SignInNeeded : SearchOutcome::BotCheck;
    // Also where no page loop follows (the completed category search's start);
    // shown before the message, never "Done".
    ctx.status.setText(HotPanelPage, EndStatusText(outcome));
    ShowCheckPageStep(ctx.dialogs, ctx.fetcher, kind, address, run);
    return outcome;
}

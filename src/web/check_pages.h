#pragma once

#include <QString>

class Dialogs;
class PageFetcher;

// The pages eBay answers with instead of results since 2025: a check of the
// browser ("Pardon Our Interruption..."), its "Security Measure" page that asks
// the user to solve a captcha and, for completed listings, its sign-in page.
// All are found by their markup: the check's form, eBay's page name and the
// sign-in form, never by words that a listing title could hold.

// A check for automated access, in any language: the browser check (a form
// whose id or name is "destForm", or eBay's page name "ChallengeGet" in its
// markup, a tag or a script; also the first English pages, titled "Pardon
// Our Interruption" and saying "Checking your browser before you access
// eBay"), or the "Security Measure" page (a form whose id or name is
// "captcha_form").
bool IsBotCheckPage(const QString &page);
// Today's sign-in page: a form whose id is "signin-form".
bool IsSignInWallPage(const QString &page);

// Which of these a page is, the checks first, read in one pass over the
// page: a results page is read whole to find it is none.
enum class CheckPageKind { None, BotCheck, SecurityMeasure, SignIn };
CheckPageKind CheckPageOf(const QString &page);

// The run that met a check page. Continue in the browser window runs it
// again, and every text about the check names it.
enum class CheckedRun {
    None,
    Search,
    CategoryAnalysis,
    Bestsellers,
    BuyerSearches,
    KeywordComparison
};

// What Continue does for the run, as the texts say it ("search again").
QString RunAgainText(CheckedRun run);

// The message for a check page met by `run` in the window: what eBay asks,
// that the page opens in the browser window, and to press Continue there.
QString CheckPageText(CheckPageKind kind, CheckedRun run);
// The same for quillory-cli, which has no browser window: pass the check in
// Quillory's window (its cookies are shared) or wait, then run again.
QString TerminalCheckPageText(CheckPageKind kind);
// For a saved page that is a check page instead of results.
QString SavedCheckPageText(CheckPageKind kind);

// A check page met by `run` at `address`: shows its message and opens the
// address in the browser window, whose Continue runs `run` again; without a
// window (quillory-cli) the message says what to do at a terminal.
void ShowCheckPageStep(Dialogs &dialogs, PageFetcher &fetcher, CheckPageKind kind,
                       const QString &address, CheckedRun run);

#pragma once

#include <QString>

// The pages eBay answers with instead of results since 2025: a check of the
// browser ("Pardon Our Interruption...") and, for completed listings, its
// sign-in page. Both are found by their markup: the page title and the
// sign-in form, never by words that a listing title could hold.

inline const QString BrowserCheckText = QStringLiteral(
    "eBay wants to check this browser before it shows results. Quillory opens the page in its "
    "browser window: finish the check or sign in there, close the window and search again.");

// The bot check page, in any language: a form whose id or name is
// "destForm", or eBay's page name "ChallengeGet" in its markup (a tag or a
// script); also the first English pages, titled "Pardon Our Interruption"
// and saying "Checking your browser before you access eBay".
bool IsBotCheckPage(const QString &page);
// Today's sign-in page: a form whose id is "signin-form".
bool IsSignInWallPage(const QString &page);

// Which of the two a page is, the browser check first, read in one pass
// over the page: a results page is read whole to find it is neither.
enum class CheckPageKind { None, BotCheck, SignIn };
CheckPageKind CheckPageOf(const QString &page);

#pragma once

#include <QString>

// The pages eBay answers with instead of results since 2025: a check of the
// browser ("Pardon Our Interruption..."), its "Security Measure" page that asks
// the user to solve a captcha and, for completed listings, its sign-in page.
// All are found by their markup: the check's form, eBay's page name and the
// sign-in form, never by words that a listing title could hold.

inline const QString BrowserCheckText = QStringLiteral(
    "eBay wants to check this browser before it shows results. Quillory opens the page in its "
    "browser window: finish the check or sign in there, close the window and search again.");
inline const QString VerifyYourselfText = QStringLiteral(
    "eBay asks you to verify yourself before it shows results. Quillory opens the page in its "
    "browser window: solve the check there, close the window and search again.");
// The sign-in page's window says to sign in and press Continue, which
// searches again.
inline const QString SignInWallText = QStringLiteral(
    "eBay asks you to sign in before it shows these results. Quillory opens eBay's sign-in page "
    "in its browser window: sign in there, then press Continue in that window to search again.");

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

// The message for a check page: VerifyYourselfText for the "Security
// Measure" page, SignInWallText for the sign-in page, BrowserCheckText for
// the others.
QString CheckPageText(CheckPageKind kind);

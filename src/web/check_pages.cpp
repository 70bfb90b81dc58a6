#include "web/check_pages.h"

#include "base/dialogs.h"
#include "web/page_fetcher.h"
#include "web/simd_search.h"

namespace {
// The text of the page's "title" element; empty when there is none. The
// title stands near the start of a page.
QStringView TitleOf(QStringView page) {
    const qsizetype open = page.indexOf(u"<title", 0, Qt::CaseInsensitive);
    if (open < 0)
        return {};
    const qsizetype gt = page.indexOf(u'>', open);
    if (gt < 0)
        return {};
    const qsizetype close = page.indexOf(u"</title", gt, Qt::CaseInsensitive);
    return close < 0 ? QStringView() : page.sliced(gt + 1, close - gt - 1).trimmed();
}

bool IsNameChar(QChar ch) {
    return ch.isLetterOrNumber() || ch == u'-' || ch == u'_';
}

// Whether the text at `at` is the value of the `attribute` attribute of a
// "form" tag.
bool IsFormAttribute(QStringView page, qsizetype at, qsizetype length, QStringView attribute) {
    if (at + length < page.size() && IsNameChar(page[at + length]))
        return false;
    qsizetype i = at - 1;
    if (i >= 0 && (page[i] == u'"' || page[i] == u'\''))
        --i;
    const qsizetype n = attribute.size();
    if (i < n + 1 || page[i] != u'=' ||
        page.sliced(i - n, n).compare(attribute, Qt::CaseInsensitive) != 0 ||
        !page[i - n - 1].isSpace())
        return false;
    const qsizetype open = page.lastIndexOf(u'<', i);
    if (open < 0 || page.sliced(open, i - open).contains(u'>'))
        return false;
    const QStringView tag = page.sliced(open + 1);
    return tag.startsWith(u"form", Qt::CaseInsensitive) && tag.size() > 4 && tag[4].isSpace();
}

bool IsFormId(QStringView page, qsizetype at, qsizetype length) {
    return IsFormAttribute(page, at, length, u"id");
}

bool IsFormIdOrName(QStringView page, qsizetype at, qsizetype length) {
    return IsFormId(page, at, length) || IsFormAttribute(page, at, length, u"name");
}

// Whether the text at `at` stands in markup: inside a tag or a script, not
// in the text a page shows.
bool InMarkup(QStringView page, qsizetype at) {
    const qsizetype open = page.lastIndexOf(u'<', at);
    if (open >= 0 && page.indexOf(u'>', open) > at)
        return true;
    const qsizetype script = page.lastIndexOf(u"<script", at, Qt::CaseInsensitive);
    return script >= 0 && page.lastIndexOf(u"</script", at, Qt::CaseInsensitive) < script;
}

} // namespace

bool IsBotCheckPage(const QString &page) {
    const CheckPageKind kind = CheckPageOf(page);
    return kind == CheckPageKind::BotCheck || kind == CheckPageKind::SecurityMeasure;
}

CheckPageKind CheckPageOf(const QString &page) {
    // The markup is the same in every language: every place that names the
    // check's form, eBay's name for the check page, the captcha's form or
    // the sign-in form.
    const QStringView checkForm = u"destForm";
    const QStringView checkName = u"ChallengeGet";
    const QStringView captchaForm = u"captcha_form";
    const QStringView signInForm = u"signin-form";
    bool signIn = false;
    int which = 0;
    for (qsizetype at = 0;
         (at = FindFirstOf(page, {checkForm, checkName, captchaForm, signInForm}, at, &which)) >= 0;
         ++at) {
        if ((which == 0 && IsFormIdOrName(page, at, checkForm.size())) ||
            (which == 1 && InMarkup(page, at)))
            return CheckPageKind::BotCheck;
        if (which == 2 && IsFormIdOrName(page, at, captchaForm.size()))
            return CheckPageKind::SecurityMeasure;
        // An id is matched with its case, as browsers do.
        signIn = signIn || (which == 3 && IsFormId(page, at, signInForm.size()));
    }
    // The English texts of the first check pages are kept as a second sign.
    if (TitleOf(page).startsWith(u"Pardon Our Interruption", Qt::CaseInsensitive) &&
        page.contains(u"Checking your browser before you access eBay", Qt::CaseInsensitive))
        return CheckPageKind::BotCheck;
    return signIn ? CheckPageKind::SignIn : CheckPageKind::None;
}

bool IsSignInWallPage(const QString &page) {
    // An id is matched with its case, as browsers do.
    const QStringView id = u"signin-form";
    for (qsizetype at = 0; (at = FindIn(page, id, at)) >= 0; ++at) {
        if (IsFormId(page, at, id.size()))
            return true;
    }
    return false;
}

namespace {
// What eBay asks for, the first sentence of every message about a check page.
QString AskedText(CheckPageKind kind) {
    switch (kind) {
    case CheckPageKind::SecurityMeasure:
        return QStringLiteral("eBay asks you to verify yourself before it shows results.");
    case CheckPageKind::SignIn:
        return QStringLiteral("eBay asks you to sign in before it shows these results.");
    case CheckPageKind::None:
    case CheckPageKind::BotCheck:
        break;
    }
    return QStringLiteral("eBay wants to check this browser before it shows results.");
}

// What the user does on the page: "finish the check or sign in".
QString PassText(CheckPageKind kind) {
    switch (kind) {
    case CheckPageKind::SecurityMeasure:
        return QStringLiteral("solve the check");
    case CheckPageKind::SignIn:
        return QStringLiteral("sign in");
    case CheckPageKind::None:
    case CheckPageKind::BotCheck:
        break;
    }
    return QStringLiteral("finish the check or sign in");
}
} // namespace

QString RunAgainText(CheckedRun run) {
    switch (run) {
    case CheckedRun::Search:
        return QStringLiteral("search again");
    case CheckedRun::CategoryAnalysis:
        return QStringLiteral("run the category analysis again");
    case CheckedRun::Bestsellers:
        return QStringLiteral("get the best sellers again");
    case CheckedRun::BuyerSearches:
        return QStringLiteral("get the buyer searches again");
    case CheckedRun::KeywordComparison:
        return QStringLiteral("compare the keywords again");
    case CheckedRun::None:
        break;
    }
    return QStringLiteral("start again");
}

QString CheckPageText(CheckPageKind kind, CheckedRun run) {
    const QString page = kind == CheckPageKind::SignIn ? QStringLiteral("eBay's sign-in page")
                                                       : QStringLiteral("the page");
    // Without a run to go on with, the window has no Continue.
    const QString next =
        run == CheckedRun::None
            ? QStringLiteral("close the window and start again.")
            : QStringLiteral("press Continue in that window to ") + RunAgainText(run) + u'.';
    return AskedText(kind) + QStringLiteral(" Quillory opens ") + page +
           QStringLiteral(" in its browser window: ") + PassText(kind) +
           QStringLiteral(" there, then ") + next;
}

QString TerminalCheckPageText(CheckPageKind kind) {
    // The window's cookies are the command's too, so a check passed or a
    // sign-in made there holds here.
    const QString wait = kind == CheckPageKind::SignIn
                             ? QString()
                             : QStringLiteral(" Or wait a while: eBay often stops asking.");
    return AskedText(kind) +
           QStringLiteral(" quillory-cli has no browser window to show eBay's page. Open "
                          "Quillory, run the same search or tool there, ") +
           PassText(kind) +
           QStringLiteral(" in its browser window, then run this command again; Quillory's "
                          "cookies are used here too.") +
           wait;
}

QString SavedCheckPageText(CheckPageKind kind) {
    QString page = QStringLiteral("eBay's browser check");
    if (kind == CheckPageKind::SecurityMeasure)
        page = QStringLiteral("eBay's \"Security Measure\" check");
    else if (kind == CheckPageKind::SignIn)
        page = QStringLiteral("eBay's sign-in page");
    return QStringLiteral("The saved page is ") + page + QStringLiteral(", not a results page: ") +
           PassText(kind) +
           QStringLiteral(" in a browser, save the results page that follows and read that file.");
}

void ShowCheckPageStep(Dialogs &dialogs, PageFetcher &fetcher, CheckPageKind kind,
                       const QString &address, CheckedRun run) {
    if (!fetcher.hasBrowserWindow()) {
        dialogs.ShowWarning(TerminalCheckPageText(kind));
        return;
    }
    dialogs.ShowWarning(CheckPageText(kind, run));
    fetcher.OpenInBrowserWindow(address,
                                kind == CheckPageKind::SignIn ? BrowserWindowPurpose::SignIn
                                                              : BrowserWindowPurpose::BrowserCheck,
                                run);
}

#include "web/check_pages.h"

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

QString CheckPageText(CheckPageKind kind) {
    switch (kind) {
    case CheckPageKind::SecurityMeasure:
        return VerifyYourselfText;
    case CheckPageKind::SignIn:
        return SignInWallText;
    case CheckPageKind::None:
    case CheckPageKind::BotCheck:
        break;
    }
    return BrowserCheckText;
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

/*
 * Finds what buyers search for on a site by asking the suggest service about a seed keyword. With
 * expand, the seed is also sent with a space and each letter and digit after it. The answers are
 * parsed, then merged into rows ranked by how many answers name a suggestion and by its best
 * position. Optionally, the leading rows each get a listings count from a keyword search.
 * ReadPages is the loop both phases share: it fetches in list order with several downloads in
 * flight, ends on a stop, a failed download or a check page, and updates the status panels after
 * each page. RunBuyerSearches runs both phases between BeginRun and EndRun, and RunListingCounts
 * reruns only the counting on rows already merged.
 */
#include "tools/buyer_searches.h"

#include "base/abort_flag.h"
#include "base/dialogs.h"
#include "base/pump_events.h"
#include "base/search_outcome.h"
#include "base/status_panels.h"
#include "web/check_pages.h"
#include "web/date_time_text.h"
#include "web/page_fetcher.h"
#include "web/site_pages.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

int SuggestSiteId(const QString &site) {
    // Compared exactly: the site boxes and the command line give lower case.
    const EbaySite *entry = FindEbaySite(site);
    // An unknown site, or an entry whose site text differs from the given one, gives -1; both run
    // entry points reject -1 as bad input.
    return entry && entry->site == site ? entry->siteId : -1;
}

QString SuggestAddress(const QString &site, const QString &keyword) {
    // The keyword is trimmed and encoded as a query value before it goes into the address.
    return SuggestServiceAddress + QStringLiteral("?kwd=") + EncodeQueryValue(keyword.trimmed()) +
           QStringLiteral("&sId=") + QString::number(SuggestSiteId(site)) +
           QStringLiteral("&_jgr=1&_ch=0");
}

QStringList SuggestKeywords(const QString &seed, bool expand) {
    const QString base = seed.trimmed();
    QStringList keywords = {base};
    if (!expand)
        return keywords;
    for (char16_t c = u'a'; c <= u'z'; ++c)
        keywords.append(base + u' ' + QChar(c));
    for (char16_t c = u'0'; c <= u'9'; ++c)
        keywords.append(base + u' ' + QChar(c));
    return keywords;
}

namespace {
bool IsCallbackNameChar(QChar ch) {
    return ch.isLetterOrNumber() || ch == u'_' || ch == u'.' || ch == u'$';
}

// The text after leading white space and "/* ... */" comments (eBay's
// answers begin "/**/"); empty when a comment is not closed.
QStringView AfterLeadingComments(QStringView text) {
    text = text.trimmed();
    while (text.startsWith(u"/*")) {
        const qsizetype close = text.indexOf(u"*/", 2);
        if (close < 0)
            return {};
        text = text.sliced(close + 2).trimmed();
    }
    return text;
}

// The JSON inside a callback wrapper ("name(...)" with an optional ";"), or
// the text itself when it is bare JSON; empty when it is neither. White space
// and comments may come before either.
QStringView UnwrappedJson(QStringView text) {
    text = AfterLeadingComments(text);
    // Bare JSON must be an object; a top-level array falls through to the callback check and fails
    // there.
    if (text.startsWith(u'{'))
        return text;
    const qsizetype open = text.indexOf(u'(');
    // The callback name must be non-empty and made only of name characters: "cb_1(" passes, while
    // "(" and "a b(" fail.
    if (open <= 0 || !std::all_of(text.begin(), text.begin() + open, IsCallbackNameChar))
        return {};
    if (text.endsWith(u';'))
        text.chop(1);
    text = text.trimmed();
    if (!text.endsWith(u')'))
        return {};
    // Drops the name, the "(" and the final ")": for "cb({...})" the open index is 2, and the
    // result is the text between the brackets.
    return text.sliced(open + 1, text.size() - open - 2);
}

QString CategoryEntry(const QJsonValue &categories) {
    // Only the first entry of the categories array is read, as [number, name]; a missing part
    // reads as empty and the entry is dropped.
    const QJsonArray first = categories.toArray().at(0).toArray();
    const QJsonValue number = first.at(0);
    const QString name = first.at(1).toString().trimmed();
    QString numberText = number.isString() ? number.toString().trimmed() : QString();
    // A category number is a whole number; any other number is no category.
    const double value = number.toDouble(-1);
    // A JSON number becomes integer text only when it is whole and within 0..1e15. So 123.0 gives
    // "123", while 12.5 or -3 leave the text empty and give no category.
    if (number.isDouble() && value >= 0 && value <= 1e15 && value == std::floor(value))
        numberText = QString::number(qint64(value));
    if (name.isEmpty() || numberText.isEmpty())
        return QString();
    return name + QStringLiteral(": ") + numberText;
}

// The suggestions of today's "res" object; false when it is not that form.
bool ReadSuggestObject(const QJsonObject &res, SuggestAnswer &answer) {
    const QJsonValue sug = res.value(QStringLiteral("sug"));
    // A missing or null "sug" reads as no suggestions; any other type that is not an array rejects
    // this form.
    if (!sug.isArray() && !sug.isNull() && !sug.isUndefined())
        return false;
    for (const QJsonValue &value : sug.toArray()) {
        // One entry that is not a string fails the object, and ReadSuggestAnswer then clears
        // whatever was already appended.
        if (!value.isString())
            return false;
        answer.suggestions.append(value.toString());
    }
    answer.category = CategoryEntry(res.value(QStringLiteral("categories")));
    return true;
}

// The suggestions of the older list of {"kwd": ...}; false when it is not that form.
bool ReadSuggestList(const QJsonArray &res, SuggestAnswer &answer) {
    for (const QJsonValue &value : res) {
        // An entry that is not an object reads as an empty object, so its "kwd" is undefined and
        // the whole list fails.
        const QJsonValue keyword = value.toObject().value(QStringLiteral("kwd"));
        if (!keyword.isString())
            return false;
        answer.suggestions.append(keyword.toString());
    }
    return true;
}
} // namespace

SuggestAnswer ReadSuggestAnswer(const QString &text) {
    SuggestAnswer answer;
    // Over-long text is rejected before parsing, with its own kind so that the caller can show a
    // specific warning.
    if (text.size() > MaxSuggestAnswerChars) {
        answer.kind = SuggestAnswer::Kind::TooLarge;
        return answer;
    }
    QJsonParseError error;
    // An empty view from UnwrappedJson fails to parse, and the answer returns with its kind
    // unchanged.
    const QJsonDocument document = QJsonDocument::fromJson(UnwrappedJson(text).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return answer;
    const QJsonObject object = document.object();
    if (!object.contains(QStringLiteral("res")))
        return answer;
    const QJsonValue res = object.value(QStringLiteral("res"));
    // A null "res" is a read answer with no suggestions; a "res" that is not an object, array or
    // null stays unread.
    bool read = res.isNull();
    if (res.isObject())
        read = ReadSuggestObject(res.toObject(), answer);
    else if (res.isArray())
        read = ReadSuggestList(res.toArray(), answer);
    if (!read) {
        // A failed answer carries neither partial suggestions nor a category.
        answer.suggestions.clear();
        answer.category.clear();
        return answer;
    }
    answer.kind = SuggestAnswer::Kind::Read;
    return answer;
}

// Rows are keyed by trimmed, case-folded text. The first answer that names a suggestion sets its
// shown text and category; later answers only add appearances and may lower bestRank.
QList<SuggestionRow> MergeSuggestions(const QList<SuggestAnswer> &answers) {
    QList<SuggestionRow> rows;
    QHash<QString, qsizetype> rowOf;
    for (const SuggestAnswer &answer : answers) {
        QSet<QString> seen; // an answer that repeats a suggestion counts once
        for (qsizetype i = 0; i < answer.suggestions.size(); ++i) {
            const QString text = answer.suggestions.at(i).trimmed();
            const QString key = text.toCaseFolded();
            if (text.isEmpty() || seen.contains(key))
                continue;
            seen.insert(key);
            // The rank is the 1-based position in the answer, and skipped blanks and repeats still
            // count: the third entry has rank 3 even if the second was a repeat.
            const int rank = int(i) + 1;
            const auto found = rowOf.constFind(key);
            if (found == rowOf.cend()) {
                rowOf.insert(key, rows.size());
                rows.append({text, 1, rank, answer.category});
                continue;
            }
            SuggestionRow &row = rows[*found];
            ++row.appearances;
            row.bestRank = qMin(row.bestRank, rank);
        }
    }
    // Example: a suggestion in 5 answers with best rank 3 comes before one in 4 answers with rank
    // 1; rows equal on both keep the order in which they were first seen.
    std::stable_sort(rows.begin(), rows.end(), [](const SuggestionRow &a, const SuggestionRow &b) {
        if (a.appearances != b.appearances)
            return a.appearances > b.appearances;
        return a.bestRank < b.bestRank;
    });
    return rows;
}

QStringList BuyerSearchesCaptions(bool listings) {
    QStringList captions = {QStringLiteral("Suggestion"), QStringLiteral("Appearances"),
                            QStringLiteral("Best rank"), QStringLiteral("Category")};
    // The Listings column exists only when listings were counted.
    if (listings)
        captions.append(QStringLiteral("Listings"));
    return captions;
}

QList<QStringList> BuyerSearchesCells(const QList<SuggestionRow> &rows, bool listings) {
    QList<QStringList> cells;
    cells.reserve(rows.size());
    for (const SuggestionRow &row : rows) {
        QStringList line = {row.text, QString::number(row.appearances),
                            QString::number(row.bestRank), row.category};
        if (listings)
            line.append(row.listings < 0 ? QString() : QString::number(row.listings));
        cells.append(line);
    }
    return cells;
}

// The same cells as BuyerSearchesCells, HTML-escaped for display in the table.
QList<QStringList> BuyerSearchesTableCells(const QList<SuggestionRow> &rows, bool listings) {
    QList<QStringList> cells = BuyerSearchesCells(rows, listings);
    for (QStringList &row : cells) {
        for (QString &cell : row)
            cell = cell.toHtmlEscaped();
    }
    return cells;
}

// For example, (20, 37) gives "Counted the first 20 of 37 suggestions".
QString CountedSuggestionsText(qsizetype counted, qsizetype total) {
    return QStringLiteral("Counted the first ") + QString::number(counted) +
           QStringLiteral(" of ") + QString::number(total) + QStringLiteral(" suggestions");
}

QString ListingsSearchAddress(const QString &site, const QString &suggestion) {
    return KeywordResultsAddress(site, suggestion, QStringLiteral("-1"), QStringLiteral("0"), false,
                                 false);
}

namespace {
// What one page of a run came to: go on, or the run's end.
using PageTaker = std::function<std::optional<SearchOutcome>(const QString &page)>;

// A check page instead of an answer: the message and the browser window, as
// the searches do; Continue there runs Buyer Searches again.
std::optional<SearchOutcome> CheckPageStep(ToolRunContext &ctx, const QString &page,
                                           const QString &address) {
    // No check page gives nullopt, so reading goes on; every kind of check page, sign-in included,
    // ends the run as BotCheck.
    const CheckPageKind check = CheckPageOf(page);
    if (check == CheckPageKind::None)
        return std::nullopt;
    ShowCheckPageStep(ctx.dialogs, ctx.fetcher, check, address, CheckedRun::BuyerSearches);
    return SearchOutcome::BotCheck;
}

// Reads the addresses in list order, up to ctx.downloadsInFlight at once,
// and hands each page to `take`; the phase panel counts the pages.
SearchOutcome ReadPages(ToolRunContext &ctx, const QStringList &addresses, const QString &phase,
                        const PageTaker &take) {
    ctx.status.startProgress(addresses.size());
    // OrderedPages fetches ahead, up to ctx.downloadsInFlight at once, but page(i) hands the pages
    // over in list order.
    OrderedPages pages(ctx.fetcher, ctx.abortFlag, PageRoute::Silent, ctx.downloadsInFlight,
                       addresses);
    double average = 0;
    for (int i = 0; i < addresses.size(); ++i) {
        const QDateTime pageStart = QDateTime::currentDateTime();
        // Events are pumped before each page so that a stop from the window is seen; the flag is
        // checked again after waiting for the page.
        PumpEvents();
        if (ctx.abortFlag.isStopRequested())
            return SearchOutcome::Aborted;
        Download download;
        const QString page = pages.page(i, &download);
        if (ctx.abortFlag.isStopRequested())
            return SearchOutcome::Aborted;
        // An empty page counts as a failure even when the download reports Done.
        if (download.outcome != SearchOutcome::Done || page.isEmpty()) {
            // The quiet read says what went wrong: no answer, or an error for one.
            ctx.dialogs.ShowWarning(
                download.failureText.isEmpty()
                    ? DownloadFailureText(addresses.at(i), FetchFailure::NoConnection)
                    : download.failureText);
            // Any failure other than an HTTP error is returned as ConnectionFailed.
            return download.outcome == SearchOutcome::HttpError ? SearchOutcome::HttpError
                                                                : SearchOutcome::ConnectionFailed;
        }
        if (const auto checked = CheckPageStep(ctx, page, addresses.at(i)))
            return *checked;
        // A taker that returns an outcome ends the run before the panels advance for that page.
        if (const auto end = take(page))
            return *end;
        ctx.status.setText(BuyerSearchesPanelPhase, phase + QString::number(i + 1) +
                                                        QStringLiteral(" of ") +
                                                        QString::number(addresses.size()));
        ctx.status.stepProgress();
        // The estimate uses the total page count, the current index, the running average and this
        // page's start time.
        ctx.status.setText(BuyerSearchesPanelCount,
                           QStringLiteral("Estimated Time Left: ") +
                               EstimateTimeLeft(addresses.size() - 1, i, average, pageStart));
    }
    return SearchOutcome::Done;
}

SearchOutcome ReadSuggestions(ToolRunContext &ctx, const BuyerSearchesInput &input,
                              QList<SuggestionRow> &rows) {
    QStringList addresses;
    for (const QString &keyword : SuggestKeywords(input.seed, input.expand))
        addresses.append(SuggestAddress(input.site, keyword));
    QList<SuggestAnswer> answers;
    const SearchOutcome outcome =
        ReadPages(ctx, addresses, QStringLiteral("Reading suggestions "),
                  [&](const QString &page) -> std::optional<SearchOutcome> {
                      const SuggestAnswer answer = ReadSuggestAnswer(page);
                      if (answer.kind != SuggestAnswer::Kind::Read) {
                          ctx.dialogs.ShowWarning(answer.kind == SuggestAnswer::Kind::TooLarge
                                                      ? SuggestTooLargeText
                                                      : SuggestUnreadableText);
                          // An answer that is too large or unreadable ends the run as
                          // ConnectionFailed, after its warning.
                          return SearchOutcome::ConnectionFailed;
                      }
                      answers.append(answer);
                      return std::nullopt;
                  });
    // Rows are merged even when reading ended early, so a stopped or failed run still returns the
    // answers read so far.
    rows = MergeSuggestions(answers);
    return outcome;
}

// The listings of the first MaxCountedSuggestions rows: the rows are in the
// merged order, the weightiest (most appearances, then best rank) first.
SearchOutcome CountListings(ToolRunContext &ctx, const QString &site, QList<SuggestionRow> &rows,
                            const ResultCountReader &readCount) {
    QStringList addresses;
    for (const SuggestionRow &row :
         rows.first(std::min<qsizetype>(rows.size(), MaxCountedSuggestions)))
        addresses.append(ListingsSearchAddress(site, row.text));
    // next moves through the rows in step with the pages, since ReadPages hands them over in list
    // order and the addresses follow row order.
    int next = 0;
    return ReadPages(ctx, addresses, QStringLiteral("Counting listings "),
                     [&](const QString &page) -> std::optional<SearchOutcome> {
                         // A page without a readable count leaves the cell empty.
                         rows[next++].listings = readCount(FoldedPage(page));
                         return std::nullopt;
                     });
}

QDateTime BeginRun(ToolRunContext &ctx) {
    // Resets the stop flag, so a stop left from an earlier run does not end this one.
    ctx.abortFlag.reset();
    ctx.status.clearAll();
    ctx.status.setText(BuyerSearchesPanelPhase, QStringLiteral("Collecting Data..."));
    return QDateTime::currentDateTime();
}

// `counted`: the run counted listings; when it did so to the end, the rows
// panel says so if only the first rows were counted.
SearchOutcome EndRun(ToolRunContext &ctx, const QDateTime &start, SearchOutcome outcome,
                     const QList<SuggestionRow> &rows, bool counted) {
    ctx.status.hideProgress();
    ctx.status.setText(BuyerSearchesPanelCount,
                       QStringLiteral("Processing Time: ") + FormatElapsed(start));
    // The rows panel notes the limit only when counting finished and there were more rows than the
    // limit; otherwise it gives the number of suggestions.
    ctx.status.setText(BuyerSearchesPanelRows,
                       counted && outcome == SearchOutcome::Done &&
                               rows.size() > MaxCountedSuggestions
                           ? CountedSuggestionsText(MaxCountedSuggestions, rows.size())
                           : QStringLiteral("Suggestions: ") + QString::number(rows.size()));
    // A stopped run gets ProcessAbortedText, and every other outcome gets its end status text.
    ctx.status.setText(BuyerSearchesPanelPhase, outcome == SearchOutcome::Aborted
                                                    ? ProcessAbortedText
                                                    : EndStatusText(outcome));
    return outcome;
}
} // namespace

SearchOutcome RunBuyerSearches(ToolRunContext &ctx, const BuyerSearchesInput &input,
                               QList<SuggestionRow> &rows, const ResultCountReader &readCount) {
    // Cleared first, so bad input returns no rows.
    rows.clear();
    if (input.seed.trimmed().isEmpty()) {
        ctx.dialogs.ShowWarning(NoSeedText);
        return SearchOutcome::BadInput;
    }
    if (SuggestSiteId(input.site) < 0) {
        ctx.dialogs.ShowWarning(QStringLiteral("Unknown eBay site: ") + input.site);
        return SearchOutcome::BadInput;
    }
    const QDateTime start = BeginRun(ctx);
    SearchOutcome outcome = ReadSuggestions(ctx, input, rows);
    // Counting runs only after a complete read that found rows, and only when the input asks for
    // it; EndRun also gets this flag, because its rows-panel note depends on it.
    const bool counting = outcome == SearchOutcome::Done && input.countListings && !rows.isEmpty();
    if (counting)
        outcome = CountListings(ctx, input.site, rows, readCount);
    return EndRun(ctx, start, outcome, rows, counting);
}

SearchOutcome RunListingCounts(ToolRunContext &ctx, const QString &site, QList<SuggestionRow> &rows,
                               const ResultCountReader &readCount) {
    // Counting again needs merged rows and a known site; both failures show the same warning.
    if (rows.isEmpty() || SuggestSiteId(site) < 0) {
        ctx.dialogs.ShowWarning(NoSuggestionsText);
        return SearchOutcome::BadInput;
    }
    // Old counts are cleared first, so rows past the limit, or rows left uncounted when a run
    // stops, show empty cells.
    for (SuggestionRow &row : rows)
        row.listings = -1;
    const QDateTime start = BeginRun(ctx);
    return EndRun(ctx, start, CountListings(ctx, site, rows, readCount), rows, true);
}

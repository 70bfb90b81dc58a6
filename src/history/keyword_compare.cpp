/*
 * Compares keywords by their listing figures. Keywords come from text or a file. For each keyword,
 * RunKeywordCompare fetches two pages through ReadKeywords: the current listings and the sold
 * listings. CheckPage can end the run on a check, sign-in or unreadable page, and each finished
 * pair becomes one KeywordFigures through FiguresOfPages. Those figures then turn into text cells
 * (KeywordCompareCells), HTML-escaped cells, and a RunRecord of kind "comparison" for the history.
 * Negative figures mean "not read" and show as empty cells.
 */
#include "history/keyword_compare.h"

#include "analysis/search_summary.h"
#include "base/abort_flag.h"
#include "base/dialogs.h"
#include "base/pump_events.h"
#include "base/status_panels.h"
#include "history/history_store.h"
#include "search/bot_check.h"
#include "search/completed_listings_parser.h"
#include "search/current_listings_parser.h"
#include "search/listing_words.h"
#include "search/page_loop.h"
#include "search/result_totals.h"
#include "web/date_time_text.h"
#include "web/page_fetcher.h"
#include "web/site_pages.h"
#include "web/text_helpers.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QSet>

#include <optional>

// Takes the first tab-separated field of each line. Duplicates are detected by case folding, and
// the first spelling is kept. For example, "Lamp", tab, "x", newline, "lamp" gives ["Lamp"].
QStringList KeywordsFromText(const QString &text) {
    QStringList keywords;
    QSet<QString> seen;
    for (const QString &line : text.split(u'\n')) {
        const QString keyword = Trimmed(line.section(u'\t', 0, 0));
        if (keyword.isEmpty() || seen.contains(keyword.toCaseFolded()))
            continue;
        seen.insert(keyword.toCaseFolded());
        keywords.append(keyword);
    }
    return keywords;
}

QStringList KeywordsOfFile(const QString &path, QString *error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = QStringLiteral("The keywords file could not be read: ") + file.errorString();
        return {};
    }
    // Reading one byte past the limit is enough to tell that the file is too large, without
    // reading all of it.
    const QByteArray bytes = file.read(MaxKeywordsFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("The keywords file could not be read: ") + file.errorString();
        return {};
    }
    if (bytes.size() > MaxKeywordsFileBytes) {
        *error = QStringLiteral("The keywords file is larger than 1 MB: give its keywords in "
                                "smaller files.");
        return {};
    }
    // `error` is empty exactly when the keywords were read.
    error->clear();
    return KeywordsFromText(QString::fromUtf8(bytes));
}

QString CurrentListingsAddress(const QString &site, const QString &keyword) {
    return KeywordResultsAddress(site, keyword, QStringLiteral("-1"), QStringLiteral("0"), false,
                                 false);
}

QString SoldListingsAddress(const QString &site, const QString &keyword) {
    return CategoryCountAddress(site, QString(), keyword, true);
}

namespace {
// A return of -1 means "no listings to average". Number() shows it as an empty cell.
double Mean(double sum, qsizetype count) {
    return count > 0 ? sum / double(count) : -1;
}

// A count cell: digits, or "-" when the card shows none.
qint64 CountOf(const QString &cell) {
    bool ok = false;
    const qint64 value = Trimmed(cell).toLongLong(&ok);
    // Unreadable cells count as 0, but still count in the number of listings used for the
    // averages.
    return ok ? value : 0;
}

void AddCurrentFigures(const FoldedText &page, KeywordFigures &figures) {
    const QList<HotListing> listings = ReadCurrentListings(page);
    double bids = 0, watchers = 0, free = 0;
    for (const HotListing &listing : listings) {
        bids += double(CountOf(listing.bids));
        watchers += double(CountOf(listing.watchers));
        if (IsFreeShippingText(ShownText(listing.ship)))
            ++free;
    }
    figures.averageBids = Mean(bids, listings.size());
    figures.watchersPerListing = Mean(watchers, listings.size());
    // The share is a percentage. For example, 3 listings with free delivery out of 12 give 300 /
    // 12 = 25.
    figures.freeDeliveryShare = Mean(100 * free, listings.size());
}

void AddSoldFigures(const FoldedText &page, KeywordFigures &figures) {
    QList<double> prices;
    QHash<QString, int> currencies;
    for (const HotListing &listing : ReadCompletedListings(page)) {
        const PriceRead price = ReadPrice(listing.price);
        // Only sold listings with a readable price go into the median and the currency count.
        if (!listing.sold || !price.ok)
            continue;
        prices.append(price.value);
        ++currencies[price.currency];
    }
    if (prices.isEmpty())
        return;
    figures.medianSoldPrice = SpreadOf(prices).median;
    // The most frequent currency wins. Between equally frequent ones, the smaller key wins, so
    // counts {EUR: 2, USD: 2} give EUR whatever order the hash returns.
    int most = 0;
    for (auto it = currencies.cbegin(); it != currencies.cend(); ++it) {
        if (it.value() > most || (it.value() == most && it.key() < figures.currency)) {
            most = it.value();
            figures.currency = it.key();
        }
    }
}

// Negative values are the "not read" marks, so they give empty cells.
QString Number(double value, int decimals) {
    return value < 0 ? QString() : QString::number(value, 'f', decimals);
}

QString Count(qint64 value) {
    return value < 0 ? QString() : QString::number(value);
}
} // namespace

KeywordFigures FiguresOfPages(const QString &keyword, const QString &currentPage,
                              const QString &soldPage) {
    KeywordFigures figures;
    figures.keyword = keyword;
    const FoldedPage current(currentPage);
    const FoldedPage sold(soldPage);
    figures.listingsNow = ReadItemTotal(current);
    figures.sold = ReadItemTotal(sold);
    // The ratio is only formed when both totals were read and there are listings. For example, 40
    // sold against 200 listings gives 0.2, shown as "0.20".
    if (figures.listingsNow > 0 && figures.sold >= 0)
        figures.soldPerListing = double(figures.sold) / double(figures.listingsNow);
    AddCurrentFigures(current, figures);
    AddSoldFigures(sold, figures);
    return figures;
}

QStringList KeywordCompareCaptions() {
    return {QStringLiteral("Keyword"),
            QStringLiteral("Listings"),
            QStringLiteral("Sold"),
            QStringLiteral("Sold per Listing"),
            QStringLiteral("Median Sold Price"),
            QStringLiteral("Average Bids"),
            QStringLiteral("Watchers per Listing"),
            QStringLiteral("Free Delivery %")};
}

// One row per keyword, in the order of KeywordCompareCaptions. The price is shown in the currency
// found on the sold page.
QList<QStringList> KeywordCompareCells(const QList<KeywordFigures> &rows) {
    QList<QStringList> cells;
    for (const KeywordFigures &f : rows) {
        cells.append({f.keyword, Count(f.listingsNow), Count(f.sold), Number(f.soldPerListing, 2),
                      f.medianSoldPrice < 0 ? QString() : MoneyText(f.currency, f.medianSoldPrice),
                      Number(f.averageBids, 1), Number(f.watchersPerListing, 1),
                      Number(f.freeDeliveryShare, 0)});
    }
    return cells;
}

// These escaped cells are what ComparisonRun stores.
QList<QStringList> KeywordCompareTableCells(const QList<KeywordFigures> &rows) {
    QList<QStringList> cells = KeywordCompareCells(rows);
    for (QStringList &row : cells) {
        for (QString &cell : row)
            cell = cell.toHtmlEscaped();
    }
    return cells;
}

QString ComparisonTerms(const QStringList &keywords) {
    // Far below the server's limit of about 2,700 bytes for the whole key.
    constexpr qsizetype MaxTermsChars = 400;
    const QString all = keywords.join(QStringLiteral(", "));
    // Longer lists are cut at whole keywords that fit in 360 characters. They end with "and N more
    // (…)", holding the first 12 hex digits of a SHA-256 over the full list, so two different long
    // lists still get different terms. For example, 100 keywords of 10 characters show 30 (12
    // characters each) and end with "and 70 more".
    if (all.size() <= MaxTermsChars)
        return all;
    QString shown;
    int count = 0;
    while (count < keywords.size() &&
           shown.size() + keywords[count].size() + 2 <= MaxTermsChars - 40) {
        shown += keywords[count] + QStringLiteral(", ");
        ++count;
    }
    const QByteArray digest =
        QCryptographicHash::hash(all.toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
    return shown + QStringLiteral("and %1 more (%2)")
                       .arg(keywords.size() - count)
                       .arg(QString::fromLatin1(digest));
}

RunRecord ComparisonRun(const QString &site, const QList<KeywordFigures> &rows) {
    RunRecord run;
    run.search.site = site;
    run.search.kind = QStringLiteral("comparison");
    QStringList keywords;
    for (const KeywordFigures &f : rows)
        keywords.append(f.keyword);
    run.search.terms = ComparisonTerms(keywords);
    run.search.minimumBids = QStringLiteral("0");
    run.ranAt = QDateTime::currentDateTimeUtc();
    // Two pages per keyword. Totals that were not read (negative) add 0 to the sums below.
    run.pagesFound = int(rows.size()) * 2;
    run.captions = KeywordCompareCaptions();
    run.rows = KeywordCompareTableCells(rows);
    for (const KeywordFigures &f : rows) {
        run.figures.listings += int(std::max<qint64>(f.listingsNow, 0));
        run.figures.sold += int(std::max<qint64>(f.sold, 0));
    }
    return run;
}

namespace {
// What one page of a run came to: nothing to say, or the run's end.
std::optional<SearchOutcome> CheckPage(const FoldedPage &page, const QString &address,
                                       SearchContext &ctx) {
    // Returns an outcome to end the run, or nothing to go on with the next page.
    if (const auto check =
            RunBrowserCheckStep(page.text(), address, ctx, CheckedRun::KeywordComparison))
        return check;
    if (IsSignInPage(page)) {
        RunSignInStep(page, address, ctx);
        return SearchOutcome::SignInNeeded;
    }
    // A page without a count heading still counts when it lists results.
    if (ReadItemTotal(page) < 0 && !PageShowsResults(page))
        return ReportUnreadablePage(page.text(), ctx);
    return std::nullopt;
}

SearchOutcome FailureOf(const Download &download, const QString &address, Dialogs &dialogs) {
    dialogs.ShowWarning(download.failureText.isEmpty()
                            ? DownloadFailureText(address, FetchFailure::NoConnection)
                            : download.failureText);
    // An HTTP error is passed on as it is; every other download failure is reported as a lost
    // connection.
    return download.outcome == SearchOutcome::HttpError ? SearchOutcome::HttpError
                                                        : SearchOutcome::ConnectionFailed;
}

SearchOutcome ReadKeywords(SearchContext &ctx, int inFlight, const QString &site,
                           const QStringList &keywords, QList<KeywordFigures> &rows) {
    QStringList addresses;
    // The addresses alternate: index 2k is keyword k's current page and 2k+1 is its sold page.
    for (const QString &keyword : keywords)
        addresses << CurrentListingsAddress(site, keyword) << SoldListingsAddress(site, keyword);
    OrderedPages pages(ctx.fetcher, ctx.abortFlag, PageRoute::Silent, inFlight, addresses);
    double average = 0;
    QString currentPage;
    for (int i = 0; i < addresses.size(); ++i) {
        const QDateTime pageStart = QDateTime::currentDateTime();
        PumpEvents();
        // Stopping is checked both before and after waiting for a page, so a stop during the wait
        // is not followed by parsing.
        if (ctx.abortFlag.isStopRequested())
            return SearchOutcome::Aborted;
        Download download;
        const QString page = pages.page(i, &download);
        if (ctx.abortFlag.isStopRequested())
            return SearchOutcome::Aborted;
        if (download.outcome != SearchOutcome::Done || page.isEmpty())
            return FailureOf(download, addresses.at(i), ctx.dialogs);
        if (const auto end = CheckPage(FoldedPage(page), addresses.at(i), ctx))
            return *end;
        // A row is only added once both pages of a keyword are in. For example, i = 5 pairs
        // keyword 5 / 2 = 2's sold page with the current page kept at i = 4. An early end keeps
        // the rows of the keywords already finished.
        if (i % 2 == 0) {
            currentPage = page;
        } else {
            rows.append(FiguresOfPages(keywords.at(i / 2), currentPage, page));
            ctx.status.setText(ComparePanelRows,
                               QStringLiteral("Keywords: ") + QString::number(rows.size()));
        }
        ctx.status.setText(ComparePanelPhase, QStringLiteral("Reading page ") +
                                                  QString::number(i + 1) + QStringLiteral(" of ") +
                                                  QString::number(addresses.size()));
        ctx.status.stepProgress();
        ctx.status.setText(ComparePanelTime,
                           QStringLiteral("Estimated Time Left: ") +
                               EstimateTimeLeft(int(addresses.size()) - 1, i, average, pageStart));
    }
    return SearchOutcome::Done;
}
} // namespace

SearchOutcome RunKeywordCompare(SearchContext &ctx, int inFlight, const QString &site,
                                const QStringList &keywords, QList<KeywordFigures> &rows) {
    // `rows` is cleared first, so the caller never sees figures from an earlier comparison.
    rows.clear();
    if (keywords.isEmpty()) {
        ctx.dialogs.ShowWarning(NoKeywordsText);
        return SearchOutcome::BadInput;
    }
    ctx.abortFlag.reset();
    const QDateTime start = QDateTime::currentDateTime();
    // The progress total matches ReadKeywords, which steps once per page and reads two pages per
    // keyword.
    ctx.status.startProgress(int(keywords.size()) * 2);
    ctx.status.setText(ComparePanelRows, QString());
    const SearchOutcome outcome = ReadKeywords(ctx, inFlight, site, keywords, rows);
    // The progress bar is hidden and the times and end status are shown for every outcome,
    // including an abort or a failure.
    ctx.status.hideProgress();
    ctx.status.setText(ComparePanelTime,
                       QStringLiteral("Processing Time: ") + FormatElapsed(start));
    ctx.status.setText(ComparePanelPhase, EndStatusText(outcome));
    return outcome;
}

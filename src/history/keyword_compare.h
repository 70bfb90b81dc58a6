#pragma once

#include "base/search_outcome.h"
#include "web/ordered_pages.h"

#include <QList>
#include <QString>
#include <QStringList>

struct RunRecord;
struct SearchContext;

// Compare keywords: for each keyword the first page of its current listings
// and the first page of its sold listings, side by side.

enum KeywordComparePanel {
    ComparePanelTime = 0,  // estimate or processing time
    ComparePanelPhase = 1, // progress, then how the run ended
    ComparePanelRows = 2,  // the number of keywords compared
};
constexpr int ComparePanelCount = 3;

inline const QString NoKeywordsText =
    QStringLiteral("Please enter the keywords to compare, one on each line.");

// A keywords file larger than this is refused.
constexpr qint64 MaxKeywordsFileBytes = 1024 * 1024;

// The keywords of a text typed, pasted or read from a file: one a line (a
// tab ends it, so that pasted table rows give their first cell), trimmed, blank
// lines and repeats (compared without case) left out, in their order.
QStringList KeywordsFromText(const QString &text);
// The keywords of a text file, read whole (UTF-8); nothing, with `error`
// set, when it cannot be read or is larger than MaxKeywordsFileBytes: read
// in part it would give a keyword cut in two.
QStringList KeywordsOfFile(const QString &path, QString *error);

// What the two first pages of a keyword tell. A figure that cannot be read
// from them is -1 (a page without listings has no median or averages).
struct KeywordFigures {
    QString keyword;
    qint64 listingsNow = -1;     // eBay's count heading of the current listings
    qint64 sold = -1;            // eBay's count heading of the sold listings
    double soldPerListing = -1;  // sold / listings now
    double medianSoldPrice = -1; // of the sold listings on the first page
    QString currency;            // of that median
    double averageBids = -1;     // of the current listings on the first page
    double watchersPerListing = -1;
    double freeDeliveryShare = -1; // percent of the current listings on the first page
};

// The first result page of the keyword's current listings, and of its sold ones.
QString CurrentListingsAddress(const QString &site, const QString &keyword);
QString SoldListingsAddress(const QString &site, const QString &keyword);

// The figures of one keyword from its two pages (each taken as it arrived).
KeywordFigures FiguresOfPages(const QString &keyword, const QString &currentPage,
                              const QString &soldPage);

// The table: captions, and one row per keyword as plain texts; figures that
// could not be read are empty cells, so that they sort apart from zeros.
QStringList KeywordCompareCaptions();
QList<QStringList> KeywordCompareCells(const QList<KeywordFigures> &rows);
// The cells as a table holds them: markup, the keywords escaped.
QList<QStringList> KeywordCompareTableCells(const QList<KeywordFigures> &rows);

// The terms of a comparison: its keywords joined by ", ". A long list is cut
// at a keyword's end and told by how many more and a digest of the whole
// list: a search's key must stay within what a server indexes (PostgreSQL
// refuses an index entry of a few kilobytes), and two lists never share it.
QString ComparisonTerms(const QStringList &keywords);
// The comparison as a run of the history: kind "comparison", its
// ComparisonTerms as its terms.
RunRecord ComparisonRun(const QString &site, const QList<KeywordFigures> &rows);

// Reads the two pages of every keyword, up to `inFlight` downloads at once, in
// keyword order, and gives each keyword's figures in `rows` as its pages come.
// A sign-in page for the sold listings runs the sign-in step (SignInNeeded); a
// check page opens the browser window (BotCheck); a failed download shows its
// message (ConnectionFailed or HttpError); a page that is neither results nor
// a check is saved for a fault report (PageUnreadable). Aborted when stopped.
// Done only when every keyword was read; `rows` then holds them all. The
// phase panel ends with EndStatusText of the outcome.
SearchOutcome RunKeywordCompare(SearchContext &ctx, int inFlight, const QString &site,
                                const QStringList &keywords, QList<KeywordFigures> &rows);

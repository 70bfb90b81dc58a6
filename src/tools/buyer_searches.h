#pragma once

#include "base/search_outcome.h"
#include "tools/tool_run.h"
#include "web/markup_scanner.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Buyer searches: what buyers type into eBay's search box, read from the
// suggestions the box shows, merged over a seed and its expansions. Nothing
// is stored: the rows live in the page (or quillory-cli's output) until saved.

enum BuyerSearchesPanel {
    BuyerSearchesPanelCount = 0, // estimate or processing time
    BuyerSearchesPanelPhase = 1, // phase, progress, "Done"
    BuyerSearchesPanelRows = 2,  // number of suggestions
};
constexpr int BuyerSearchesPanelTotal = 3;

// eBay refuses nothing this large as a suggestion answer; a bigger one is no answer.
constexpr qsizetype MaxSuggestAnswerChars = 1024 * 1024;

inline const QString NoSeedText =
    QStringLiteral("Please enter a keyword to get the searches buyers make around it.");
inline const QString NoSuggestionsText =
    QStringLiteral("There are no suggestions to count listings for: please get data first.");
inline const QString SuggestUnreadableText = QStringLiteral(
    "eBay's search suggestions could not be read: the answer was not the list of suggestions "
    "eBay sends. Please try again later.");
inline const QString SuggestTooLargeText = QStringLiteral(
    "eBay's answer for the search suggestions was larger than 1 MB and was not read.");

// eBay's search suggestion service. autosug.ebay.com serves every site and
// sets no cookies; the site goes in the query.
inline const QString SuggestServiceAddress = QStringLiteral("https://autosug.ebay.com/autosug");

// eBay's site id of a site for its suggestions; -1 for an unknown site.
int SuggestSiteId(const QString &site);
// The suggestion address of a keyword on a site; the keyword is trimmed and
// percent-encoded, so it cannot add keys to the query.
QString SuggestAddress(const QString &site, const QString &keyword);
// The keywords asked for: the trimmed seed, and with `expand` the seed
// followed by " a" to " z" and " 0" to " 9".
QStringList SuggestKeywords(const QString &seed, bool expand);

// One answer of the suggestion service.
struct SuggestAnswer {
    enum class Kind { Read, Unreadable, TooLarge };
    Kind kind = Kind::Unreadable;
    QStringList suggestions; // in the answer's order
    QString category;        // the answer's first category: "name: number"; empty when none
};

// Reads an answer: JSON, bare or wrapped in a callback ("cb({...})" with an
// optional ";"), after any white space and "/* ... */" comments, whose
// "res" is {"sug": [...], "categories": [[number, name], ...]}, the older
// list [{"kwd": ...}, ...], null or an empty list. Anything else is Unreadable.
SuggestAnswer ReadSuggestAnswer(const QString &text);

// A suggestion merged over the answers.
struct SuggestionRow {
    QString text;
    int appearances = 0;  // in how many answers it came
    int bestRank = 0;     // its best position in an answer, from 1
    QString category;     // the category of the first answer that gave it
    qint64 listings = -1; // the search's result count; -1 when not counted or unreadable
};

// The answers' suggestions, one row each (compared without case and outer
// blanks), sorted by appearances (most first), then best rank, then the order
// they first came in.
QList<SuggestionRow> MergeSuggestions(const QList<SuggestAnswer> &answers);

// The table's captions; with `listings` the Listings column too.
QStringList BuyerSearchesCaptions(bool listings);
// The rows as plain-text cells (the Listings cell empty when not counted).
QList<QStringList> BuyerSearchesCells(const QList<SuggestionRow> &rows, bool listings);
// The rows as a table holds them, the cells of BuyerSearchesCells escaped:
// a table's cells are markup, eBay's texts plain text. The page's table and
// quillory-cli's output files hold these.
QList<QStringList> BuyerSearchesTableCells(const QList<SuggestionRow> &rows, bool listings);

// Counting listings makes one search per suggestion; a run counts the
// first ones of the merged order (most appearances, then best rank) up to
// this many. The other rows' Listings cells stay empty.
constexpr int MaxCountedSuggestions = 100;
// The rows panel after a count that stopped at the bound: "Counted the first
// 100 of 2000 suggestions".
QString CountedSuggestionsText(qsizetype counted, qsizetype total);

// The site's keyword search of a suggestion, whose count heading gives its listings.
QString ListingsSearchAddress(const QString &site, const QString &suggestion);

// The number of results a search page reports, -1 when none can be read. The
// searches own that reader; the window and quillory-cli hand it in.
using ResultCountReader = std::function<int(const FoldedText &page)>;

struct BuyerSearchesInput {
    QString seed;
    QString site;
    bool expand = false;
    bool countListings = false;
};

// Asks for the suggestions of every keyword, up to ctx.downloadsInFlight at
// once, and merges them into `rows` in a stable order; with countListings
// then reads the listing counts of the first MaxCountedSuggestions
// suggestions (the rows panel says so when there are more). Gives BadInput
// (blank seed or unknown site: the message shown, nothing asked), Done,
// Aborted (stopped: `rows` holds what came), ConnectionFailed (a failed or
// unreadable answer, its message shown; `rows` holds what came before) or
// BotCheck (a check page: the browser window opened for Buyer Searches).
// `readCount` reads the listing counts.
SearchOutcome RunBuyerSearches(ToolRunContext &ctx, const BuyerSearchesInput &input,
                               QList<SuggestionRow> &rows, const ResultCountReader &readCount);
// The Listings column for rows a run gave: the search on the site of each
// of the first MaxCountedSuggestions suggestions, its count read by
// `readCount` (-1 where none can be read or the suggestion is past the
// bound). Outcomes as RunBuyerSearches; BadInput without rows.
SearchOutcome RunListingCounts(ToolRunContext &ctx, const QString &site, QList<SuggestionRow> &rows,
                               const ResultCountReader &readCount);

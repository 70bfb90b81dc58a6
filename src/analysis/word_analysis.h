#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class AbortFlag;
class Dialogs;
class Grid;
class StatusPanels;

// The word counts table's source: the hit counts table (hits mode, six
// columns) or the hot items table (normal mode, four columns).
enum class WordMode { Normal, Hits };

// What the words are weighed against: bids always, hits in hits mode, with
// `sold` the quantities sold of a table with a Sold column, and with `views`
// the views of the last day of a hit counts table (each two more columns at
// the end, sold before views).
struct WordWeights {
    WordWeights(WordMode mode, bool sold = false, bool views = false)
        : mode(mode), sold(sold), views(views) {}
    WordMode mode;
    bool sold;
    bool views;
};

constexpr int WordPanelCount = 2;
constexpr int WordPanelTotal = 0; // "Total Words: "
constexpr int WordPanelPhase = 1; // "Stopped" after Abort, else empty

// The six captions; normal mode shows the first four.
const QStringList &WordCaptions();
// The captions of the columns that weighing by sold and by views add.
const QStringList &SoldWordCaptions();
const QStringList &ViewsWordCaptions();
int WordColumnCount(const WordWeights &weights);

// The words of a title cell: the shown text of its link (the text after the
// first ">" and before the first "</a"), lower case; every character that is
// not a blank, an ASCII digit or letter or above U+00FF parts words.
// A cell without "</a" gives none.
QStringList TitleWords(const QString &titleCell);

// A ratio as the table shows it: two decimals, "." as the separator whatever
// the locale, halves rounded away from zero.
QString RatioText(qint64 sum, qint64 count);

// The empty state: status texts cleared, the mode's captions, one empty row.
void SetWordGrid(Grid &wordGrid, StatusPanels &status, const WordWeights &weights);
// Panel 0 as the table is painted: "Total Words: " and the row count in red,
// or "Total Words: 0".
void WordGridDrawCell(const Grid &wordGrid, StatusPanels &status);

enum class WordCountOutcome {
    Done,          // the table holds one row per word
    Declined,      // the user kept the table there was
    NoItems,       // the source table is empty; error shown
    NoWords,       // no title gave a word; message shown, the table stays empty
    Aborted,       // stopped by Abort; the table stays empty
    NoSoldColumn,  // weighing by sold, the source has no Sold column; error shown
    NoViewsColumn, // weighing by views, the source has no Views (24 h) column; error shown
};

struct WordCountContext {
    Dialogs &dialogs;
    AbortFlag &abortFlag;
    StatusPanels &status; // the word counts status bar and its progress bar
    // Enters (true) and leaves (false) the page's busy state; may be empty.
    std::function<void(bool busy)> setBusy;
};

// The run of "Get Words" on the source table of the mode. Bids, hits, sold
// and views cells that are not whole numbers count as "-". The busy state is left
// whatever ends the run.
WordCountOutcome RunWordCount(const Grid &source, const WordWeights &weights, Grid &wordGrid,
                              WordCountContext &ctx);

/*
 * Builds the word counts table from a hit counts or hot items table. Each row's title link text is
 * split into words, and the row's bids, hits, sold and views counts are added to each word's
 * totals. The totals are then written as one row per word, sorted by collation, with sums and
 * per-occurrence ratios. RunWordCount checks its preconditions before it touches the word grid. It
 * then resets the grid, enters the busy state and clears the abort flag, and RunEnd leaves the
 * busy state on every later return. Events are pumped every EntriesPerPump rows in both loops, so
 * Abort is seen there, and an abort leaves the empty table SetWordGrid made.
 */
#include "analysis/word_analysis.h"

#include "analysis/hit_counter.h"

#include "base/abort_flag.h"
#include "base/dialogs.h"
#include "base/pump_events.h"
#include "base/search_outcome.h"
#include "base/status_panels.h"
#include "search/hot_table.h"
#include "tables/grid.h"
#include "web/number_text.h"
#include "web/text_helpers.h"

#include <QCollator>
#include <QHash>

#include <algorithm>
#include <optional>

namespace {
const QString NoHitItemsText =
    QStringLiteral("There are no items in the Hit Counts data table.\r\n");
const QString NoHotItemsText =
    QStringLiteral("There are no items in the Hot Items data table.\r\n");
const QString NoWordsText = QStringLiteral("No words were found in the item titles.");
constexpr int EntriesPerPump = 200;
// Counts with more digits are no bids or hits; sums of a million rows of
// smaller counts stay far inside 64 bits.
constexpr int MaxCountDigits = 12;

// A whole number in decimal digits with an optional sign, blanks around it
// allowed; anything else ("-", "n/a", "1.5") is no count.
std::optional<qint64> CountValue(const QString &text) {
    // Anything at or below U+0020 counts as a blank, control characters included: " 12\t" reads as
    // 12.
    int begin = 0;
    int end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    bool negative = false;
    if (begin < end && (text[begin] == QLatin1Char('-') || text[begin] == QLatin1Char('+'))) {
        negative = text[begin] == QLatin1Char('-');
        ++begin;
    }
    // An empty cell, blanks alone or a lone sign all reach begin == end and give no count.
    if (begin == end || end - begin > MaxCountDigits)
        return std::nullopt;
    const DigitsRead read = ReadDigits(text, begin);
    // Any character after the digits stops the read before the trimmed end, so "1.5" and "12a" are
    // no counts; "-0" gives 0.
    if (read.end != end)
        return std::nullopt;
    const qint64 value = qint64(read.magnitude);
    return negative ? -value : value;
}

// The totals of one word; a sum stays "-" until a count arrives.
struct WordTotals {
    // Counts each occurrence, not each title: a word twice in one title adds that row's counts
    // twice.
    qint64 occurrences = 0;
    std::optional<qint64> bids;
    std::optional<qint64> hits;
    std::optional<qint64> sold;
    std::optional<qint64> views;

    // The counts of one title, each perhaps "-".
    struct Entry {
        std::optional<qint64> bids;
        std::optional<qint64> hits;
        std::optional<qint64> sold;
        std::optional<qint64> views;
    };

    void add(const Entry &entry) {
        ++occurrences;
        addTo(bids, entry.bids);
        addTo(hits, entry.hits);
        addTo(sold, entry.sold);
        addTo(views, entry.views);
    }

private:
    // A "-" count leaves the sum as it was, and the first real count replaces "-": "-", 3, "-", 4
    // sums to 7.
    static void addTo(std::optional<qint64> &sum, const std::optional<qint64> &count) {
        if (count)
            sum = sum.value_or(0) + *count;
    }
};

QString SumText(const std::optional<qint64> &sum) {
    return sum ? QString::number(*sum) : QStringLiteral("-");
}

// A word whose bids or hits are all "-" has no ratio either.
QString SumRatioText(const std::optional<qint64> &sum, qint64 occurrences) {
    // The divisor is every occurrence, including those whose count was "-": 6 bids over 4
    // occurrences, one of them "-", shows 1.50.
    return sum ? RatioText(*sum, occurrences) : QStringLiteral("-");
}

// Leaves the busy state however the run ends.
class RunEnd {
public:
    explicit RunEnd(WordCountContext &ctx) : ctx_(ctx) {}
    // Runs on every return once the run has entered the busy state, including Stopped, NoWords and
    // Done; setBusy may be empty, so it is checked.
    ~RunEnd() {
        if (ctx_.setBusy)
            ctx_.setBusy(false);
        ctx_.status.hideProgress();
    }

private:
    WordCountContext &ctx_;
};

WordCountOutcome Stopped(WordCountContext &ctx) {
    // Only the phase panel changes; the word grid keeps the empty state the run began with.
    ctx.status.setText(WordPanelPhase, EndStatusText(SearchOutcome::Aborted));
    return WordCountOutcome::Aborted;
}
} // namespace

const QStringList &WordCaptions() {
    static const QStringList captions = {"Word",          "Occurrences in Title",
                                         "Bids Per Word", "Bids/Occurrences",
                                         "Hits Per Word", "Hits/Occurrences"};
    return captions;
}

const QStringList &SoldWordCaptions() {
    static const QStringList captions = {"Sold Per Word", "Sold/Occurrences"};
    return captions;
}

const QStringList &ViewsWordCaptions() {
    static const QStringList captions = {"Views Per Word", "Views/Occurrences"};
    return captions;
}

int WordColumnCount(const WordWeights &weights) {
    // Hits mode with sold and views gives 6 + 2 + 2 = 10; normal mode with views alone gives 4 + 2
    // = 6.
    return (weights.mode == WordMode::Hits ? 6 : 4) + (weights.sold ? 2 : 0) +
           (weights.views ? 2 : 0);
}

QStringList TitleWords(const QString &titleCell) {
    const int tagEnd = titleCell.indexOf(QLatin1Char('>'));
    // With no ">" the index is -1, so the whole cell is read from its start.
    const QStringView text = QStringView(titleCell).mid(tagEnd + 1);
    const qsizetype close = text.indexOf(QLatin1String("</a"), 0, Qt::CaseInsensitive);
    QStringList words;
    if (close < 0)
        return words;
    // The title as it shows: "&lt;" is a "<", not the word "lt".
    const QString title = DecodeHtmlEntities(text.left(close).toString());
    QString word;
    // The loop runs one place past the end with a blank, so the last word is also added. Only
    // ASCII capitals are lowered. Latin-1 characters from U+0080 to U+00FF, such as "é", part
    // words. From "<a x>Red &amp; Blue</a>" come "red" and "blue".
    for (qsizetype i = 0; i <= title.size(); ++i) {
        const ushort u = i < title.size() ? title[i].unicode() : ' ';
        if (u >= 'A' && u <= 'Z') {
            word.append(QChar(u + ('a' - 'A')));
        } else if ((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u > 0xFF) {
            word.append(QChar(u));
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    return words;
}

QString RatioText(qint64 sum, qint64 count) {
    if (count <= 0)
        return QStringLiteral("0.00");
    const bool negative = sum < 0;
    // 128 bits keep the negation of the lowest qint64 and the product by 200 from overflowing.
    const __int128 magnitude = negative ? -__int128(sum) : __int128(sum);
    // Hundredths, halves away from zero, in whole numbers: no binary fractions.
    const __int128 hundredths = (magnitude * 200 + count) / (__int128(2) * count);
    const qint64 whole = qint64(hundredths / 100);
    const int fraction = int(hundredths % 100);
    QString text =
        QString::number(whole) + u'.' + QChar(u'0' + fraction / 10) + QChar(u'0' + fraction % 10);
    // A negative ratio that rounds to zero shows "0.00" without a sign: -1 over 1000 gives 0
    // hundredths.
    return negative && hundredths != 0 ? u'-' + text : text;
}

void SetWordGrid(Grid &wordGrid, StatusPanels &status, const WordWeights &weights) {
    const int cols = WordColumnCount(weights);
    // The captions are added in the order the cells are built in RunWordCount: base columns, then
    // sold, then views.
    QStringList captions = WordCaptions().mid(0, weights.mode == WordMode::Hits ? 6 : 4);
    if (weights.sold)
        captions += SoldWordCaptions();
    if (weights.views)
        captions += ViewsWordCaptions();
    status.clearAll();
    wordGrid.resetToEmpty(cols);
    wordGrid.setCaptions(captions);
}

void WordGridDrawCell(const Grid &wordGrid, StatusPanels &status) {
    // Row 0 holds the captions, so the word count is rows() - 1.
    status.setText(WordPanelTotal, wordGrid.hasData()
                                       ? QStringLiteral("Total Words: <font color=\"#FF0000\">") +
                                             QString::number(wordGrid.rows() - 1) +
                                             QStringLiteral("</font>")
                                       : QStringLiteral("Total Words: 0"));
}

WordCountOutcome RunWordCount(const Grid &source, const WordWeights &weights, Grid &wordGrid,
                              WordCountContext &ctx) {
    // Asks only when the grid holds words; declining returns before anything changes.
    if (wordGrid.hasData() &&
        !ctx.dialogs.AskYesNo(DiscardDataQuestion(QStringLiteral("Word Counts"))))
        return WordCountOutcome::Declined;
    const bool hitsMode = weights.mode == WordMode::Hits;
    if (!source.hasData()) {
        ctx.dialogs.ShowError(hitsMode ? NoHitItemsText : NoHotItemsText);
        return WordCountOutcome::NoItems;
    }
    // The Sold and Views columns are found by caption; -1 means absent, and the run stops before
    // the word grid is reset, so these errors leave it as it was.
    const int soldColumn = weights.sold ? HotColumnOf(source, SoldCaption) : -1;
    if (weights.sold && soldColumn < 0) {
        ctx.dialogs.ShowError(NoHotColumnText(SoldCaption));
        return WordCountOutcome::NoSoldColumn;
    }
    const int viewsColumn = weights.views ? HotColumnOf(source, ViewsCaption) : -1;
    if (weights.views && viewsColumn < 0) {
        ctx.dialogs.ShowError(NoHotColumnText(ViewsCaption));
        return WordCountOutcome::NoViewsColumn;
    }
    SetWordGrid(wordGrid, ctx.status, weights);
    if (ctx.setBusy)
        ctx.setBusy(true);
    // Clears an Abort left from an earlier run, so it cannot stop this one.
    ctx.abortFlag.reset();
    RunEnd end(ctx);
    const int rows = source.rows() - 1;
    ctx.status.startProgress(rows);
    PumpEvents();

    // Collect: one entry per word occurrence, added up per word at once.
    const int titleColumn = HotTitleColumn(source);
    // Hits mode reads hits from column 0 and bids from column 1; normal mode reads bids from
    // column 0.
    const int bidsColumn = hitsMode ? 1 : 0;
    QHash<QString, WordTotals> totals;
    for (int r = 1; r <= rows; ++r) {
        if (ctx.abortFlag.isStopRequested())
            return Stopped(ctx);
        const QStringList &row = source.row(r);
        WordTotals::Entry entry;
        entry.bids = CountValue(row.value(bidsColumn));
        if (hitsMode)
            entry.hits = CountValue(row.value(0));
        if (soldColumn >= 0)
            entry.sold = CountValue(row.value(soldColumn));
        if (viewsColumn >= 0)
            entry.views = CountValue(row.value(viewsColumn));
        for (const QString &word : TitleWords(row.value(titleColumn)))
            totals[word].add(entry);
        ctx.status.stepProgress();
        if (r % EntriesPerPump == 0)
            PumpEvents();
    }
    if (totals.isEmpty()) {
        ctx.dialogs.ShowWarning(NoWordsText);
        return WordCountOutcome::NoWords;
    }

    // Build: one row per word, alphabetical in the user's collation without
    // regard to case.
    QStringList words = totals.keys();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(words.begin(), words.end(), [&](const QString &a, const QString &b) {
        const int order = collator.compare(a, b);
        // Words the collator finds equal are ordered by QString's own comparison, so the order is
        // strict and the same on each run.
        return order != 0 ? order < 0 : a < b;
    });
    QList<QStringList> table;
    table.reserve(words.size());
    for (const QString &word : words) {
        // A part of the words would read as the whole count: none are shown.
        if (ctx.abortFlag.isStopRequested())
            return Stopped(ctx);
        const WordTotals &t = totals.value(word);
        // The cell order has to match SetWordGrid's captions and WordColumnCount.
        QStringList cells = {word, QString::number(t.occurrences), SumText(t.bids),
                             SumRatioText(t.bids, t.occurrences)};
        if (hitsMode)
            cells << SumText(t.hits) << SumRatioText(t.hits, t.occurrences);
        if (weights.sold)
            cells << SumText(t.sold) << SumRatioText(t.sold, t.occurrences);
        if (weights.views)
            cells << SumText(t.views) << SumRatioText(t.views, t.occurrences);
        table.append(cells);
        if (table.size() % EntriesPerPump == 0)
            PumpEvents();
    }
    // The grid is filled only here, after every row is built, so an abort or an empty result never
    // shows a partial table.
    wordGrid.setDataRows(table);
    return WordCountOutcome::Done;
}

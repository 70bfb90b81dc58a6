/*
 * Counts eBay's listings per category, either for the top categories in a category list file or
 * for those named on a keyword's result page, and reads their subcategories level by level down to
 * a chosen depth. CategoryTreeRun owns the growing flat list of categories, with child indexes.
 * Each level fetches the count (and with soldCounts the sold) page of every category through
 * OrderedPages, and a readable count's panel adds the next level. RunCategoryAnalysis turns the
 * run into TreeLines of markup text, reports a stop, failure, check page or unreadable pages, and
 * saves the tree only after a complete run. CategoryStatistics parses those same node texts back
 * into chart bars and largest, smallest and average captions.
 */
#include "tools/category_analysis.h"

#include "base/abort_flag.h"
#include "base/dialogs.h"
#include "base/pump_events.h"
#include "base/run_clock.h"
#include "base/status_panels.h"
#include "tools/category_list_file.h"
#include "web/check_pages.h"
#include "web/date_time_text.h"
#include "web/number_text.h"
#include "web/page_fetcher.h"
#include "web/site_pages.h"
#include "web/text_helpers.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {
// The text after the first `after` up to the next `until`; empty when absent.
QString Between(const QString &text, const QString &after, const QString &until) {
    // Example: Between("<b>x</b>", ">", "<") skips past the first ">" and gives "x". When `until`
    // is missing, the whole rest after `after` is returned.
    const int start = text.indexOf(after);
    if (start < 0)
        return QString();
    const QString rest = text.mid(start + after.size());
    const int end = rest.indexOf(until);
    return end < 0 ? rest : rest.left(end);
}

// The third column's number: after the second ";", after the next ">", up to the next "<".
QString CountColumn(const QString &text) {
    // For a node "<b>2: Books</b>;<font color=\"clBlue\">267</font>;<font
    // color=\"clRed\">1500</font>", the text after the second ";" is the red font, and Between
    // gives "1500". In the root's text the two ";" are adjacent, so its count column reads as
    // empty.
    const int first = text.indexOf(u';');
    const int second = first < 0 ? -1 : text.indexOf(u';', first + 1);
    if (second < 0)
        return QString();
    return Between(text.mid(second + 1), QStringLiteral(">"), QStringLiteral("<"));
}

// A count of the tree: a whole number from 0 up to far more items than any
// site holds, so that the chart and the statistics can hold it as a double.
bool ReadWhole(const QString &text, qint64 &value) {
    // Accepts 0 to 10^18 after trimming. Text that is empty, negative, not a number or larger sets
    // value to 0 and returns false, so callers can read value even on failure.
    constexpr qint64 MostItems = 1'000'000'000'000'000;
    bool ok = false;
    value = text.trimmed().toLongLong(&ok);
    if (!ok || value < 0 || value > MostItems) {
        value = 0;
        return false;
    }
    return true;
}
} // namespace

namespace {
// A name or number from the category list as one column of a node: the
// column separator and the characters that would start or end a tag are left out.
QString NodeColumnText(const QString &text) {
    // Used for names and numbers only: a name such as "A;B" would otherwise split the node's
    // columns, and a "<" would cut short the Between reads that use "<" as their end.
    QString column = text;
    column.remove(u';').remove(u'<').remove(u'>');
    return column;
}
} // namespace

QString NoSiteCategoriesText(const QString &site) {
    return QStringLiteral("The category data file lists no categories of ") + site +
           QStringLiteral(" to read.");
}

// The root has an empty number column, hence ";;". Its total sits after "clRed\">", where
// NodeTotal and CategoryStatistics read it.
QString CatRootText(qint64 total) {
    return QStringLiteral("<b>All Categories</b>;;<b><font color=\"clRed\">") +
           QString::number(total) + QStringLiteral("</font></b>");
}

// Example: CatTopText(2, "Books", "267", "1500") gives "<b>2: Books</b>;<font
// color=\"clBlue\">267</font>;<font color=\"clRed\">1500</font>". The bold tags mark a top, and
// CategoryStatistics skips past them.
QString CatTopText(int n, const QString &name, const QString &number, const QString &subtotal) {
    return QStringLiteral("<b>") + QString::number(n) + QStringLiteral(": ") +
           NodeColumnText(name) + QStringLiteral("</b>;<font color=\"clBlue\">") +
           NodeColumnText(number) + QStringLiteral("</font>;<font color=\"clRed\">") + subtotal +
           QStringLiteral("</font>");
}

QString CatSubText(int m, const QString &name, const QString &number, const QString &count) {
    return QString::number(m) + QStringLiteral(": ") + NodeColumnText(name) +
           QStringLiteral(";<font color=\"clBlue\">") + NodeColumnText(number) +
           QStringLiteral("</font>;<font color=\"clRed\">") + count + QStringLiteral("</font>");
}

// Reads the first red font, which is the node's count even when a green sold ratio follows it.
// Gives 0 when none can be read.
qint64 NodeTotal(const QString &nodeText) {
    qint64 total = 0;
    ReadWhole(Between(nodeText, QStringLiteral("clRed\">"), QStringLiteral("<")), total);
    return total;
}

// Example: 200 listed and 50 sold give " <font color=\"clGreen\">(sold 50: 0.25)</font>"; with 0
// listed, the ratio is "-" instead of a division by zero.
QString SoldRatioText(qint64 listed, qint64 sold) {
    const QString ratio =
        listed == 0 ? QStringLiteral("-") : QString::number(double(sold) / double(listed), 'f', 2);
    return QStringLiteral(" <font color=\"clGreen\">(sold ") + QString::number(sold) +
           QStringLiteral(": ") + ratio + QStringLiteral(")</font>");
}

QString NoKeywordCategoriesText(const QString &keyword) {
    return QStringLiteral("eBay's result page for \"") + keyword +
           QStringLiteral("\" names no category to count.");
}

namespace {
// The end of a run: the texts of its three panels, the progress bar hidden.
void ShowRunEnd(StatusPanels &status, const RunClock &start, const QString &phase,
                const QString &progress) {
    // The progress bar is hidden before the texts are set, so the end state never shows a
    // half-full bar.
    status.hideProgress();
    status.setText(CatAnPanelPhase, phase);
    status.setText(CatAnPanelProgress, progress);
    status.setText(CatAnPanelTime, QStringLiteral("Processing Time: ") + FormatElapsed(start));
}

QString FolderOf(const QString &path) {
    return QFileInfo(path).absolutePath();
}

// True for a download that failed: no answer, or an error for an answer.
bool DownloadFailed(const Download &download) {
    // Only these two outcomes count as failures; other outcomes still give a page that takePage
    // goes on to check.
    return download.outcome == SearchOutcome::ConnectionFailed ||
           download.outcome == SearchOutcome::HttpError;
}

// A category of a run and what its pages said.
struct CountedCategory {
    // children holds indexes into CategoryTreeRun's categories_, in the order the category's panel
    // named them.
    QString number;
    QString name;
    int depth = 1;     // 1 for a top category
    qint64 count = -1; // -1: its page showed no count
    qint64 sold = -1;
    QList<int> children;
};

CountedCategory NewCategory(const QString &number, const QString &name, int depth) {
    CountedCategory category;
    category.number = number;
    category.name = name;
    category.depth = depth;
    return category;
}

// The categories of a run, read level by level, and how the reading ended.
class CategoryTreeRun {
public:
    // The run keeps references to ctx, so ctx must outlive it. options is copied.
    CategoryTreeRun(ToolRunContext &ctx, const QString &site,
                    const CategoryAnalysisOptions &options)
        : ctx_(ctx), site_(site), options_(options) {}

    void addTop(const QString &number, const QString &name) {
        // Tops are entered in known_ too, so a subcategory panel that names a top again does not
        // add it as a child.
        known_.insert(number);
        categories_.append(NewCategory(number, name, 1));
        tops_.append(categories_.size() - 1);
    }
    // The tops: the categories of the keyword's result page. False when the
    // reading ended.
    bool readKeywordTops();
    // Counts categories [first, end); with `deeper` their panels add the
    // next level. False when the reading ended.
    bool readLevel(int first, int end, bool deeper);

    int size() const { return int(categories_.size()); }
    int read() const { return read_; }
    int counted() const { return counted_; }
    const QString &firstPage() const { return firstPage_; }
    bool stopped() const { return stopped_; }
    const Download &failure() const { return failure_; }
    // The check page met instead of a count, and where.
    CheckPageKind check() const { return check_; }
    const QString &checkAddress() const { return checkAddress_; }
    // The tree of the categories counted so far, and their total.
    TreeLines tree(qint64 &total) const;

private:
    bool takePage(OrderedPages &pages, int index, const QString &address, QString &page);
    void addChildren(int parent, const QString &page);
    void appendNode(TreeLines &output, int index, int position) const;

    ToolRunContext &ctx_;
    QString site_;
    CategoryAnalysisOptions options_;
    QList<CountedCategory> categories_;
    QList<int> tops_;
    QSet<QString> known_;
    int read_ = 0;
    int counted_ = 0;
    QString firstPage_;
    bool stopped_ = false;
    Download failure_;
    CheckPageKind check_ = CheckPageKind::None;
    QString checkAddress_;
};

// The order of the checks matters: a stop wins over anything that came, then a failed download,
// then a check page; each sets its own member, and RunCategoryAnalysis reports them in that order.
bool CategoryTreeRun::takePage(OrderedPages &pages, int index, const QString &address,
                               QString &page) {
    Download download;
    page = pages.page(index, &download);
    if (ctx_.abortFlag.isStopRequested()) {
        stopped_ = true;
        return false;
    }
    if (DownloadFailed(download)) {
        failure_ = download;
        return false;
    }
    const CheckPageKind kind = CheckPageOf(page);
    if (kind != CheckPageKind::None) {
        check_ = kind;
        checkAddress_ = address;
        return false;
    }
    // firstPage_ keeps the first page that passed every check, so that when no count could be
    // read, the report holds a real result page.
    if (firstPage_.isNull())
        firstPage_ = page;
    return true;
}

bool CategoryTreeRun::readKeywordTops() {
    // An empty category number asks for the keyword's result page across all categories; its
    // category panel gives the tops.
    const QString address = CategoryCountAddress(site_, QString(), options_.keyword, false);
    OrderedPages pages(ctx_.fetcher, ctx_.abortFlag, PageRoute::Silent, 1, {address});
    QString page;
    if (!takePage(pages, 0, address, page))
        return false;
    for (const PanelCategory &category : ReadCategoryPanel(page))
        addTop(category.number, category.name);
    return true;
}

void CategoryTreeRun::addChildren(int parent, const QString &page) {
    // The panel also names the categories above this one: every number
    // already in the tree is left out, so no category is read twice.
    for (const PanelCategory &child : ReadCategoryPanel(page)) {
        if (known_.contains(child.number))
            continue;
        known_.insert(child.number);
        // Children are appended to the end of categories_, so each level forms one contiguous
        // range that follows the previous one.
        categories_.append(NewCategory(child.number, child.name, categories_.at(parent).depth + 1));
        categories_[parent].children.append(categories_.size() - 1);
    }
}

bool CategoryTreeRun::readLevel(int first, int end, bool deeper) {
    // With soldCounts each category has two addresses, count then sold. Example: first 3, end 6
    // gives six addresses, and category 4 reads index 2 for its count and 3 for its sold.
    QStringList addresses;
    for (int i = first; i < end; ++i) {
        const QString &number = categories_.at(i).number;
        addresses.append(CategoryCountAddress(site_, number, options_.keyword, false));
        if (options_.soldCounts)
            addresses.append(CategoryCountAddress(site_, number, options_.keyword, true));
    }
    const int perCategory = options_.soldCounts ? 2 : 1;
    OrderedPages pages(ctx_.fetcher, ctx_.abortFlag, PageRoute::Silent, ctx_.downloadsInFlight,
                       addresses);
    // The bar runs over every category up to end, and the ones read at earlier levels are stepped
    // at once. For a second level over [30, 230), it starts at 30 of 230.
    ctx_.status.startProgress(end);
    for (int i = 0; i < first; ++i)
        ctx_.status.stepProgress();
    double average = 0;
    for (int i = first; i < end; ++i) {
        const QDateTime stepStart = QDateTime::currentDateTime();
        if (ctx_.abortFlag.isStopRequested()) {
            stopped_ = true;
            return false;
        }
        ctx_.status.setText(CatAnPanelProgress,
                            QStringLiteral("Processing %1 of %2")
                                .arg(QString::number(i + 1), QString::number(end)));
        // OrderedPages indexes from 0 within this level, so the offset is taken from first.
        const int at = (i - first) * perCategory;
        QString page;
        if (!takePage(pages, at, addresses.at(at), page))
            return false;
        QString countText;
        qint64 count = 0;
        // A page without a readable count leaves count at -1. That category and its subtree are
        // left out of the tree, and it is not expanded.
        if (ReadItemCount(page, countText, count)) {
            categories_[i].count = count;
            ++counted_;
            // Only a counted category is expanded, and only below the last level asked for.
            if (deeper)
                addChildren(i, page);
        }
        if (options_.soldCounts) {
            if (!takePage(pages, at + 1, addresses.at(at + 1), page))
                return false;
            if (ReadItemCount(page, countText, count))
                categories_[i].sold = count;
        }
        // read_ counts categories whose pages all passed, counted or not, for the "Stopped: %1 of
        // %2" text.
        ++read_;
        ctx_.status.stepProgress();
        ctx_.status.setText(CatAnPanelTime, QStringLiteral("Estimated Time Left: ") +
                                                EstimateTimeLeft(end - first - 1, i - first + 2,
                                                                 average, stepStart));
        // Events are handled between categories, so the window keeps updating while the loop runs.
        PumpEvents();
    }
    return true;
}

// Writes depth-first: each node's line is followed by all of its descendants before its next
// sibling. CategoryStatistics relies on that order to find a node's children.
void CategoryTreeRun::appendNode(TreeLines &output, int index, int position) const {
    const CountedCategory &category = categories_.at(index);
    const QString count = QString::number(category.count);
    QString text = category.depth == 1
                       ? CatTopText(position, category.name, category.number, count)
                       : CatSubText(position, category.name, category.number, count);
    if (options_.soldCounts && category.sold >= 0)
        text += SoldRatioText(category.count, category.sold);
    output.append({category.depth, text});
    int m = 0;
    // Only counted children get a line, numbered 1, 2, … without gaps, so a child whose page
    // showed no count leaves no hole in the numbering.
    for (int child : category.children) {
        if (categories_.at(child).count >= 0)
            appendNode(output, child, ++m);
    }
}

// The total adds only counted tops. Subcategory counts are inside their tops' counts and are not
// added again. The root line goes first at depth 0.
TreeLines CategoryTreeRun::tree(qint64 &total) const {
    TreeLines output;
    total = 0;
    int n = 0;
    for (int top : tops_) {
        if (categories_.at(top).count < 0)
            continue;
        total += categories_.at(top).count;
        appendNode(output, top, ++n);
    }
    output.prepend({0, CatRootText(total)});
    return output;
}

// Reads the tops and then every level the options ask for. False when the
// run ended before the last level.
bool ReadCategoryLevels(CategoryTreeRun &run, const CategoryAnalysisOptions &options) {
    // The depth is clamped to 1 through MaxCategoryDepth. Example: depth 2 with 30 tops reads [0,
    // 30), which might add 200 children at [30, 230); it then reads those without deeper.
    const int depth = std::clamp(options.depth, 1, MaxCategoryDepth);
    int first = 0;
    // The loop also ends early when a level added no children, because first then reaches size().
    for (int level = 1; level <= depth && first < run.size(); ++level) {
        const int end = run.size();
        if (!run.readLevel(first, end, level < depth))
            return false;
        first = end;
    }
    return true;
}

} // namespace

CollectionOutcome RunCategoryAnalysis(ToolRunContext &ctx, const QString &site,
                                      const QString &listFilePath, const QString &treePath,
                                      TreeLines *collected,
                                      const CategoryAnalysisOptions &options) {
    // Reset at the start, so a stop asked for during an earlier run does not end this one at once.
    ctx.abortFlag.reset();
    const RunClock start;
    if (collected)
        collected->clear();
    // A non-blank keyword takes the tops from eBay's result page; without one the list file must
    // exist.
    const bool byKeyword = !Trimmed(options.keyword).isEmpty();
    if (!byKeyword && !QFile::exists(listFilePath)) {
        ctx.dialogs.ShowWarning(NoCategoryFileText);
        ShowRunEnd(ctx.status, start, QString(), QString());
        return CollectionOutcome::NoListFile;
    }
    ctx.status.setText(CatAnPanelTime, QString());
    ctx.status.setText(CatAnPanelPhase, QStringLiteral("Processing..."));

    CategoryTreeRun run(ctx, site, options);
    bool complete = true;
    if (byKeyword) {
        complete = run.readKeywordTops();
        // A readable result page with no categories is reported as NoListFile, like a file that
        // lists none, and nothing is written.
        if (complete && run.size() == 0) {
            ctx.dialogs.ShowWarning(NoKeywordCategoriesText(Trimmed(options.keyword)));
            ShowRunEnd(ctx.status, start, UnchangedStatusText(QStringLiteral("Stopped")),
                       QString());
            return CollectionOutcome::NoListFile;
        }
    } else {
        SiteCategoryList list;
        QString error;
        if (!ReadCategoryListFile(listFilePath, site, list, &error)) {
            ctx.dialogs.ShowError(error);
            ShowRunEnd(ctx.status, start, UnchangedStatusText(QStringLiteral("Failed")), QString());
            return CollectionOutcome::FileError;
        }
        for (const CategoryListLine &line : list.lines)
            run.addTop(line.number, line.name);
        if (run.size() == 0) {
            ctx.dialogs.ShowWarning(NoSiteCategoriesText(site));
            ShowRunEnd(ctx.status, start, UnchangedStatusText(QStringLiteral("Stopped")),
                       QString());
            return CollectionOutcome::NoListFile;
        }
    }
    // If the tops could not be read, no level is read; the branches below say why.
    if (complete)
        complete = ReadCategoryLevels(run, options);

    qint64 grandTotal = 0;
    // The tree is built even for a stopped or failed run and handed to `collected`, so a caller
    // sees what was counted. Only the file waits for a complete run.
    const TreeLines output = run.tree(grandTotal);
    if (collected)
        *collected = output;

    // A stopped or failed run writes nothing: the tree of the last complete run stays.
    if (DownloadFailed(run.failure())) {
        ctx.dialogs.ShowWarning(run.failure().failureText);
        ShowRunEnd(ctx.status, start, UnchangedStatusText(EndStatusText(run.failure().outcome)),
                   QStringLiteral("Failed"));
        return CollectionOutcome::Failed;
    }
    if (run.check() != CheckPageKind::None) {
        // A sign-in page maps to SignInNeeded, and any other check page maps to BotCheck.
        const SearchOutcome check = run.check() == CheckPageKind::SignIn
                                        ? SearchOutcome::SignInNeeded
                                        : SearchOutcome::BotCheck;
        // The status first: it stands while the message is shown. Continue
        // in the browser window runs the analysis again.
        ShowRunEnd(ctx.status, start, UnchangedStatusText(EndStatusText(check)),
                   EndStatusText(SearchOutcome::Aborted));
        ShowCheckPageStep(ctx.dialogs, ctx.fetcher, run.check(), run.checkAddress(),
                          CheckedRun::CategoryAnalysis);
        return CollectionOutcome::Failed;
    }
    // Reached only after a stop, because failures and check pages returned above.
    if (!complete) {
        ShowRunEnd(ctx.status, start,
                   UnchangedStatusText(QStringLiteral("Stopped: %1 of %2 categories read")
                                           .arg(run.read())
                                           .arg(run.size())),
                   EndStatusText(SearchOutcome::Aborted));
        return CollectionOutcome::Aborted;
    }
    // Pages came, but not one count: eBay's result pages changed.
    if (run.counted() == 0) {
        ReportUnreadableToolPage(ctx.dialogs, FolderOf(treePath), run.firstPage());
        ShowRunEnd(ctx.status, start,
                   UnchangedStatusText(EndStatusText(SearchOutcome::PageUnreadable)),
                   QStringLiteral("Failed"));
        return CollectionOutcome::Failed;
    }
    // SaveTreeFile returns an error text, and an empty text means the file was written.
    const QString error = SaveTreeFile(treePath, output);
    if (!error.isEmpty()) {
        ctx.dialogs.ShowError(error);
        ShowRunEnd(ctx.status, start,
                   UnchangedStatusText(QStringLiteral("Failed: file not written")),
                   QStringLiteral("Failed"));
        return CollectionOutcome::FileError;
    }
    // The phase panel shows the same total as the root line.
    ShowRunEnd(ctx.status, start, QStringLiteral("Total: ") + QString::number(grandTotal),
               QStringLiteral("Done"));
    return CollectionOutcome::Done;
}

// Fills stats for the root (depth 0) or a top (depth 1) of a tree that RunCategoryAnalysis built.
// Deeper nodes give Unchanged. An index out of range, or a count that cannot be read, gives
// Failed, and stats is left reset or partly filled.
StatsResult CategoryStatistics(const TreeLines &nodes, int index, bool percentages,
                               CategoryStats &stats) {
    stats = CategoryStats();
    if (index < 0 || index >= nodes.size())
        return StatsResult::Failed;
    const TreeLine &node = nodes.at(index);
    if (node.depth >= 2)
        return StatsResult::Unchanged;
    const bool root = node.depth == 0;
    // The root's title is "All Categories" from its bold tag. A top's title is the name from its
    // first space up to "<": "<b>2: Books</b>…" gives "Books".
    stats.title = root ? Between(node.text, QStringLiteral(">"), QStringLiteral("<"))
                       : Between(node.text, QStringLiteral(" "), QStringLiteral("<"));
    qint64 nodeTotal = 0;
    if (!ReadWhole(Between(node.text, QStringLiteral("clRed\">"), QStringLiteral("<")), nodeTotal))
        return StatsResult::Failed;

    // The root's children are every depth-1 line. A top's children are the next-depth lines up to
    // the first line at its own depth or above, which is the depth-first order appendNode writes.
    QList<int> children;
    if (root) {
        for (int i = 0; i < nodes.size(); ++i) {
            if (nodes.at(i).depth == 1)
                children.append(i);
        }
    } else {
        for (int i = index + 1; i < nodes.size() && nodes.at(i).depth > node.depth; ++i) {
            if (nodes.at(i).depth == node.depth + 1)
                children.append(i);
        }
    }

    double sum = 0;
    double largest = 0;
    double smallest = 0;
    QString largestName;
    QString smallestName;
    for (int i : children) {
        const TreeLine &child = nodes.at(i);
        QString text = child.text;
        // A top's text starts with "<b>", skipped here so that the label is the number before ":".
        // "<b>2: Books</b>…" gives label "2", and a subcategory "3: Tablets;…" gives "3".
        if (child.depth == 1)
            text = text.mid(text.indexOf(u'>') + 1);
        ChartBar bar;
        bar.label = text.left(text.indexOf(u':'));
        // A top's name ends at its closing tag; a subcategory has no tag and ends at the column
        // separator.
        const QString name = Between(child.text, QStringLiteral(" "), child.depth == 1 ? "<" : ";");
        bar.name = name;
        qint64 count = 0;
        // Any child with an unreadable count fails the whole statistics, not just that bar.
        if (!ReadWhole(CountColumn(child.text), count))
            return StatsResult::Failed;
        sum += count;
        // Example: node total 1500 and child 300 give 20.0. A total of 0 gives 0 rather than a
        // division by zero.
        if (percentages)
            bar.value = nodeTotal == 0 ? 0.0 : double(count) / double(nodeTotal) * 100.0;
        else
            bar.value = double(count);
        // The first of equal values is named.
        const bool first = stats.bars.isEmpty();
        // The comparisons are strict, so a later equal value never replaces the first name.
        if (first || bar.value < smallest) {
            smallest = bar.value;
            smallestName = name;
        }
        if (first || bar.value > largest) {
            largest = bar.value;
            largestName = name;
        }
        stats.bars.append(bar);
    }

    largestName.replace(u'&', QStringLiteral("and"));
    smallestName.replace(u'&', QStringLiteral("and"));
    const auto format = [percentages](double value) {
        return percentages ? QString::number(value, 'f', 1) + QLatin1Char('%')
                           : QString::number(qRound64(value));
    };
    // One child is named as both the largest and the smallest; only two or more equal values give
    // the all-equal text.
    if (children.isEmpty()) {
        stats.largestText = LargestCaption + NoCategoryText;
        stats.smallestText = SmallestCaption + NoCategoryText;
    } else if (children.size() > 1 && largest == smallest) {
        // No category is larger or smaller than another.
        const QString equal = AllEqualText + QStringLiteral(" (") + format(largest) + u')';
        stats.largestText = LargestCaption + equal;
        stats.smallestText = SmallestCaption + equal;
    } else {
        stats.largestText =
            LargestCaption + largestName + QStringLiteral(" (") + format(largest) + u')';
        stats.smallestText =
            SmallestCaption + smallestName + QStringLiteral(" (") + format(smallest) + u')';
    }
    // The average is over raw counts even with percentages: counts 300 and 500 give "400.00".
    stats.averageText =
        AverageCaption +
        (children.isEmpty() ? QStringLiteral("0") : QString::number(sum / children.size(), 'f', 2));
    return StatsResult::Shown;
}

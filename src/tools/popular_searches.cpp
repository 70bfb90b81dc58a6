/*
 * Collects popular searches and turns stored records into tables. RunPopularSearches reads the
 * site's top categories, asks for 27 suggestion answers per category, merges each group of 27 into
 * one record, and writes the category and record files only when the whole run succeeds.
 * PopSearchesNodeTable later reads those records back, through Terms, into the table for a tree
 * node. Records use "^" as the field separator, so terms and addresses are escaped before being
 * stored.
 */
#include "tools/popular_searches.h"

#include "base/abort_flag.h"
#include "base/dialogs.h"
#include "tools/category_analysis.h"
#include "tools/category_list_file.h"
#include "tools/tool_files.h"
#include "web/site_pages.h"

#include <QFile>

#include <algorithm>

namespace {
// Percent-encodes "^" so an address never adds a field to a record.
QString AddressField(const QString &address) {
    return QString(address).replace(u'^', QStringLiteral("%5E"));
}

// The keywords of a category share one answer list each; a category's
// answers are those of its keywords, which stand together in the list.
constexpr int KeywordsPerCategory = 27;
} // namespace

// RunPopularSearches groups its answers by KeywordsPerCategory, so each category must yield
// exactly this many keywords; mid caps the list at 27.
QStringList PopularSearchKeywords(const QString &categoryName) {
    // The seed and its a-z expansion, without the digits Buyer Searches adds.
    return SuggestKeywords(categoryName, true).mid(0, KeywordsPerCategory);
}

// Every row starts with "^", so the result can be appended directly to a record's category fields.
// The weight is the row's appearance count.
QString PopularTermFields(const QString &site, const QList<SuggestionRow> &rows) {
    QString fields;
    for (const SuggestionRow &row : rows)
        // A suggestion is plain text from eBay's answer, not markup.
        fields += u'^' + RecordFieldText(row.text.toHtmlEscaped()) + u'^' +
                  AddressField(ListingsSearchAddress(site, row.text)) + u'^' +
                  QString::number(row.appearances);
    return fields;
}

namespace {
// The site's top categories of the list file; false (the message shown)
// when there are none to ask for.
bool ReadTopCategories(Dialogs &dialogs, const QString &listFilePath, const QString &site,
                       SiteCategoryList &list) {
    // Each of the three failures shows its own message, so callers only need to stop.
    if (!QFile::exists(listFilePath)) {
        dialogs.ShowWarning(NoCategoryFileText);
        return false;
    }
    QString error;
    if (!ReadCategoryListFile(listFilePath, site, list, &error)) {
        dialogs.ShowError(error);
        return false;
    }
    if (list.lines.isEmpty()) {
        dialogs.ShowWarning(NoSiteCategoriesText(site));
        return false;
    }
    return true;
}

// The category's search address uses an empty keyword and the category number, so it lists the
// whole category.
QString CategoryRecordStart(const QString &site, const CategoryListLine &line) {
    const QString address =
        KeywordResultsAddress(site, QString(), line.number, QStringLiteral("0"), false, false);
    return RecordFieldText(line.name.toHtmlEscaped()) + u'^' + AddressField(address);
}
} // namespace

CollectionOutcome RunPopularSearches(ToolRunContext &ctx, const QString &site,
                                     const QString &listFilePath, const QString &dataDir,
                                     QStringList &records) {
    // When the category file cannot be used, records stay empty because of the clear below.
    ListToolRun run(ctx, PopSearchesPanelCount, PopSearchesPanelPhase);
    records.clear();
    SiteCategoryList list;
    if (!ReadTopCategories(ctx.dialogs, listFilePath, site, list))
        return run.finish(CollectionOutcome::NoListFile, SearchOutcome::BadInput);
    // Links are built in category order, so link i belongs to category i / KeywordsPerCategory.
    QStringList links; // keyword ^ suggestion address, KeywordsPerCategory per category
    for (const CategoryListLine &line : list.lines) {
        for (const QString &keyword : PopularSearchKeywords(line.name))
            links.append(RecordFieldText(keyword) + u'^' + SuggestAddress(site, keyword));
    }
    QList<SuggestAnswer> answers;
    bool unreadable = false;
    const SearchOutcome read =
        run.readPages(PageRoute::Reported, links, [&](int i, const QString &page) {
            SuggestAnswer answer = ReadSuggestAnswer(page);
            if (answer.kind == SuggestAnswer::Kind::TooLarge)
                ctx.dialogs.ShowWarning(SuggestTooLargeText);
            else if (answer.kind == SuggestAnswer::Kind::Unreadable)
                ReportUnreadableToolPage(ctx.dialogs, dataDir, page);
            // A too-large or unreadable answer sets unreadable and returns false. The flag is
            // checked before the read outcome, so the run ends as Failed.
            if (answer.kind != SuggestAnswer::Kind::Read) {
                unreadable = true;
                return false;
            }
            answers.append(answer);
            // Closes a category after its 27th answer. For example, i = 26 gives 27 % 27 == 0 and
            // category 0, and i = 53 gives category 1. The final "^" ends the record, and
            // RecordFields drops the empty field it creates.
            if ((i + 1) % KeywordsPerCategory == 0) {
                const CategoryListLine &line = list.lines.at(i / KeywordsPerCategory);
                records.append(CategoryRecordStart(site, line) +
                               PopularTermFields(site, MergeSuggestions(answers)) + u'^');
                answers.clear();
            }
            return true;
        });
    if (unreadable)
        return run.finish(CollectionOutcome::Failed, SearchOutcome::PageUnreadable);
    // A stopped or incomplete run keeps the records collected so far but writes no files.
    if (read != SearchOutcome::Done || ctx.abortFlag.isStopRequested())
        return run.finishEarly(read);
    return run.finish(run.writeFiles(SiteFileName(site, dataDir + PopSearchesCatsFileName),
                                     SiteFileName(site, dataDir + PopSearchesDataFileName),
                                     PopSearchesHeaders, records));
}

// Widths cover every column except the last.
ToolTable PopSearchesLayout(bool allCategories) {
    ToolTable table;
    if (allCategories) {
        table.captions = {QStringLiteral("Index"), QStringLiteral("Category"),
                          QStringLiteral("Weight"), QStringLiteral("Popular Search Terms")};
        table.widths = {60, 300, 60};
    } else {
        table.captions = {QStringLiteral("Rank"), QStringLiteral("Weight"),
                          QStringLiteral("Popular Search Terms")};
        table.widths = {60, 60};
    }
    return table;
}

namespace {
struct PopularTerm {
    QString term;
    QString address;
    QString weight; // empty in files written before the weights
};

// An empty field is never a weight.
bool IsWeight(const QString &field) {
    return !field.isEmpty() &&
           std::all_of(field.begin(), field.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Whether the record's terms come in threes with their weights: every third
// field a whole number after an address. A record of an earlier file holds
// pairs, whose terms are no addresses.
bool HasWeights(const QStringList &fields) {
    // The first two fields are the category name and address. For example, [name, addr, term,
    // "https:…", "4"] gives count 3, and one triple checks out.
    const qsizetype count = fields.size() - 2;
    if (count <= 0 || count % 3 != 0)
        return false;
    for (qsizetype i = 2; i < fields.size(); i += 3) {
        // An old pair record with three terms also has count 6. It fails here because the term at
        // i + 2 is not all digits.
        if (!fields.at(i + 1).startsWith(QStringLiteral("http")) || !IsWeight(fields.at(i + 2)))
            return false;
    }
    return true;
}

QList<PopularTerm> Terms(const QString &record) {
    const QStringList fields = RecordFields(record);
    // The step is 3 for records with weights and 2 for older pairs without them.
    const int step = HasWeights(fields) ? 3 : 2;
    QList<PopularTerm> terms;
    for (int i = 2; i < fields.size(); i += step)
        terms.append({fields.at(i), fields.value(i + 1), step == 3 ? fields.at(i + 2) : QString()});
    return terms;
}

// The row number is 1-based and counts rows already in the table across all categories.
void AddRow(ToolTable &table, QStringList cells) {
    cells.prepend(QString::number(table.rows.size() + 1));
    table.rows.append(cells);
}
} // namespace

bool PopSearchesNodeTable(const QStringList &records, int node, ToolTable &table,
                          QString &panelText) {
    if (node < 0 || records.isEmpty())
        return false;
    // Node 0 lists every term of every category. Node 1 lists only each category's first term, and
    // a category without terms gets an empty row.
    if (node == 0 || node == 1) {
        table = PopSearchesLayout(true);
        panelText = PopSearchesHeaders.at(node);
        for (const QString &record : records) {
            const QString name = CategoryDisplayName(record.section(u'^', 0, 0));
            const auto terms = Terms(record);
            if (node == 1) {
                const PopularTerm first = terms.value(0);
                AddRow(table, {name, first.weight, LinkCell(first.address, first.term)});
                continue;
            }
            for (const PopularTerm &term : terms)
                AddRow(table, {name, term.weight, LinkCell(term.address, term.term)});
        }
        return true;
    }
    // Nodes after the header nodes map to records in order. With two headers, node 2 shows record
    // 0.
    const int index = RecordIndexForNode(node, PopSearchesHeaders.size(), records.size());
    if (index < 0)
        return false;
    table = PopSearchesLayout(false);
    panelText = records.at(index).section(u'^', 0, 0);
    for (const PopularTerm &term : Terms(records.at(index)))
        AddRow(table, {term.weight, LinkCell(term.address, term.term)});
    return true;
}

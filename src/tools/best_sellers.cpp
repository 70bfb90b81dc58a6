/*
 * Collects a category's best sellers and shows them as tables. RunBestsellers checks the request,
 * builds one link per result page, reads the pages through ListToolRun in the browser route, and
 * stops at a check page or an unreadable page. It pools the cards from all pages.
 * BestsellerProductFields keeps each item's first card that shows a quantity sold, orders the
 * cards by that quantity and joins their fields into one caret-separated record, which is written
 * to the site's two files. BestsellersNodeTable turns stored records back into table rows, one per
 * product.
 */
#include "tools/best_sellers.h"

#include "base/abort_flag.h"
#include "base/dialogs.h"
#include "tools/tool_files.h"
#include "web/check_pages.h"
#include "web/page_fetcher.h"
#include "web/site_pages.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace {
// Each caret in an address becomes %5E, so the address cannot split the record's caret-separated
// fields; "a^b" becomes "a%5Eb".
QString AddressField(const QString &address) {
    return QString(address).replace(u'^', QStringLiteral("%5E"));
}

// The quantity a card's "N sold" gives; 0 for none ("-").
qint64 SoldQuantity(const ListingCard &card) {
    bool ok = false;
    const qint64 sold = card.sold.toLongLong(&ok);
    // Text that is not a whole number, such as "-" or an empty field, gives 0, and
    // BestsellerProductFields then drops the card.
    return ok ? sold : 0;
}

// Gives one product's six fields, each preceded by a caret, in the order AddProductRows reads
// them: sold, watchers, price, shipping, address and title.
QString ProductFields(const ListingCard &card) {
    QString fields;
    for (const QString &field : {card.sold, card.watchers, card.price, card.shipping})
        fields += u'^' + RecordFieldText(field);
    fields += u'^' + AddressField(card.address);
    fields += u'^' + RecordFieldText(card.title);
    return fields;
}
} // namespace

QStringList BestsellersSites() {
    return AllSites();
}

QString BestsellersLabel(const BestsellersRequest &request) {
    // Both parts are trimmed, so the name "Toys " with the keyword " lego" gives "Toys: lego"; a
    // blank keyword leaves only the name.
    const QString keyword = request.keyword.trimmed();
    const QString name = request.categoryName.trimmed();
    // The label is a tree node and a panel text: the user's words show as typed.
    return RecordFieldText(
        (keyword.isEmpty() ? name : name + QStringLiteral(": ") + keyword).toHtmlEscaped());
}

QString BestsellerProductFields(const QList<ListingCard> &cards) {
    QList<ListingCard> sold;
    // Item keys already taken; with them, a repeated page adds no product.
    QSet<QString> items;
    for (const ListingCard &card : cards) {
        // eBay serves its last page again past the end: an item counts once.
        if (SoldQuantity(card) <= 0 || items.contains(card.item))
            continue;
        items.insert(card.item);
        sold.append(card);
    }
    // The sort is stable, so equal quantities keep page order: cards selling 5, 9 and 5 come out
    // as 9 and then both 5s in their page order.
    std::stable_sort(sold.begin(), sold.end(), [](const ListingCard &a, const ListingCard &b) {
        return SoldQuantity(a) > SoldQuantity(b);
    });
    QString fields;
    for (const ListingCard &card : sold)
        fields += ProductFields(card);
    return fields;
}

namespace {
// True only for a non-empty run of ASCII digits: "123" passes, while "12a", " 12" and "" fail.
bool IsCategoryNumber(const QString &text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The result pages of the request as category links: label ^ address.
QStringList PageLinks(const BestsellersRequest &request) {
    // The page count is held to 1..MaxBestsellerPages, so a request for 0 pages reads one page and
    // a request above the maximum reads the maximum.
    const int pages = std::clamp(request.pages, 1, MaxBestsellerPages);
    QStringList links;
    // Every link has the same label; only the page number in the address differs.
    for (int page = 1; page <= pages; ++page)
        links.append(BestsellersLabel(request) + u'^' +
                     AddressField(BestSellersAddress(request.site, request.category,
                                                     request.keyword.trimmed(), page)));
    return links;
}
} // namespace

CollectionOutcome RunBestsellers(ToolRunContext &ctx, const BestsellersRequest &request,
                                 const QString &dataDir, QStringList &records,
                                 const ListingCardReader &readCards) {
    // Cleared first, so every early return leaves no records; the record is set only after the
    // files are written.
    records.clear();
    ListToolRun run(ctx, BestsellersPanelCount, BestsellersPanelPhase);
    // Bad input ends the run before any page is read: the category must be a digit string and its
    // name must not be blank.
    if (!IsCategoryNumber(request.category) || request.categoryName.trimmed().isEmpty()) {
        ctx.dialogs.ShowWarning(NoBestsellerCategoryText);
        return run.finish(CollectionOutcome::Failed, SearchOutcome::BadInput);
    }
    const QStringList links = PageLinks(request);
    QList<ListingCard> cards;
    std::optional<SearchOutcome> refused; // why a page ended the run
    QString refusedPage;
    const SearchOutcome read =
        run.readPages(PageRoute::Browser, links, [&](int i, const QString &page) {
            // The user passes eBay's check in the browser window, then gets the data again.
            if (const CheckPageKind check = CheckPageOf(page); check != CheckPageKind::None) {
                // The text after the link's first caret is the page address, with its carets
                // escaped.
                ShowCheckPageStep(ctx.dialogs, ctx.fetcher, check, links.at(i).section(u'^', 1),
                                  CheckedRun::Bestsellers);
                // Returning false stops readPages after this page; a sign-in page and any other
                // check page give different outcomes.
                refused = check == CheckPageKind::SignIn ? SearchOutcome::SignInNeeded
                                                         : SearchOutcome::BotCheck;
                return false;
            }
            const ListingCards listed = readCards(FoldedPage(page));
            if (!listed.readable) {
                refused = SearchOutcome::PageUnreadable;
                // The page text is kept so that ReportUnreadableToolPage can store it under
                // dataDir.
                refusedPage = page;
                return false;
            }
            cards.append(listed.cards);
            return true;
        });
    // An unreadable page is handled before the other refusals because it also reports the page; a
    // check page has already shown its step.
    if (refused == SearchOutcome::PageUnreadable) {
        ReportUnreadableToolPage(ctx.dialogs, dataDir, refusedPage);
        return run.finish(CollectionOutcome::Failed, SearchOutcome::PageUnreadable);
    }
    if (refused)
        return run.finish(CollectionOutcome::Failed, *refused);
    // A stopped run writes no file, also when the stop came with the last page.
    if (read != SearchOutcome::Done || ctx.abortFlag.isStopRequested())
        return run.finishEarly(read);
    // The single record is the first page's link (label ^ address), then the product fields, then
    // a closing caret; later pages' links are not stored.
    const QStringList collected = {links.first() + BestsellerProductFields(cards) + u'^'};
    const CollectionOutcome written =
        run.writeFiles(SiteFileName(request.site, dataDir + BestsellersCatsFileName),
                       SiteFileName(request.site, dataDir + BestsellersDataFileName),
                       BestsellersHeaders, collected);
    if (written == CollectionOutcome::Done)
        records = collected;
    return run.finish(written);
}

ToolTable BestsellersLayout(bool allCategories) {
    ToolTable table;
    table.captions = {QStringLiteral("Sold"), QStringLiteral("Watchers"), QStringLiteral("Price"),
                      QStringLiteral("Title")};
    // Three widths for four captions; the all-categories layout adds a Category column of width
    // 100 in front.
    table.widths = {60, 70, 70};
    if (allCategories) {
        table.captions.prepend(QStringLiteral("Category"));
        table.widths.prepend(100);
    }
    return table;
}

namespace {
// With a label (the all-categories table) every row starts with it, also
// an empty one: the row must stay as wide as the table's captions.
void AddProductRows(ToolTable &table, const QString &record, const std::optional<QString> &label) {
    const QStringList fields = RecordFields(record);
    // Products start at field 2, after the label and the search address, and each spans six
    // fields. For the product at i = 2, the row takes sold 2, watchers 3 and price 4, and links
    // the title at 7 to the address at 6.
    for (int i = 2; i < fields.size(); i += 6) {
        // The shipping (i + 3) stays in the file; the table keeps its room for the names.
        QStringList row = {fields.value(i), fields.value(i + 1), fields.value(i + 2),
                           LinkCell(fields.value(i + 4), fields.value(i + 5))};
        if (label)
            row.prepend(*label);
        table.rows.append(row);
    }
}
} // namespace

bool BestsellersNodeTable(const QStringList &records, int node, ToolTable &table,
                          QString &panelText) {
    // A negative node or an empty list shows nothing.
    if (node < 0 || records.isEmpty())
        return false;
    if (node == 0) {
        table = BestsellersLayout(true);
        panelText = BestsellersHeaders.first();
        for (const QString &record : records)
            AddProductRows(table, record, CategoryDisplayName(record.section(u'^', 0, 0)));
        return true;
    }
    const int index = RecordIndexForNode(node, BestsellersHeaders.size(), records.size());
    if (index < 0)
        return false;
    table = BestsellersLayout(false);
    // Any other node maps through RecordIndexForNode to one record, and panel 2 shows that
    // record's label.
    panelText = records.at(index).section(u'^', 0, 0);
    AddProductRows(table, records.at(index), std::nullopt);
    return true;
}

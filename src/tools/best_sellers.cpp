#include "tools/best_sellers.h"

#include "base/abort_flag.h"
#include "tools/tool_files.h"
#include "web/page_fetcher.h"
#include "web/site_pages.h"
#include "web/text_helpers.h"
#include "web/web_address.h"

#include <QUrl>

#include <algorithm>
#include <optional>

namespace {
const QString Quote = QStringLiteral("\"");

QString WithoutAmp(const QString &text) {
    return ReplaceAll(text, QStringLiteral("&amp;"), QStringLiteral("and"));
}

bool Has(const QString &text, const QString &marker) {
    return Pos(marker, AsciiLower(text)) > 0;
}

// Removes the page up to and including the "<" of its first "<td".
void PastCellStart(QString &page) {
    const int at = Pos(QStringLiteral("<td"), AsciiLower(page));
    page.remove(0, at);
}

QString ProductFields(QString cell, const QString &site) {
    CutThrough(cell, QStringLiteral("ttl"));
    CutThrough(cell, QStringLiteral("href"));
    CutThrough(cell, Quote);
    const QString link = NormalizeProductLink(CleanField(TakeUpTo(cell, Quote)), site);

    CutThrough(cell, QStringLiteral(">"));
    const QString rawTitle = TakeUpTo(cell, QStringLiteral("<"));
    QString title = WithoutAmp(CleanField(rawTitle));
    title = EscapedPageText(title.remove(u'>').remove(u'<'));
    // The markers below are looked for after the title, so that a title's
    // own words ("from", "results") cannot stand in for them.
    cell.remove(0, rawTitle.size());

    QString rating = QStringLiteral("-");
    if (Has(cell, QStringLiteral("ratingbar"))) {
        CutThrough(cell, QStringLiteral("ratingbar"));
        CutThrough(cell, QStringLiteral("rating"));
        DeleteThrough(cell, QStringLiteral("avs"));
        rating = CleanField(cell.left(1));
    }
    const auto priceAfter = [&cell](const QString &marker) {
        if (!Has(cell, marker))
            return QStringLiteral("-");
        CutThrough(cell, marker);
        CutThrough(cell, QStringLiteral("<span"));
        CutThrough(cell, QStringLiteral(">"));
        return CleanField(TakeUpTo(cell, QStringLiteral("<")));
    };
    const QString newPrice = priceAfter(QStringLiteral("buy new"));
    const QString fromPrice = priceAfter(QStringLiteral("from"));
    QString results = QStringLiteral("-");
    if (Has(cell, QStringLiteral("results"))) {
        CutThrough(cell, QStringLiteral("<div"));
        CutThrough(cell, QStringLiteral(">"));
        results = CleanField(TakeUpTo(cell, QStringLiteral(" ")));
    }
    QString fields;
    for (const QString &field : {rating, results, newPrice, fromPrice})
        fields += u'^' + RecordFieldText(EscapedPageText(field));
    fields += u'^' + QString(link).replace(u'^', QStringLiteral("%5E"));
    fields += u'^' + RecordFieldText(title);
    return fields;
}
} // namespace

QString NormalizeProductLink(const QString &link, const QString &site) {
    QString result = link;
    if (!AsciiLower(result).contains(site))
        result.prepend(site);
    const QString lower = AsciiLower(result);
    // Today's pages link with https; such a link is absolute already.
    if (!lower.contains(QStringLiteral("http://")) && !lower.contains(QStringLiteral("https://")))
        result.prepend(QStringLiteral("https://www."));
    return WithHttps(result);
}

QStringList BestsellerCategoryLinks(const QString &lowerIndexPage, const QString &site) {
    QString page = lowerIndexPage;
    CutThrough(page, QStringLiteral("centerpanel"));
    page = ExtractElementContent(QStringLiteral("sdf<div ") + page, QStringLiteral("div"));
    QStringList links;
    while (page.contains(QStringLiteral("<td"))) {
        QString cell = ExtractElement(page, QStringLiteral("td"));
        PastCellStart(page);
        QString copy = cell;
        CutThrough(copy, QStringLiteral("<h2"));
        CutThrough(copy, QStringLiteral(">"));
        const QString heading =
            EscapedPageText(WithoutAmp(CleanField(TakeUpTo(copy, QStringLiteral("<")))));
        while (cell.contains(QStringLiteral("href"))) {
            CutThrough(cell, QStringLiteral("href"));
            CutThrough(cell, Quote);
            QString address = CleanField(TakeUpTo(cell, Quote));
            CutThrough(cell, QStringLiteral(">"));
            if (!address.isEmpty() && QUrl(address).isRelative())
                address = QUrl(BestSellersAddress(site)).resolved(QUrl(address)).toString();
            const QString text =
                EscapedPageText(WithoutAmp(CleanField(TakeUpTo(cell, QStringLiteral("<")))));
            if (!IsSiteAddress(address, site))
                continue;
            links.append(RecordFieldText(heading + QStringLiteral(": ") + text) + u'^' +
                         QString(address).replace(u'^', QStringLiteral("%5E")));
        }
    }
    return links;
}

QStringList BestsellersSites() {
    return {SiteUS, SiteUK};
}

bool BestsellerProductFields(const QString &page, const QString &site, QString &fields) {
    fields.clear();
    const QString lower = AsciiLower(page);
    const int spaced = lower.indexOf(QStringLiteral("best selling products"));
    const int hyphened = lower.indexOf(QStringLiteral("best-selling products"));
    if (spaced < 0 && hyphened < 0)
        return false;
    QString text = page.mid(std::max(spaced, hyphened));
    CutThrough(text, QStringLiteral("hpa-vpt"));
    text = ExtractElementContent(QStringLiteral("asdf<div ") + text, QStringLiteral("div"));
    while (Has(text, QStringLiteral("<td"))) {
        const QString cell = ExtractElement(text, QStringLiteral("td"));
        PastCellStart(text);
        fields += ProductFields(cell, site);
    }
    return true;
}

CollectionOutcome RunBestsellers(ToolRunContext &ctx, const QString &site, const QString &dataDir,
                                 QStringList &records) {
    ListToolRun run(ctx, BestsellersPanelCount, BestsellersPanelPhase);
    records.clear();
    Download indexDownload;
    const QString indexPage = ctx.fetcher.HttpGetPage(BestSellersAddress(site), &indexDownload);
    if (ctx.abortFlag.isStopRequested() || indexDownload.outcome != SearchOutcome::Done)
        return run.finishEarly(indexDownload.outcome);
    const QStringList links = BestsellerCategoryLinks(AsciiLower(indexPage), site);
    if (links.isEmpty()) {
        ReportUnreadableToolPage(ctx.dialogs, dataDir, indexPage);
        return run.finish(CollectionOutcome::Failed, SearchOutcome::PageUnreadable);
    }
    QString firstPage;
    // The pages keep their letter case; a category without products gets no record.
    const SearchOutcome read =
        run.readPages(PageRoute::Browser, links, [&](int i, const QString &page) {
            QString fields;
            if (BestsellerProductFields(page, site, fields))
                records.append(links.at(i) + fields + u'^');
            if (i == 0)
                firstPage = page;
            return true;
        });
    // A stopped run writes no file, also when the stop came with the last page.
    if (read != SearchOutcome::Done || ctx.abortFlag.isStopRequested())
        return run.finishEarly(read);
    // Not one category page with best sellers: eBay's pages changed, the files stay.
    if (records.isEmpty()) {
        ReportUnreadableToolPage(ctx.dialogs, dataDir, firstPage);
        return run.finish(CollectionOutcome::Failed, SearchOutcome::PageUnreadable);
    }
    return run.finish(run.writeFiles(SiteFileName(site, dataDir + BestsellersCatsFileName),
                                     SiteFileName(site, dataDir + BestsellersDataFileName),
                                     BestsellersHeaders, records));
}

ToolTable BestsellersLayout(bool allCategories) {
    ToolTable table;
    table.captions = {QStringLiteral("Rating"), QStringLiteral("Results"),
                      QStringLiteral("New Price"), QStringLiteral("From Price"),
                      QStringLiteral("Title")};
    table.widths = {60, 70, 70, 70};
    if (allCategories) {
        table.captions.prepend(QStringLiteral("Category"));
        table.widths.prepend(100);
    }
    return table;
}

namespace {
// With a label (the all-categories table) every row starts with it, also
// an empty one: the row must stay as wide as the table's captions.
void AddProductRows(ToolTable &table, const QString &record, const QString &site,
                    const std::optional<QString> &label) {
    const QStringList fields = RecordFields(record);
    for (int i = 2; i < fields.size(); i += 6) {
        QStringList row = {
            fields.value(i), fields.value(i + 1), fields.value(i + 2), fields.value(i + 3),
            LinkCell(NormalizeProductLink(fields.value(i + 4), site), fields.value(i + 5))};
        if (label)
            row.prepend(*label);
        table.rows.append(row);
    }
}
} // namespace

bool BestsellersNodeTable(const QStringList &records, int node, const QString &site,
                          ToolTable &table, QString &panelText) {
    if (node < 0 || records.isEmpty())
        return false;
    if (node == 0) {
        table = BestsellersLayout(true);
        panelText = BestsellersHeaders.first();
        for (const QString &record : records)
            AddProductRows(table, record, site, CategoryDisplayName(record.section(u'^', 0, 0)));
        return true;
    }
    const int index = RecordIndexForNode(node, BestsellersHeaders.size(), records.size());
    if (index < 0)
        return false;
    table = BestsellersLayout(false);
    panelText = records.at(index).section(u'^', 0, 0);
    AddProductRows(table, records.at(index), site, std::nullopt);
    return true;
}

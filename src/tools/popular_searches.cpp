#include "tools/popular_searches.h"

#include "base/abort_flag.h"
#include "base/pump_events.h"
#include "tools/tool_files.h"
#include "web/page_fetcher.h"
#include "web/site_pages.h"
#include "web/text_helpers.h"
#include "web/web_address.h"

#include <QUrl>

namespace {
QString AddressField(const QString &address) {
    return QString(address).replace(u'^', QStringLiteral("%5E"));
}
} // namespace

QStringList HubCategoryLinks(const QString &lowerHubPage, const QString &site) {
    QString page = lowerHubPage;
    CutThrough(page, QStringLiteral("centralarea"));
    CutThrough(page, QStringLiteral("comp-margin"));
    page = ExtractElementContent(QStringLiteral("sdfasdf<div ") + page, QStringLiteral("div"));
    const QUrl hub(ShoppingHubAddress(site));
    QStringList links;
    while (page.contains(QStringLiteral("href"))) {
        CutThrough(page, QStringLiteral("href"));
        const int end = page.indexOf(QStringLiteral("</a>"));
        QString link = end < 0 ? QString() : page.left(end + 1);
        if (!link.contains(QStringLiteral("/sch/")) || link.contains(QStringLiteral("more")))
            continue;
        DeleteThrough(link, QStringLiteral("\""));
        QString address = CleanField(TakeUpTo(link, QStringLiteral("\"")));
        DeleteThrough(link, QStringLiteral(">"));
        const QString name =
            EscapedPageText(ReplaceAll(CleanField(TakeUpTo(link, QStringLiteral("<"))),
                                       QStringLiteral("&amp;"), QStringLiteral("and")));
        if (!address.isEmpty() && QUrl(address).isRelative())
            address = hub.resolved(QUrl(address)).toString();
        if (!IsSiteAddress(address, site))
            continue;
        links.append(RecordFieldText(name) + u'^' + AddressField(address));
    }
    return links;
}

QString PopularTermFields(const QString &lowerCategoryPage) {
    QString area = lowerCategoryPage;
    if (area.contains(QStringLiteral("klf-lst"))) {
        CutThrough(area, QStringLiteral("klf-lst"));
        DeleteThrough(area, QStringLiteral(">"));
        area = TakeUpTo(area, QStringLiteral("</ul"));
    } else {
        CutThrough(area, QStringLiteral("related"));
        area = ExtractElementContent(area, QStringLiteral("div"));
    }
    QString fields;
    while (area.contains(QStringLiteral("href"))) {
        CutThrough(area, QStringLiteral("href"));
        DeleteThrough(area, QStringLiteral("\""));
        const QString address = CleanField(TakeUpTo(area, QStringLiteral("\"")));
        DeleteThrough(area, QStringLiteral(">"));
        const QString term =
            EscapedPageText(CleanField(TagText(TakeUpTo(area, QStringLiteral("</a")))));
        if (!address.isEmpty() && !term.isEmpty())
            fields += u'^' + RecordFieldText(term) + u'^' + AddressField(address);
    }
    return fields;
}

CollectionOutcome RunPopularSearches(ToolRunContext &ctx, const QString &site,
                                     const QString &dataDir, QStringList &records) {
    ListToolRun run(ctx, PopSearchesPanelCount, PopSearchesPanelPhase);
    records.clear();
    PumpEvents();
    Download hubDownload;
    const QString hubPage = ctx.fetcher.FetchPage(ShoppingHubAddress(site), &hubDownload);
    if (ctx.abortFlag.isStopRequested() || hubDownload.outcome != SearchOutcome::Done)
        return run.finishEarly(hubDownload.outcome);
    const QStringList links = HubCategoryLinks(AsciiLower(hubPage), site);
    // A hub without one category link is not the hub Quillory knows.
    if (links.isEmpty()) {
        ReportUnreadableToolPage(ctx.dialogs, dataDir, hubPage);
        return run.finish(CollectionOutcome::Failed, SearchOutcome::PageUnreadable);
    }
    bool anyTerms = false;
    QString firstPage;
    const SearchOutcome read =
        run.readPages(PageRoute::Reported, links, [&](int i, const QString &page) {
            const QString fields = PopularTermFields(AsciiLower(page));
            anyTerms = anyTerms || !fields.isEmpty();
            if (i == 0)
                firstPage = page;
            records.append(links.at(i) + fields + u'^');
            return true;
        });
    if (read != SearchOutcome::Done)
        return run.finishEarly(read);
    // Not one term on any category page: eBay's pages changed, the files stay.
    if (!anyTerms) {
        ReportUnreadableToolPage(ctx.dialogs, dataDir, firstPage);
        return run.finish(CollectionOutcome::Failed, SearchOutcome::PageUnreadable);
    }
    return run.finish(run.writeFiles(SiteFileName(site, dataDir + PopSearchesCatsFileName),
                                     SiteFileName(site, dataDir + PopSearchesDataFileName),
                                     PopSearchesHeaders, records));
}

ToolTable PopSearchesLayout(bool allCategories) {
    ToolTable table;
    if (allCategories) {
        table.captions = {QStringLiteral("Index"), QStringLiteral("Category"),
                          QStringLiteral("Popular Search Terms")};
        table.widths = {60, 300};
    } else {
        table.captions = {QStringLiteral("Rank"), QStringLiteral("Popular Search Terms")};
        table.widths = {60};
    }
    return table;
}

namespace {
// The (term, address) pairs of a record.
QList<QPair<QString, QString>> Terms(const QString &record) {
    const QStringList fields = RecordFields(record);
    QList<QPair<QString, QString>> terms;
    for (int i = 2; i < fields.size(); i += 2)
        terms.append({fields.at(i), fields.value(i + 1)});
    return terms;
}

void AddRow(ToolTable &table, QStringList cells) {
    cells.prepend(QString::number(table.rows.size() + 1));
    table.rows.append(cells);
}
} // namespace

bool PopSearchesNodeTable(const QStringList &records, int node, ToolTable &table,
                          QString &panelText) {
    if (node < 0 || records.isEmpty())
        return false;
    if (node == 0 || node == 1) {
        table = PopSearchesLayout(true);
        panelText = PopSearchesHeaders.at(node);
        for (const QString &record : records) {
            const QString name = CategoryDisplayName(record.section(u'^', 0, 0));
            const auto terms = Terms(record);
            if (node == 1) {
                const auto first = terms.value(0);
                AddRow(table, {name, LinkCell(first.second, first.first)});
                continue;
            }
            for (const auto &[term, address] : terms)
                AddRow(table, {name, LinkCell(address, term)});
        }
        return true;
    }
    const int index = RecordIndexForNode(node, PopSearchesHeaders.size(), records.size());
    if (index < 0)
        return false;
    table = PopSearchesLayout(false);
    panelText = records.at(index).section(u'^', 0, 0);
    for (const auto &[term, address] : Terms(records.at(index)))
        AddRow(table, {LinkCell(address, term)});
    return true;
}

/*
 * Builds the SummaryOrigin that tells where a summarised table came from. For a table a search
 * filled, the origin is taken from the search plan, how the search ended and when it ended. For a
 * table read from a file, it is taken from the file's name and last change. In the file case the
 * site is found from the eBay host of the first title link that names one.
 */
#include "analysis/summary_origin.h"

#include "search/hot_table.h"
#include "search/search_address.h"
#include "tables/grid.h"
#include "web/text_helpers.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace {
// The words of a search address ("_nkw"), or its category ("_sacat").
QString SearchOfAddress(const QString &address) {
    const QUrlQuery query(QUrl(address).query());
    // The keywords come before the category, so an address that has both gives its words.
    const QString words = Trimmed(query.queryItemValue(QStringLiteral("_nkw"), QUrl::FullyDecoded));
    if (!words.isEmpty())
        return words;
    const QString category = query.queryItemValue(QStringLiteral("_sacat"));
    // An empty, "0" or "-1" category gives no search text, and the origin's search stays empty.
    if (!category.isEmpty() && category != QLatin1String("0") && category != QLatin1String("-1"))
        return QStringLiteral("category ") + category;
    return QString();
}

// "ebay.de" of "https://www.ebay.de/itm/1"; empty for a host of no eBay site.
QString SiteOfHost(const QString &host) {
    static const QRegularExpression site(
        QStringLiteral("^(?:[a-z0-9-]+\\.)*(ebay\\.(?:com|[a-z]{2})(?:\\.[a-z]{2})?)$"));
    const QRegularExpressionMatch m = site.match(host.toLower());
    return m.hasMatch() ? m.captured(1) : QString();
}
} // namespace

SummaryOrigin OriginOfSearch(const SearchPlan &plan, SearchOutcome outcome,
                             const QDateTime &ended) {
    SummaryOrigin origin;
    origin.search = SearchOfAddress(plan.address);
    origin.site = plan.site;
    origin.when = ended;
    // A run that ended Done leaves partial empty.
    if (outcome != SearchOutcome::Done)
        origin.partial = EndStatusText(outcome);
    // Sold-only counts only for a search of completed listings.
    origin.soldOnly = plan.completed && plan.soldOnly;
    // A bid count that does not read as a number gives 0, and a negative count is raised to 0.
    origin.minimumBids = qMax(0, plan.minimumBids.toInt());
    return origin;
}

SummaryOrigin OriginOfFile(const QString &path, const Grid &table) {
    SummaryOrigin origin;
    const QFileInfo info(path);
    origin.file = info.fileName();
    origin.when = info.lastModified();
    origin.site = SiteOfTable(table);
    return origin;
}

QString SiteOfTable(const Grid &table) {
    const int title = HotTitleColumn(table);
    static const QRegularExpression link(QStringLiteral("href\\s*=\\s*[\"']?([^\"'\\s>]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    // Row 0 holds the captions, so the listings start at row 1.
    for (int r = 1; r < table.rows(); ++r) {
        const QRegularExpressionMatch m = link.match(table.cell(title, r));
        if (!m.hasMatch())
            continue;
        // Entities are decoded first, because a cell's href may hold "&amp;". A link whose host is
        // no eBay site is passed over, and the next row is tried.
        const QString site = SiteOfHost(QUrl(DecodeHtmlEntities(m.captured(1))).host());
        if (!site.isEmpty())
            return site;
    }
    return QString();
}

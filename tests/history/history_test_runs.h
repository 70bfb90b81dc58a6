#pragma once

#include "history/history_store.h"

#include <QDateTime>
#include <QString>

// Runs the history tests store: hot items rows with the texts eBay pages
// give (markup, entities, several languages) and the characters a store
// must keep apart (tabs, control characters, NUL).
inline SearchKey TestKey(const QString &terms, bool completed = true) {
    SearchKey key;
    key.site = QStringLiteral("ebay.com");
    key.kind = QStringLiteral("keyword");
    key.terms = terms;
    key.category = QStringLiteral("-1");
    key.completed = completed;
    key.minimumBids = QStringLiteral("0");
    return key;
}

inline QStringList TestCaptions() {
    return {QStringLiteral("Item"),  QStringLiteral("Title"), QStringLiteral("Bids"),
            QStringLiteral("Price"), QStringLiteral("Ended"), QStringLiteral("Seller")};
}

// `count` rows; row i's cells vary with `tag` and i so that runs differ.
inline QList<QStringList> TestRows(int count, const QString &tag = QString()) {
    static const QStringList titles = {
        QStringLiteral("<a href=\"https://www.ebay.com/itm/1\">Nikon F3 &amp; 50mm</a>"),
        QStringLiteral("Appareil photo Canon AE-1 \u00e9tat neuf"),
        QStringLiteral("Tab\there, unit\x1fsep, record\x1esep and escape\x1b"
                       "e"),
        QStringLiteral("\u65e5\u672c\u8a9e \U0001F4F7 camera"),
        QString(),
    };
    QList<QStringList> rows;
    for (int i = 0; i < count; ++i) {
        rows.append({QString::number(100000000000LL + i) + tag, titles[i % titles.size()] + tag,
                     QString::number(i % 7), QStringLiteral("$%1.99").arg(10 + i % 50),
                     QStringLiteral("Sold  Mar 3, 2026"), QStringLiteral("seller_%1").arg(i)});
    }
    return rows;
}

inline RunRecord TestRun(const SearchKey &key, const QDateTime &ranAt, int rowCount,
                         const QString &tag = QString()) {
    RunRecord run;
    run.search = key;
    run.ranAt = ranAt;
    run.pagesFound = 1 + rowCount / 240;
    run.totalResults = QStringLiteral("1,234 results for ") + key.terms;
    run.captions = TestCaptions();
    run.rows = TestRows(rowCount, tag);
    run.figures.listings = rowCount;
    run.figures.sold = rowCount / 2;
    run.figures.sellThrough = 50;
    run.figures.medianPrice = 34.99;
    run.figures.averageBids = 2.75;
    run.figures.currency = QStringLiteral("$");
    run.summaryLines = {QStringLiteral("Listings\t") + QString::number(rowCount),
                        QStringLiteral("Median price\t$34.99")};
    return run;
}

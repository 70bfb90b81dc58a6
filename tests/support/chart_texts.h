#pragma once

#include "tools/category_analysis.h"
#include "tools/tool_files.h"

#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QStringList>
#include <QTextDocument>

// What a chart writes, as the user sees it: every visible text of its scene
// (title, axis labels and titles, bar values) with the room its letters take.
struct ChartText {
    QString text;
    QRectF rect;
};

inline QList<ChartText> VisibleChartTexts(const QChart *chart) {
    QList<ChartText> texts;
    for (QGraphicsItem *item : chart->scene()->items()) {
        auto *textItem = dynamic_cast<QGraphicsTextItem *>(item);
        if (textItem == nullptr || !textItem->isVisible() || textItem->toPlainText().isEmpty())
            continue;
        // The item's box includes its document's margin around the letters.
        const qreal margin = textItem->document()->documentMargin();
        // A text in several lines reads as one.
        texts.append({textItem->toPlainText().simplified(),
                      textItem->sceneBoundingRect().adjusted(margin, margin, -margin, -margin)});
    }
    return texts;
}

inline QStringList TextsOf(const QList<ChartText> &texts) {
    QStringList all;
    for (const ChartText &text : texts)
        all.append(text.text);
    return all;
}

// Texts that lie on one another or reach outside the chart; empty when every
// text reads.
inline QStringList ChartTextProblems(const QChart *chart) {
    QStringList problems;
    const QList<ChartText> texts = VisibleChartTexts(chart);
    const QRectF area = chart->sceneBoundingRect();
    for (int i = 0; i < texts.size(); ++i) {
        if (!area.contains(texts[i].rect))
            problems.append(texts[i].text + " reaches outside the chart");
        for (int j = i + 1; j < texts.size(); ++j) {
            if (texts[i].rect.intersects(texts[j].rect))
                problems.append(texts[i].text + " overlaps " + texts[j].text);
        }
    }
    return problems;
}

// A category count tree of `count` top-level categories with long names, each
// with one subcategory; the first holds 8.6 % of all items.
inline TreeLines ManyCategoriesTree(int count) {
    TreeLines nodes;
    QList<qint64> counts;
    for (int n = 1; n <= count; ++n)
        counts.append(n == 1 ? 0 : 1000 + 37 * n);
    qint64 others = 0;
    for (qint64 c : counts)
        others += c;
    // 8.6 % of the total: first / (first + others) = 0.086.
    counts[0] = qRound64(others * 0.086 / 0.914);
    const qint64 total = others + counts[0];
    nodes.append({0, CatRootText(total)});
    for (int n = 1; n <= count; ++n) {
        const QString name = QStringLiteral("Collectibles & Vintage Things %1").arg(n);
        const QString number = QString::number(1000 + n);
        const QString items = QString::number(counts[n - 1]);
        nodes.append({1, CatTopText(n, name, number, items)});
        nodes.append({2, CatSubText(1, QStringLiteral("Other"), number + "1", items)});
    }
    return nodes;
}

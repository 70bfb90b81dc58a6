/*
 * Turns a SearchSummary into an ordered list of labelled lines, then renders that list either as a
 * two-column table or as indented plain text. SummaryLines builds the list in a fixed order: where
 * the table came from, then either the completed or the current figures, then the condition, week,
 * seller and offer/shipping sections, and last the notes. Each section helper appends to the same
 * list and adds nothing when its figures are empty. FillSummaryGrid and SummaryText call
 * SummaryLines with its default seller count, so both list every seller.
 */
#include "analysis/search_summary.h"

#include "tables/grid.h"

#include <QLocale>

// The summary as lines: what the window shows and Copy, Save and the
// command line give.
namespace {
// Built once, on the first call. All figures use US English separators whatever the system locale
// is, so saved and copied text reads the same on every machine.
const QLocale &FigureLocale() {
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// Counts inside the range a double holds exactly are formatted like other figures, with no
// decimals. Beyond 2^53, or below zero, the integer overload formats them instead, because a
// double would round them; for example, 2^53 + 1 would print as 2^53.
QString CountText(qint64 count) {
    // Whole numbers below 2^53 are exact as figures.
    if (count >= 0 && count < (qint64(1) << 53))
        return FigureText(double(count), 0);
    return FigureLocale().toString(count);
}

// One decimal, then the raw counts. For example, 3 of 8 gives 37.5 followed by "% (3 of 8)".
// CompletedLines and ConditionLines only call this when the whole is above zero.
QString PercentText(int part, int whole) {
    return FigureText(100.0 * part / whole, 1) + QStringLiteral("% (") + CountText(part) +
           QStringLiteral(" of ") + CountText(whole) + QStringLiteral(")");
}

void AddLine(QList<SummaryLine> &lines, const QString &label, const QString &value) {
    lines.append({label, value, false});
}

void AddHeading(QList<SummaryLine> &lines, const QString &heading) {
    lines.append({heading, QString(), true});
}

// Median comes first, then the mean only when asked for (asking prices leave it out), then the
// extremes, then the quartiles. The spread's count is not checked here; callers skip spreads whose
// count is 0.
void AddSpread(QList<SummaryLine> &lines, const QString &currency, const Spread &spread,
               bool withMean) {
    const auto money = [&](double amount) { return MoneyText(currency, amount); };
    AddLine(lines, QStringLiteral("Median"), money(spread.median));
    if (withMean)
        AddLine(lines, QStringLiteral("Mean"), money(spread.mean));
    AddLine(lines, QStringLiteral("Lowest"), money(spread.lowest));
    AddLine(lines, QStringLiteral("Highest"), money(spread.highest));
    AddLine(lines, QStringLiteral("Lower quartile"), money(spread.lowerQuartile));
    AddLine(lines, QStringLiteral("Upper quartile"), money(spread.upperQuartile));
}

// Bins are half-open except the last, which includes its upper end. So for bins [10, 20) and [20,
// 30], the first label reads "to under" and the last reads "to".
QString BinLabel(const QString &currency, const PriceBin &bin, bool last) {
    return MoneyText(currency, bin.low) +
           (last ? QStringLiteral(" to ") : QStringLiteral(" to under ")) +
           MoneyText(currency, bin.high);
}

// When sell-through is withheld, the Unsold count is left out too, since the table lacks those
// listings. Otherwise sell-through appears only when sold + unsold is above zero; for example, 6
// sold and 2 unsold give 75.0% (6 of 8).
void CompletedLines(QList<SummaryLine> &lines, const SearchSummary &s) {
    const CompletedFigures &f = s.completed;
    AddHeading(lines, QStringLiteral("Completed listings"));
    AddLine(lines, QStringLiteral("Listings"), CountText(f.listings));
    AddLine(lines, QStringLiteral("Sold"), CountText(f.sold));
    if (!f.sellThroughWithheld.isEmpty()) {
        AddLine(lines, QStringLiteral("Sell-through"),
                QStringLiteral("not known: the table lacks the unsold listings (see notes)"));
    } else {
        AddLine(lines, QStringLiteral("Unsold"), CountText(f.unsold));
        if (f.sold + f.unsold > 0)
            AddLine(lines, QStringLiteral("Sell-through"), PercentText(f.sold, f.sold + f.unsold));
    }
    if (f.soldPrices.count > 0) {
        AddHeading(lines, QStringLiteral("Sold prices (") + CountText(f.soldPrices.count) +
                              QStringLiteral(")"));
        AddSpread(lines, s.currency, f.soldPrices, true);
    }
    // Holds references to the two format spreads so that one loop writes both sections. The
    // references stay valid because f outlives the loop.
    const struct {
        QString heading;
        const Spread &spread;
    } formats[] = {{QStringLiteral("Auctions won with bids"), f.auctionPrices},
                   {QStringLiteral("Buy It Now or Best Offer"), f.fixedPrices}};
    for (const auto &format : formats) {
        if (format.spread.count == 0)
            continue;
        AddHeading(lines, format.heading + QStringLiteral(" (") + CountText(format.spread.count) +
                              QStringLiteral(")"));
        AddSpread(lines, s.currency, format.spread, true);
        // Comparing addresses picks out the auction entry, the only format that has a bid average.
        if (&format.spread == &f.auctionPrices && f.averageAuctionBids)
            AddLine(lines, QStringLiteral("Average bids"), FigureText(*f.averageAuctionBids, 1));
    }
    if (!f.bins.isEmpty()) {
        AddHeading(lines, QStringLiteral("Sold prices by range"));
        for (int i = 0; i < f.bins.size(); ++i)
            AddLine(lines, BinLabel(s.currency, f.bins[i], i == f.bins.size() - 1),
                    CountText(f.bins[i].count));
    }
}

// The Sold and Watchers totals appear only when the optionals were set, that is, when the table
// had those columns.
void CurrentLines(QList<SummaryLine> &lines, const SearchSummary &s) {
    const CurrentFigures &f = s.current;
    AddHeading(lines, QStringLiteral("Current listings"));
    AddLine(lines, QStringLiteral("Listings"), CountText(f.listings));
    AddLine(lines, QStringLiteral("With bids"), CountText(f.withBids));
    if (f.soldTotal)
        AddLine(lines, QStringLiteral("Sold (total)"), CountText(*f.soldTotal));
    if (f.watchersTotal)
        AddLine(lines, QStringLiteral("Watchers (total)"), CountText(*f.watchersTotal));
    if (f.askingPrices.count > 0) {
        AddHeading(lines, QStringLiteral("Asking prices (") + CountText(f.askingPrices.count) +
                              QStringLiteral(")"));
        AddSpread(lines, s.currency, f.askingPrices, false);
    }
    // Bid counts are not money. The median can fall between two listings (for example, 2.5), so it
    // is printed with up to six significant digits. The highest is one listing's count, so it is
    // shown as a whole number.
    if (f.bids.count > 0) {
        AddHeading(lines, QStringLiteral("Bids of the listings with bids"));
        AddLine(lines, QStringLiteral("Median"), FigureLocale().toString(f.bids.median, 'g', 6));
        AddLine(lines, QStringLiteral("Highest"), CountText(qint64(f.bids.highest)));
    }
}

QString ShareText(const Share &share) {
    return PercentText(share.part, share.whole);
}

// Search falls back to naming the table file when there is one. The date is labelled "Date saved"
// for a file, and its time zone abbreviation is appended. The Run line appears only when a search
// is known.
void OriginLines(QList<SummaryLine> &lines, const SummaryOrigin &o) {
    AddHeading(lines, QStringLiteral("Table"));
    QString search = o.search;
    if (search.isEmpty())
        search = o.file.isEmpty()
                     ? QStringLiteral("not known (not a search of this session)")
                     : QStringLiteral("not known (table file ") + o.file + QStringLiteral(")");
    AddLine(lines, QStringLiteral("Search"), search);
    AddLine(lines, QStringLiteral("Site"), o.site.isEmpty() ? QStringLiteral("not known") : o.site);
    const QString when = o.when.isValid() ? o.when.toString(QStringLiteral("yyyy-MM-dd HH:mm ")) +
                                                o.when.timeZoneAbbreviation()
                                          : QStringLiteral("not known");
    AddLine(lines, o.file.isEmpty() ? QStringLiteral("Date") : QStringLiteral("Date saved"), when);
    if (!o.search.isEmpty())
        AddLine(lines, QStringLiteral("Run"),
                o.partial.isEmpty()
                    ? QStringLiteral("complete")
                    : QStringLiteral("partial run (") + o.partial + QStringLiteral(")"));
}

// Per-condition sell-through follows the same rule as the completed section: only for completed
// tables whose sell-through is not withheld, and only for conditions with sold or unsold listings.
void ConditionLines(QList<SummaryLine> &lines, const SearchSummary &s) {
    const MarketFigures &m = s.market;
    if (m.conditions.isEmpty())
        return;
    AddHeading(lines, QStringLiteral("By condition"));
    const bool sellThrough = m.completed && s.completed.sellThroughWithheld.isEmpty();
    for (const ConditionFigures &c : m.conditions) {
        QStringList parts{CountText(c.listings) + QStringLiteral(" listings")};
        if (m.completed)
            parts << CountText(c.sold) + QStringLiteral(" sold");
        if (sellThrough && c.sold + c.unsold > 0)
            parts << QStringLiteral("sell-through ") + PercentText(c.sold, c.sold + c.unsold);
        if (c.priced > 0)
            parts << (m.completed ? QStringLiteral("median sold price ")
                                  : QStringLiteral("median price ")) +
                         MoneyText(s.currency, c.medianPrice);
        AddLine(lines, c.name, parts.join(QStringLiteral(", ")));
    }
}

void WeekLines(QList<SummaryLine> &lines, const SearchSummary &s) {
    if (s.market.weeks.isEmpty())
        return;
    AddHeading(lines, QStringLiteral("Sold by week"));
    for (const WeekFigures &w : s.market.weeks) {
        QString value = CountText(w.sold) + QStringLiteral(" sold");
        if (w.priced > 0)
            value += QStringLiteral(", median price ") + MoneyText(s.currency, w.medianPrice);
        AddLine(lines, QStringLiteral("Week of ") + w.start.toString(Qt::ISODate), value);
    }
}

// A negative `shown` lists every seller; otherwise the list is capped, and a closing line counts
// the rest. For example, 14 sellers with shown 10 give 10 seller lines and "More sellers: 4". Each
// share is taken of the market's sold listings.
void SellerLines(QList<SummaryLine> &lines, const SearchSummary &s, int shown) {
    const QList<SellerFigures> &sellers = s.market.sellers;
    if (sellers.isEmpty())
        return;
    AddHeading(lines, QStringLiteral("Top sellers by sold listings"));
    const int count = shown < 0 ? int(sellers.size()) : qMin(shown, int(sellers.size()));
    for (int i = 0; i < count; ++i) {
        const SellerFigures &f = sellers[i];
        QString value = CountText(f.sold) + QStringLiteral(" sold, ") +
                        PercentText(f.sold, s.market.soldListings) + QStringLiteral(" of sold");
        if (f.priced > 0)
            value += QStringLiteral(", total ") + MoneyText(s.currency, f.total) +
                     QStringLiteral(", median ") + MoneyText(s.currency, f.medianPrice);
        AddLine(lines, f.seller, value);
    }
    if (count < sellers.size())
        AddLine(lines, QStringLiteral("More sellers"),
                CountText(sellers.size() - count) +
                    QStringLiteral(" (all of them in Save and Copy)"));
}

// Each of the three shares is optional, and the heading appears only when at least one is present.
// The median paid delivery is shown only under free delivery, and only when some paid delivery
// prices were read.
void MarketShareLines(QList<SummaryLine> &lines, const SearchSummary &s) {
    const MarketFigures &m = s.market;
    if (!m.offersAccepted && !m.freeShipping && !m.abroad)
        return;
    AddHeading(lines, QStringLiteral("Offers, shipping and location"));
    if (m.offersAccepted)
        AddLine(lines, QStringLiteral("Sold with an accepted offer"), ShareText(*m.offersAccepted));
    if (m.freeShipping) {
        AddLine(lines, QStringLiteral("Free delivery"), ShareText(*m.freeShipping));
        if (m.paidShippingPriced > 0)
            AddLine(lines, QStringLiteral("Median paid delivery"),
                    MoneyText(s.currency, m.medianPaidShipping));
    }
    if (m.abroad)
        AddLine(lines, QStringLiteral("Sent from outside ") + m.home, ShareText(*m.abroad));
}
} // namespace

// The kind selects the figures section. An Unknown kind, or one with zero listings, gets no
// figures section but still gets the origin, the other sections and the notes.
QList<SummaryLine> SummaryLines(const SearchSummary &summary, int sellersShown) {
    QList<SummaryLine> lines;
    OriginLines(lines, summary.origin);
    if (summary.kind == SummaryKind::Completed && summary.completed.listings > 0)
        CompletedLines(lines, summary);
    else if (summary.kind == SummaryKind::Current && summary.current.listings > 0)
        CurrentLines(lines, summary);
    ConditionLines(lines, summary);
    WeekLines(lines, summary);
    SellerLines(lines, summary, sellersShown);
    MarketShareLines(lines, summary);
    if (!summary.problems.isEmpty()) {
        AddHeading(lines, QStringLiteral("Notes"));
        for (const QString &problem : summary.problems)
            AddLine(lines, QStringLiteral("Note"), problem);
    }
    return lines;
}

QStringList SummaryCaptions() {
    return {QStringLiteral("Figure"), QStringLiteral("Value")};
}

// The captions form the first row, followed by one label/value row per line; heading rows carry an
// empty value.
void FillSummaryGrid(Grid &grid, const SearchSummary &summary) {
    QList<QStringList> rows{SummaryCaptions()};
    for (const SummaryLine &line : SummaryLines(summary))
        rows.append({line.label, line.value});
    grid.setTable(2, rows);
}

// Every heading after the first is preceded by a blank line, and figure lines are indented by two
// spaces beneath their heading.
QString SummaryText(const SearchSummary &summary) {
    QString text;
    for (const SummaryLine &line : SummaryLines(summary)) {
        if (line.heading)
            text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + line.label +
                    QStringLiteral("\n");
        else
            text += QStringLiteral("  ") + line.label + QStringLiteral(": ") + line.value +
                    QStringLiteral("\n");
    }
    return text;
}

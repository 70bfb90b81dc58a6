#include "analysis/search_summary.h"

#include "search/hot_table.h"
#include "tables/grid.h"
#include "web/number_text.h"
#include "web/text_helpers.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {
// The most item numbers a note names; the rest are counted.
constexpr int NamedItemsShown = 20;
// The price colours of completed listings: sold and not sold.
const QString SoldColour = QStringLiteral("#006600");
const QString UnsoldColour = QStringLiteral("#FF0000");

enum class SoldState { Sold, Unsold, Unknown };

// The colour of the cell's first font tag tells.
SoldState StateOfPriceCell(const QString &cell) {
    static const QString colourAttribute = QStringLiteral("color=\"");
    qsizetype at = cell.indexOf(colourAttribute);
    if (at < 0)
        at = cell.indexOf(colourAttribute, 0, Qt::CaseInsensitive);
    if (at < 0)
        return SoldState::Unknown;
    const QStringView colour = QStringView(cell).mid(at + colourAttribute.size(), 7);
    if (colour.compare(SoldColour, Qt::CaseInsensitive) == 0)
        return SoldState::Sold;
    if (colour.compare(UnsoldColour, Qt::CaseInsensitive) == 0)
        return SoldState::Unsold;
    return SoldState::Unknown;
}

// Prices and counts above this are no listing's: a damaged or edited cell,
// left out where it could not be added up or binned.
constexpr double MaxAmount = 1e12;

// "1,234.56" from `at` on: digits with "," between them, then an optional
// "." and digits. The value, and the position after the number; -1 when no
// digit is there.
qsizetype ReadAmount(QStringView text, qsizetype at, double *value) {
    double whole = 0;
    qsizetype i = at;
    bool digits = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (IsAsciiDigit(c)) {
            whole = whole * 10 + (c.unicode() - '0');
            digits = true;
        } else if (c == u',' && digits && i + 1 < text.size() && IsAsciiDigit(text[i + 1])) {
            continue;
        } else {
            break;
        }
    }
    if (!digits)
        return -1;
    if (i + 1 < text.size() && text[i] == u'.' && IsAsciiDigit(text[i + 1])) {
        double scale = 0.1;
        for (++i; i < text.size() && IsAsciiDigit(text[i]); ++i, scale /= 10)
            whole += (text[i].unicode() - '0') * scale;
    }
    *value = whole;
    return i;
}

QString ItemName(const QStringList &row, int itemColumn, int rowNumber) {
    const QString item = itemColumn >= 0 ? Trimmed(row.value(itemColumn)) : QString();
    return AllDigits(item) ? item : QStringLiteral("row ") + QString::number(rowNumber);
}

// A whole number of a cell ("12", "1,234"); nothing for "-", other texts and
// numbers no listing has, which could not be added up either.
std::optional<qint64> CountOf(const QString &cell) {
    const bool markup = cell.contains(u'<') || cell.contains(u'&');
    const QString shown = markup ? ShownText(cell) : cell;
    const QStringView text = TrimView(shown);
    double value = 0;
    if (text.isEmpty() || ReadAmount(text, 0, &value) != text.size() || text.contains(u'.') ||
        value > MaxAmount)
        return std::nullopt;
    return qint64(value);
}

bool RowIsEmpty(const QStringList &row) {
    return std::all_of(row.begin(), row.end(),
                       [](const QString &cell) { return TrimView(cell).isEmpty(); });
}

QString Counted(qsizetype count, const QString &one, const QString &many) {
    return QString::number(count) + u' ' + (count == 1 ? one : many);
}

QString NamedList(const QStringList &names) {
    QString text = names.mid(0, NamedItemsShown).join(QStringLiteral(", "));
    if (names.size() > NamedItemsShown)
        text += QStringLiteral(" and ") + QString::number(names.size() - NamedItemsShown) +
                QStringLiteral(" more");
    return text;
}

// The columns of a table by their captions; -1 where there is none.
struct Columns {
    int bids = -1;
    int item = -1;
    int price = -1;
    int bin = -1;
    int sold = -1;
    int watchers = -1;
};

// A row with what the summary reads of it.
struct RowRead {
    int number = 0; // the table's row number
    PriceRead price;
    SoldState state = SoldState::Unknown;
    std::optional<qint64> bids;
    bool binMark = false;
};

class Summarizer {
public:
    explicit Summarizer(const Grid &table) : table_(table) {}
    SearchSummary run();

private:
    void findColumns();
    void readRows();
    void chooseCurrency();
    void completedFigures();
    void formatSplit();
    void currentFigures();
    void columnTotal(int column, const QString &caption, std::optional<qint64> &total);
    QString name(const RowRead &row) const {
        return ItemName(table_.row(row.number), columns_.item, row.number);
    }
    bool priceCounts(const RowRead &row) const {
        return row.price.ok && row.price.currency == summary_.currency;
    }

    const Grid &table_;
    SearchSummary summary_;
    Columns columns_;
    QList<RowRead> rows_;
};

SearchSummary Summarizer::run() {
    const QStringList captions = table_.row(0);
    if (captions.contains(QLatin1String("Ended")))
        summary_.kind = SummaryKind::Completed;
    else if (captions.contains(QLatin1String("Time")))
        summary_.kind = SummaryKind::Current;
    if (summary_.kind == SummaryKind::Unknown) {
        summary_.problems << QStringLiteral(
            "The table is not a hot items table: it has neither an \"Ended\" column (completed "
            "listings) nor a \"Time\" column (current listings), so nothing was summarised.");
        return summary_;
    }
    findColumns();
    if (columns_.price < 0) {
        summary_.problems << QStringLiteral(
            "The table has no \"Price\" column, so nothing was summarised.");
        return summary_;
    }
    summary_.readable = true;
    readRows();
    if (rows_.isEmpty()) {
        summary_.problems << QStringLiteral("The table has no rows, so nothing was summarised.");
        return summary_;
    }
    chooseCurrency();
    if (summary_.kind == SummaryKind::Completed)
        completedFigures();
    else
        currentFigures();
    return summary_;
}

void Summarizer::findColumns() {
    const QStringList captions = table_.row(0);
    const bool completed = summary_.kind == SummaryKind::Completed;
    columns_.bids = captions.indexOf(QLatin1String("Bids"));
    columns_.item = captions.indexOf(QLatin1String("Item #"));
    columns_.price = captions.indexOf(QLatin1String("Price"));
    columns_.bin = captions.indexOf(completed ? QLatin1String("BIN") : QLatin1String("BIN Price"));
    columns_.sold = captions.indexOf(QLatin1String("Sold"));
    columns_.watchers = captions.indexOf(QLatin1String("Watchers"));
}

void Summarizer::readRows() {
    const QList<QStringList> &all = table_.allRows();
    rows_.reserve(all.size());
    QStringList unreadableBids;
    for (int r = 1; r < all.size(); ++r) {
        const QStringList &cells = all[r];
        if (RowIsEmpty(cells))
            continue;
        RowRead row;
        row.number = r;
        const QString priceCell = cells.value(columns_.price);
        row.price = ReadPrice(priceCell);
        row.state = StateOfPriceCell(priceCell);
        if (columns_.bids >= 0) {
            row.bids = CountOf(cells.value(columns_.bids));
            if (!row.bids)
                unreadableBids << name(row);
        }
        if (columns_.bin >= 0) {
            const QString bin = Trimmed(cells.value(columns_.bin));
            row.binMark = !bin.isEmpty() && bin != QLatin1String("-");
        }
        rows_.append(row);
    }
    if (columns_.bids < 0) {
        summary_.problems << QStringLiteral(
            "The table has no \"Bids\" column, so no figure of bids was computed.");
    } else if (!unreadableBids.isEmpty()) {
        summary_.problems << Counted(unreadableBids.size(), QStringLiteral("row has"),
                                     QStringLiteral("rows have")) +
                                 QStringLiteral(" no readable number of bids and counts as "
                                                "having none in the bid figures: ") +
                                 NamedList(unreadableBids);
    }
}

// The table's currency is the one most readable prices are written in; a
// price in another one is not converted but left out with the unreadable ones.
void Summarizer::chooseCurrency() {
    // A table holds one or a few currencies: a short list counts them.
    QList<std::pair<QString, int>> counts;
    for (const RowRead &row : rows_) {
        if (!row.price.ok)
            continue;
        auto known = std::find_if(counts.begin(), counts.end(), [&](const auto &count) {
            return count.first == row.price.currency;
        });
        if (known == counts.end())
            counts.append({row.price.currency, 1});
        else
            ++known->second;
    }
    const auto most =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto &a, const auto &b) { return a.second < b.second; });
    if (most != counts.end())
        summary_.currency = most->first;
    for (const RowRead &row : rows_) {
        if (!priceCounts(row))
            summary_.unreadablePriceItems << name(row);
        else if (row.price.range)
            ++summary_.rangePrices;
    }
    if (!summary_.unreadablePriceItems.isEmpty())
        summary_.problems << Counted(summary_.unreadablePriceItems.size(), QStringLiteral("price"),
                                     QStringLiteral("prices")) +
                                 QStringLiteral(" could not be read (no price, another currency "
                                                "or an unknown form) and left out of the price "
                                                "figures: ") +
                                 NamedList(summary_.unreadablePriceItems);
    if (summary_.rangePrices > 0)
        summary_.problems << Counted(summary_.rangePrices, QStringLiteral("price is a range"),
                                     QStringLiteral("prices are ranges")) +
                                 QStringLiteral(" (such as \"") +
                                 MoneyText(summary_.currency, 5.99) + QStringLiteral(" to ") +
                                 MoneyText(summary_.currency, 14.99) +
                                 QStringLiteral("\"); each counts by its lower end.");
}

void Summarizer::completedFigures() {
    CompletedFigures &f = summary_.completed;
    f.listings = int(rows_.size());
    QList<double> soldPrices;
    for (const RowRead &row : rows_) {
        if (row.state == SoldState::Sold) {
            ++f.sold;
            if (priceCounts(row))
                soldPrices.append(row.price.value);
        } else if (row.state == SoldState::Unsold) {
            ++f.unsold;
        } else {
            ++f.stateUnknown;
        }
    }
    if (f.stateUnknown > 0)
        summary_.problems << Counted(f.stateUnknown, QStringLiteral("listing does"),
                                     QStringLiteral("listings do")) +
                                 QStringLiteral(" not show whether it sold (a price not coloured "
                                                "green or red); sold and unsold count the "
                                                "others only.");
    if (f.sold + f.unsold == 0)
        summary_.problems << QStringLiteral(
            "No listing shows whether it sold, so the sell-through was not computed.");
    if (f.sold == 0 && f.sold + f.unsold > 0)
        summary_.problems << QStringLiteral(
            "No listing sold, so there are no figures of sold prices.");
    else if (f.sold > 0 && soldPrices.isEmpty())
        summary_.problems << QStringLiteral(
            "No sold listing has a readable price, so there are no figures of sold prices.");
    f.bins = PriceBins(soldPrices);
    f.soldPrices = SpreadOf(std::move(soldPrices));
    formatSplit();
}

// Sold auctions are the listings that sold with bids and without the Buy It
// Now mark; every other sale was at a fixed price (Buy It Now or an accepted
// Best Offer).
void Summarizer::formatSplit() {
    CompletedFigures &f = summary_.completed;
    if (f.sold == 0)
        return;
    if (columns_.bids < 0 || columns_.bin < 0) {
        summary_.problems << QStringLiteral(
            "The split by format needs the \"Bids\" and \"BIN\" columns, so it was not computed.");
        return;
    }
    QList<double> auctionPrices;
    QList<double> fixedPrices;
    qint64 auctionBids = 0;
    int auctions = 0;
    for (const RowRead &row : rows_) {
        if (row.state != SoldState::Sold)
            continue;
        const bool auction = !row.binMark && row.bids.value_or(0) > 0;
        if (auction) {
            ++auctions;
            auctionBids += *row.bids;
        }
        if (priceCounts(row))
            (auction ? auctionPrices : fixedPrices).append(row.price.value);
    }
    if (auctions > 0)
        f.averageAuctionBids = double(auctionBids) / auctions;
    f.auctionPrices = SpreadOf(std::move(auctionPrices));
    f.fixedPrices = SpreadOf(std::move(fixedPrices));
}

void Summarizer::currentFigures() {
    CurrentFigures &f = summary_.current;
    f.listings = int(rows_.size());
    QList<double> asking;
    QList<double> bids;
    for (const RowRead &row : rows_) {
        if (priceCounts(row))
            asking.append(row.price.value);
        if (row.bids.value_or(0) > 0) {
            ++f.withBids;
            bids.append(double(*row.bids));
        }
    }
    if (asking.isEmpty())
        summary_.problems << QStringLiteral(
            "No listing has a readable price, so there are no figures of asking prices.");
    if (columns_.bids >= 0 && bids.isEmpty())
        summary_.problems << QStringLiteral("No listing has bids, so there are no bid figures.");
    f.askingPrices = SpreadOf(std::move(asking));
    f.bids = SpreadOf(std::move(bids));
    columnTotal(columns_.sold, QStringLiteral("Sold"), f.soldTotal);
    columnTotal(columns_.watchers, QStringLiteral("Watchers"), f.watchersTotal);
}

void Summarizer::columnTotal(int column, const QString &caption, std::optional<qint64> &total) {
    if (column < 0) {
        summary_.problems << QStringLiteral("The table has no \"") + caption +
                                 QStringLiteral("\" column (searches and files made before it "
                                                "existed), so it has no total.");
        return;
    }
    qint64 sum = 0;
    QStringList unreadable;
    for (const RowRead &row : rows_) {
        const QString cell = Trimmed(table_.cell(column, row.number));
        if (cell.isEmpty() || cell == QLatin1String("-"))
            continue;
        if (const std::optional<qint64> count = CountOf(cell))
            sum += *count;
        else
            unreadable << name(row);
    }
    total = sum;
    if (!unreadable.isEmpty())
        summary_.problems << Counted(unreadable.size(), QStringLiteral("cell"),
                                     QStringLiteral("cells")) +
                                 QStringLiteral(" of the \"") + caption +
                                 QStringLiteral("\" column could not be read and left out of "
                                                "its total: ") +
                                 NamedList(unreadable);
}

// 1, 2, 2.5 or 5 times a power of ten, the smallest not below `raw`.
double RoundWidth(double raw) {
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double step : {1.0, 2.0, 2.5, 5.0}) {
        if (step * power >= raw * (1 - 1e-9))
            return step * power;
    }
    return 10 * power;
}

QLocale FigureLocale() {
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

QString CountText(qint64 count) {
    return FigureLocale().toString(count);
}

QString PercentText(int part, int whole) {
    return FigureLocale().toString(100.0 * part / whole, 'f', 1) + QStringLiteral("% (") +
           CountText(part) + QStringLiteral(" of ") + CountText(whole) + QStringLiteral(")");
}

void AddLine(QList<SummaryLine> &lines, const QString &label, const QString &value) {
    lines.append({label, value, false});
}

void AddHeading(QList<SummaryLine> &lines, const QString &heading) {
    lines.append({heading, QString(), true});
}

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

QString BinLabel(const QString &currency, const PriceBin &bin, bool last) {
    return MoneyText(currency, bin.low) +
           (last ? QStringLiteral(" to ") : QStringLiteral(" to under ")) +
           MoneyText(currency, bin.high);
}

void CompletedLines(QList<SummaryLine> &lines, const SearchSummary &s) {
    const CompletedFigures &f = s.completed;
    AddHeading(lines, QStringLiteral("Completed listings"));
    AddLine(lines, QStringLiteral("Listings"), CountText(f.listings));
    AddLine(lines, QStringLiteral("Sold"), CountText(f.sold));
    AddLine(lines, QStringLiteral("Unsold"), CountText(f.unsold));
    if (f.sold + f.unsold > 0)
        AddLine(lines, QStringLiteral("Sell-through"), PercentText(f.sold, f.sold + f.unsold));
    if (f.soldPrices.count > 0) {
        AddHeading(lines, QStringLiteral("Sold prices (") + CountText(f.soldPrices.count) +
                              QStringLiteral(")"));
        AddSpread(lines, s.currency, f.soldPrices, true);
    }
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
        if (&format.spread == &f.auctionPrices && f.averageAuctionBids)
            AddLine(lines, QStringLiteral("Average bids"),
                    FigureLocale().toString(*f.averageAuctionBids, 'f', 1));
    }
    if (!f.bins.isEmpty()) {
        AddHeading(lines, QStringLiteral("Sold prices by range"));
        for (int i = 0; i < f.bins.size(); ++i)
            AddLine(lines, BinLabel(s.currency, f.bins[i], i == f.bins.size() - 1),
                    CountText(f.bins[i].count));
    }
}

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
    if (f.bids.count > 0) {
        AddHeading(lines, QStringLiteral("Bids of the listings with bids"));
        AddLine(lines, QStringLiteral("Median"), FigureLocale().toString(f.bids.median, 'g', 6));
        AddLine(lines, QStringLiteral("Highest"), CountText(qint64(f.bids.highest)));
    }
}
} // namespace

double QuantileOfSorted(const QList<double> &sorted, double p) {
    const double position = (sorted.size() - 1) * p;
    const qsizetype below = qsizetype(std::floor(position));
    const double fraction = position - below;
    if (below + 1 >= sorted.size())
        return sorted[below];
    return sorted[below] + fraction * (sorted[below + 1] - sorted[below]);
}

Spread SpreadOf(QList<double> values) {
    Spread spread;
    spread.count = int(values.size());
    if (values.isEmpty())
        return spread;
    std::sort(values.begin(), values.end());
    double sum = 0;
    for (const double value : values)
        sum += value;
    spread.lowest = values.constFirst();
    spread.highest = values.constLast();
    spread.lowerQuartile = QuantileOfSorted(values, 0.25);
    spread.median = QuantileOfSorted(values, 0.5);
    spread.upperQuartile = QuantileOfSorted(values, 0.75);
    spread.mean = sum / values.size();
    return spread;
}

PriceRead ReadPrice(const QString &cell) {
    // Most cells are a price in the one font tag of its colour: read inside it.
    QStringView text = TrimView(cell);
    static const QString fontEnd = QStringLiteral("</font>");
    if (text.startsWith(QLatin1String("<font")) && text.endsWith(fontEnd)) {
        const qsizetype inside = text.indexOf(u'>') + 1;
        text = text.mid(inside, text.size() - inside - fontEnd.size());
    }
    QString shown;
    if (text.contains(u'<') || text.contains(u'&')) {
        shown = ShownText(cell);
        text = TrimView(shown);
    }
    // Every site's forms: "EUR 1.234,56", "12,50 zł", "$5.99 to $14.99".
    const PriceText price = ReadPriceText(text);
    PriceRead read;
    if (!price.ok || price.high > MaxAmount)
        return read;
    read.ok = true;
    read.range = price.range;
    read.currency = price.currency;
    read.value = price.value;
    return read;
}

QList<PriceBin> PriceBins(const QList<double> &values) {
    if (values.isEmpty())
        return {};
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    constexpr int TargetBins = 8;
    const double spanned = *high - *low;
    // One price alone gets a bin about a tenth of it wide.
    const double width = RoundWidth(spanned > 0 ? spanned / TargetBins : qMax(*high, 1.0) / 10);
    const double start = std::floor(*low / width + 1e-9) * width;
    const int count = qMax(1, int(std::floor((*high - start) / width + 1e-9)) + 1);
    QList<PriceBin> bins;
    for (int i = 0; i < count; ++i)
        bins.append({start + i * width, start + (i + 1) * width, 0});
    for (const double value : values) {
        const int index = std::clamp(int(std::floor((value - start) / width + 1e-9)), 0, count - 1);
        ++bins[index].count;
    }
    return bins;
}

SearchSummary SummarizeTable(const Grid &table) {
    return Summarizer(table).run();
}

QString MoneyText(const QString &currency, double amount) {
    return currency + FigureLocale().toString(amount, 'f', 2);
}

QList<SummaryLine> SummaryLines(const SearchSummary &summary) {
    QList<SummaryLine> lines;
    if (summary.kind == SummaryKind::Completed && summary.completed.listings > 0)
        CompletedLines(lines, summary);
    else if (summary.kind == SummaryKind::Current && summary.current.listings > 0)
        CurrentLines(lines, summary);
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

void FillSummaryGrid(Grid &grid, const SearchSummary &summary) {
    QList<QStringList> rows{SummaryCaptions()};
    for (const SummaryLine &line : SummaryLines(summary))
        rows.append({line.label, line.value});
    grid.setTable(2, rows);
}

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

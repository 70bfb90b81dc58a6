/*
 * Tests the result filter on hot-items tables built in memory. It covers ValidateFilterOptions and
 * the order of its messages, the search text from TitleCondition, and how TimeLimitMinutes and
 * FilterTimeMinutes turn time-left and end-date cells into minutes. Full runs of ExecuteFilter and
 * UndoFilter are tested too. A run takes the table, an undo grid, a working grid, the status
 * panels, the options, a dialog sink and the current time. It either rewrites the table to the
 * kept rows, saving the earlier table for UndoFilter, or refuses with one message and changes
 * nothing. BuildFilterGrid, which builds the working copy the conditions compare, is checked on
 * its own at the end.
 */
#include "analysis/result_filter.h"
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "search/current_listings_parser.h"
#include "search/hot_table.h"
#include "support/scripted_dialogs.h"
#include "tables/grid.h"

#include <QtTest>

namespace {
// The message shown, as a warning, when the table has no data rows.
const QString EmptyTableText = "Table is empty, please select a category to filter.";
// Fixed current time: end dates without a year are counted from its midnight, and full end dates
// from this moment.
const QDateTime Now(QDate(2026, 3, 10), QTime(12, 0));

// Title cells are links, so the filter has to read the title inside the markup.
QString Link(const QString &title) {
    return "<a href=\"http://www.ebay.com/itm/1\">" + title + "</a>";
}

// bids, price, bin, ship, time, title; the item number is made from the row.
struct Row {
    QString bids, price, bin, ship, time, title;
};

// A current-listings table of nine columns: the rows' sold and watchers cells
// follow in `demand`, two per row.
void FillCurrent(Grid &table, const QList<Row> &rows, const QStringList &demand) {
    // SetHotGrid lays down the current-listings captions; demand.value returns an empty string
    // past the list's end, so a short list leaves sold and watchers blank.
    StatusPanels status(HotPanelCount);
    SetHotGrid(table, status, ListingKind::Current);
    int item = 100;
    for (int i = 0; i < rows.size(); ++i) {
        const Row &r = rows[i];
        table.appendDataRow({r.bids, QString::number(++item), r.price, r.bin, r.ship, r.time,
                             Link(r.title), demand.value(2 * i), demand.value(2 * i + 1)});
    }
}

// One seven-cell row per listing under the captions of the given kind, completed by default; item
// numbers run from 101.
void Fill(Grid &table, const QList<Row> &rows, ListingKind kind = ListingKind::Completed) {
    StatusPanels status(HotPanelCount);
    SetHotGrid(table, status, kind);
    int item = 100;
    for (const Row &r : rows) {
        table.appendDataRow(
            {r.bids, QString::number(++item), r.price, r.bin, r.ship, r.time, Link(r.title)});
    }
}

// A checked number row with the given comparison and value text.
NumberFilter Number(FilterComparison comparison, const QString &value) {
    NumberFilter filter;
    filter.checked = true;
    filter.comparison = comparison;
    filter.value = value;
    return filter;
}

// Options with only the title row checked.
FilterOptions Title(TitleMatch match, const QString &text, bool caseSensitive = false) {
    FilterOptions options;
    options.titleChecked = true;
    options.titleMatch = match;
    options.titleText = text;
    options.caseSensitive = caseSensitive;
    return options;
}

// Item numbers below the captions, or an empty list when the table has no data, so a no-match run
// compares equal to an empty expectation.
QStringList Items(const Grid &table) {
    return table.hasData() ? table.column(ColItem).mid(1) : QStringList();
}
} // namespace

Q_DECLARE_METATYPE(FilterOptions)

class TestResultFilter : public QObject {
    Q_OBJECT
private slots:
    void validation_data();
    void validation();
    void titleCondition_data();
    void titleCondition();
    void timeLimitMinutes_data();
    void timeLimitMinutes();
    void timeCells_data();
    void timeCells();
    void siteEndDatesInAnyLocale_data();
    void siteEndDatesInAnyLocale();
    void localDateTimeCellsInTwoLocales_data();
    void localDateTimeCellsInTwoLocales();
    void filterKeepsRows_data();
    void filterKeepsRows();
    void rowsKeepTheirFullContentAndOrder();
    void noMatchEmptiesTableAndUndoRestores();
    void twoRunsThenUndoRestoresFirstResult();
    void refusedRunChangesNothing_data();
    void refusedRunChangesNothing();
    void unconvertibleTimeIgnoredWithoutTimeRow();
    void filterDemand_data();
    void filterDemand();
    void workingCopyOfNineColumns();
};

// Each row gives options and the first message expected, or an empty string when the options pass.
void TestResultFilter::validation_data() {
    QTest::addColumn<FilterOptions>("options");
    QTest::addColumn<QString>("message");
    const auto G = FilterComparison::Greater;
    FilterOptions none;
    QTest::newRow("nothing checked")
        << none << "Please select at least one checkbox in the filter options.";
    FilterOptions o;
    // With bids and price both empty, bids is named; empty values are reported in the order bids,
    // price, BIN, shipping, title.
    o.bids = Number(G, "");
    o.price = Number(G, "");
    o.titleChecked = true;
    QTest::newRow("bids empty first") << o << "Please enter a value for Bids.";
    // An invalid bids value is not reported first: every empty-value check runs before any value
    // is parsed, so the empty price wins.
    o.bids = Number(G, "x");
    QTest::newRow("empty price before invalid bids") << o << "Please enter a value for Price.";
    o.price = Number(G, "1");
    o.bin = Number(G, "");
    QTest::newRow("bin empty") << o << "Please enter a value for Buy It Now (BIN) Price.";
    o.bin = Number(G, "1");
    o.ship = Number(G, "");
    QTest::newRow("ship empty") << o << "Please enter a value for Shipping price.";
    o.ship = Number(G, "1");
    // The missing title keyword is also an emptiness check, so it comes before the bids parse
    // error.
    QTest::newRow("title empty before invalid bids")
        << o << "Please enter enter at least one keyword to filter by title.";
    o.titleText = "lamp";
    const QString bidsInvalid = "Oops, you entered an invalid entry for Bids.\r\n"
                                "Please enter a whole number of bids, for example: 5.";
    // With the title filled in, bids "x" is now the first fault.
    QTest::newRow("bids invalid") << o << bidsInvalid;
    // Bids are counted: a fraction is no number of bids.
    o.bids = Number(G, "4.5");
    QTest::newRow("bids not whole") << o << bidsInvalid;
    o.bids = Number(G, "5");
    // Amounts as the sites write prices are read ("$5", "5,5"); the message
    // of what is none shows the forms.
    const QString amountHint =
        "\r\nPlease enter an amount, for example: 25, 25.50, $25 or 25,00 \u20ac.";
    // Refused amounts: a blank, a number too large for a double, words, a lone point or sign, a
    // range, trailing words and a doubled minus.
    const QStringList bad = {" ", "1e400", "abc", ".", "$", "$5 to $9", "5 each", "--5"};
    for (const QString &value : bad) {
        // Each copy changes only the price, so the other rows stay valid and the price message is
        // the one shown.
        FilterOptions p = o;
        p.price = Number(G, value);
        QTest::newRow(qPrintable("price invalid '" + value + "'"))
            << p << "Oops, you entered an invalid entry for Price." + amountHint;
    }
    FilterOptions b = o;
    b.bin = Number(G, "1,5 pounds");
    QTest::newRow("bin invalid")
        << b << "Oops, you entered an invalid entry for the Buy It Now (BIN) price." + amountHint;
    FilterOptions s = o;
    // The shipping message gives its own example amounts.
    s.ship = Number(G, "free");
    QTest::newRow("ship invalid")
        << s
        << "Oops, you entered an invalid entry for Shipping price.\r\nPlease enter an "
           "amount, for example: 5, 4.99, $4.99 or 4,99 \u20ac.";
    // Accepted forms: leading or trailing blanks, signs, exponent form, a currency sign or code
    // before or after, and a decimal comma.
    const QStringList good = {"5",  "  5", "-0", "4.95",   "1e3",         "+2",
                              "$5", "5,5", "5 ", "EUR 25", "25,00 \u20ac"};
    for (const QString &value : good) {
        FilterOptions p = o;
        p.price = Number(G, value);
        QTest::newRow(qPrintable("valid '" + value + "'")) << p << QString();
    }
    FilterOptions timeOnly;
    // A time row alone counts as a choice and passes with no message.
    timeOnly.time = Number(FilterComparison::Less, "60");
    QTest::newRow("time needs no check") << timeOnly << QString();

    // Sold and watchers are checked as bids are: counted, whole numbers.
    FilterOptions d;
    // Sold alone counts as a checked row, and its empty value is reported.
    d.sold = Number(G, "");
    QTest::newRow("sold alone is a choice, empty") << d << "Please enter a value for Sold.";
    // Empty-before-invalid holds for the demand rows too: the empty watchers value outranks the
    // invalid sold value.
    d.sold = Number(G, "x");
    d.watchers = Number(G, "");
    QTest::newRow("empty watchers before invalid sold")
        << d << "Please enter a value for Watchers.";
    d.watchers = Number(G, "2");
    const QString soldInvalid = "Oops, you entered an invalid entry for Sold.\r\n"
                                "Please enter a whole number sold, for example: 5.";
    QTest::newRow("sold invalid") << d << soldInvalid;
    // 2.5 sold is not a whole number.
    d.sold = Number(G, "2.5");
    QTest::newRow("sold not whole") << d << soldInvalid;
    d.sold = Number(G, "3");
    // A comma value is refused for watchers, as it is for bids.
    d.watchers = Number(G, "1,5");
    QTest::newRow("watchers invalid") << d
                                      << "Oops, you entered an invalid entry for Watchers.\r\n"
                                         "Please enter a whole number of watchers, for example: 5.";
    d.watchers = Number(G, "15");
    QTest::newRow("sold and watchers valid") << d << QString();
}

void TestResultFilter::validation() {
    QFETCH(FilterOptions, options);
    QFETCH(QString, message);
    QCOMPARE(ValidateFilterOptions(options), message);
}

void TestResultFilter::titleCondition_data() {
    QTest::addColumn<int>("match");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("condition");
    // Any words are joined with ^ and all words with &, each word wrapped in asterisks.
    QTest::newRow("any") << int(TitleMatch::AnyWords) << "red box"
                         << "*red* ^ *box*";
    QTest::newRow("all") << int(TitleMatch::AllWords) << "red box"
                         << "*red* & *box*";
    // Quoted, so that the condition keeps the blank between the words.
    QTest::newRow("exact") << int(TitleMatch::ExactMatch) << "red box"
                           << "*\"red box\"*";
    // Quotes in the text are dropped and the doubled blank closes up before the phrase is quoted
    // again.
    QTest::newRow("exact quotes removed") << int(TitleMatch::ExactMatch) << "\"red  box\""
                                          << "*\"red box\"*";
    QTest::newRow("any quotes removed") << int(TitleMatch::AnyWords) << "\"red box"
                                        << "*red* ^ *box*";
    QTest::newRow("trimmed") << int(TitleMatch::AnyWords) << "  lamp \t"
                             << "*lamp*";
    // The characters *, ?, ^, <, >, & and ; are removed without leaving a blank, so "r*e?d"
    // becomes "red" and "<b>o&x;" becomes "box".
    QTest::newRow("special removed") << int(TitleMatch::AllWords) << "r*e?d^ <b>o&x;"
                                     << "*red* & *box*";
    // A removed character between blanks must not leave an empty word.
    QTest::newRow("removed char alone") << int(TitleMatch::AnyWords) << "red & box"
                                        << "*red* ^ *box*";
    QTest::newRow("repeated blanks") << int(TitleMatch::AnyWords) << "red   box"
                                     << "*red* ^ *box*";
}

void TestResultFilter::titleCondition() {
    QFETCH(int, match);
    QFETCH(QString, text);
    QFETCH(QString, condition);
    QCOMPARE(TitleCondition(TitleMatch(match), text), condition);
}

void TestResultFilter::timeLimitMinutes_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("minutes");
    // Each choice converts to minutes: 1 hour is 60, 2 days are 2 × 1440 = 2880, and 60 days are
    // 86400.
    QTest::newRow("5 mins") << "5 mins"
                            << "5";
    QTest::newRow("1 hour") << "1 hour"
                            << "60";
    QTest::newRow("5 hours") << "5 hours"
                             << "300";
    QTest::newRow("2 days") << "2 days"
                            << "2880";
    QTest::newRow("60 days") << "60 days"
                             << "86400";
}

void TestResultFilter::timeLimitMinutes() {
    QFETCH(QString, item);
    QFETCH(QString, minutes);
    QCOMPARE(TimeLimitMinutes(item), minutes);
    // The choice must also be one of the listed items, so the two functions stay in step.
    QVERIFY(TimeLimitItems().contains(item));
}

void TestResultFilter::timeCells_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("minutes");
    // Time left adds up its parts: 1d 2h 3m is 1440 + 120 + 3 = 1563; leading zeros change
    // nothing, so 05h 07m is 307.
    QTest::newRow("time left") << "1d 2h 3m"
                               << "1563";
    QTest::newRow("time left zeros") << "05h 07m"
                                     << "307";
    // Seconds alone give 0 minutes.
    QTest::newRow("seconds only") << "45s"
                                  << "0";
    // End-date form: minutes between that time and today 00:00.
    QTest::newRow("end date month first") << "mar-10 14:30"
                                          << "870";
    // Day first, with a dash for the colon: 11 March 00:10 is one day and ten minutes after
    // today's midnight, 1440 + 10 = 1450.
    QTest::newRow("end date day first") << "11-Mar 00-10"
                                        << "1450";
    // The German, French, Italian and Chinese forms of 10 March 14:30 all read as 14 × 60 + 30 =
    // 870.
    QTest::newRow("German end date") << QString::fromUtf8("10. März 14:30") << "870";
    QTest::newRow("French end date") << "10 mars 14h30"
                                     << "870";
    QTest::newRow("Italian end date") << "10 mar, 14:30"
                                      << "870";
    QTest::newRow("Chinese end date") << QString::fromUtf8("3月10日 14:30") << "870";
    // An empty result means no minutes; this holds for a dash, "not given", an unknown month, an
    // impossible date and an empty cell.
    QTest::newRow("dash") << "-"
                          << "";
    QTest::newRow("not given") << "not given"
                               << "";
    QTest::newRow("bad month") << "foo-10 14:30"
                               << "";
    QTest::newRow("no such date") << "feb-30 10:00"
                                  << "";
    QTest::newRow("empty") << ""
                           << "";
    // A date of a form no site writes is no time left.
    QTest::newRow("slashes, no date") << "12/31/2030/4 pm"
                                      << "";
}

// End dates as the four sites write them read the same whatever the user's
// locale; a date that reads two ways fails the time condition.
void TestResultFilter::siteEndDatesInAnyLocale_data() {
    // Every full date is run under six locales, C included; the results count from Now.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("minutes");
    const QStringList locales = {"C", "en_US", "en_GB", "en_AU", "de_DE", "fr_FR"};
    // 31 December 2030 22:22:10 is 2530702 minutes after Now in each written form; that day's
    // midnight is 22 × 60 + 22 = 1342 minutes earlier, so seconds are dropped.
    const QList<QPair<QString, QString>> cells = {
        {"12/31/2030 10:22:10 PM", "2530702"}, // United States
        {"31/12/2030 22:22:10", "2530702"},    // United Kingdom, Australia
        {"31/12/2030 10:22:10 pm", "2530702"}, // Australia
        {"2030-12-31 22:22:10", "2530702"},    // Canada
        {"12/31/2030", "2529360"},             // midnight
        {"2026-03-10 13:30", "90"},
        {"13/13/2030 10:22:10 PM", ""},
    };
    // A date ninety minutes after Now reads as 90, and month 13 gives no minutes in any locale.
    for (const QString &locale : locales) {
        for (const auto &[cell, minutes] : cells)
            QTest::newRow(qPrintable(locale + ": " + cell)) << locale << cell << minutes;
    }
    // Day and month both possible: only the user's own format may decide.
    QTest::newRow("C: ambiguous") << "C"
                                  << "01/02/2031 10:00:00 AM"
                                  << "";
    // Under de_DE the ambiguous date also gives no minutes.
    QTest::newRow("de_DE: ambiguous") << "de_DE"
                                      << "01/02/2031 10:00:00 AM"
                                      << "";
}

void TestResultFilter::siteEndDatesInAnyLocale() {
    QFETCH(QString, locale);
    QFETCH(QString, cell);
    QFETCH(QString, minutes);
    // The locale is passed in rather than set as the default.
    QCOMPARE(FilterTimeMinutes(cell, Now, QLocale(locale)), minutes);
}

void TestResultFilter::timeCells() {
    QFETCH(QString, cell);
    QFETCH(QString, minutes);
    QCOMPARE(FilterTimeMinutes(cell, Now), minutes);
}

void TestResultFilter::localDateTimeCellsInTwoLocales_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("en_US") << "en_US";
    QTest::newRow("de_DE") << "de_DE";
}

// The current-listings parser writes end times in the user's format; the
// filter turns them into the minutes left.
void TestResultFilter::localDateTimeCellsInTwoLocales() {
    QFETCH(QString, locale);
    // The default locale is saved here, changed for LocalDateTimeFormat and the filter, and
    // restored at the end.
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    // Whole seconds, as the cells hold them.
    QDateTime now = QDateTime::currentDateTime();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    const LocalDateTimeFormat format;
    // End times half an hour ahead, three hours ahead and a day past; a past end time counts as 0
    // minutes left.
    const QString inHalfAnHour = format.text(now.addSecs(30 * 60));
    const QString inThreeHours = format.text(now.addSecs(3 * 3600));
    const QString yesterday = format.text(now.addDays(-1));
    QCOMPARE(FilterTimeMinutes(inHalfAnHour, now), QString("30"));
    QCOMPARE(FilterTimeMinutes(inThreeHours, now), QString("180"));
    QCOMPARE(FilterTimeMinutes(yesterday, now), QString("0"));

    Grid table;
    Fill(table,
         {{"1", "$1", "-", "-", inHalfAnHour, "a"},
          {"2", "$1", "-", "-", inThreeHours, "b"},
          {"3", "$1", "-", "-", "-", "c"}},
         ListingKind::Current);
    Grid undo, work;
    StatusPanels status(HotPanelCount);
    ScriptedDialogs dialogs;
    FilterOptions options;
    // Under the one-hour limit only 101, at 30 minutes, stays; 102 at 180 fails, and 103's "-"
    // gives no minutes and fails.
    options.time = Number(FilterComparison::Less, TimeLimitMinutes("1 hour"));
    QCOMPARE(ExecuteFilter(table, undo, work, status, options, dialogs, now),
             FilterOutcome::Filtered);
    QCOMPARE(Items(table), QStringList({"101"}));
    QLocale::setDefault(before);
}

// Each row gives a completed-listings table, options, and the items expected to stay.
void TestResultFilter::filterKeepsRows_data() {
    QTest::addColumn<QList<Row>>("rows");
    QTest::addColumn<FilterOptions>("options");
    QTest::addColumn<QStringList>("kept");
    const auto G = FilterComparison::Greater;
    const auto L = FilterComparison::Less;
    const auto E = FilterComparison::Equal;

    const QList<Row> bids = {{"4", "$1", "-", "-", "-", "a"},
                             {"5", "$1", "-", "-", "-", "b"},
                             {"6", "$1", "-", "-", "-", "c"},
                             {"12", "$1", "-", "-", "-", "d"}};
    FilterOptions o;
    // Comparisons are strict: bids greater than 5 drops the 5 and keeps 6 and 12.
    o.bids = Number(G, "5");
    QTest::newRow("bids > 5 drops 5") << bids << o << QStringList({"103", "104"});
    o.bids = Number(L, "5");
    QTest::newRow("bids < 5") << bids << o << QStringList({"101"});
    o.bids = Number(E, "12");
    QTest::newRow("bids = 12") << bids << o << QStringList({"104"});

    const QList<Row> prices = {
        {"1", "$5", "-", "-", "-", "a"},
        {"1", "$5.00", "-", "-", "-", "b"},
        {"1", "Free", "-", "-", "-", "c"},
        {"1", "<font color=\"#006600\">$1,234.50</font>", "-", "-", "-", "d"}};
    FilterOptions p;
    // Equal matches the amount as text: "5" keeps "$5" but not "$5.00", and "5.00" keeps only the
    // latter.
    p.price = Number(E, "5");
    QTest::newRow("price = as text 5") << prices << p << QStringList({"101"});
    p.price = Number(E, "5.00");
    QTest::newRow("price = as text 5.00") << prices << p << QStringList({"102"});
    // "Free" is read as 0, the only price under 1.
    p.price = Number(L, "1");
    QTest::newRow("free counts as 0") << prices << p << QStringList({"103"});
    // Every site's prices filter by amount; a range by its low end.
    const QList<Row> sitePrices = {
        {"1", "EUR 1.234,56", "-", "-", "-", "a"},
        {"1", "EUR 99,00", "-", "-", "-", "b"},
        {"1", "EUR 20,00 bis EUR 35,00", "-", "-", "-", "c"},
        {"1", QString::fromUtf8("1\u202f234,56\u00a0€"), "-", "-", "-", "d"},
        {"1", QString::fromUtf8("12,50 zł"), "-", "-", "-", "e"}};
    FilterOptions sp;
    // Above 100: 1234,56 with a dot or with a narrow no-break space for thousands; EUR 99,00 stays
    // under.
    sp.price = Number(G, "100");
    QTest::newRow("other sites' prices > 100") << sitePrices << sp << QStringList({"101", "104"});
    // Under 25: the range, by its low end 20,00, and 12,50; the range's high end of 35 does not
    // count.
    sp.price = Number(L, "25");
    QTest::newRow("other sites' prices < 25") << sitePrices << sp << QStringList({"103", "105"});
    // The font markup is stripped and the comma read as thousands, so $1,234.50 is above 1000.
    p.price = Number(G, "1000");
    QTest::newRow("markup and comma") << prices << p << QStringList({"104"});

    const QList<Row> others = {{"1", "$1", "$20.00", "+$4.95 shipping", "-", "a"},
                               {"1", "$1", "-", "Free shipping", "-", "b"},
                               {"1", "$1", "Buy It Now", "-", "-", "c"}};
    FilterOptions b;
    // BIN "$20.00" is over 10; "-" and "Buy It Now" are not.
    b.bin = Number(G, "10");
    QTest::newRow("bin > 10") << others << b << QStringList({"101"});
    FilterOptions s;
    // "Free shipping" and "-" fall under 1; "+$4.95 shipping" does not.
    s.ship = Number(L, "1");
    QTest::newRow("ship < 1") << others << s << QStringList({"102", "103"});

    const QList<Row> titles = {{"1", "$1", "-", "-", "-", "Big Red Lamp"},
                               {"1", "$1", "-", "-", "-", "Red wooden box"},
                               {"1", "$1", "-", "-", "-", "Red lamp"},
                               {"1", "$1", "-", "-", "-", "blue box"},
                               {"1", "$1", "-", "-", "-", "<b>Red</b> BOX"}};
    // With case ignored, every title holds red or box, the tagged one included.
    QTest::newRow("any words") << titles << Title(TitleMatch::AnyWords, "red box")
                               << QStringList({"101", "102", "103", "104", "105"});
    // Case-sensitive: only 102 and 104 hold a lowercase "red" or "box" as written.
    QTest::newRow("any words case")
        << titles << Title(TitleMatch::AnyWords, "red box", true) << QStringList({"102", "104"});
    // Both words, case ignored: "Red wooden box", and "<b>Red</b> BOX" once its tags are stripped.
    QTest::newRow("all words") << titles << Title(TitleMatch::AllWords, "red box")
                               << QStringList({"102", "105"});
    // Case-sensitive, "Red" and "box" both appear only in 102.
    QTest::newRow("all words case")
        << titles << Title(TitleMatch::AllWords, "Red box", true) << QStringList({"102"});
    // Several words match as one phrase, anywhere in the title.
    QTest::newRow("exact phrase") << titles << Title(TitleMatch::ExactMatch, "red lamp")
                                  << QStringList({"101", "103"});
    // The case-sensitive phrase "Red lamp" misses "Big Red Lamp" because of its capital L.
    QTest::newRow("exact phrase case")
        << titles << Title(TitleMatch::ExactMatch, "Red lamp", true) << QStringList({"103"});
    // Words in another order are no phrase, so nothing stays and the run ends in NoMatch.
    QTest::newRow("exact words in another order")
        << titles << Title(TitleMatch::ExactMatch, "lamp red") << QStringList();
    // With tags stripped, "<b>Red</b> BOX" holds the phrase; "Red wooden box" has a word between.
    QTest::newRow("exact markup between words")
        << titles << Title(TitleMatch::ExactMatch, "red box") << QStringList({"105"});
    QTest::newRow("exact quoted phrase")
        << titles << Title(TitleMatch::ExactMatch, "\"red lamp\"") << QStringList({"101", "103"});
    // Special characters are removed from the keywords before matching, so this row acts like "red
    // box" with all words.
    QTest::newRow("special chars no effect")
        << titles << Title(TitleMatch::AllWords, "*red* & <box>;") << QStringList({"102", "105"});
    // ? is removed, not used as a wildcard, so "lmp" is searched and found nowhere.
    QTest::newRow("question mark no wildcard")
        << titles << Title(TitleMatch::AnyWords, "l?mp") << QStringList();
    // Titles are matched as they show: escaped page text decoded.
    const QList<Row> escaped = {{"1", "$1", "-", "-", "-", "<a href=\"x\">Caf&eacute; table</a>"},
                                {"1", "$1", "-", "-", "-", "<a href=\"x\">Cafe chair</a>"},
                                {"1", "$1", "-", "-", "-", "<a href=\"x\">Lamp &lt;set&gt;</a>"}};
    // Entities in titles are decoded before matching, so this keyword finds only 101.
    QTest::newRow("escaped letters")
        << escaped << Title(TitleMatch::AnyWords, QString::fromUtf8("caf\xc3\xa9"))
        << QStringList({"101"});
    // Entity names vanish in decoding, so searching for them finds nothing.
    QTest::newRow("no entity names")
        << escaped << Title(TitleMatch::AnyWords, "lt eacute") << QStringList();

    const QList<Row> times = {{"1", "$1", "-", "-", "45m", "a"},
                              {"1", "$1", "-", "-", "2h 5m", "b"},
                              {"1", "$1", "-", "-", "-", "c"},
                              {"1", "$1", "-", "-", "not given", "d"},
                              {"1", "$1", "-", "-", "mar-10 00:30", "e"}};
    FilterOptions t;
    // Under 60: 45m, and "mar-10 00:30", which is 30 minutes after today's midnight; "-" and "not
    // given" give no minutes and fail.
    t.time = Number(L, "60");
    QTest::newRow("time < 1 hour") << times << t << QStringList({"101", "105"});
    // Over 60: only 2h 5m, which is 125 minutes.
    t.time = Number(G, "60");
    QTest::newRow("time > 1 hour") << times << t << QStringList({"102"});

    // All six rows together, for the last data row; a row stays only when every checked condition
    // holds.
    FilterOptions all;
    all.bids = Number(G, "0");
    all.price = Number(L, "100");
    all.bin = Number(L, "100");
    all.ship = Number(L, "10");
    all.time = Number(L, "300");
    all.titleChecked = true;
    all.titleText = "lamp";
    // A full date 45 minutes after Now, one years ahead, and one with month 13 that gives no
    // minutes.
    const QList<Row> endDates = {{"1", "$1", "-", "-", "2026-03-10 12:45:00", "a"},
                                 {"1", "$1", "-", "-", "12/31/2030 10:22:10 PM", "b"},
                                 {"1", "$1", "-", "-", "13/13/2026 10:00:00 AM", "c"}};
    FilterOptions e;
    e.time = Number(L, "60");
    QTest::newRow("site end date within the hour") << endDates << e << QStringList({"101"});
    e.time = Number(G, "60");
    QTest::newRow("site end date later") << endDates << e << QStringList({"102"});

    // Only 101 passes: 102 has no bids, 103's 6h is 360 minutes (over 300), and 104's title lacks
    // lamp.
    QTest::newRow("six rows") << QList<Row>{{"3", "$10", "$20", "$5", "1h", "Red Lamp"},
                                            {"0", "$10", "$20", "$5", "1h", "Lamp"},
                                            {"3", "$10", "$20", "$5", "6h", "Lamp"},
                                            {"3", "$10", "$20", "$5", "1h", "Box"}}
                              << all << QStringList({"101"});
}

// No dialog is expected, and an empty kept list must give NoMatch rather than Filtered.
void TestResultFilter::filterKeepsRows() {
    QFETCH(QList<Row>, rows);
    QFETCH(FilterOptions, options);
    QFETCH(QStringList, kept);
    Grid table, undo, work;
    Fill(table, rows);
    StatusPanels status(HotPanelCount);
    ScriptedDialogs dialogs;
    const FilterOutcome outcome = ExecuteFilter(table, undo, work, status, options, dialogs, Now);
    QCOMPARE(dialogs.texts(), QStringList());
    QCOMPARE(outcome, kept.isEmpty() ? FilterOutcome::NoMatch : FilterOutcome::Filtered);
    QCOMPARE(Items(table), kept);
}

void TestResultFilter::rowsKeepTheirFullContentAndOrder() {
    Grid table, undo, work;
    // Row 101 has markup in its price and an end-date time, to show that the table keeps its
    // original cells and not the working copy's values.
    Fill(table, {{"7", "<font color=\"#006600\">$5</font>", "-", "Free", "jun-03 14-22", "x"},
                 {"1", "$5", "-", "-", "-", "y"},
                 {"9", "$5", "-", "-", "-", "z"}});
    const QStringList first = table.row(1);
    const QStringList header = table.row(0);
    StatusPanels status(HotPanelCount);
    ScriptedDialogs dialogs;
    FilterOptions options;
    options.bids = Number(FilterComparison::Greater, "5");
    QCOMPARE(ExecuteFilter(table, undo, work, status, options, dialogs, Now),
             FilterOutcome::Filtered);
    // The captions plus the two rows with bids above 5.
    QCOMPARE(table.rows(), 3);
    QCOMPARE(table.row(0), header); // the completed-listings captions stay
    // The first kept row is unchanged, markup and time text included.
    QCOMPARE(table.row(1), first);
    QCOMPARE(table.cell(ColBids, 2), QString("9"));
    // The working copy is emptied after the run.
    QVERIFY(!work.hasData());
}

void TestResultFilter::noMatchEmptiesTableAndUndoRestores() {
    Grid table, undo, work;
    Fill(table, {{"1", "$5", "-", "-", "-", "a"}, {"2", "$5", "-", "-", "-", "b"}});
    Grid original;
    original.copyFrom(table);
    StatusPanels status(HotPanelCount);
    // The pages panel is filled so the test can see it cleared when no row matches.
    status.setText(HotPanelPages, "Total Pages Found: 1");
    ScriptedDialogs dialogs;
    QCOMPARE(
        ExecuteFilter(table, undo, work, status, Title(TitleMatch::AnyWords, "zzz"), dialogs, Now),
        FilterOutcome::NoMatch);
    // hasData() is false while rows() still reports two.
    QVERIFY(!table.hasData());
    QCOMPARE(table.rows(), 2);
    // The table's own captions: a completed-listings table stays one.
    QCOMPARE(table.row(0), original.row(0));
    QCOMPARE(table.row(0), HotHeaders(ListingKind::Completed));
    QCOMPARE(status.text(HotPanelPages), QString());
    // The undo grid holds the table as it was before the run, so every row comes back.
    UndoFilter(table, undo);
    QCOMPARE(table.rows(), original.rows());
    for (int r = 0; r < original.rows(); ++r)
        QCOMPARE(table.row(r), original.row(r));
}

void TestResultFilter::twoRunsThenUndoRestoresFirstResult() {
    Grid table, undo, work;
    Fill(table, {{"1", "$5", "-", "-", "-", "a"},
                 {"6", "$5", "-", "-", "-", "b"},
                 {"9", "$5", "-", "-", "-", "c"}});
    StatusPanels status(HotPanelCount);
    ScriptedDialogs dialogs;
    FilterOptions options;
    options.bids = Number(FilterComparison::Greater, "5");
    // The first run keeps 102 and 103; the second keeps only 103, with 9 bids.
    ExecuteFilter(table, undo, work, status, options, dialogs, Now);
    options.bids = Number(FilterComparison::Greater, "8");
    ExecuteFilter(table, undo, work, status, options, dialogs, Now);
    QCOMPARE(Items(table), QStringList({"103"}));
    // Undo goes back one run only, to the first run's result.
    UndoFilter(table, undo);
    QCOMPARE(Items(table), QStringList({"102", "103"}));
}

void TestResultFilter::refusedRunChangesNothing_data() {
    // Each row gives whether the table has no data rows, the options, the expected outcome as an
    // int, and the one message.
    QTest::addColumn<bool>("emptyTable");
    QTest::addColumn<FilterOptions>("options");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");
    FilterOptions bids;
    bids.bids = Number(FilterComparison::Greater, "5");
    QTest::newRow("empty table") << true << bids << int(FilterOutcome::EmptyTable)
                                 << EmptyTableText;
    QTest::newRow("nothing checked")
        << false << FilterOptions() << int(FilterOutcome::BadInput)
        << "Please select at least one checkbox in the filter options.";
    // Completed listings never have the demand columns: the message says so
    // (the seven-column tables here are completed-listings ones).
    FilterOptions sold;
    sold.sold = Number(FilterComparison::Greater, "5");
    QTest::newRow("sold on a completed table")
        << false << sold << int(FilterOutcome::BadInput)
        << "This table holds completed listings, which have no Sold column: eBay shows it for "
           "current listings only.";
    // The missing column is reported even with a valid bids row beside it.
    FilterOptions watchers = bids;
    watchers.watchers = Number(FilterComparison::Less, "5");
    QTest::newRow("watchers beside bids on a completed table")
        << false << watchers << int(FilterOutcome::BadInput)
        << "This table holds completed listings, which have no Watchers column: eBay shows it "
           "for current listings only.";
    // 5,5 is not a whole number of bids.
    bids.bids.value = "5,5";
    QTest::newRow("bad value") << false << bids << int(FilterOutcome::BadInput)
                               << "Oops, you entered an invalid entry for Bids.\r\nPlease enter "
                                  "a whole number of bids, for example: 5.";
}

void TestResultFilter::refusedRunChangesNothing() {
    QFETCH(bool, emptyTable);
    QFETCH(FilterOptions, options);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    Grid table, undo, work;
    // An empty list leaves a table of captions only.
    Fill(table, emptyTable ? QList<Row>() : QList<Row>{{"1", "$5", "-", "-", "-", "a"}});
    // A marker in the undo grid shows that a refused run does not save over it.
    undo.setCaptions({"untouched"});
    const QStringList before = table.column(ColItem);
    StatusPanels status(HotPanelCount);
    ScriptedDialogs dialogs;
    QCOMPARE(int(ExecuteFilter(table, undo, work, status, options, dialogs, Now)), outcome);
    QCOMPARE(dialogs.texts(), QStringList({message}));
    // An empty table gives a warning; every other refusal gives an error.
    QCOMPARE(dialogs.messages.first().icon,
             emptyTable ? ScriptedDialogs::Icon::Warning : ScriptedDialogs::Icon::Error);
    QCOMPARE(table.column(ColItem), before);
    QCOMPARE(undo.cell(0, 0), QString("untouched"));
}

// A time cell that cannot be converted stops nothing when the time row is off.
void TestResultFilter::unconvertibleTimeIgnoredWithoutTimeRow() {
    Grid table, undo, work;
    // Time cells that no form reads; with the time row off they must not block the run.
    Fill(table, {{"6", "$5", "-", "-", "feb-30 99:99", "a"},
                 {"7", "$5", "-", "-", "-", "b"},
                 {"1", "$5", "-", "-", "x-y", "c"}});
    StatusPanels status(HotPanelCount);
    ScriptedDialogs dialogs;
    FilterOptions options;
    options.bids = Number(FilterComparison::Greater, "5");
    QCOMPARE(ExecuteFilter(table, undo, work, status, options, dialogs, Now),
             FilterOutcome::Filtered);
    // Bids of 6 and 7 pass.
    QCOMPARE(Items(table), QStringList({"101", "102"}));
}

void TestResultFilter::filterDemand_data() {
    QTest::addColumn<FilterOptions>("options");
    QTest::addColumn<QStringList>("kept");
    const auto G = FilterComparison::Greater;
    const auto L = FilterComparison::Less;
    const auto E = FilterComparison::Equal;
    FilterOptions o;
    // Sold above 100: 1234 for 101 and 101 for 104.
    o.sold = Number(G, "100");
    QTest::newRow("sold > 100") << o << QStringList({"101", "104"});
    // Under 100: 3 and 0; 103's "-" is no number and fails.
    o.sold = Number(L, "100");
    QTest::newRow("sold < 100: no dash") << o << QStringList({"102", "105"});
    o.sold = Number(E, "0");
    QTest::newRow("sold = 0") << o << QStringList({"105"});
    FilterOptions w;
    // Under 10: 3 and 9; the dashes fail.
    w.watchers = Number(L, "10");
    QTest::newRow("watchers < 10: no dash") << w << QStringList({"101", "103"});
    w.watchers = Number(G, "10");
    QTest::newRow("watchers > 10") << w << QStringList({"105"});
    // With sold above 5 added, 105 has 56 watchers but 0 sold, so nothing stays.
    w.sold = Number(G, "5");
    QTest::newRow("sold and watchers") << w << QStringList();
    FilterOptions b;
    // Only 102 has bids; its 3 sold fails "more than 5" and passes "fewer than 5".
    b.bids = Number(G, "0");
    b.sold = Number(G, "5");
    QTest::newRow("bids and sold") << b << QStringList();
    b.sold = Number(L, "5");
    QTest::newRow("bids and few sold") << b << QStringList({"102"});
}

// "-" (the card showed no count) passes no condition on its column.
void TestResultFilter::filterDemand() {
    QFETCH(FilterOptions, options);
    QFETCH(QStringList, kept);
    Grid table, undo, work;
    // Sold and watchers per row: 101 has 1234 and 3, 102 has 3 and -, 103 has - and 9, 104 has 101
    // and -, and 105 has 0 and 56.
    FillCurrent(table,
                {{"0", "$1", "-", "-", "-", "a"},
                 {"2", "$1", "-", "-", "-", "b"},
                 {"0", "$1", "-", "-", "-", "c"},
                 {"0", "$1", "-", "-", "-", "d"},
                 {"0", "$1", "-", "-", "-", "e"}},
                {"1234", "3", "3", "-", "-", "9", "101", "-", "0", "56"});
    StatusPanels status(HotPanelCount);
    ScriptedDialogs dialogs;
    const FilterOutcome outcome = ExecuteFilter(table, undo, work, status, options, dialogs, Now);
    QCOMPARE(dialogs.texts(), QStringList());
    QCOMPARE(outcome, kept.isEmpty() ? FilterOutcome::NoMatch : FilterOutcome::Filtered);
    QCOMPARE(Items(table), kept);
    // The column count is not changed by the run.
    QCOMPARE(table.cols(), int(CurrentHotColumnCount));
}

// The working copy of a nine-column table: the time and the title are
// found where they stand, not at the end; a BIN "-" counts as 0 as it always
// did, a Sold or Watchers "-" as no number.
void TestResultFilter::workingCopyOfNineColumns() {
    Grid table, work;
    FillCurrent(table, {{"3", "$1,200.50", "-", "+$5.00", "45m", "<b>Red</b> lamp"}},
                {"1234", "-"});
    // Builds the working copy alone, with Now for reading the time cell.
    BuildFilterGrid(table, work, Now);
    QCOMPARE(work.cols(), int(CurrentHotColumnCount));
    QCOMPARE(work.row(0), table.row(0));
    // The price loses its sign and comma to give 1200.50, BIN "-" becomes 0, "+$5.00" becomes
    // 5.00, 45m becomes 45 minutes, the title loses its tags, sold stays 1234, and the watchers
    // "-" becomes empty.
    QCOMPARE(work.row(1).mid(0, 9),
             QStringList({"3", "101", "1200.50", "0", "5.00", "45", "Red lamp", "1234", ""}));
    // The market columns are checked on the table itself; their working cells
    // are numbers like every column past the title's.
    QCOMPARE(work.row(1).mid(9), QStringList(CurrentHotColumnCount - 9, "0"));
}

QTEST_GUILESS_MAIN(TestResultFilter)
#include "test_result_filter.moc"

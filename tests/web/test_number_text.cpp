/*
 * Pins down how text from listing cells turns into numbers. It covers strict validation of whole
 * and floating text, lenient reading of the first amount in prices written with any site's
 * grouping marks, blanks and currency placement, and the split of a price into currency, low end
 * and high end. It also covers the two orderings used to compare cells. Each slot pairs a _data
 * table with a check that fetches its columns. The amounts slot compares values with ==, so each
 * expected value is the double nearest the written decimal.
 */
#include "web/number_text.h"
#include "web/text_helpers.h"

#include <QtTest>

#include <climits>
#include <limits>

class TestNumberText : public QObject {
    Q_OBJECT
private slots:
    // Valid text may start with blanks but not end with them, and an optional sign comes first.
    // "integer" takes decimal, or hex after $, x, X, 0x or 0X, and must fit a 32-bit int. "float"
    // takes decimal with an optional point and exponent. An unknown kind such as "number" is
    // refused.
    void isValidNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("valid");
        QTest::newRow("trailing space") << "12 "
                                        << "integer" << false;
        QTest::newRow("leading spaces") << " 12"
                                        << "integer" << true;
        QTest::newRow("plus sign") << "+7"
                                   << "integer" << true;
        QTest::newRow("sign alone") << "-"
                                    << "integer" << false;
        QTest::newRow("empty integer") << ""
                                       << "integer" << false;
        // The bounds of int: 2147483647 and -2147483648 pass, and one beyond either fails.
        QTest::newRow("largest") << "2147483647"
                                 << "integer" << true;
        QTest::newRow("smallest") << "-2147483648"
                                  << "integer" << true;
        QTest::newRow("too large") << "2147483648"
                                   << "integer" << false;
        QTest::newRow("too small") << "-2147483649"
                                   << "integer" << false;
        // Twenty digits lie beyond 64 bits as well, and the text must still be refused.
        QTest::newRow("far too large") << "99999999999999999999"
                                       << "integer" << false;
        QTest::newRow("hex $") << "$1F"
                               << "integer" << true;
        QTest::newRow("hex x") << "x1f"
                               << "integer" << true;
        QTest::newRow("hex X") << "X1F"
                               << "integer" << true;
        QTest::newRow("hex 0x") << "0x7FFFFFFF"
                                << "integer" << true;
        // Hex shares the signed range: 0x80000000 is one too many, yet with a minus sign it is
        // INT_MIN.
        QTest::newRow("hex 0X negative") << "-0X80000000"
                                         << "integer" << true;
        QTest::newRow("hex out of range") << "0x80000000"
                                          << "integer" << false;
        QTest::newRow("hex prefix alone") << "0x"
                                          << "integer" << false;
        QTest::newRow("bad hex digit") << "$1G"
                                       << "integer" << false;
        // Hex digits need a prefix.
        QTest::newRow("hex letter in decimal") << "1f"
                                               << "integer" << false;
        QTest::newRow("decimal point") << "1.5"
                                       << "integer" << false;
        // Only ASCII digits count.
        QTest::newRow("non-ASCII digits")
            << QString::fromUtf8("\xd9\xa1\xd9\xa2") << "integer" << false;
        // The float kind takes only a point as the decimal mark.
        QTest::newRow("comma") << "1,5"
                               << "float" << false;
        QTest::newRow("fraction") << "1.5"
                                  << "float" << true;
        QTest::newRow("whole float") << "15"
                                     << "float" << true;
        QTest::newRow("exponent") << "-1.5e-3"
                                  << "float" << true;
        QTest::newRow("leading spaces float") << "  2.5"
                                              << "float" << true;
        QTest::newRow("trailing space float") << "2.5 "
                                              << "float" << false;
        QTest::newRow("lone point") << "."
                                    << "float" << false;
        // A point may stand at either end of the digits, but some digit is needed: "5." and ".5"
        // pass, "." does not.
        QTest::newRow("ends in point") << "5."
                                       << "float" << true;
        QTest::newRow("starts with point") << ".5"
                                           << "float" << true;
        // An exponent needs digits after the e and a mantissa before it.
        QTest::newRow("exponent without digits") << "1e"
                                                 << "float" << false;
        QTest::newRow("exponent alone") << "e5"
                                        << "float" << false;
        QTest::newRow("two points") << "1.2.3"
                                    << "float" << false;
        // 1e999 lies beyond any finite double, so it is refused.
        QTest::newRow("overflow") << "1e999"
                                  << "float" << false;
        QTest::newRow("empty float") << ""
                                     << "float" << false;
        QTest::newRow("unknown kind") << "1"
                                      << "number" << false;
    }
    void isValidNumber() {
        QFETCH(QString, text);
        QFETCH(QString, kind);
        QFETCH(bool, valid);
        QCOMPARE(IsValidNumber(text, kind), valid);
    }

    // Leading zeros are decimal, not octal, so "-007" is -7. "$1F" is 1×16+15 = 31, and the sign
    // applies to hex: "-0x10" is -16.
    void parseWholeNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("decimal") << "  +42" << 42;
        QTest::newRow("leading zeros") << "-007" << -7;
        QTest::newRow("hex") << "$1F" << 31;
        QTest::newRow("negative hex") << "-0x10" << -16;
        QTest::newRow("smallest") << "-2147483648" << INT_MIN;
        QTest::newRow("largest hex") << "x7fffffff" << INT_MAX;
    }
    void parseWholeNumber() {
        QFETCH(QString, text);
        QFETCH(int, value);
        int parsed = 0;
        QVERIFY(ParseWholeNumber(text, &parsed));
        QCOMPARE(parsed, value);
    }

    // NumberValue gives -1.0 when there is no number, so the 0 read from "0 bids" stays distinct.
    // KeepDigits keeps digits and points, and gives "0" when nothing is left.
    void numbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("digits");
        QTest::newRow("price") << "US $1,234.50" << 1234.5 << "1234.50";
        QTest::newRow("no number") << "Free" << -1.0 << "0";
        // "1.2.3" is no number for NumberValue, but KeepDigits keeps all of its marks.
        QTest::newRow("two points") << "1.2.3" << -1.0 << "1.2.3";
        QTest::newRow("shipping") << "$4.95" << 4.95 << "4.95";
        // Markup is removed before the value is read, so "size=2" drops out; KeepDigits works on
        // the raw text and keeps that 2, giving "27".
        QTest::newRow("markup stripped for the value only")
            << "<font size=2>7</font>" << 7.0 << "27";
        QTest::newRow("lone point") << "." << -1.0 << ".";
        QTest::newRow("empty") << "" << -1.0 << "0";
        QTest::newRow("zero") << "0 bids" << 0.0 << "0";
        // Every site's prices read as their amounts, ranges as their low end.
        QTest::newRow("Germany") << "EUR 1.234,56" << 1234.56 << "1234.56";
        QTest::newRow("Germany, no thousands") << "EUR 12,50" << 12.5 << "12.50";
        // Blanks group thousands, whether plain, U+00A0 or U+202F.
        QTest::newRow("France") << "1 234,56 €" << 1234.56 << "1234.56";
        QTest::newRow("France, no-break blank")
            << QString::fromUtf8("1\u00a0234,56\u00a0€") << 1234.56 << "1234.56";
        QTest::newRow("France, narrow no-break blank")
            << QString::fromUtf8("1\u202f234,56\u00a0€") << 1234.56 << "1234.56";
        QTest::newRow("Italy") << "EUR 2.000,00" << 2000.0 << "2000.00";
        QTest::newRow("Switzerland") << "CHF 12.50" << 12.5 << "12.50";
        // An apostrophe groups thousands as well.
        QTest::newRow("Switzerland, apostrophe") << "CHF 1'234.50" << 1234.5 << "1234.50";
        QTest::newRow("Poland") << QString::fromUtf8("12,50 zł") << 12.5 << "12.50";
        QTest::newRow("Poland, thousands")
            << QString::fromUtf8("1 299,00 zł") << 1299.0 << "1299.00";
        QTest::newRow("Hong Kong") << "HK$ 1,234.00" << 1234.0 << "1234.00";
        QTest::newRow("Singapore") << "S$12.00" << 12.0 << "12.00";
        QTest::newRow("Malaysia") << "RM 45.00" << 45.0 << "45.00";
        QTest::newRow("Philippines") << "PHP 1,200.00" << 1200.0 << "1200.00";
        QTest::newRow("Netherlands") << QString::fromUtf8("€ 9,99") << 9.99 << "9.99";
        QTest::newRow("millions") << "EUR 1.234.567,89" << 1234567.89 << "1234567.89";
        // In every language a range reads as its low end.
        QTest::newRow("range, English") << "$10.00 to $20.00" << 10.0 << "10.00";
        QTest::newRow("range, German") << "EUR 10,00 bis EUR 20,00" << 10.0 << "10.00";
        QTest::newRow("range, French") << QString::fromUtf8("10,00 € à 20,00 €") << 10.0 << "10.00";
        QTest::newRow("range, Italian") << "da EUR 10,00 a EUR 20,00" << 10.0 << "10.00";
        QTest::newRow("range, Spanish") << "10,00 EUR a 20,00 EUR" << 10.0 << "10.00";
        QTest::newRow("range, Dutch")
            << QString::fromUtf8("€ 10,00 tot € 20,00") << 10.0 << "10.00";
        QTest::newRow("German shipping") << "+ EUR 4,99 Versand" << 4.99 << "4.99";
        QTest::newRow("French shipping") << "+ 4,00 EUR livraison" << 4.0 << "4.00";
        // The digits of all the parts join, so "1d 2h 3m" reads as 123.
        QTest::newRow("time left keeps its digits") << "1d 2h 3m" << 123.0 << "123";
        QTest::newRow("range, Polish")
            << QString::fromUtf8("10,00 zł do 20,00 zł") << 10.0 << "10.00";
        // German cards count by thousands with a point ("1.040 Beobachter").
        QTest::newRow("thousands by a lone point") << "1.040" << 1040.0 << "1040";
        // A word after the amount does not stop the value from being read.
        QTest::newRow("word after, no currency") << "25,00 each" << 25.0 << "25.00";
    }
    void numbers() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(QString, digits);
        QCOMPARE(NumberValue(text), value);
        QCOMPARE(KeepDigits(text), digits);
    }

    // An amount and its grouping; the value is compared exactly, as the
    // filter and the summary compare amounts read from different cells.
    void amounts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("digits");
        // end is the index just past the last character of the amount read.
        QTest::addColumn<int>("end");
        QTest::newRow("US") << "1,234.56" << 1234.56 << "1234.56" << 8;
        QTest::newRow("German") << "1.234,56" << 1234.56 << "1234.56" << 8;
        QTest::newRow("French, narrow no-break blank")
            << QString::fromUtf8("1\u202f234,56") << 1234.56 << "1234.56" << 8;
        QTest::newRow("thin blank")
            << QString::fromUtf8("1\u2009234,56") << 1234.56 << "1234.56" << 8;
        QTest::newRow("Swiss") << "1'234.50" << 1234.5 << "1234.50" << 8;
        QTest::newRow("Swiss, typographic apostrophe")
            << QString::fromUtf8("1’234.50") << 1234.5 << "1234.50" << 8;
        QTest::newRow("millions") << "1.234.567,89" << 1234567.89 << "1234567.89" << 12;
        // A single mark followed by exactly three digits, after a short first group, is grouping:
        // "1.234" and "1,234" are both 1234.
        QTest::newRow("lone point before three digits") << "1.234" << 1234.0 << "1234" << 5;
        QTest::newRow("lone comma before three digits") << "1,234" << 1234.0 << "1234" << 5;
        // With two digits after it, the same mark is decimal.
        QTest::newRow("decimal comma") << "12,50" << 12.5 << "12.50" << 5;
        QTest::newRow("four decimals") << "1234.5678" << 1234.5678 << "1234.5678" << 9;
        // A first group of four digits is never grouped, so the mark is decimal: "1234,567" is
        // 1234.567.
        QTest::newRow("three decimals after four digits")
            << "1234,567" << 1234.567 << "1234.567" << 8;
        // Once points group, a comma is the decimal mark whatever follows: "1.234,5" is 1234.5.
        QTest::newRow("last mark unlike the thousands") << "1.234,5" << 1234.5 << "1234.5" << 7;
        QTest::newRow("three decimals after thousands")
            << "1,234.567" << 1234.567 << "1234.567" << 9;
        // Reading stops at the second point: the value is 1.2 and end is 3.
        QTest::newRow("points that are no amount") << "1.2.3" << 1.2 << "1.2" << 3;
        // A two-digit group after comma grouping ends the amount before that comma, giving 1234
        // with end 5; a blank after comma grouping does the same in the next row.
        QTest::newRow("short last group") << "1,234,56" << 1234.0 << "1234" << 5;
        QTest::newRow("blank after commas") << "1,234 567" << 1234.0 << "1234" << 5;
        // In "12345.678,90" the five-digit first group makes the point decimal, and reading stops
        // at the comma: 12345.678 with end 9.
        QTest::newRow("long first group") << "12345.678,90" << 12345.678 << "12345.678" << 9;
        QTest::newRow("cents") << "0.29" << 0.29 << "0.29" << 4;
        // The digit text keeps its leading zeros.
        QTest::newRow("leading zeros") << "007" << 7.0 << "007" << 3;
        // 9007199254740993 is 2^53 + 1, which no double holds. It lies midway between 2^53 and
        // 2^53 + 2, so it rounds to the even one, 9007199254740992.
        QTest::newRow("past 2^53, rounded to even")
            << "9007199254740993" << 9007199254740992.0 << "9007199254740993" << 16;
        // The value is the double nearest the whole decimal, 0.1, however many digits follow.
        QTest::newRow("many decimals")
            << "0.1000000000000000000000001" << 0.1 << "0.1000000000000000000000001" << 27;
        // 401 nines overflow to infinity, while digits and end still cover the whole text.
        QTest::newRow("past any double")
            << "9" + QString(400, '9') << std::numeric_limits<double>::infinity()
            << "9" + QString(400, '9') << 401;
    }
    void amounts() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(QString, digits);
        QFETCH(int, end);
        // Reads from index 0; passing false as the third argument below leaves the digit text null
        // but keeps the same value.
        const AmountRead read = ReadAmountText(text, 0);
        // Uses == rather than QCOMPARE's fuzzy double comparison; the message prints 17
        // significant digits, enough to tell any two doubles apart.
        QVERIFY2(read.value == value, qPrintable(QString::number(read.value, 'g', 17)));
        QCOMPARE(read.digits, digits);
        QCOMPARE(read.end, qsizetype(end));
        const AmountRead valueOnly = ReadAmountText(text, 0, false);
        QVERIFY(valueOnly.value == value);
        QVERIFY(valueOnly.digits.isNull());
    }

    void priceTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("range");
        QTest::addColumn<double>("high");
        QTest::newRow("before") << "EUR 1.234,56" << true << "EUR" << 1234.56 << false << 1234.56;
        QTest::newRow("after, as the same currency")
            << "1.234,56 EUR" << true << "EUR" << 1234.56 << false << 1234.56;
        QTest::newRow("sign after") << QString::fromUtf8("5,00\u00a0€") << true
                                    << QString::fromUtf8("€") << 5.0 << false << 5.0;
        QTest::newRow("Australian") << "AU $5.99" << true << "AU $" << 5.99 << false << 5.99;
        QTest::newRow("bare number") << "7.5" << true << "" << 7.5 << false << 7.5;
        QTest::newRow("range") << "EUR 10,00 bis EUR 20,00" << true << "EUR" << 10.0 << true
                               << 20.0;
        QTest::newRow("range, capital word")
            << "$5.99 TO $14.99" << true << "$" << 5.99 << true << 14.99;
        QTest::newRow("range, French, no-break blanks")
            << QString::fromUtf8("10,00\u00a0€ à 20,00\u00a0€") << true << QString::fromUtf8("€")
            << 10.0 << true << 20.0;
        QTest::newRow("range, Spanish, codes after")
            << "10,00 EUR a 20,00 EUR" << true << "EUR" << 10.0 << true << 20.0;
        QTest::newRow("range, blanks of the currency differ")
            << QString::fromUtf8("AU $5.00 to AU\u00a0$9.00") << true << "AU $" << 5.0 << true
            << 9.0;
        QTest::newRow("range, thousands by points")
            << "EUR 1.234 bis EUR 2.000" << true << "EUR" << 1234.0 << true << 2000.0;
        QTest::newRow("Swiss francs after")
            << "12.50 CHF" << true << "CHF" << 12.5 << false << 12.5;
        QTest::newRow("zloty") << QString::fromUtf8("1 299,00 zł") << true
                               << QString::fromUtf8("zł") << 1299.0 << false << 1299.0;
        QTest::newRow("Hong Kong") << "HK$ 1,234.00" << true << "HK$" << 1234.0 << false << 1234.0;
        // Text that is not a currency, whether after the amount, before it or between the ends,
        // fails the whole read.
        QTest::newRow("word after is no currency")
            << "25,00 each" << false << "" << 0.0 << false << 0.0;
        QTest::newRow("German word after is no currency")
            << "10,00 Versand" << false << "" << 0.0 << false << 0.0;
        // "from" only opens a range, so without a high end the read fails.
        QTest::newRow("opening word without a range")
            << "from $5.00" << false << "" << 0.0 << false << 0.0;
        // Groups of one digit make no amount.
        QTest::newRow("groups that are no amount")
            << "$1,2,3" << false << "" << 0.0 << false << 0.0;
        QTest::newRow("range of two currencies")
            << "EUR 10,00 bis CHF 20,00" << false << "" << 0.0 << false << 0.0;
        QTest::newRow("range without its high end")
            << "da EUR 10,00" << false << "" << 0.0 << false << 0.0;
        QTest::newRow("text after the price")
            << "EUR 10,00 Versand" << false << "" << 0.0 << false << 0.0;
        QTest::newRow("markup before the price")
            << "<b>EUR 1" << false << "" << 0.0 << false << 0.0;
        QTest::newRow("no amount") << "EUR" << false << "" << 0.0 << false << 0.0;
    }
    void priceTexts() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        const PriceText price = ReadPriceText(text);
        QCOMPARE(price.ok, ok);
        // Rows that fail stop here, so their other columns are placeholders.
        if (!ok)
            return;
        QFETCH(QString, currency);
        QFETCH(double, value);
        QFETCH(bool, range);
        QCOMPARE(price.currency, currency);
        QCOMPARE(price.value, value);
        QCOMPARE(price.range, range);
        // QTEST compares against the row's "high" column; a single price reports its own value as
        // high.
        QTEST(price.high, "high");
    }

    // The first amount among words, as shipping cells write it.
    void amountsInWords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("digits");
        QTest::newRow("dollars") << "+$4.99 shipping"
                                 << "$" << 4.99 << "4.99";
        QTest::newRow("Australian") << "+AU $5.00 postage"
                                    << "AU $" << 5.0 << "5.00";
        QTest::newRow("German") << "+EUR 5,00 Versand"
                                << "EUR" << 5.0 << "5.00";
        QTest::newRow("German, blank after the plus") << "+ EUR 1.234,50 Versand"
                                                      << "EUR" << 1234.5 << "1234.50";
        QTest::newRow("sign after") << QString::fromUtf8("+4,99\u00a0€ Versand")
                                    << QString::fromUtf8("€") << 4.99 << "4.99";
        QTest::newRow("French, code after") << "+ 4,00 EUR livraison"
                                            << "EUR" << 4.0 << "4.00";
        // A leading word is skipped rather than taken as a currency, and the bare 3 is still read.
        QTest::newRow("word before is no currency") << "about 3 days"
                                                    << "" << 3.0 << "3";
    }
    void amountsInWords() {
        QFETCH(QString, text);
        const PriceText read = AmountInWords(text);
        QVERIFY(read.ok);
        QTEST(read.currency, "currency");
        QTEST(read.value, "value");
        QTEST(read.digits, "digits");
        // A single amount is never flagged as a range.
        QVERIFY(!read.range);
    }

    // CompareNumeric orders by value when both sides hold a number, puts text without a number
    // first, and compares raw character codes when neither side holds one. CompareStripped
    // compares the texts with markup removed, character by character. Both must return exactly -1,
    // 0 or 1.
    void comparers_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("numeric");
        QTest::addColumn<int>("stripped");
        // As text, "10" sorts before "9", since '1' comes before '9'.
        QTest::newRow("numbers, not texts") << "10"
                                            << "9" << 1 << -1;
        QTest::newRow("no number sorts first") << "--"
                                               << "3" << -1 << -1;
        QTest::newRow("number after no number") << "3"
                                                << "--" << 1 << 1;
        // Equal values compare as 0 numerically; as text, "5" is a prefix of "5.0" and sorts
        // first.
        QTest::newRow("equal values") << "5"
                                      << "5.0" << 0 << -1;
        QTest::newRow("markup around numbers") << "<b>2</b>"
                                               << "10" << -1 << 1;
        QTest::newRow("two non-numbers by character code") << "abc"
                                                           << "abd" << -1 << -1;
        // Neither side is a number: numerically the raw texts compare, with '<' before 'a';
        // stripped, "z" comes after "a".
        QTest::newRow("non-numbers compared with markup") << "<b>z</b>"
                                                          << "a" << -1 << 1;
        // Case matters: 'A' (65) comes before 'a' (97).
        QTest::newRow("case matters") << "A"
                                      << "a" << -1 << -1;
        QTest::newRow("same text") << "<i>x</i>"
                                   << "<i>x</i>" << 0 << 0;
        QTest::newRow("same text after stripping") << "<i>x</i>"
                                                   << "x" << -1 << 0;
        // By value 1234.56 exceeds 99, while as text "EUR 1" sorts before "EUR 9".
        QTest::newRow("German amounts, not their texts") << "EUR 1.234,56"
                                                         << "EUR 99,00" << 1 << -1;
        QTest::newRow("French amounts with no-break blanks")
            << QString::fromUtf8("2\u202f000,00\u00a0€") << QString::fromUtf8("950,00\u00a0€") << 1
            << -1;
    }
    void comparers() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, numeric);
        QFETCH(int, stripped);
        QCOMPARE(CompareNumeric(a, b), numeric);
        QCOMPARE(CompareStripped(a, b), stripped);
    }
};

QTEST_GUILESS_MAIN(TestNumberText)
#include "test_number_text.moc"

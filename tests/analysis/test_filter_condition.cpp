/*
 * Runs the condition matcher through a data-driven table. matches_data fills rows of condition,
 * cell, case flag and expected answer, and matches runs each row through both the one-shot
 * ConditionMatches function and a FilterCondition built once and then asked twice. The rows fix
 * the language's rules: numeric comparisons with >, >=, < and <=, text equality with =, wildcards
 * that must cover the whole cell, blanks dropped outside quotes, and left-to-right joining without
 * precedence. They also cover brackets, negation, and very long or deeply nested input.
 */
#include "analysis/filter_condition.h"

#include <QtTest>

// The condition language on its own, one row per rule and corner.
class TestFilterCondition : public QObject {
    Q_OBJECT
private slots:
    void matches_data();
    void matches();
};

void TestFilterCondition::matches_data() {
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("expected");

    // Long pasted conditions: many terms, deep brackets.
    QString manyTerms;
    // Repeats "a&" 100000 times, so 200000 characters come before the final term. The row needs
    // that long chain to give the plain and answer: false, because the cell is not "b".
    for (int i = 0; i < 100000; ++i)
        manyTerms += "a&";
    QTest::newRow("many terms joined") << manyTerms + "b"
                                       << "a" << false << false;
    // Only the temporary copy is changed, so manyTerms stays an and chain. With every join an or,
    // the last term "b" decides the result for the cell "b".
    QTest::newRow("many terms or last") << QString(manyTerms).replace('&', '|') + "b"
                                        << "b" << false << true;
    // 100000 opening brackets with none closed. The row expects false even though the cell equals
    // the term inside them.
    QTest::newRow("deep brackets") << QString(100000, '(') + "a"
                                   << "a" << false << false;
    // 100 nested levels still group, so the condition reduces to the term "a".
    QTest::newRow("brackets at the deepest level")
        << QString(100, '(') + "a" + QString(100, ')') << "a" << false << true;
    // At 101 levels the row expects a match against the cell "(a", so nesting past 100 no longer
    // groups the way it does at 100.
    QTest::newRow("brackets past the deepest level are text")
        << QString(101, '(') + "a" + QString(101, ')') << "(a" << false << true;

    // Numeric comparisons.
    QTest::newRow("greater drops equal") << ">5"
                                         << "5" << false << false;
    QTest::newRow("greater keeps above") << ">5"
                                         << "6" << false << true;
    QTest::newRow("greater decimal") << ">4.9"
                                     << "4.95" << false << true;
    // 10 > 9 holds only as numbers. As text, "10" would come before "9".
    QTest::newRow("greater numeric not text") << ">9"
                                              << "10" << false << true;
    QTest::newRow("at least") << ">=5"
                              << "5" << false << true;
    QTest::newRow("less") << "<1"
                          << "0" << false << true;
    QTest::newRow("less drops equal") << "<60"
                                      << "60" << false << false;
    QTest::newRow("at most") << "<=60"
                             << "60" << false << true;
    // The minus sign is read as part of the value, and -0 compares as zero, so 0.5 passes.
    QTest::newRow("negative value") << ">-0"
                                    << "0.5" << false << true;
    QTest::newRow("blanks in value ignored") << ">  5"
                                             << "6" << false << true;
    // 1e3 reads as 1000, so 999 passes.
    QTest::newRow("exponent") << "<1e3"
                              << "999" << false << true;
    QTest::newRow("cell no number fails >") << ">0"
                                            << "abc" << false << false;
    QTest::newRow("cell no number fails <") << "<1000"
                                            << "" << false << false;
    // If the leading 1.2 were read, 1.2 > 1 would pass. The false answer means the whole cell must
    // be a number.
    QTest::newRow("cell two points fails") << ">1"
                                           << "1.2.3" << false << false;
    // Read up to the comma, 5 < 10 would pass. The row expects false, so the comma makes the cell
    // no number.
    QTest::newRow("comma is no point") << "<10"
                                       << "5,5" << false << false;
    // A term whose value is no number matches no cell, even a numeric one.
    QTest::newRow("term without number") << ">x"
                                         << "5" << false << false;
    // 1e400 lies beyond the double range, so the term counts as having no number and even 5 fails.
    QTest::newRow("huge value no number") << "<1e400"
                                          << "5" << false << false;

    // "=" compares as text.
    QTest::newRow("equal as text") << "=5"
                                   << "5" << false << true;
    // = compares text, so "5.00" differs from "5" even though the numbers are equal.
    QTest::newRow("equal text 5 vs 5.00") << "=5"
                                          << "5.00" << false << false;
    QTest::newRow("equal 5.00") << "=5.00"
                                << "5.00" << false << true;
    // Only the first = is the operator. The rest, "=5", is the text the cell must equal.
    QTest::newRow("leading equal only once") << "==5"
                                             << "=5" << false << true;

    // Wildcards match the whole cell.
    QTest::newRow("pattern whole cell") << "red"
                                        << "red lamp" << false << false;
    // Without stars the pattern must equal the whole cell, as the row above shows. Stars let the
    // cell run on at both ends.
    QTest::newRow("star inside") << "*red*"
                                 << "big red lamp" << false << true;
    QTest::newRow("star empty run") << "*red*"
                                    << "red" << false << true;
    QTest::newRow("question one char") << "l?mp"
                                       << "lamp" << false << true;
    // ? stands for exactly one character, never zero.
    QTest::newRow("question not zero chars") << "l?amp"
                                             << "lamp" << false << false;
    // The first * takes "xx" and the second must take "yabz" before "abc" ends the cell. A match
    // that stopped at the first "ab" after the second star would fail, so the matcher must try
    // again further on.
    QTest::newRow("star backtracks") << "*ab*abc"
                                     << "xxabyabzabc" << false << true;
    QTest::newRow("star at end") << "a*"
                                 << "a" << false << true;
    QTest::newRow("pattern longer than cell") << "lamps"
                                              << "lamp" << false << false;

    // Case.
    QTest::newRow("case ignored") << "*red*"
                                  << "Big RED lamp" << false << true;
    // With case kept, "red" does not match "Red".
    QTest::newRow("case kept") << "*red*"
                               << "Big Red lamp" << true << false;
    QTest::newRow("case kept matches") << "*Red*"
                                       << "Big Red lamp" << true << true;
    // Ignoring case applies to Cyrillic letters as well as Latin ones.
    QTest::newRow("case ignored non-Latin") << "*привет*"
                                            << "ПРИВЕТ мир" << false << true;

    // Blanks outside quotes are ignored.
    QTest::newRow("blanks dropped") << "*red box*"
                                    << "a redbox b" << false << true;
    // The pattern becomes *redbox*, which a cell containing "red box" does not match.
    QTest::newRow("blanks dropped no match") << "*red box*"
                                             << "a red box b" << false << false;
    QTest::newRow("quoted blank kept") << "*\"red box\"*"
                                       << "a red box b" << false << true;
    // Inside quotes, & is text and not a join.
    QTest::newRow("quoted join char kept") << "*\"a&b\"*"
                                           << "x a&b y" << false << true;

    // Joining terms, left to right, and brackets.
    QTest::newRow("or caret") << "*red* ^ *box*"
                              << "blue box" << false << true;
    // ^, ; and | all join terms as or.
    QTest::newRow("or semicolon") << "*red*;*box*"
                                  << "red lamp" << false << true;
    QTest::newRow("or bar") << "*red*|*box*"
                            << "green" << false << false;
    QTest::newRow("and both") << "*red* & *box*"
                              << "Red wooden box" << false << true;
    QTest::newRow("and one missing") << "*red* & *box*"
                                     << "Red lamp" << false << false;
    QTest::newRow("no precedence") << "*a*^*b*&*c*"
                                   << "a" << false << false; // (a|b)&c
    QTest::newRow("no precedence 2") << "*c*&*x*^*a*"
                                     << "a" << false << true; // (c&x)|a
    // Brackets make the & part count first, so (b&c) fails and a alone decides.
    QTest::newRow("brackets group") << "*a*^(*b*&*c*)"
                                    << "a" << false << true;
    QTest::newRow("numeric range") << ">5&<10"
                                   << "7" << false << true;
    QTest::newRow("numeric range outside") << ">5&<10"
                                           << "10" << false << false;
    // Brackets inside a term are literal text, not grouping.
    QTest::newRow("bracket inside term literal") << "*(new)*"
                                                 << "lamp (new)" << false << true;

    // Negation and the empty cell.
    QTest::newRow("negated pattern") << "!*red*"
                                     << "blue" << false << true;
    QTest::newRow("negated pattern fails") << "!*red*"
                                           << "red" << false << false;
    QTest::newRow("negated numeric") << "!>5"
                                     << "3" << false << true;
    // A quoted empty term matches only an empty cell.
    QTest::newRow("empty term empty cell") << "\"\""
                                           << "" << false << true;
    QTest::newRow("empty term filled cell") << "\"\""
                                            << "x" << false << false;
    // Negating the empty term matches any cell with content.
    QTest::newRow("not empty") << "!\"\""
                               << "x" << false << true;
}

void TestFilterCondition::matches() {
    QFETCH(QString, condition);
    QFETCH(QString, cell);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, expected);
    // The one-shot function reads the condition and matches in a single call.
    QCOMPARE(ConditionMatches(condition, cell, caseSensitive), expected);
    // A condition read once gives the same answer on every row.
    const FilterCondition compiled(condition, caseSensitive);
    QCOMPARE(compiled.matches(cell), expected);
    QCOMPARE(compiled.matches(cell), expected);
}

QTEST_GUILESS_MAIN(TestFilterCondition)
#include "test_filter_condition.moc"

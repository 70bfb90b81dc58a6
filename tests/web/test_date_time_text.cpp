/*
 * Checks the date and time text helpers. MonthNumber and MonthOfName turn month names into
 * numbers. TimeToMinutes turns a time-left text or an end date into a count of minutes, as a
 * string. FormatElapsed and EstimateTimeLeft turn durations into "secs" or "mins" text, and
 * WithFourDigitYear widens a date format's year. Most tests are data-driven: each *_data slot
 * fills a table, and the slot of the same name without the suffix fetches each row and compares
 * it. End dates are measured against a fixed now, so each expected count can be worked out by
 * hand.
 */
#include "web/date_time_text.h"

#include <QtTest>

namespace {
// Builds a local date-time at midnight unless an hour and minute are given.
QDateTime At(int year, int month, int day, int hour = 0, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}
} // namespace

class TestDateTimeText : public QObject {
    Q_OBJECT
private slots:
    // Only the twelve lower-case English three-letter abbreviations map to "1" to "12". A
    // capitalised form, a full name, a two-letter prefix or an empty string gives an empty
    // QString.
    void monthNumber() {
        const QStringList months = {"jan", "feb", "mar", "apr", "may", "jun",
                                    "jul", "aug", "sep", "oct", "nov", "dec"};
        for (int i = 0; i < months.size(); ++i)
            QCOMPARE(MonthNumber(months[i]), QString::number(i + 1));
        for (const QString &other : QStringList{"Jan", "january", "ja", ""})
            QCOMPARE(MonthNumber(other), QString());
    }

    // Durations add up as days × 1440 + hours × 60 + minutes, so "1d 2h 3m" is 1440 + 120 + 3 =
    // 1563. Seconds are dropped, so "45s" gives 0.
    void timeToMinutes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("minutes");
        const QDateTime march10 = At(2023, 3, 10, 15, 45);
        QTest::newRow("days hours minutes") << "1d 2h 3m" << march10 << "1563";
        QTest::newRow("leading zeros") << "05h 07m" << march10 << "307";
        QTest::newRow("seconds only") << "45s" << march10 << "0";
        QTest::newRow("days and hours") << "2d 5h" << march10 << "3180";
        QTest::newRow("trimmed and case-folded") << " 5H 23M " << march10 << "323";
        QTest::newRow("zero days") << "0d 3h" << march10 << "180";
        QTest::newRow("two-digit days") << "10d" << march10 << "14400";
        QTest::newRow("empty") << "" << march10 << "0";
        // Dates count from the start of now's day, not from now itself: 15 March 14:30 seen at 10
        // March 15:45 is 5 × 1440 + 14 × 60 + 30 = 8070, and 10 March 00:00 gives 0.
        QTest::newRow("month first") << "mar-15 14:30" << march10 << "8070";
        QTest::newRow("day first") << "15-mar 14:30" << march10 << "8070";
        QTest::newRow("upper case") << "MAR-15 14:30" << march10 << "8070";
        QTest::newRow("dash between hour and minute") << "mar-15 14-30" << march10 << "8070";
        QTest::newRow("today at midnight") << "mar-10 00:00" << march10 << "0";
        // A date before today counts as a distance: 9 March 23:00 is 60 minutes from 10 March
        // 00:00, and 10 January lies 31 + 28 = 59 days back, so 59 × 1440 = 84960.
        QTest::newRow("past date: absolute") << "mar-09 23:00" << march10 << "60";
        QTest::newRow("earlier month") << "jan-10 00:00" << march10 << "84960";
        // Whole days whatever daylight saving does in between.
        QTest::newRow("across a clock change") << "apr-10 00:00" << march10 << "44640";
        // Read on 28 February 2024 the leap day exists: one day and twelve hours, 1440 + 720 =
        // 2160.
        QTest::newRow("leap day") << "feb-29 12:00" << At(2024, 2, 28) << "2160";
        // The other sites' end dates, 15 March 14:30 in each language.
        QTest::newRow("German") << "15. Mär. 14:30" << march10 << "8070";
        QTest::newRow("German, long name") << "15. März 14:30" << march10 << "8070";
        QTest::newRow("French") << "15 mars 14:30" << march10 << "8070";
        QTest::newRow("French, hour mark") << "15 mars 14h30" << march10 << "8070";
        QTest::newRow("Italian") << "15 mar, 14:30" << march10 << "8070";
        QTest::newRow("Spanish, with year") << "15 mar 2023 14:30" << march10 << "8070";
        QTest::newRow("Dutch") << "15 mrt. 14:30" << march10 << "8070";
        QTest::newRow("Polish") << "15 mar 14:30" << march10 << "8070";
        QTest::newRow("English, month first") << "Mar 15, 14:30" << march10 << "8070";
        QTest::newRow("Chinese") << QString::fromUtf8("3月15日 14:30") << march10 << "8070";
        QTest::newRow("Chinese, with year")
            << QString::fromUtf8("2023年3月15日 14:30") << march10 << "8070";
        // Months whose short forms differ most between the languages.
        QTest::newRow("German December") << "1. Dez. 00:00" << At(2023, 11, 30) << "1440";
        QTest::newRow("French July, not June") << "1 juil. 00:00" << At(2023, 6, 30) << "1440";
        QTest::newRow("French June") << "1 juin 00:00" << At(2023, 5, 31) << "1440";
        QTest::newRow("French August")
            << QString::fromUtf8("1 août 00:00") << At(2023, 7, 31) << "1440";
        QTest::newRow("Italian May") << "1 mag 00:00" << At(2023, 4, 30) << "1440";
        QTest::newRow("Spanish January") << "1 ene 10:00" << At(2023, 1, 1) << "600";
        QTest::newRow("Dutch October") << "1 okt 00:00" << At(2023, 9, 30) << "1440";
        QTest::newRow("Polish October")
            << QString::fromUtf8("1 paź 00:00") << At(2023, 9, 30) << "1440";
        QTest::newRow("Polish December") << "1 gru 00:00" << At(2023, 11, 30) << "1440";
        // Without a year, across the turn of the year: an auction ending early in
        // January seen in late December, a December end seen in January.
        const QDateTime december30 = At(2026, 12, 30, 10, 0);
        // Seen from 30 December 2026, 2 January falls in the following year: 3 × 1440 + 870 =
        // 5190, in each of the four forms.
        QTest::newRow("next January, month first") << "Jan 2, 14:30" << december30 << "5190";
        QTest::newRow("next January, German") << "2. Jan. 14:30" << december30 << "5190";
        QTest::newRow("next January, old form") << "jan-02 14:30" << december30 << "5190";
        QTest::newRow("next January, Chinese")
            << QString::fromUtf8("1月2日 14:30") << december30 << "5190";
        // Seen on 2 January 2027, 28 December 09:00 falls in the year before: 4 days and 15 hours,
        // 5760 + 900 = 6660.
        QTest::newRow("last December, French")
            << QString::fromUtf8("28 déc. 09:00") << At(2027, 1, 2) << "6660";
        // The English sites write the hour on a twelve-hour clock.
        const QDateTime december14 = At(2026, 12, 14, 9, 0);
        // PM adds twelve hours, 12 PM is hour 12 and 12 AM is hour 0. So from 14 December, 20
        // December 2:30 PM is 6 × 1440 + 870 = 9510 and 12:10 AM is 8640 + 10 = 8650.
        QTest::newRow("afternoon") << "Dec 20, 2:30 PM" << december14 << "9510";
        QTest::newRow("morning") << "Dec 20, 9:05 AM" << december14 << "9185";
        QTest::newRow("noon") << "Dec 20, 12:10 pm" << december14 << "9370";
        QTest::newRow("midnight") << "Dec 20, 12:10 AM" << december14 << "8650";
        QTest::newRow("day first, afternoon") << "20 Dec, 2:30 pm" << december14 << "9510";
        // A written year is kept even when the date is long past: 2 January 2026 14:30 is 362 days
        // less 870 minutes before 30 December 2026, so 521280 − 870 = 520410.
        QTest::newRow("a year given stays") << "2 Jan 2026 14:30" << december30 << "520410";
    }

    // Full or short month names in several languages give 1 to 12, with or without a trailing dot,
    // accents or umlauts. A two-letter prefix, a word from a time-left text or an empty string
    // gives 0.
    void monthOfName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("month");
        QTest::newRow("English") << "September" << 9;
        QTest::newRow("German with dot") << "Okt." << 10;
        QTest::newRow("German umlaut") << QString::fromUtf8("Mär") << 3;
        QTest::newRow("French accent") << QString::fromUtf8("févr.") << 2;
        QTest::newRow("French December") << QString::fromUtf8("déc.") << 12;
        QTest::newRow("Italian") << "giu" << 6;
        QTest::newRow("Italian July") << "lug" << 7;
        QTest::newRow("Spanish April") << "abr" << 4;
        QTest::newRow("Dutch May") << "mei" << 5;
        QTest::newRow("Polish February") << "lut" << 2;
        QTest::newRow("Polish August") << QString::fromUtf8("sierpień") << 8;
        QTest::newRow("too short") << "ma" << 0;
        QTest::newRow("a word of time left") << "Std" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void monthOfName() {
        QFETCH(QString, name);
        QFETCH(int, month);
        QCOMPARE(MonthOfName(name), month);
    }
    void timeToMinutes() {
        QFETCH(QString, text);
        QFETCH(QDateTime, now);
        QFETCH(QString, minutes);
        QCOMPARE(TimeToMinutes(text, now), minutes);
    }

    // Each text must make TimeToMinutes throw ConversionError instead of returning a count. The
    // cases are 30 February, 29 February in 2023, an unknown month on either side of the dash, a
    // day or time that is not a number, hour 25, minute 60, or a date with no time.
    void timeToMinutesRejectsBadDates_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("day that does not exist") << "feb-30 10:00";
        QTest::newRow("no leap day this year") << "feb-29 10:00";
        QTest::newRow("unknown month first") << "xyz-15 10:00";
        QTest::newRow("unknown month second") << "15-xyz 10:00";
        QTest::newRow("day not a number") << "mar-1x 10:00";
        QTest::newRow("hour out of range") << "mar-15 25:00";
        QTest::newRow("minute out of range") << "mar-15 10:60";
        QTest::newRow("time not a number") << "mar-15 ab:cd";
        QTest::newRow("no time") << "mar-15";
    }
    void timeToMinutesRejectsBadDates() {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(ConversionError, TimeToMinutes(text, At(2023, 3, 10)));
    }

    // Milliseconds are truncated to whole seconds. Up to 60 seconds the text is in "secs", and
    // from 61 seconds it is in truncated whole "mins", so 119999 ms is "1 mins" and an hour is "60
    // mins".
    void formatElapsed_data() {
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<QString>("elapsed");
        QTest::newRow("nothing") << qint64(0) << "0 secs";
        QTest::newRow("seconds truncated") << qint64(59999) << "59 secs";
        QTest::newRow("exactly a minute") << qint64(60000) << "60 secs";
        QTest::newRow("just under 61 s") << qint64(60999) << "60 secs";
        QTest::newRow("61 s") << qint64(61000) << "1 mins";
        QTest::newRow("minutes truncated") << qint64(119999) << "1 mins";
        QTest::newRow("an hour") << qint64(3600000) << "60 mins";
    }
    void formatElapsed() {
        QFETCH(qint64, milliseconds);
        QFETCH(QString, elapsed);
        const QDateTime start = At(2023, 3, 10, 12, 0);
        QCOMPARE(FormatElapsed(start, start.addMSecs(milliseconds)), elapsed);
    }

    // The rows fit a new average of (old average + step seconds) / 2 and an estimate of (total −
    // done) × new average, with halves rounded up. For example, 6 × 1.5 = 9 secs, 20 × 3.0 = 60
    // secs, 75 s shows as 1 mins, 2.5 s as 3 secs, and 150 s as 3 mins.
    void estimateTimeLeft_data() {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("done");
        QTest::addColumn<double>("average");
        QTest::addColumn<qint64>("stepMilliseconds");
        QTest::addColumn<double>("newAverage");
        QTest::addColumn<QString>("estimate");
        QTest::newRow("first step") << 10 << 4 << 0.0 << qint64(3000) << 1.5 << "9 secs";
        QTest::newRow("a minute is still seconds")
            << 30 << 10 << 2.0 << qint64(4000) << 3.0 << "60 secs";
        QTest::newRow("over a minute") << 100 << 0 << 0.0 << qint64(1500) << 0.75 << "1 mins";
        QTest::newRow("half second rounds up") << 5 << 0 << 0.0 << qint64(1000) << 0.5 << "3 secs";
        QTest::newRow("half minute rounds up")
            << 100 << 0 << 2.0 << qint64(1000) << 1.5 << "3 mins";
        QTest::newRow("all done") << 7 << 7 << 4.0 << qint64(2000) << 3.0 << "0 secs";
    }
    void estimateTimeLeft() {
        QFETCH(int, total);
        QFETCH(int, done);
        QFETCH(double, average);
        QFETCH(qint64, stepMilliseconds);
        QFETCH(double, newAverage);
        QFETCH(QString, estimate);
        const QDateTime stepStart = At(2023, 3, 10, 12, 0);
        QCOMPARE(
            EstimateTimeLeft(total, done, average, stepStart, stepStart.addMSecs(stepMilliseconds)),
            estimate);
        // The average goes in by reference and must hold the updated value after the call.
        QCOMPARE(average, newAverage);
    }

    // Only an unquoted "yy" grows to "yyyy". Text inside single quotes, including a doubled quote
    // standing for one quote character, is copied as it is. A format with four digits already or
    // with no year comes back unchanged.
    void withFourDigitYear_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("widened");
        QTest::newRow("US short date") << "M/d/yy"
                                       << "M/d/yyyy";
        QTest::newRow("German short date") << "dd.MM.yy"
                                           << "dd.MM.yyyy";
        QTest::newRow("four digits already") << "yyyy-MM-dd"
                                             << "yyyy-MM-dd";
        QTest::newRow("quoted letters kept") << "'yy' d/M/yy"
                                             << "'yy' d/M/yyyy";
        QTest::newRow("quote in the quoted text") << "d 'o''yy' yy"
                                                  << "d 'o''yy' yyyy";
        QTest::newRow("no year") << "d MMM"
                                 << "d MMM";
        QTest::newRow("empty") << ""
                               << "";
    }
    void withFourDigitYear() {
        QFETCH(QString, format);
        QFETCH(QString, widened);
        QCOMPARE(WithFourDigitYear(format), widened);
    }
};

QTEST_GUILESS_MAIN(TestDateTimeText)
#include "test_date_time_text.moc"

#pragma once

#include "support/fixtures_dir.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QString>
#include <QTest>

#include <ctime>

// A fixture page of tests/fixtures/search/ as text.
inline QString SearchFixture(const QString &name) {
    QFile file(FixturePath("search/" + name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// End times are shown in the local time zone and in the user's own locale
// settings for dates and times (LC_TIME, else LANG). The parser tests fix
// them before anything reads them: UTC, and en_US for everything but dates
// and times, which follow a German LC_TIME, as a user who keeps English
// messages but German dates would set them.
inline void UseUtcAndGermanTimes() {
    qputenv("TZ", "UTC");
    tzset();
    qunsetenv("LC_ALL");
    qputenv("LANG", "en_US.UTF-8");
    qputenv("LC_TIME", "de_DE.UTF-8");
}

// A test main that sets the time zone and locale first.
#define QUILLORY_PARSER_TEST_MAIN(TestObject)                                                      \
    int main(int argc, char **argv) {                                                              \
        UseUtcAndGermanTimes();                                                                    \
        QCoreApplication app(argc, argv);                                                          \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

inline QString Link(const QString &address, const QString &title) {
    return "<a href=\"" + address + "\">" + title + "</a>";
}

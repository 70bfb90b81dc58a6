#pragma once

#include "support/fixtures_dir.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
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

// The address of an item page as the marker-word fixtures write it: the
// title's words joined by "-", then the item number.
inline QString SlugAddress(const QString &title, const QString &item) {
    static const QRegularExpression gaps(QStringLiteral("[^A-Za-z0-9]+"));
    QString slug = QString(title).replace(gaps, QStringLiteral("-"));
    while (slug.endsWith(u'-'))
        slug.chop(1);
    return "https://www.ebay.com/itm/" + slug + "/" + item;
}

// The titles of the marker-word fixtures, in page order: the first is the
// clean listing, the others hold marker words in their addresses and titles.
inline QStringList MarkerWordTitles(const QString &fixture) {
    static const QHash<QString, QStringList> titles{
        {"current_list_marker_words.html",
         {"Brass lamp", "Relationship advice, Free shipping", "TTL logic chip 74LS00",
          "PRC army badge", "lvformat lvprice lvshipping lvtitle", "item-status sold",
          "Bids welcome, 3 bids lot", "Ship in a bottle", "Lamp timeMs=5 edition"}},
        {"current_table_marker_words.html",
         {"Brass lamp", "PRC army badge", "Lot of bids welcome", "TTL logic chip 74LS00",
          "Relationship advice, Free shipping"}},
        {"completed_list_marker_words.html",
         {"Brass lamp", "Relationship advice, Free shipping", "TTL logic chip 74LS00",
          "PRC army badge", "lvformat lvprice lvshipping lvtitle binsold", "item-status sold",
          "Bids welcome, 3 bids lot"}},
        {"completed_table_marker_words.html",
         {"Brass lamp", "TTL logic chip, buy it now", "Relationship advice, Free shipping",
          "Item-status sold sign", "Lot of bids welcome", "Lamp itemprop=\"price\" sign"}},
    };
    return titles.value(fixture);
}

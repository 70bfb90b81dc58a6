#pragma once

#include "support/fixtures_dir.h"

#include <QFile>
#include <QLocale>
#include <QString>

#include <ctime>

// A fixture page of tests/fixtures/search/ as text.
inline QString SearchFixture(const QString &name) {
    QFile file(FixturePath("search/" + name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Times are shown in the default locale and the local time zone: the parser
// tests fix both to en_US and UTC.
inline void UseUsLocaleAndUtc() {
    qputenv("TZ", "UTC");
    tzset();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

inline QString Link(const QString &address, const QString &title) {
    return "<a href=\"" + address + "\">" + title + "</a>";
}

#pragma once

#include <QDate>
#include <QString>

// The date of an "Ended" cell of a completed-listings table, as the result
// cards of every site write it: "Nov 20, 2025", "4 Jul 2026", "4. Jul 2026",
// "4 juil. 2026", "20-nov-2025", "2026-07-04". A span ("2–4 Jul 2026") gives
// its last day. Invalid for a cell without a year ("mar-15 14:30"), "-" and
// any text that is no date.
QDate EndedDate(const QString &cell);

// The first day of the week that holds `date`, weeks starting on
// `firstDay` (the locale's first day of the week).
QDate WeekStart(const QDate &date, Qt::DayOfWeek firstDay);

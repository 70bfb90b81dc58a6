#pragma once

#include "web/count_heading.h"

#include <QList>
#include <QString>
#include <QStringView>

// The words of result pages and item pages in every language eBay serves them
// in: one table per kind of word, each entry with the fixture (tests/fixtures/search/) that
// shows it. Words are compared without regard to case; a no-break space
// counts as a blank.

// The bids a text row gives: "13 bids", "1 bid", "5 Gebote", "43 enchères",
// "10件の入札", "입찰 0건" give the number without separators; empty when
// the row is not a bids row.
QString BidsInText(QStringView rowText);

// The quantity sold a text row gives: "1,234 sold", "1 sold", "8+ verkauft",
// "130 vendus" give the number without separators; the watchers:
// "56 watchers", "1 watching", "40 Beobachter". The count may stand in any
// part of a row that "·" divides ("Buy It Now · 3 watchers"); empty when no
// part is such a count.
QString SoldInText(QStringView rowText);
QString WatchersInText(QStringView rowText);
// The views of the last day an item page shows: "164 viewed in the last 24
// hours", "164 Mal in den letzten 24 Stunden angesehen"; the quantity it
// offers: "10 available", "3 verfügbar", and "More than 10 available" gives
// "10+". Empty when no part of the row is such a count.
QString ViewsInText(QStringView rowText);
QString AvailableInText(QStringView rowText);

// Time left in the one form of the time column ("1d 1h", "45m"): "2d 7h
// left", "Il reste 1 j 1 h", "Quedan 10 h 24 min", "Noch 2 T 3 Std.",
// "残り1日2時間", "2일 3시간 남음". A text of other words is given back
// without a trailing "left".
QString TimeLeftInText(QStringView shown);

// The time left of a text row that holds one with its frame words ("2d 7h
// left", "Noch 2 T 3 Std.") in the form of the time column; empty for any
// other row.
QString TimeLeftOfRow(QStringView rowText);

// Whether the caption of an ended listing says it sold ("Sold  4 Jul 2026",
// "Verkauft  4. Jul 2026"), or that it ended unsold ("Ended  2 Jul 2026",
// "Beendet  2. Jul 2026").
bool IsSoldCaption(QStringView caption);
bool IsEndedCaption(QStringView caption);

// Whether a text row speaks of shipping ("+$10.57 delivery", "Envío gratis").
bool IsShippingText(QStringView rowText);
// Whether a shipping row says delivery is free ("Free postage", "Envío gratis").
bool IsFreeShippingText(QStringView rowText);
// Whether a text row offers Buy It Now ("Buy It Now", "Sofort-Kaufen").
bool IsBuyItNowText(QStringView rowText);
// Whether a text row offers a best offer ("or Best Offer", "Preisvorschlag").
bool IsBestOfferText(QStringView rowText);

// Every word of the tables with the fixture that shows it, for the test that
// each word stands in its fixture.
QList<std::pair<QString, QString>> ListingWordFixtures();

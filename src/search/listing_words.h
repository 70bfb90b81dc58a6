#pragma once

#include "web/page_words.h"

#include <QString>
#include <QStringView>

// The words of result pages and item pages read through the word tables
// (web/page_words.h): each reader takes the tables of the page's language,
// every table when it is not known. Words are compared without regard to
// case; a no-break space counts as a blank.

// The bids a text row gives: "13 bids", "1 bid", "5 Gebote", "43 enchères",
// "10件の入札", "입찰 0건" give the number without separators; empty when
// the row is not a bids row.
QString BidsInText(QStringView rowText, const PageWords &words = AllPageWords());

// The quantity sold a text row gives: "1,234 sold", "1 sold", "8+ verkauft",
// "130 vendus" give the number without separators; the watchers:
// "56 watchers", "1 watching", "40 Beobachter", "Suivi par 43 personnes".
// The count may stand in any part of a row that "·" divides ("Buy It Now ·
// 3 watchers"); empty when no part is such a count.
QString SoldInText(QStringView rowText, const PageWords &words = AllPageWords());
QString WatchersInText(QStringView rowText, const PageWords &words = AllPageWords());
// The views of the last day an item page shows: "164 viewed in the last 24
// hours", "164 Mal in den letzten 24 Stunden angesehen"; the quantity it
// offers: "10 available", "3 verfügbar", and "More than 10 available" gives
// "10+". Empty when no part of the row is such a count.
QString ViewsInText(QStringView rowText, const PageWords &words = AllPageWords());
QString AvailableInText(QStringView rowText, const PageWords &words = AllPageWords());

// Time left in the one form of the time column ("1d 1h", "45m"): "2d 7h
// left", "Il reste 1 j 1 h", "Quedan 10 h 24 min", "Noch 2 T 3 Std.",
// "Nog 2d 3u", "Pozostało 2 d 3 godz.", "剩餘 2天3小時", "残り1日2時間". A
// text of other words is given back without its frame words.
QString TimeLeftInText(QStringView shown, const PageWords &words = AllPageWords());

// The time left of a text row that holds one with its frame words ("2d 7h
// left", "Noch 2 T 3 Std.") in the form of the time column; empty for any
// other row.
QString TimeLeftOfRow(QStringView rowText, const PageWords &words = AllPageWords());

// Whether the caption of an ended listing says it sold ("Sold  4 Jul 2026",
// "Verkauft  4. Jul 2026", "販売済み Jan 9, 2026"), or that it ended unsold
// ("Ended  2 Jul 2026", "Beendet  2. Jul 2026").
bool IsSoldCaption(QStringView caption, const PageWords &words = AllPageWords());
bool IsEndedCaption(QStringView caption, const PageWords &words = AllPageWords());

// Whether a text row speaks of shipping ("+$10.57 delivery", "Envío gratis"),
// of returns ("Free returns", "Retours gratuits"), offers Buy It Now ("Buy It
// Now", "Sofort-Kaufen").
bool IsShippingText(QStringView rowText, const PageWords &words = AllPageWords());
bool IsReturnsText(QStringView rowText, const PageWords &words = AllPageWords());
// Whether a shipping row says delivery is free ("Free postage", "Envío gratis").
bool IsFreeShippingText(QStringView rowText, const PageWords &words = AllPageWords());
bool IsBuyItNowText(QStringView rowText, const PageWords &words = AllPageWords());
// The Offer cell a text row gives: "Offer accepted" for "Best offer
// accepted", "Preisvorschlag angenommen"; "Best Offer" for "or Best Offer",
// "ou Faire une offre", "oder Preisvorschlag"; empty for any other row.
QString OfferInText(QStringView rowText, const PageWords &words = AllPageWords());

// What the words a row holds anywhere say of it, the row lowered once: the
// four readers above in one.
struct RowWords {
    bool shipping = false;
    bool returns = false;
    bool buyItNow = false;
    QString offer; // as OfferInText
};
RowWords RowWordsOf(QStringView rowText, const PageWords &words = AllPageWords());

// The condition a card's subtitle begins with: its first part (before " | "
// or " · ") when it begins with a condition word of the tables, as the page
// writes it ("Pre-Owned", "Neu" of "Neu | Gewerblich"); empty otherwise.
QString ConditionInText(QStringView subtitle, const PageWords &words = AllPageWords());
// The class of a condition as a Condition cell holds it, by the longest
// condition word of every table it begins with; Other when none.
ConditionClass ConditionClassOfText(QStringView condition);

// A seller and the feedback a row shows: "zepumpkinking 100% positive (39)",
// "vendeur 99,5 % d'évaluations positives (1,2 K)", or the older layouts'
// "zepumpkinking (39) 100%".
struct SellerFeedback {
    QString seller;  // as the page writes it; empty when the row names none
    QString percent; // "99.8": a point before the decimals
    QString count;   // whole number: "82.4K" gives "82400", "1,2 K" "1200"
};
// False when the row is not a feedback row.
bool SellerFeedbackInText(QStringView rowText, SellerFeedback *feedback,
                          const PageWords &words = AllPageWords());
// The place a row says the item is sent from: "Located in United States",
// "from United States", "aus Großbritannien", "de Japon" give the country as
// written; empty for any other row.
QString LocationInText(QStringView rowText, const PageWords &words = AllPageWords());

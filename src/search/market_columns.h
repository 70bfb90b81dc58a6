#pragma once

#include "web/page_words.h"

#include <QString>
#include <QStringList>

// The market columns of a hot items table: what a result card says of the
// listing's condition, its seller, where it is sent from and whether an offer
// was made. They follow "Sold" and "Watchers" in a current-listings table and
// "Item Title" in a completed-listings one. Commands find them by caption
// (HotColumnOf), so tables saved before they existed still load.
inline const QString ConditionCaption = QStringLiteral("Condition");
inline const QString SellerCaption = QStringLiteral("Seller");
inline const QString FeedbackCaption = QStringLiteral("Feedback");            // percent, "99.8"
inline const QString FeedbackCountCaption = QStringLiteral("Feedback Count"); // whole number
inline const QString LocationCaption = QStringLiteral("Location"); // country as the page writes it
inline const QString OfferCaption = QStringLiteral("Offer");

// The Offer column's cells; "-" when the card offers none.
inline const QString BestOfferCell = QStringLiteral("Best Offer");
inline const QString OfferAcceptedCell = QStringLiteral("Offer accepted");

// The six captions in table order.
QStringList MarketCaptions();

// The class a condition's words belong to; filters and the summary use the
// class, the table keeps the page's words.
// (ConditionClass itself stands with the word tables: web/page_words.h.)

// "New", "Used", "Refurbished", "Open box", "For parts", "Other".
QString ConditionClassName(ConditionClass conditionClass);
// The class of a Condition cell ("Brand New", "Pre-Owned", "Neu", "Occasion",
// "Certified Refurbished"...), in every language the word tables know;
// Other for "-", empty or unknown words.
ConditionClass ConditionClassOf(const QString &conditionCell);
// The class of its name (ConditionClassName), ignoring case; false when the
// text names none.
bool ConditionClassFromName(const QString &name, ConditionClass *conditionClass);

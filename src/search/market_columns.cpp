/*
 * Names the market columns' captions and maps condition classes to and from their display names,
 * classifying a condition cell through the word tables.
 */
#include "search/market_columns.h"

#include "search/listing_words.h"

QStringList MarketCaptions() {
    return {ConditionCaption,     SellerCaption,   FeedbackCaption,
            FeedbackCountCaption, LocationCaption, OfferCaption};
}

// Other, and any value outside the listed cases, falls through to "Other".
QString ConditionClassName(ConditionClass conditionClass) {
    switch (conditionClass) {
    case ConditionClass::New:
        return QStringLiteral("New");
    case ConditionClass::Used:
        return QStringLiteral("Used");
    case ConditionClass::Refurbished:
        return QStringLiteral("Refurbished");
    case ConditionClass::OpenBox:
        return QStringLiteral("Open box");
    case ConditionClass::ForParts:
        return QStringLiteral("For parts");
    case ConditionClass::Other:
        break;
    }
    return QStringLiteral("Other");
}

// The name is trimmed and compared without case, so " open box" gives OpenBox; *conditionClass is
// left untouched when nothing matches.
bool ConditionClassFromName(const QString &name, ConditionClass *conditionClass) {
    for (ConditionClass each :
         {ConditionClass::New, ConditionClass::Used, ConditionClass::Refurbished,
          ConditionClass::OpenBox, ConditionClass::ForParts, ConditionClass::Other}) {
        if (name.trimmed().compare(ConditionClassName(each), Qt::CaseInsensitive) == 0) {
            *conditionClass = each;
            return true;
        }
    }
    return false;
}

// Every language's tables are used, so a cell in any page language gets its class.
ConditionClass ConditionClassOf(const QString &conditionCell) {
    return ConditionClassOfText(conditionCell);
}

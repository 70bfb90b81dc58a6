#include "search/market_columns.h"

QStringList MarketCaptions() {
    return {ConditionCaption,     SellerCaption,   FeedbackCaption,
            FeedbackCountCaption, LocationCaption, OfferCaption};
}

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

// English words only; the word tables of every language take over here.
ConditionClass ConditionClassOf(const QString &conditionCell) {
    const QString text = conditionCell.trimmed().toLower();
    if (text.contains(QLatin1String("parts")))
        return ConditionClass::ForParts;
    if (text.contains(QLatin1String("open box")))
        return ConditionClass::OpenBox;
    if (text.contains(QLatin1String("refurbished")))
        return ConditionClass::Refurbished;
    if (text.contains(QLatin1String("pre-owned")) || text.contains(QLatin1String("used")))
        return ConditionClass::Used;
    if (text.contains(QLatin1String("new")))
        return ConditionClass::New;
    return ConditionClass::Other;
}

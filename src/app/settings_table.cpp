/*
 * Holds the fixed tables the settings code walks: the ordered list of SETTINGS keys with the kind
 * of value each holds, the test for the two pages boxes that also keep their typed text under a
 * second key, and the list pairing each remembered input box with its history section. Both lists
 * are function-local statics, built on the first call and returned by reference, so every caller
 * sees the same objects in the same order.
 */
#include "app/settings_table.h"

const QList<SettingKey> &SettingsKeys() {
    // The order here is the order keys are read and written. "WorkingDir" is the only Text key and
    // names no control. Every other entry must match a control's object name exactly.
    static const QList<SettingKey> keys = {
        {"WorkingDir", SettingKey::Text},
        {"KeyKeywordCB", SettingKey::EditText},
        {"KeyEbaySiteCB", SettingKey::ItemIndex},
        {"KeyCategoryCB", SettingKey::ItemIndex},
        {"KeyMinBidsCB", SettingKey::ItemIndex},
        {"KeyNumPagesCB", SettingKey::ItemIndex},
        {"CatEbaySiteCB", SettingKey::ItemIndex},
        {"CatMinBidsCB", SettingKey::ItemIndex},
        {"CatNumPagesCB", SettingKey::ItemIndex},
        {"BidsTypeLB", SettingKey::ItemIndex},
        {"SoldTypeLB", SettingKey::ItemIndex},
        {"WatchersTypeLB", SettingKey::ItemIndex},
        {"PriceTypeLB", SettingKey::ItemIndex},
        {"BINTypeLB", SettingKey::ItemIndex},
        {"ShipTypeLB", SettingKey::ItemIndex},
        {"TimeTypeLB", SettingKey::ItemIndex},
        {"TimeSearchLB", SettingKey::ItemIndex},
        {"TitleTypeLB", SettingKey::ItemIndex},
        {"KeyTitlesDescCB", SettingKey::Flag},
        {"KeyCompletedCB", SettingKey::Flag},
        {"KeywordSoldCB", SettingKey::Flag},
        {"CatCurrentRB", SettingKey::Flag},
        {"CatCompletedRB", SettingKey::Flag},
        {"CategorySoldCB", SettingKey::Flag},
        {"BidsCB", SettingKey::Flag},
        {"SoldCB", SettingKey::Flag},
        {"WatchersCB", SettingKey::Flag},
        {"PriceCB", SettingKey::Flag},
        {"BINCB", SettingKey::Flag},
        {"ShipCB", SettingKey::Flag},
        {"TimeCB", SettingKey::Flag},
        {"CaseLB", SettingKey::Flag},
        {"TitleCB", SettingKey::Flag},
        {"TitleLB", SettingKey::EditText},
        {"BidsSearchLB", SettingKey::EditText},
        {"SoldSearchLB", SettingKey::EditText},
        {"WatchersSearchLB", SettingKey::EditText},
        {"PriceSearchLB", SettingKey::EditText},
        {"BINSearchLB", SettingKey::EditText},
        {"ShipSearchLB", SettingKey::EditText},
        {"ConditionLB", SettingKey::ItemIndex},
        {"ConditionCB", SettingKey::Flag},
        {"SellerCB", SettingKey::Flag},
        {"SellerLB", SettingKey::EditText},
        {"FeedbackCB", SettingKey::Flag},
        {"FeedbackLB", SettingKey::EditText},
        {"FeedbackCountCB", SettingKey::Flag},
        {"FeedbackCountLB", SettingKey::EditText},
        {"OfferAcceptedCB", SettingKey::Flag},
        {"FreeDeliveryCB", SettingKey::Flag},
        {"BestsellersSiteCB", SettingKey::ItemIndex},
        {"PopSearchesSiteCB", SettingKey::ItemIndex},
        {"CatAnEbaySiteCB", SettingKey::ItemIndex},
        {"SuggestSiteCB", SettingKey::ItemIndex},
    };
    // The reference stays valid for the life of the program. Initialising the static is done once,
    // even if the first calls come from several threads.
    return keys;
}

bool IsPagesBoxKey(const QString &key) {
    // The comparison is exact and case-sensitive, unlike the INI lookups, which fold case:
    // "keynumpagescb" is not a pages box here.
    return key == QLatin1String("KeyNumPagesCB") || key == QLatin1String("CatNumPagesCB");
}

QString PagesTextKey(const QString &key) {
    // Appends for any key without checking IsPagesBoxKey. For example, "KeyNumPagesCB" gives
    // "KeyNumPagesCBText".
    return key + QStringLiteral("Text");
}

const QList<HistorySection> &HistorySections() {
    // Thirteen pairs, each with a distinct section name. "CatCategoryNumberCB" and "SuggestSeedCB"
    // have a section here but no entry in SettingsKeys.
    static const QList<HistorySection> sections = {
        {"KeyKeywordCB", "KEYWORD"},
        {"CatCategoryNumberCB", "CATNUMBER"},
        {"TitleLB", "FILTERKEYWORDS"},
        {"BidsSearchLB", "FILTERBIDS"},
        {"PriceSearchLB", "FILTERPRICE"},
        {"BINSearchLB", "FILTERBIN"},
        {"ShipSearchLB", "FILTERSHIP"},
        {"SuggestSeedCB", "SUGGESTSEED"},
        {"SoldSearchLB", "FILTERSOLD"},
        {"WatchersSearchLB", "FILTERWATCHERS"},
        {"SellerLB", "FILTERSELLER"},
        {"FeedbackLB", "FILTERFEEDBACK"},
        {"FeedbackCountLB", "FILTERFEEDBACKCOUNT"},
    };
    return sections;
}

/*
 * Holds the Traditional Chinese page words: each array pairs a piece of page text with the .html
 * page it is tied to, and ChineseWords() gathers the arrays into one LanguageWords, built on the
 * first call and then returned by reference. Every word here names the same page, so one Cards
 * constant serves them all.
 */
#include "web/words/languages.h"

// ebay.com.hk (Traditional Chinese)
namespace {
using C = ConditionClass;

constexpr QStringView Cards = u"scard_lang_zh.html";

const PageWord Results[] = {{u"項結果", Cards}};
// Bids and Watchers fill only the second text of the pair and leave the first empty; Sold fills
// both sides.
const FramedWord Bids[] = {{u"", u"次出價", Cards}};
const PageWord TimeLeftFrames[] = {{u"剩餘", Cards}};
const TimeUnitWord TimeUnits[] = {
    {u"天", u'd', Cards}, {u"小時", u'h', Cards}, {u"分鐘", u'm', Cards}};
const FramedWord Sold[] = {{u"已售出", u"件", Cards}};
const FramedWord Watchers[] = {{u"", u"人關注", Cards}};
const PageWord SoldCaptions[] = {{u"已售出", Cards}};
const PageWord Shipping[] = {{u"運費", Cards}};
const PageWord Returns[] = {{u"退貨", Cards}};
const PageWord BuyItNow[] = {{u"即刻買", Cards}};
const PageWord BestOffer[] = {{u"議價", Cards}};
const ConditionWord Conditions[] = {
    {u"全新", C::New, Cards},
    {u"二手", C::Used, Cards},
    {u"翻新", C::Refurbished, Cards},
    {u"開箱品", C::OpenBox, Cards},
    {u"零件用或無法正常運作", C::ForParts, Cards},
};
// Locations is the reverse: only the first text, ending in a full-width colon, with nothing after
// it.
const FramedWord Locations[] = {{u"所在地：", u"", Cards}};
const PageWord PositiveFeedback[] = {{u"好評", Cards}};
const PageWord FreeShipping[] = {{u"免費", Cards}};
} // namespace

const LanguageWords &ChineseWords() {
    // The slots are filled by position, so their order must follow the members of LanguageWords;
    // each {} value-initializes a slot this language has no words for, here EndedCaptions,
    // OfferAccepted, Views, Available and MoreThan.
    static const LanguageWords words{
        u"zh",
        WordsOf(Results),
        WordsOf(Bids),
        WordsOf(TimeLeftFrames),
        WordsOf(TimeUnits),
        WordsOf(Sold),
        WordsOf(Watchers),
        WordsOf(SoldCaptions),
        {},
        WordsOf(Shipping),
        WordsOf(Returns),
        WordsOf(BuyItNow),
        WordsOf(BestOffer),
        {},
        WordsOf(Conditions),
        WordsOf(Locations),
        WordsOf(PositiveFeedback),
        {},
        {},
        {},
        WordsOf(FreeShipping),
    };
    return words;
}

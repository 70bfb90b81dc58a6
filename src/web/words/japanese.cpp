/*
 * Holds the Japanese words for ebay.com pages shown in Japanese, from a card page, a market page
 * and a sold page, and JapaneseWords() gathers them into one LanguageWords built on the first
 * call. Most counted words here are trailing texts after their number.
 */
#include "web/words/languages.h"

// ebay.com pages in Japanese
namespace {
using C = ConditionClass;

constexpr QStringView Cards = u"scard_lang_ja.html";
constexpr QStringView Market = u"cards_market_ja.html";
constexpr QStringView SoldPage = u"cards_sold_ja.html";

// The Results text is the single counter character "件", which also appears inside the Bids text
// "件の入札".
const PageWord Results[] = {{u"件", Cards}};
const FramedWord Bids[] = {{u"", u"件の入札", Cards}};
const PageWord TimeLeftFrames[] = {{u"残り", Cards}};
const TimeUnitWord TimeUnits[] = {
    {u"日", u'd', Cards}, {u"時間", u'h', Cards}, {u"分", u'm', Cards}};
// Sold and Watchers each give only a trailing text, with the first text left empty.
const FramedWord Sold[] = {{u"", u"個販売済み", Market}};
const FramedWord Watchers[] = {{u"", u"人がウォッチ中", Market}};
const PageWord SoldCaptions[] = {{u"販売済み", SoldPage}};

const PageWord Shipping[] = {{u"送料", Cards}};
const PageWord Returns[] = {{u"返品", Market}};
const PageWord BuyItNow[] = {{u"即決価格", Cards}};
const PageWord BestOffer[] = {{u"ベストオファー", Cards}};
// The accepted-offer text begins with the whole BestOffer text and adds "承認済み".
const PageWord OfferAccepted[] = {{u"ベストオファー承認済み", SoldPage}};
const ConditionWord Conditions[] = {
    {u"新品", C::New, Market},
    {u"中古", C::Used, Market},
    {u"開封済み", C::OpenBox, Market},
    {u"整備済み", C::Refurbished, Market},
    {u"ジャンク品", C::ForParts, Market},
};
// The location is a trailing text, "から発送", with nothing before it, unlike the first-only Locations
// of the European languages.
const FramedWord Locations[] = {{u"", u"から発送", Market}};
const PageWord PositiveFeedback[] = {{u"高評価", Market}};
const PageWord FreeShipping[] = {{u"無料", Cards}};
} // namespace

const LanguageWords &JapaneseWords() {
    // The {} slots are EndedCaptions, Views, Available and MoreThan; OfferAccepted is filled from
    // the sold page.
    static const LanguageWords words{
        u"ja",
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
        WordsOf(OfferAccepted),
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

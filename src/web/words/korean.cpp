/*
 * Holds the Korean words for ebay.com pages shown in Korean, from a card page, a market page and a
 * sold page, and KoreanWords() gathers them into one LanguageWords built on the first call.
 * Several counts here are framed on both sides.
 */
#include "web/words/languages.h"

// ebay.com pages in Korean
namespace {
using C = ConditionClass;

constexpr QStringView Cards = u"scard_lang_ko.html";
constexpr QStringView Market = u"cards_market_ko.html";
constexpr QStringView SoldPage = u"cards_sold_ko.html";

const PageWord Results[] = {{u"개", Cards}};
// Bids has a leading "입찰" and a trailing counter "건", so both texts of the pair are set; Watchers
// is framed the same way.
const FramedWord Bids[] = {{u"입찰", u"건", Cards}};
const PageWord TimeLeftFrames[] = {{u"남음", Cards}};
const TimeUnitWord TimeUnits[] = {
    {u"일", u'd', Cards}, {u"시간", u'h', Cards}, {u"분", u'm', Cards}};
const FramedWord Sold[] = {{u"", u"개 판매됨", Market}};
const FramedWord Watchers[] = {{u"관심", u"명", Market}};
const PageWord SoldCaptions[] = {{u"판매됨", SoldPage}};
const PageWord Shipping[] = {{u"배송", Cards}};
const PageWord Returns[] = {{u"반품", Market}};
const PageWord BuyItNow[] = {{u"즉시 구매", Cards}};
const PageWord BestOffer[] = {{u"가격 제안", Cards}};
// The accepted-offer text begins with the whole BestOffer text "가격 제안".
const PageWord OfferAccepted[] = {{u"가격 제안 수락됨", SoldPage}};
// Two texts map to Refurbished, and "인증 리퍼브" is listed before "리퍼브", which it contains.
const ConditionWord Conditions[] = {
    {u"새 상품", C::New, Market},        {u"중고", C::Used, Market},
    {u"개봉 상품", C::OpenBox, Market},  {u"인증 리퍼브", C::Refurbished, Market},
    {u"리퍼브", C::Refurbished, Market}, {u"부품용 또는 작동 불가", C::ForParts, Market},
};
// Locations holds one first-only text ("위치:") and one trailing-only text ("에서 발송"), so either side
// of the pair may be the empty one.
const FramedWord Locations[] = {{u"위치:", u"", Market}, {u"", u"에서 발송", Market}};
const PageWord PositiveFeedback[] = {{u"긍정적 피드백", Market}};
const PageWord FreeShipping[] = {{u"무료", Cards}};
} // namespace

const LanguageWords &KoreanWords() {
    // The {} slots are EndedCaptions, Views, Available and MoreThan.
    static const LanguageWords words{
        u"ko",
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

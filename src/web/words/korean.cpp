#include "web/words/languages.h"

// ebay.com pages in Korean
namespace {
using C = ConditionClass;

constexpr QStringView Cards = u"scard_lang_ko.html";

const PageWord Results[] = {{u"개", Cards}};
const FramedWord Bids[] = {{u"입찰", u"건", Cards}};
const PageWord TimeLeftFrames[] = {{u"남음", Cards}};
const TimeUnitWord TimeUnits[] = {
    {u"일", u'd', Cards}, {u"시간", u'h', Cards}, {u"분", u'm', Cards}};
const PageWord Shipping[] = {{u"배송", Cards}};
const PageWord BuyItNow[] = {{u"즉시 구매", Cards}};
const PageWord BestOffer[] = {{u"가격 제안", Cards}};
const PageWord FreeShipping[] = {{u"무료", Cards}};
} // namespace

const LanguageWords &KoreanWords() {
    static const LanguageWords words{
        u"ko",
        WordsOf(Results),
        WordsOf(Bids),
        WordsOf(TimeLeftFrames),
        WordsOf(TimeUnits),
        {},
        {},
        {},
        {},
        WordsOf(Shipping),
        {},
        WordsOf(BuyItNow),
        WordsOf(BestOffer),
        {},
        {},
        {},
        {},
        {},
        {},
        {},
        WordsOf(FreeShipping),
    };
    return words;
}

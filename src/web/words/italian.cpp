#include "web/words/languages.h"

// ebay.it
namespace {
using C = ConditionClass;

constexpr QStringView Cards = u"scard_lang_it.html";

const PageWord Results[] = {{u"risultati", Cards}};
const FramedWord Bids[] = {{u"", u"offerte", Cards}, {u"", u"offerta", Cards}};
const PageWord TimeLeftFrames[] = {{u"Mancano", Cards}};
const TimeUnitWord TimeUnits[] = {{u"g", u'd', Cards}, {u"h", u'h', Cards}};
const PageWord Shipping[] = {{u"spedizione", Cards}};
const PageWord BuyItNow[] = {{u"compralo subito", Cards}};
const PageWord BestOffer[] = {{u"proposta d'acquisto", Cards}};
const PageWord FreeShipping[] = {{u"gratuita", Cards}};
} // namespace

const LanguageWords &ItalianWords() {
    static const LanguageWords words{
        u"it",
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

/*
 * Holds the Spanish words for ebay.es, from a card page and a market page, and SpanishWords()
 * gathers them into one LanguageWords built on the first call. Forms of a single word are
 * sometimes split between the two pages.
 */
#include "web/words/languages.h"

// ebay.es
namespace {
using C = ConditionClass;

constexpr QStringView Cards = u"scard_lang_es.html";
constexpr QStringView Market = u"cards_market_es.html";

const PageWord Results[] = {{u"resultados", Cards}};
// The plural bids phrase is tied to the card page and the singular to the market page.
const FramedWord Bids[] = {{u"", u"ofertas de subasta", Cards},
                           {u"", u"oferta de subasta", Market}};
const PageWord TimeLeftFrames[] = {{u"Quedan", Cards}};
// Within TimeUnits, the day word is tied to the market page and the hour and minute words to the
// card page.
const TimeUnitWord TimeUnits[] = {{u"d", u'd', Market}, {u"h", u'h', Cards}, {u"min", u'm', Cards}};
const FramedWord Sold[] = {{u"", u"vendidos", Market}, {u"", u"vendido", Market}};
const FramedWord Watchers[] = {{u"", u"observadores", Market}};
const PageWord SoldCaptions[] = {{u"Vendido", Market}};
const PageWord Shipping[] = {{u"envío", Cards}};
const PageWord Returns[] = {{u"devoluciones", Market}};
const PageWord BuyItNow[] = {{u"cómpralo ya", Cards}};
const PageWord BestOffer[] = {{u"mejor oferta", Cards}};
// Two texts map to Used. "Reacondicionado certificado" is listed before "Reacondicionado", which
// it contains.
const ConditionWord Conditions[] = {
    {u"Nuevo", C::New, Market},
    {u"De segunda mano", C::Used, Market},
    {u"Usado", C::Used, Market},
    {u"Caja abierta", C::OpenBox, Market},
    {u"Reacondicionado certificado", C::Refurbished, Market},
    {u"Reacondicionado", C::Refurbished, Market},
    {u"Para piezas o no funciona", C::ForParts, Market},
};
// The location word "de" is a first text only.
const FramedWord Locations[] = {{u"de", u"", Market}};
const PageWord PositiveFeedback[] = {{u"de votos positivos", Market}};

const PageWord FreeShipping[] = {{u"gratis", Cards}};
} // namespace

const LanguageWords &SpanishWords() {
    // The {} slots are EndedCaptions, OfferAccepted, Views, Available and MoreThan.
    static const LanguageWords words{
        u"es",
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

/*
 * Holds the Italian words for ebay.it, taken from search cards, a market page and a sold page, and
 * ItalianWords() gathers them into one LanguageWords built on the first call. The sold page
 * supplies the sold and ended captions and the accepted-offer text.
 */
#include "web/words/languages.h"

// ebay.it
namespace {
using C = ConditionClass;

constexpr QStringView Cards = u"scard_lang_it.html";
constexpr QStringView Market = u"cards_market_it.html";
constexpr QStringView SoldPage = u"cards_sold_it.html";

const PageWord Results[] = {{u"risultati", Cards}};
const FramedWord Bids[] = {{u"", u"offerte", Cards}, {u"", u"offerta", Cards}};
const PageWord TimeLeftFrames[] = {{u"Mancano", Cards}};
// There are only two time units, days "g" and hours "h"; no minute word is listed.
const TimeUnitWord TimeUnits[] = {{u"g", u'd', Cards}, {u"h", u'h', Cards}};
const FramedWord Sold[] = {{u"", u"venduti", Market}, {u"", u"venduto", Market}};
const FramedWord Watchers[] = {
    {u"", u"osservatori", Market}, {u"", u"osservatore", Market}, {u"", u"osservati", Market}};
const PageWord SoldCaptions[] = {{u"Venduto", SoldPage}};
const PageWord EndedCaptions[] = {{u"Terminata", SoldPage}};
const PageWord Shipping[] = {{u"spedizione", Cards}};
// Returns is matched by the phrase "reso gratuito", not by a single word.
const PageWord Returns[] = {{u"reso gratuito", Market}};
const PageWord BuyItNow[] = {{u"compralo subito", Cards}};
const PageWord BestOffer[] = {{u"proposta d'acquisto", Cards}};
// This text begins with the whole BestOffer text and adds "accettata".
const PageWord OfferAccepted[] = {{u"proposta d'acquisto accettata", SoldPage}};
// "Nuovo (Altro)" begins with the New text "Nuovo" but maps to OpenBox, as does "Aperto, mai
// usato". "Ricondizionato - Certificato" is listed before "Ricondizionato", which it contains.
const ConditionWord Conditions[] = {
    {u"Nuovo", C::New, Market},
    {u"Usato", C::Used, Market},
    {u"Nuovo (Altro)", C::OpenBox, Market},
    {u"Aperto, mai usato", C::OpenBox, Market},
    {u"Ricondizionato - Certificato", C::Refurbished, Market},
    {u"Ricondizionato", C::Refurbished, Market},
    {u"Solo ricambi, non funzionante", C::ForParts, Market},
};
// Three first-only texts mark a location; the two phrases end in a colon and the last is the bare
// "da".
const FramedWord Locations[] = {{u"Luogo in cui si trova:", u"", Market},
                                {u"Oggetto che si trova a:", u"", Market},
                                {u"da", u"", Market}};
const PageWord PositiveFeedback[] = {{u"di feedback positivi", Market}};
// Free shipping is "gratuita" on the card page and "gratis" on the market page.
const PageWord FreeShipping[] = {{u"gratuita", Cards}, {u"gratis", Market}};
} // namespace

const LanguageWords &ItalianWords() {
    // The {} slots are Views, Available and MoreThan, for which no Italian item page is listed.
    static const LanguageWords words{
        u"it",
        WordsOf(Results),
        WordsOf(Bids),
        WordsOf(TimeLeftFrames),
        WordsOf(TimeUnits),
        WordsOf(Sold),
        WordsOf(Watchers),
        WordsOf(SoldCaptions),
        WordsOf(EndedCaptions),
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

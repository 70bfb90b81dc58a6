/*
 * Holds the French words for ebay.fr and ebay.be, taken from a search-card page, a market page and
 * an item page, and FrenchWords() gathers them into one LanguageWords built on the first call. The
 * arrays often list several inflected forms of one word: plural before singular, feminine before
 * masculine.
 */
#include "web/words/languages.h"

// ebay.fr, ebay.be (French)
namespace {
using C = ConditionClass;

constexpr QStringView Cards = u"scard_lang_fr.html";
constexpr QStringView Market = u"cards_market_fr.html";
constexpr QStringView Item = u"item_page_fr.html";

const PageWord Results[] = {{u"résultats", Cards}};
const FramedWord Bids[] = {{u"", u"enchères", Cards}, {u"", u"enchère", Cards}};
const PageWord TimeLeftFrames[] = {{u"Il reste", Cards}};
// The day unit is "j" and the minute unit is "min"; all three map to the same codes as the other
// languages.
const TimeUnitWord TimeUnits[] = {{u"j", u'd', Cards}, {u"h", u'h', Cards}, {u"min", u'm', Cards}};
const FramedWord Sold[] = {{u"", u"vendus", Cards}, {u"", u"vendu", Cards}};
// Watchers comes from two pages: the item page gives only a trailing count word, while the market
// page frames the count with "Suivi par" before it and "personnes" or "personne" after it.
const FramedWord Watchers[] = {{u"", u"observateurs", Item},
                               {u"", u"observateur", Item},
                               {u"Suivi par", u"personnes", Market},
                               {u"Suivi par", u"personne", Market}};
const PageWord SoldCaptions[] = {{u"Vendu", Cards}};
const PageWord Shipping[] = {{u"livraison", Cards}};
const PageWord Returns[] = {{u"retours", Market}};
const PageWord BuyItNow[] = {{u"achat immédiat", Cards}};
// Best offer has two wordings, each tied to a different page.
const PageWord BestOffer[] = {{u"offre directe", Cards}, {u"faire une offre", Market}};
// "Reconditionné certifié" is listed before "Reconditionné", which it contains; both map to
// Refurbished.
const ConditionWord Conditions[] = {
    {u"Neuf", C::New, Market},
    {u"Occasion", C::Used, Market},
    {u"Ouvert (jamais utilisé)", C::OpenBox, Market},
    {u"Reconditionné certifié", C::Refurbished, Market},
    {u"Reconditionné", C::Refurbished, Market},
    {u"Pour pièces détachées/ne fonctionne pas", C::ForParts, Market},
};
// The location word "de" is a first text only, with nothing after it.
const FramedWord Locations[] = {{u"de", u"", Market}};
const PageWord PositiveFeedback[] = {{u"d'évaluations positives", Market}};
const PageWord Views[] = {{u"vues au cours des dernières 24 heures", Item}};
// "disponibles" precedes "disponible", and in FreeShipping "gratuite" precedes "gratuit"; in each
// pair the second text lies inside the first.
const PageWord Available[] = {{u"disponibles", Item}, {u"disponible", Item}};
const PageWord MoreThan[] = {{u"Plus de", Item}};
const PageWord FreeShipping[] = {{u"gratuite", Cards}, {u"gratuit", Cards}};
} // namespace

const LanguageWords &FrenchWords() {
    // The {} slots are EndedCaptions and OfferAccepted; Views, Available and MoreThan are filled
    // because the item page supplies them.
    static const LanguageWords words{
        u"fr",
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
        WordsOf(Views),
        WordsOf(Available),
        WordsOf(MoreThan),
        WordsOf(FreeShipping),
    };
    return words;
}

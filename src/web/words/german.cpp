/*
 * Holds the German words for ebay.de, ebay.at and ebay.ch, taken from search cards, a market page,
 * an item page, and inline pages for the ended and sold captions. GermanWords() gathers them into
 * one LanguageWords built on the first call, with every slot filled.
 */
#include "web/words/languages.h"

// ebay.de, ebay.at, ebay.ch
namespace {
using C = ConditionClass;

constexpr QStringView Cards = u"scard_lang_de.html";
constexpr QStringView Market = u"cards_market_de.html";
constexpr QStringView Item = u"item_page_de.html";

const PageWord Results[] = {{u"Ergebnisse", Cards}};
const FramedWord Bids[] = {{u"", u"Gebote", Cards}, {u"", u"Gebot", Cards}};
const PageWord TimeLeftFrames[] = {{u"Noch", Cards}};
// The page abbreviations "T", "Std" and "Min" map to the unit codes 'd', 'h' and 'm'.
const TimeUnitWord TimeUnits[] = {
    {u"T", u'd', Cards}, {u"Std", u'h', Cards}, {u"Min", u'm', Cards}};
const FramedWord Sold[] = {{u"", u"verkauft", Cards}};
const FramedWord Watchers[] = {{u"", u"Beobachter", Cards}};
// Both the sold and the ended captions are tied to the same evo_lang_de.html page.
const PageWord SoldCaptions[] = {{u"Verkauft", u"evo_lang_de.html"}};
const PageWord EndedCaptions[] = {{u"Beendet", u"evo_lang_de.html"}};
// These words and the next ones are lower-case, while the conditions and captions keep their
// capitals.
const PageWord Shipping[] = {{u"versand", Cards}};
const PageWord Returns[] = {{u"rücknahme", Market}};
const PageWord BuyItNow[] = {{u"sofort-kaufen", Cards}};
const PageWord BestOffer[] = {{u"preisvorschlag", Cards}};
// This text begins with the whole BestOffer text "preisvorschlag" and adds "angenommen", so a page
// with an accepted offer contains both texts.
const PageWord OfferAccepted[] = {{u"preisvorschlag angenommen", u"cards_sold_de.html"}};
// Two texts map to each of New and Refurbished; each other class has one.
const ConditionWord Conditions[] = {
    {u"Neu", C::New, Market},
    {u"Brandneu", C::New, Market},
    {u"Gebraucht", C::Used, Market},
    {u"Geöffnet – nie benutzt", C::OpenBox, Market},
    {u"Zertifiziert – Refurbished", C::Refurbished, Market},
    {u"Generalüberholt", C::Refurbished, Market},
    {u"Als Ersatzteil / defekt", C::ForParts, Market},
};
const FramedWord Locations[] = {{u"aus", u"", Market}};
const PageWord PositiveFeedback[] = {{u"positiv", Market}};
const PageWord Views[] = {{u"Mal in den letzten 24 Stunden angesehen", Item}};
const PageWord Available[] = {{u"verfügbar", Item}};
const PageWord MoreThan[] = {{u"Mehr als", Item}};
const PageWord FreeShipping[] = {{u"kostenlos", Cards}};
} // namespace

const LanguageWords &GermanWords() {
    // No slot is left as {}: German, like English, has words for EndedCaptions, OfferAccepted,
    // Views, Available and MoreThan.
    static const LanguageWords words{
        u"de",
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
        WordsOf(Views),
        WordsOf(Available),
        WordsOf(MoreThan),
        WordsOf(FreeShipping),
    };
    return words;
}

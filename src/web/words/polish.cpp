/*
 * Holds the Polish words for ebay.pl, all tied to one card page, and PolishWords() gathers them
 * into one LanguageWords built on the first call. Polish alone of these languages leaves the
 * sold-caption slot empty.
 */
#include "web/words/languages.h"

// ebay.pl
namespace {
using C = ConditionClass;

constexpr QStringView Cards = u"scard_lang_pl.html";

const PageWord Results[] = {{u"wyników", Cards}};
const FramedWord Bids[] = {
    {u"", u"ofert", Cards}, {u"", u"oferty", Cards}, {u"", u"oferta", Cards}};
const PageWord TimeLeftFrames[] = {{u"Pozostało", Cards}};
const TimeUnitWord TimeUnits[] = {
    {u"d", u'd', Cards}, {u"godz", u'h', Cards}, {u"min", u'm', Cards}};
// Sold and Watchers each list two forms, the longer one first.
const FramedWord Sold[] = {{u"", u"sprzedanych", Cards}, {u"", u"sprzedany", Cards}};
const FramedWord Watchers[] = {{u"", u"obserwujących", Cards}, {u"", u"obserwujący", Cards}};

// Two words count as shipping: "dostawa" and "wysyłka".
const PageWord Shipping[] = {{u"dostawa", Cards}, {u"wysyłka", Cards}};
const PageWord Returns[] = {{u"zwrot", Cards}};
const PageWord BuyItNow[] = {{u"kup teraz", Cards}};
const PageWord BestOffer[] = {{u"złóż ofertę", Cards}};
const ConditionWord Conditions[] = {
    {u"Nowy", C::New, Cards},
    {u"Używany", C::Used, Cards},
    {u"Odnowiony", C::Refurbished, Cards},
    {u"Otwarte opakowanie", C::OpenBox, Cards},
    {u"Na części lub niesprawny", C::ForParts, Cards},
};
// The location text ends in a colon and has nothing after it.
const FramedWord Locations[] = {{u"z kraju:", u"", Cards}};
const PageWord PositiveFeedback[] = {{u"pozytywnych", Cards}};
const PageWord FreeShipping[] = {{u"darmowa", Cards}};
} // namespace

const LanguageWords &PolishWords() {
    // Both caption slots, SoldCaptions and EndedCaptions, are {}, and so are OfferAccepted, Views,
    // Available and MoreThan.
    static const LanguageWords words{
        u"pl",
        WordsOf(Results),
        WordsOf(Bids),
        WordsOf(TimeLeftFrames),
        WordsOf(TimeUnits),
        WordsOf(Sold),
        WordsOf(Watchers),
        {},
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

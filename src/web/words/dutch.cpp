/*
 * Holds the Dutch page words that ebay.nl and ebay.be share, each tied to one language page, and
 * DutchWords() gathers them into one LanguageWords built on the first call. Its layout is the one
 * every language file uses: file-local arrays, then a static table filled slot by slot.
 */
#include "web/words/languages.h"

// ebay.nl, ebay.be (Dutch)
namespace {
using C = ConditionClass;

constexpr QStringView Cards = u"scard_lang_nl.html";

const PageWord Results[] = {{u"resultaten", Cards}};
// The plural is listed before the singular, and the singular text lies inside the plural; Watchers
// follows the same order.
const FramedWord Bids[] = {{u"", u"biedingen", Cards}, {u"", u"bieding", Cards}};
const PageWord TimeLeftFrames[] = {{u"Nog", Cards}};
// The one-letter page texts map to the unit codes 'd', 'h' and 'm'; the hour is "u", not "h".
const TimeUnitWord TimeUnits[] = {{u"d", u'd', Cards}, {u"u", u'h', Cards}, {u"m", u'm', Cards}};
const FramedWord Sold[] = {{u"", u"verkocht", Cards}};
const FramedWord Watchers[] = {{u"", u"volgers", Cards}, {u"", u"volger", Cards}};
const PageWord SoldCaptions[] = {{u"Verkocht", Cards}};
const PageWord Shipping[] = {{u"verzending", Cards}};
const PageWord Returns[] = {{u"retourneren", Cards}};
const PageWord BuyItNow[] = {{u"nu kopen", Cards}};
const PageWord BestOffer[] = {{u"doe een bod", Cards}};
const ConditionWord Conditions[] = {
    {u"Nieuw", C::New, Cards},
    {u"Tweedehands", C::Used, Cards},
    {u"Gereviseerd", C::Refurbished, Cards},
    {u"Geopende verpakking", C::OpenBox, Cards},
    {u"Voor onderdelen of defect", C::ForParts, Cards},
};
// Locations gives only a first text, "uit", with nothing required after it.
const FramedWord Locations[] = {{u"uit", u"", Cards}};
const PageWord PositiveFeedback[] = {{u"positief", Cards}};
const PageWord FreeShipping[] = {{u"gratis", Cards}};
} // namespace

const LanguageWords &DutchWords() {
    // Aggregate slots go by position: the {} entries stand where English has EndedCaptions,
    // OfferAccepted, Views, Available and MoreThan.
    static const LanguageWords words{
        u"nl",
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

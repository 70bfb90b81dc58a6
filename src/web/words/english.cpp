/*
 * Holds the English words used for ebay.com, ebay.co.uk, ebay.com.au and ebay.ca, and
 * EnglishWords() gathers them into one LanguageWords built on the first call. Unlike the other
 * languages, the words come from several pages: search cards, a market page, a sold-and-watchers
 * page, an item page, and a few literal page names given inline.
 */
#include "web/words/languages.h"

// ebay.com, ebay.co.uk, ebay.com.au, ebay.ca
namespace {
using C = ConditionClass;
// The four named pages are shared by many words; words seen on only one other page name it inline
// instead.
constexpr QStringView Cards = u"scard_current.html";
constexpr QStringView Market = u"cards_market_en.html";
constexpr QStringView Demand = u"scard_sold_watchers.html";
constexpr QStringView Item = u"item_page_en.html";

const PageWord Results[] = {{u"results", Cards}};
const FramedWord Bids[] = {{u"", u"bids", Cards}, {u"", u"bid", Cards}};
const PageWord TimeLeftFrames[] = {{u"left", Cards}};
const TimeUnitWord TimeUnits[] = {{u"d", u'd', Cards}, {u"h", u'h', Cards}, {u"m", u'm', Cards}};
// Sold and Watchers are both tied to the Demand page, the same page the window test searches to
// fill its Sold and Watchers columns.
const FramedWord Sold[] = {{u"", u"sold", Demand}};
const FramedWord Watchers[] = {
    {u"", u"watchers", Demand}, {u"", u"watcher", Demand}, {u"", u"watching", Demand}};
const PageWord SoldCaptions[] = {{u"Sold", u"scard_completed.html"}};
const PageWord EndedCaptions[] = {{u"Ended", u"evo_completed.html"}};
// Shipping has three words, and only "postage" is tied to a page of its own.
const PageWord Shipping[] = {
    {u"delivery", Cards}, {u"postage", u"sitem_current.html"}, {u"shipping", Cards}};
const PageWord Returns[] = {{u"returns", Market}};
const PageWord BuyItNow[] = {{u"buy it now", Cards}};
const PageWord BestOffer[] = {{u"best offer", Cards}};
const PageWord OfferAccepted[] = {{u"offer accepted", u"cards_sold_en.html"}};
// Several texts fold into one class: "Brand New" and "New" are both New, and "Pre-Owned" and
// "Used" are both Used. The longer "Certified Refurbished" is listed ahead of "Refurbished", which
// it contains.
const ConditionWord Conditions[] = {
    {u"Brand New", C::New, Market},
    {u"New", C::New, u"sitem_market.html"},
    {u"Pre-Owned", C::Used, Market},
    {u"Used", C::Used, u"sitem_market.html"},
    {u"Open Box", C::OpenBox, Market},
    {u"Certified Refurbished", C::Refurbished, Market},
    {u"Refurbished", C::Refurbished, Market},
    {u"For parts or not working", C::ForParts, u"cards_sold_en.html"},
    {u"Parts Only", C::ForParts, u"sitem_market.html"},
};
// Both Locations entries give only a first text, either "Located in" or "from".
const FramedWord Locations[] = {{u"Located in", u"", Market}, {u"from", u"", Market}};
const PageWord PositiveFeedback[] = {{u"positive", Market}};
const PageWord Views[] = {{u"viewed in the last 24 hours", Item}};
const PageWord Available[] = {{u"available", Item}};
const PageWord MoreThan[] = {{u"More than", Item}};
const PageWord FreeShipping[] = {{u"free", Cards}};
} // namespace

const LanguageWords &EnglishWords() {
    // Every one of the twenty word slots is filled here, so this initializer also shows which
    // array each position holds.
    static const LanguageWords words{
        u"en",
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

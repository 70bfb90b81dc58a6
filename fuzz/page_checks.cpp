// What eBay sends instead of results: the bot-check and Security Measure
// pages, the sign-in wall of a search, and the sign-in page of the completed
// listings with the address it leads to.
#include "fuzz_input.h"

#include "search/bot_check.h"
#include "search/completed_listings_parser.h"
#include "web/page_decoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = DecodePageBytes(FuzzBytes(data, size));
    const CheckPageKind kind = CheckPageOf(text);
    FUZZ_CHECK(IsBotCheckPage(text) ==
               (kind == CheckPageKind::BotCheck || kind == CheckPageKind::SecurityMeasure));
    IsSignInWallPage(text);
    const FoldedPage page(text);
    const bool signIn = IsSignInPage(page);
    const QString address = SignInAddress(page);
    FUZZ_CHECK(address.isEmpty() || signIn);
    FUZZ_CHECK(address.isEmpty() || address.startsWith(u"https", Qt::CaseInsensitive));
    return 0;
}

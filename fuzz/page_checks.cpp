// What eBay sends instead of results: the bot-check page, the sign-in wall
// of a search, and the sign-in page of the completed listings with the
// address it leads to.
#include "fuzz_input.h"

#include "search/bot_check.h"
#include "search/completed_listings_parser.h"
#include "web/page_decoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = DecodePageBytes(FuzzBytes(data, size));
    IsBotCheckPage(text);
    IsSignInWallPage(text);
    const FoldedPage page(text);
    const bool signIn = IsSignInPage(page);
    const QString address = SignInAddress(page);
    FUZZ_CHECK(address.isEmpty() || signIn);
    FUZZ_CHECK(address.isEmpty() || address.startsWith(u"https", Qt::CaseInsensitive));
    return 0;
}

#pragma once

#include "base/listing_card.h"
#include "web/markup_scanner.h"

// The current listings of a result page of today's layouts, read by the
// searches' own card reader. The research tools get this reader handed in
// (they may not call the searches themselves).
ListingCards ReadListingCards(const FoldedText &page);

#pragma once

#include "search/page_loop.h"
#include "search/search_address.h"

// The steps of both searches between their input checks and their end, shared
// by the window and quillory-cli. A search runs as:
//   checks (search_address.h) -> BeginSearch -> CheckCategorySearchStart
//   -> busy state -> RunSearch -> busy state left.

// Resets the abort flag and empties the "Hot Items" panel.
void BeginSearch(SearchContext &ctx);
// Only for a completed-listings category search: fetches the first page
// once. A sign-in page runs the sign-in step (SignInNeeded); a page of
// "categories within" a top-level category gives the sub-main category
// warning (TopLevelCategory); a failed download ends the search with the
// fetcher's message. Done when the search may run.
SearchOutcome CheckCategorySearchStart(const SearchPlan &plan, SearchContext &ctx);
// Runs the plan's parser and page loop, then shows how it ended ("Done"
// only for a complete run) and "Processing Time: ". Gives what the run came to.
SearchOutcome RunSearch(Grid &table, const SearchPlan &plan, SearchContext &ctx);

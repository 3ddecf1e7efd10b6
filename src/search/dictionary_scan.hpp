#pragma once
// The scan of a search run: every ordinary file of "SLOVA" in the current
// directory, line by line, each record matched against the typed word,
// the hits written onto the TextPage.

#include "search/search_state.hpp"

namespace search {

// Clears the TextPage, matches every dictionary record until the page is
// full, and sets PageLineCount and PageMaxColumn for the viewer. Reads
// TypedWord, Options and LetterCount; writes the run fields.
void ScanDictionary(SearchState& state);

}  // namespace search

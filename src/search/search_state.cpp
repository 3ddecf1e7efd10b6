/*
 * Sets a new search's options: every flag on except kNoInflection.
 */
#include "search/search_state.hpp"

namespace search {

SearchOptions::SearchOptions() {
  flags_.fill(true);
  Flag(kNoInflection) = false;
}

}  // namespace search

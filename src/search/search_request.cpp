// SPDX-License-Identifier: GPL-2.0-or-later
#include "search/search_request.hpp"

namespace search {

SearchOptions::SearchOptions() {
  flags_.fill(true);
  Flag(kNoInflection) = false;
}

}  // namespace search

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The working record of one search dialog: the request the user types and
// chooses, and which field has the focus. It lives while the dialog runs;
// each search made from it gets a MatchState of its own.

#include <cstdint>

#include "search/search_request.hpp"

namespace search {

struct SearchState : SearchRequest {
  std::uint8_t Focus = 0;  // 0 the word, 1..36 an option
};

}  // namespace search

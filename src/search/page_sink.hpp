// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The result page as a HitSink: each hit goes to the result writer as its
// HitText (label, then the agreeing letters in parentheses), each entry
// ends its page line, and the sink is full with the page's 100 lines.

#include <string_view>

#include "search/hit_sink.hpp"

namespace search {

class PageSink : public HitSink {
 public:
  void Hit(SearchState& state, const FormHit& hit) override;
  void EndEntry(SearchState& state) override;
  bool Full(const SearchState& state) const override;
};

// label + "(" + letters + ")", as the result page shows a hit; the text
// lives in buffer, which must hold kMaxHitText characters.
inline constexpr std::size_t kMaxHitText = 64;
std::string_view HitText(const FormHit& hit, char (&buffer)[kMaxHitText]);

}  // namespace search

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Which of the rhyming forms rymbar-find lists, and in what order: a
// syllable count, each written form once (for the words format), an
// order, a limit. Forms arrive in the order of the search.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <deque>

#include "find/czech_collation.hpp"
#include "find/found_form.hpp"
#include "find/hit_formats.hpp"

namespace find {

// Search: as the search finds them. Quality: the longest agreeing ending
// first, then the more common form, then Czech alphabetical order.
// Common: the more common form first. Alpha: Czech alphabetical order.
// Ties keep the order of the search.
enum class HitOrder { Search, Quality, Common, Alpha };

std::optional<HitOrder> ParseHitOrder(std::string_view name);

struct SyllableRange {
  int Min = 0, Max = 0;
  bool Holds(int syllables) const { return syllables >= Min && syllables <= Max; }
};
inline constexpr int kMaxSyllables = 99;

// "N" or "M-N" with 1 <= M <= N <= 99.
std::optional<SyllableRange> ParseSyllableRange(std::string_view text);
// A positive whole number.
std::optional<std::size_t> ParseLimit(std::string_view text);

struct HitSelection {
  HitOrder Order = HitOrder::Search;
  std::optional<std::size_t> Limit;
  std::optional<SyllableRange> Syllables;
  bool Distinct = false;  // each written form once, at its best place
};

class HitSelector {
 public:
  // The collation is needed for the quality and alpha orders.
  HitSelector(const HitSelection& selection, HitWriter& writer, const CzechCollation& collation);

  void Add(FoundForm&& form);
  // True once no further form can change the output (the search order's
  // limit is reached), so the search may stop.
  bool Done() const;
  // Writes what is held back for sorting, and closes the output.
  void Finish();

 private:
  struct Held {
    FoundForm Form;
    std::string CollationKey;
    std::uint64_t Sequence;
  };
  bool Before(const Held& a, const Held& b) const;
  // Keeps the best Limit forms once the held ones reach twice as many,
  // so that memory stays bounded by the limit.
  void Trim();
  void RebuildIndex();

  HitSelection selection_;
  HitWriter& writer_;
  const CzechCollation& collation_;
  std::uint64_t sequence_ = 0;
  std::size_t written_ = 0;
  // A deque grows without copying what it holds, which halves the peak.
  std::deque<Held> held_;
  // Distinct: where each written form is held, or (search order) that it was written.
  std::unordered_map<std::string, std::size_t> placeOf_;
};

}  // namespace find

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Which of the rhyming forms rymbar-find lists, and in what order: a
// syllable count, each written form once (for the words format), an
// order, a limit.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "find/czech_collation.hpp"
#include "find/found_form.hpp"
#include "find/hit_formats.hpp"
#include "find/spilled_runs.hpp"

namespace find {

// Search: as the search finds them. Quality: the longest agreeing ending
// first, then the more common form, then Czech alphabetical order.
// Common: the more common form first. Alpha: Czech alphabetical order.
// Ties keep the order of the search.
// Rhyme: the rhyme ranking (find/rhyme_ranking.hpp), which the selector
// does not make.
enum class HitOrder { Search, Quality, Common, Alpha, Rhyme };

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
// A whole number, 0 too.
std::optional<std::size_t> ParseOffset(std::string_view text);

struct HitSelection {
  HitOrder Order = HitOrder::Search;
  std::optional<std::size_t> Limit;
  // Forms left out at the head of the list (after sorting and making each
  // form once), before the limit counts: the next page of a list.
  std::size_t Offset = 0;
  std::optional<SyllableRange> Syllables;
  bool CommonOnly = false;  // only forms that the list of common words holds
  bool Distinct = false;  // each written form once, at its best place
  // What the held forms may take before they go to temporary files; the
  // run's memory stays within a small multiple of it whatever the hits.
  std::size_t MemoryBytes = std::size_t{32} << 20;
};

// Forms arrive in the order of the search. The search order streams; a
// sorted list is held as compact records (an order key and the packed
// fields) in SpilledRuns, which spills sorted runs to temporary files and
// merges them at the end. Each written form once (Distinct): the best
// copy of each form is kept in a table; a table too big for its memory is
// cut to the limit when the limit's forms fit, else spilled in runs
// ordered by form, whose first record of each form is its best place.
// Failures to get memory or a temporary file throw (std::bad_alloc,
// SpillError).
class HitSelector : public FormReceiver {
 public:
  // The collation is needed for the quality and alpha orders.
  HitSelector(const HitSelection& selection, HitWriter& writer, const CzechCollation& collation);
  ~HitSelector();

  void Add(FoundForm&& form) override;
  // True once no further form can change the output (the search order's
  // limit is reached), so the search may stop.
  bool Done() const override;
  // Writes what is held back for sorting, and closes the output.
  void Finish();

 private:
  struct Best {
    std::string Record;  // the order key, then the packed fields
    std::uint32_t KeyBytes;
  };
  // Bytes that sort as the order wants; unique, as they end in the
  // form's place in the search.
  std::string OrderKey(const FoundForm& form, std::uint64_t sequence) const;
  std::string Pack(const FoundForm& form);
  FoundForm Unpack(std::string_view packed) const;
  void Keep(FoundForm&& form);
  // Hands a form in its final place to the writer, past the offset.
  void Emit(const FoundForm& form);
  // Keeps the limit's best forms when they fit in half the table's memory.
  bool CutBest();
  void SpillBest();
  // Search order, each form once: written forms no longer fit, so the
  // rest of the list waits for the end like a sorted one.
  void StopStreaming();
  SpilledRuns& Ordered();
  SpilledRuns& ByForm();

  HitSelection selection_;
  HitWriter& writer_;
  const CzechCollation& collation_;
  std::uint64_t sequence_ = 0;
  std::size_t written_ = 0;
  std::size_t emitted_ = 0;  // forms in their final place, the offset's too
  // The names of the dictionary files, which packed forms hold by number.
  std::vector<std::string> files_;
  // Search order, each form once: the forms written so far, and their bytes.
  std::unordered_set<std::string> writtenForms_;
  std::size_t writtenBytes_ = 0;
  bool deferred_ = false;  // StopStreaming was called
  // Distinct: each form's best copy so far, and the bytes it takes.
  std::unordered_map<std::string, Best> best_;
  std::size_t bestBytes_ = 0;
  std::size_t cutAt_ = std::numeric_limits<std::size_t>::max();  // a small limit's count for a cut
  std::string cutoff_;  // after a cut: no copy at or after it can make the list
  bool haveCutoff_ = false;
  std::unique_ptr<SpilledRuns> byForm_;   // the best copies spilled, by form
  std::unique_ptr<SpilledRuns> ordered_;  // the list in its order
};

}  // namespace find

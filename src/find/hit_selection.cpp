// SPDX-License-Identifier: GPL-2.0-or-later
#include "find/hit_selection.hpp"

#include <algorithm>
#include <charconv>
#include <limits>

#include "find/packed_form.hpp"
#include "platform/cp852.hpp"

namespace find {

namespace {

std::optional<int> SmallNumber(std::string_view text) {
  int value = 0;
  if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

std::optional<HitOrder> ParseHitOrder(std::string_view name) {
  if (name == "search") return HitOrder::Search;
  if (name == "quality") return HitOrder::Quality;
  if (name == "common") return HitOrder::Common;
  if (name == "alpha") return HitOrder::Alpha;
  if (name == "rhyme") return HitOrder::Rhyme;
  return std::nullopt;
}

std::optional<SyllableRange> ParseSyllableRange(std::string_view text) {
  const std::size_t dash = text.find('-');
  const std::optional<int> low = SmallNumber(text.substr(0, dash));
  const std::optional<int> high = dash == std::string_view::npos ? low : SmallNumber(text.substr(dash + 1));
  if (!low || !high || *low < 1 || *low > *high) return std::nullopt;
  return SyllableRange{*low, *high};
}

std::optional<std::size_t> ParseOffset(std::string_view text) {
  std::size_t value = 0;
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::size_t> ParseLimit(std::string_view text) {
  std::size_t value = 0;
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value == 0) return std::nullopt;
  return value;
}

namespace {

// Rough heap bytes of a table entry besides its texts: the node, its
// bucket, the string headers and the allocator's own words.
constexpr std::size_t kEntryBytes = 128;

using packed::GetNumber;
using packed::GetText;
using packed::PutNumber;
using packed::PutOrdered;
using packed::PutText;

// The search order's key of a form written before the list stopped
// streaming: before every key of a form found later.
constexpr std::string_view kWrittenKey("\0\0\0\0\0\0\0\0", 8);

// A form's group among the spilled best copies: its length, then the
// form, so that no group's start is another group's start and each
// group's records lie together, best first.
std::string FormGroup(std::string_view form) {
  std::string group;
  PutText(group, form);
  return group;
}

}  // namespace

HitSelector::HitSelector(const HitSelection& selection, HitWriter& writer, const CzechCollation& collation)
    : selection_(selection), writer_(writer), collation_(collation) {
  // The forms left out at the head count towards the limit of what is
  // kept; only the writer is spared them.
  if (selection_.Limit)
    selection_.Limit = *selection_.Limit + std::min(selection_.Offset, SIZE_MAX - *selection_.Limit);
  const std::size_t most = std::numeric_limits<std::size_t>::max();
  if (selection_.Limit && *selection_.Limit < (most - 1024) / 2) cutAt_ = 2 * *selection_.Limit + 1024;
}

void HitSelector::Emit(const FoundForm& form) {
  if (emitted_++ >= selection_.Offset) writer_.Write(form);
}

HitSelector::~HitSelector() = default;

std::string HitSelector::OrderKey(const FoundForm& form, std::uint64_t sequence) const {
  std::string key;
  const auto collated = [&] {
    // A sort key holds no zero byte, so the zero closes it and a key
    // that is the start of another sorts first.
    key += collation_.SortKey(platform::Cp852ToUtf8(form.Form));
    key += '\0';
  };
  switch (selection_.Order) {
    case HitOrder::Quality:
      key += static_cast<char>(0xFF - form.MatchedLetters);
      PutOrdered(key, form.Rank, 4);
      collated();
      break;
    case HitOrder::Common: PutOrdered(key, form.Rank, 4); break;
    case HitOrder::Alpha: collated(); break;
    case HitOrder::Search:
    case HitOrder::Rhyme: break;
  }
  PutOrdered(key, sequence, 8);
  return key;
}

std::string HitSelector::Pack(const FoundForm& form) {
  if (files_.empty() || files_.back() != form.File) files_.push_back(form.File);
  std::string packed;
  packed += static_cast<char>(form.Class);
  packed += static_cast<char>(form.Pattern);
  packed += static_cast<char>(form.MatchedLetters);
  packed += static_cast<char>(form.Kind);
  PutNumber(packed, form.Poets);
  PutNumber(packed, static_cast<std::uint64_t>(std::max(form.Syllables, 0)));
  PutNumber(packed, form.Rank);
  PutNumber(packed, files_.size() - 1);
  PutText(packed, form.Form);
  PutText(packed, form.Word);
  PutText(packed, form.Label);
  PutText(packed, form.Matched);
  return packed;
}

FoundForm HitSelector::Unpack(std::string_view packed) const {
  FoundForm form;
  if (packed.size() < 4) return form;
  form.Class = static_cast<std::uint8_t>(packed[0]);
  form.Pattern = static_cast<std::uint8_t>(packed[1]);
  form.MatchedLetters = static_cast<std::uint8_t>(packed[2]);
  form.Kind = static_cast<rhyme::RhymeKind>(packed[3]);
  packed.remove_prefix(4);
  form.Poets = static_cast<std::uint32_t>(GetNumber(packed));
  form.Syllables = static_cast<int>(GetNumber(packed));
  form.Rank = static_cast<std::uint32_t>(GetNumber(packed));
  const std::uint64_t file = GetNumber(packed);
  if (file < files_.size()) form.File = files_[file];
  form.Form = GetText(packed);
  form.Word = GetText(packed);
  form.Label = GetText(packed);
  form.Matched = GetText(packed);
  return form;
}

bool HitSelector::Done() const {
  return selection_.Order == HitOrder::Search && !deferred_ && selection_.Limit && written_ >= *selection_.Limit;
}

void HitSelector::Add(FoundForm&& form) {
  if (selection_.Syllables && !selection_.Syllables->Holds(form.Syllables)) return;
  if (selection_.Order == HitOrder::Search && !deferred_) {
    if (Done()) return;
    if (selection_.Distinct) {
      if (writtenForms_.contains(form.Form)) return;
      const std::size_t bytes = form.Form.size() + kEntryBytes;
      if (writtenBytes_ + bytes > selection_.MemoryBytes / 2) {
        StopStreaming();
        Keep(std::move(form));
        return;
      }
      writtenForms_.insert(form.Form);
      writtenBytes_ += bytes;
    }
    Emit(form);
    ++written_;
    return;
  }
  Keep(std::move(form));
}

void HitSelector::Keep(FoundForm&& form) {
  std::string key = OrderKey(form, ++sequence_);
  if (!selection_.Distinct) {
    if (Ordered().Wants(key)) Ordered().Add(key, Pack(form));
    return;
  }
  // The limit's count of other forms is already better.
  if (haveCutoff_ && key >= cutoff_) return;
  const auto [place, fresh] = best_.try_emplace(form.Form);
  Best& best = place->second;
  if (!fresh) {
    if (std::string_view(best.Record).substr(0, best.KeyBytes) <= key) return;
    bestBytes_ -= best.Record.size();
  } else {
    bestBytes_ += place->first.size() + kEntryBytes;
  }
  best.KeyBytes = static_cast<std::uint32_t>(key.size());
  best.Record = std::move(key);
  best.Record += Pack(form);
  bestBytes_ += best.Record.size();
  if (bestBytes_ > selection_.MemoryBytes / 2) {
    if (!CutBest()) SpillBest();
  } else if (best_.size() >= cutAt_ && !CutBest()) {
    // A small limit cuts the table long before it is full, which keeps it
    // in the cache; once a cut fails, only a full table is cut or spilled.
    cutAt_ = std::numeric_limits<std::size_t>::max();
  }
}

bool HitSelector::CutBest() {
  // Cut to the limit: a form whose best copy so far is beaten by the
  // limit's count of other forms cannot make the list, whatever comes.
  // Not once forms were written ahead: forms that are beaten only by
  // forms already written may still be needed.
  if (selection_.Limit && *selection_.Limit < best_.size() && !deferred_) {
    const std::size_t keep = *selection_.Limit;
    using Place = decltype(best_)::iterator;
    std::vector<Place> places;
    places.reserve(best_.size());
    for (Place place = best_.begin(); place != best_.end(); ++place) places.push_back(place);
    const auto key = [](Place place) {
      return std::string_view(place->second.Record).substr(0, place->second.KeyBytes);
    };
    std::nth_element(places.begin(), places.begin() + static_cast<std::ptrdiff_t>(keep), places.end(),
                     [&](Place a, Place b) { return key(a) < key(b); });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < keep; ++i) kept += places[i]->first.size() + places[i]->second.Record.size() + kEntryBytes;
    if (kept <= selection_.MemoryBytes / 4) {
      for (std::size_t i = keep; i < places.size(); ++i) best_.erase(places[i]);
      bestBytes_ = kept;
      // The kept forms only get better or give way to better ones, so a
      // copy at or after the greatest kept key never makes the list.
      std::string_view greatest;
      for (std::size_t i = 0; i < keep; ++i) greatest = std::max(greatest, key(places[i]));
      cutoff_.assign(greatest);
      haveCutoff_ = true;
      return true;
    }
  }
  return false;
}

void HitSelector::SpillBest() {
  for (auto place = best_.begin(); place != best_.end(); place = best_.erase(place)) {
    const std::string_view record = place->second.Record;
    ByForm().Add(FormGroup(place->first) + std::string(record.substr(0, place->second.KeyBytes)),
                 record.substr(place->second.KeyBytes));
  }
  bestBytes_ = 0;
}

void HitSelector::StopStreaming() {
  deferred_ = true;
  for (auto form = writtenForms_.begin(); form != writtenForms_.end(); form = writtenForms_.erase(form))
    ByForm().Add(FormGroup(*form) + std::string(kWrittenKey), {});
  std::unordered_set<std::string>().swap(writtenForms_);
  writtenBytes_ = 0;
}

SpilledRuns& HitSelector::Ordered() {
  if (!ordered_) {
    SpillLimits limits;
    limits.MemoryBytes = selection_.MemoryBytes;
    if (selection_.Limit) limits.Keep = *selection_.Limit - std::min(written_, *selection_.Limit);
    ordered_ = std::make_unique<SpilledRuns>(limits);
  }
  return *ordered_;
}

SpilledRuns& HitSelector::ByForm() {
  if (!byForm_) {
    SpillLimits limits;
    limits.MemoryBytes = selection_.MemoryBytes / 2;
    byForm_ = std::make_unique<SpilledRuns>(limits);
  }
  return *byForm_;
}

void HitSelector::Finish() {
  if (selection_.Distinct && byForm_) {
    SpillBest();
    std::string last;
    bool first = true;
    byForm_->Merge([&](std::string_view key, std::string_view payload) {
      const std::string_view form = GetText(key);
      if (!first && form == last) return true;
      first = false;
      last = form;
      if (key != kWrittenKey) Ordered().Add(key, payload);
      return true;
    });
    byForm_.reset();
  } else if (selection_.Distinct) {
    for (auto place = best_.begin(); place != best_.end(); place = best_.erase(place)) {
      const std::string_view record = place->second.Record;
      Ordered().Add(record.substr(0, place->second.KeyBytes), record.substr(place->second.KeyBytes));
    }
  }
  bestBytes_ = 0;
  if (ordered_) {
    ordered_->Merge([&](std::string_view, std::string_view payload) {
      Emit(Unpack(payload));
      return true;
    });
    ordered_.reset();
  }
  writer_.Finish();
}

}  // namespace find

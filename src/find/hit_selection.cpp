// SPDX-License-Identifier: GPL-2.0-or-later
#include "find/hit_selection.hpp"

#include <algorithm>
#include <charconv>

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
  return std::nullopt;
}

std::optional<SyllableRange> ParseSyllableRange(std::string_view text) {
  const std::size_t dash = text.find('-');
  const std::optional<int> low = SmallNumber(text.substr(0, dash));
  const std::optional<int> high = dash == std::string_view::npos ? low : SmallNumber(text.substr(dash + 1));
  if (!low || !high || *low < 1 || *low > *high) return std::nullopt;
  return SyllableRange{*low, *high};
}

std::optional<std::size_t> ParseLimit(std::string_view text) {
  std::size_t value = 0;
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value == 0) return std::nullopt;
  return value;
}

HitSelector::HitSelector(const HitSelection& selection, HitWriter& writer, const CzechCollation& collation)
    : selection_(selection), writer_(writer), collation_(collation) {}

bool HitSelector::Before(const Held& a, const Held& b) const {
  const FoundForm& x = a.Form;
  const FoundForm& y = b.Form;
  switch (selection_.Order) {
    case HitOrder::Quality:
      if (x.MatchedLetters != y.MatchedLetters) return x.MatchedLetters > y.MatchedLetters;
      if (x.Rank != y.Rank) return x.Rank < y.Rank;
      if (a.CollationKey != b.CollationKey) return a.CollationKey < b.CollationKey;
      break;
    case HitOrder::Common:
      if (x.Rank != y.Rank) return x.Rank < y.Rank;
      break;
    case HitOrder::Alpha:
      if (a.CollationKey != b.CollationKey) return a.CollationKey < b.CollationKey;
      break;
    case HitOrder::Search: break;
  }
  return a.Sequence < b.Sequence;
}

bool HitSelector::Done() const {
  return selection_.Order == HitOrder::Search && selection_.Limit && written_ >= *selection_.Limit;
}

void HitSelector::Add(FoundForm&& form) {
  if (selection_.Syllables && !selection_.Syllables->Holds(form.Syllables)) return;
  if (selection_.Order == HitOrder::Search) {
    if (Done()) return;
    if (selection_.Distinct && !placeOf_.emplace(form.Form, written_).second) return;
    writer_.Write(form);
    ++written_;
    return;
  }
  Held held{std::move(form), {}, sequence_++};
  if (selection_.Order == HitOrder::Quality || selection_.Order == HitOrder::Alpha)
    held.CollationKey = collation_.SortKey(platform::Cp852ToUtf8(held.Form.Form));
  if (selection_.Distinct) {
    const auto [place, fresh] = placeOf_.emplace(held.Form.Form, held_.size());
    if (!fresh) {
      if (Before(held, held_[place->second])) held_[place->second] = std::move(held);
      return;
    }
  }
  held_.push_back(std::move(held));
  if (selection_.Limit && held_.size() >= 2 * *selection_.Limit + 1024) Trim();
}

void HitSelector::Trim() {
  const std::size_t keep = *selection_.Limit;
  const auto before = [this](const Held& a, const Held& b) { return Before(a, b); };
  std::nth_element(held_.begin(), held_.begin() + keep, held_.end(), before);
  held_.resize(keep);
  RebuildIndex();
}

void HitSelector::RebuildIndex() {
  if (!selection_.Distinct) return;
  placeOf_.clear();
  for (std::size_t i = 0; i < held_.size(); ++i) placeOf_.emplace(held_[i].Form.Form, i);
}

void HitSelector::Finish() {
  const auto before = [this](const Held& a, const Held& b) { return Before(a, b); };
  std::sort(held_.begin(), held_.end(), before);
  if (selection_.Limit && held_.size() > *selection_.Limit) held_.resize(*selection_.Limit);
  for (const Held& held : held_) writer_.Write(held.Form);
  held_.clear();
  writer_.Finish();
}

}  // namespace find

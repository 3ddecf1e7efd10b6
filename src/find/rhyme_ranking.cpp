// SPDX-License-Identifier: GPL-2.0-or-later
#include "find/rhyme_ranking.hpp"

#include <algorithm>
#include <unordered_set>

#include "rhyme/pronunciation.hpp"

namespace find {

RhymeRanker::RhymeRanker(const RhymeQuery& query, const RankEvidence& evidence, const RankOptions& options,
                         HitWriter& writer)
    : query_(query), evidence_(evidence), scorer_(query, evidence), options_(options), writer_(writer) {}

void RhymeRanker::Add(FoundForm&& form) {
  // The typed word's own forms rhyme perfectly, so nothing else is lost here.
  if (form.Kind == rhyme::RhymeKind::None) return;
  const std::string lower = rhyme::LowerCase(form.Form);
  // A record's forms arrive one after another: its facts and group once.
  const bool sameRecord = lastRecord_.Word == form.Word && lastRecord_.Class == form.Class &&
                          lastRecord_.Pattern == form.Pattern && !lastRecord_.Key.empty();
  if (!sameRecord) {
    lastRecord_.Word = form.Word;
    lastRecord_.Class = form.Class;
    lastRecord_.Pattern = form.Pattern;
    lastRecord_.Facts = evidence_.Facts.Of(form.Word, form.Class, form.Pattern);
    if (lastRecord_.Facts) {
      lastRecord_.Key = "#" + std::to_string(lastRecord_.Facts->WordId);
    } else {
      lastRecord_.Key = form.Word;
      lastRecord_.Key += '\x01';
      lastRecord_.Key += static_cast<char>(form.Class);
      lastRecord_.Key += static_cast<char>(form.Pattern);
    }
  }
  const std::optional<dictionary::RecordFacts>& facts = lastRecord_.Facts;
  const bool own = lower == query_.Typed();
  auto found = groupOf_.find(lastRecord_.Key);
  if (found == groupOf_.end()) {
    found = groupOf_.emplace(lastRecord_.Key, groups_.size()).first;
    Group group;
    group.Lemma = rhyme::LowerCase(facts ? std::string(evidence_.Facts.Lemma(facts->WordId)) : form.Word);
    if (group.Lemma.empty()) group.Lemma = rhyme::LowerCase(form.Word);
    if (facts) {
      group.Pos = facts->Pos;
      group.WordRank = evidence_.CommonWords.Rank(group.Lemma);
    }
    group.Best.Score = -1e9;
    group.Best.Sequence = UINT64_MAX;
    groups_.push_back(std::move(group));
  }
  Group& group = groups_[found->second];
  if (own && !group.Own) {
    group.Own = true;
    ownLemmas_.push_back(group.Lemma);
  }
  if (options_.Syllables && !options_.Syllables->Holds(form.Syllables)) return;
  form.WordRank = group.WordRank;
  // A form that cannot beat its word's best is passed over before the
  // costlier lookups (one line a word shows the best only).
  const double before = scorer_.BeforeLineEnds(form);
  const bool empty = group.Best.Sequence == UINT64_MAX;
  if (!options_.Forms && !empty && before + RhymeScorer::kMostLineEndBonus < group.Best.Score) return;
  if (!evidence_.Facts.IsRealForm(form.Form)) return;
  Entry entry{std::move(form), 0, sequence_++};
  entry.Score = before + scorer_.LineEndBonus(lower);
  const auto better = [](const Entry& a, const Entry& b) {
    return a.Score != b.Score ? a.Score > b.Score : a.Sequence < b.Sequence;
  };
  if (empty) {
    group.Best = std::move(entry);
    return;
  }
  if (group.Best.Form.Form == entry.Form.Form) {
    if (better(entry, group.Best)) group.Best = std::move(entry);
    return;
  }
  if (!options_.Forms) {
    if (better(entry, group.Best)) group.Best = std::move(entry);
    return;
  }
  // --forms: each written form once, at its best.
  auto same = std::find_if(group.Others.begin(), group.Others.end(),
                           [&](const Entry& other) { return other.Form.Form == entry.Form.Form; });
  if (same != group.Others.end()) {
    if (better(entry, *same)) *same = std::move(entry);
  } else {
    group.Others.push_back(std::move(entry));
  }
  for (Entry& other : group.Others)
    if (better(other, group.Best)) std::swap(other, group.Best);
}

bool RhymeRanker::InFamily(const Group& group) const {
  return scorer_.InFamily(group.Lemma, rhyme::LowerCase(group.Best.Form.Form), group.Own, ownLemmas_, group.Pos);
}

void RhymeRanker::Finish() {
  std::vector<const Group*> ranked, family;
  for (const Group& group : groups_) {
    if (group.Best.Sequence == UINT64_MAX) continue;  // own forms that did not rhyme, or left out
    (InFamily(group) ? family : ranked).push_back(&group);
  }
  const auto before = [](const Group* a, const Group* b) {
    return a->Best.Score != b->Best.Score ? a->Best.Score > b->Best.Score : a->Best.Sequence < b->Best.Sequence;
  };
  std::sort(ranked.begin(), ranked.end(), before);
  std::sort(family.begin(), family.end(), before);
  if (options_.Family) ranked.insert(ranked.end(), family.begin(), family.end());
  std::size_t written = 0, skipped = 0, placed = 0;
  const std::size_t limit = options_.Limit.value_or(SIZE_MAX);
  // A written form that several records make is one word to the reader:
  // its best line only.
  std::unordered_set<std::string> shown;
  auto write = [&](const Entry& entry) {
    if (written >= limit || !shown.insert(entry.Form.Form).second) return;
    ++placed;
    if (skipped < options_.Offset) {
      ++skipped;
      return;
    }
    FoundForm form = entry.Form;
    form.Matched = query_.MatchedText(rhyme::Pronounce(form.Form));
    form.MatchedLetters = static_cast<std::uint8_t>(std::min<std::size_t>(form.Matched.size(), 255));
    writer_.Write(form);
    ++written;
  };
  auto writeGroup = [&](const Group& group) {
    write(group.Best);
    if (!options_.Forms) return;
    std::vector<const Entry*> others;
    for (const Entry& other : group.Others) others.push_back(&other);
    std::sort(others.begin(), others.end(), [](const Entry* a, const Entry* b) {
      return a->Score != b->Score ? a->Score > b->Score : a->Sequence < b->Sequence;
    });
    for (const Entry* other : others) write(*other);
  };
  std::vector<const Group*> waiting;  // verse-only words held below the dictionary's head
  auto release = [&] {
    for (const Group* group : waiting) writeGroup(*group);
    waiting.clear();
  };
  const std::size_t rankedCount = options_.Family ? ranked.size() - family.size() : ranked.size();
  for (std::size_t i = 0; i < ranked.size(); ++i) {
    if (i == rankedCount) release();  // the family comes after every rhyme
    const Group* group = ranked[i];
    if (i < rankedCount && group->Best.Form.VerseOnly && placed < kDictionaryHead) {
      waiting.push_back(group);
      continue;
    }
    writeGroup(*group);
    if (placed >= kDictionaryHead) release();
  }
  release();
  writer_.Finish();
}

}  // namespace find

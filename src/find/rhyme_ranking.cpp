// SPDX-License-Identifier: GPL-2.0-or-later
#include "find/rhyme_ranking.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "rhyme/pronunciation.hpp"
#include "rhyme/word_family.hpp"

namespace find {

RhymeQuery::RhymeQuery(std::string_view typedWord, const rhyme::VerseEvidence& evidence)
    : typed_(rhyme::LowerCase(typedWord)), sounds_(rhyme::Pronounce(typed_)) {
  rhyme_ = sounds_.substr(rhyme::RhymeStart(sounds_, rhyme::RhymeVowel::AutoVowel));
  lastSyllable_ = sounds_.substr(rhyme::RhymeStart(sounds_, rhyme::RhymeVowel::LastVowel));
  if (lastSyllable_.size() >= rhyme_.size()) lastSyllable_.clear();
  syllables_ = rhyme::CountNuclei(sounds_);
  twoSyllables_ = std::max(rhyme_.size(), sounds_.size() - rhyme::RhymeStart(sounds_, rhyme::RhymeVowel::NextToLastVowel));
  partners_ = evidence.Partners(typed_);
}

rhyme::RhymeKind RhymeQuery::Classify(std::string_view form, std::string& sounds) const {
  // Only the form's end can rhyme: its sounds from a few letters before the
  // typed word's length from the end are those of the whole form there.
  const std::size_t keep = typed_.size() + 4;
  sounds = rhyme::Pronounce(form.size() > keep ? form.substr(form.size() - keep) : form);
  const rhyme::RhymeKind kind = rhyme::CompareRhyme(rhyme_, sounds);
  if (kind != rhyme::RhymeKind::None || lastSyllable_.empty()) return kind;
  return rhyme::CompareRhyme(lastSyllable_, sounds) == rhyme::RhymeKind::Perfect ? rhyme::RhymeKind::LastSyllable
                                                                                  : rhyme::RhymeKind::None;
}

std::uint8_t RhymeQuery::Agreeing(std::string_view formSounds) const {
  return static_cast<std::uint8_t>(std::min<std::size_t>(rhyme::AgreeingSounds(sounds_, formSounds), 255));
}

std::string RhymeQuery::MatchedText(std::string_view formSounds) const {
  std::size_t n = std::min(rhyme_.size(), formSounds.size());
  if (!lastSyllable_.empty() && rhyme::CompareRhyme(rhyme_, formSounds) == rhyme::RhymeKind::None)
    n = std::min(lastSyllable_.size(), formSounds.size());
  return rhyme::SoundText(formSounds.substr(formSounds.size() - n));
}

std::uint32_t RhymeQuery::Poets(const std::string& lowerForm) const {
  if (partners_.empty()) return 0;
  const auto found = partners_.find(lowerForm);
  return found == partners_.end() ? 0 : found->second;
}

RhymeRanker::RhymeRanker(const RhymeQuery& query, const RankEvidence& evidence, const RankOptions& options,
                         HitWriter& writer)
    : query_(query), evidence_(evidence), options_(options), writer_(writer) {}

namespace {

// The cost of a form's commonness, in steps of its line in the list.
double CommonnessCost(std::uint32_t rank, std::uint32_t unlisted) {
  if (rank >= unlisted) return 3.0;
  constexpr std::pair<std::uint32_t, double> kSteps[] = {
      {100, 0.0}, {300, 0.3}, {1000, 0.6}, {3000, 1.0}, {10000, 1.5}, {30000, 1.9},
  };
  for (const auto& [limit, cost] : kSteps)
    if (rank <= limit) return cost;
  return 2.3;
}

double KindCost(rhyme::RhymeKind kind) {
  switch (kind) {
    case rhyme::RhymeKind::Perfect: return 0.0;
    case rhyme::RhymeKind::Length: return 1.2;
    case rhyme::RhymeKind::Voicing: return 1.5;
    case rhyme::RhymeKind::Consonant: return 2.5;
    case rhyme::RhymeKind::LastSyllable: return 3.5;
    case rhyme::RhymeKind::None: break;
  }
  return 10.0;
}

}  // namespace

// The most that line ends in verse add to a score.
constexpr double kLineEndWeight = 0.4, kMostLineEndBonus = kLineEndWeight * 10.0;

double RhymeRanker::ScoreBeforeLineEnds(const FoundForm& form) const {
  double score = -KindCost(form.Kind);
  // A rich rhyme: sounds agree before the rhyme too (láska / hláska).
  if (form.AgreeingSounds > query_.RhymeSize())
    score += 0.5 * std::min<std::size_t>(form.AgreeingSounds - query_.RhymeSize(), 2);
  // A word ending in a consonant rhymes from its last vowel, but a poet
  // prefers the partner whose sounds agree from the vowel before (volím / zvolím).
  if (query_.TwoSyllableSize() > query_.RhymeSize() && form.AgreeingSounds >= query_.TwoSyllableSize())
    score += 3.5;
  const int extra = form.Syllables - query_.Syllables();
  score -= extra > 0 ? 1.2 * extra : 0.2 * -extra;
  score -= CommonnessCost(form.Rank, evidence_.CommonWords.Unlisted());
  if (form.Poets > 0) score += 4.0 + 0.7 * std::log2(static_cast<double>(form.Poets));
  return score;
}

double RhymeRanker::LineEndBonus(const std::string& lower) const {
  const rhyme::VerseCounts counts = evidence_.Verse.Counts(lower);
  return kLineEndWeight * std::min(std::log2(1.0 + counts.RhymeEnds), 10.0);
}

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
  // A form that cannot beat its word's best is passed over before the
  // costlier lookups (one line a word shows the best only).
  const double before = ScoreBeforeLineEnds(form);
  const bool empty = group.Best.Sequence == UINT64_MAX;
  if (!options_.Forms && !empty && before + kMostLineEndBonus < group.Best.Score) return;
  if (!evidence_.Facts.IsRealForm(form.Form)) return;
  Entry entry{std::move(form), 0, sequence_++};
  entry.Score = before + LineEndBonus(lower);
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
  if (group.Own) return true;
  if (rhyme::InFamily(query_.Typed(), rhyme::LowerCase(group.Best.Form.Form))) return true;
  for (const std::string& lemma : ownLemmas_)
    if (rhyme::InFamily(lemma, group.Lemma)) return true;
  return false;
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
  std::size_t written = 0, skipped = 0;
  const std::size_t limit = options_.Limit.value_or(SIZE_MAX);
  // A written form that several records make is one word to the reader:
  // its best line only.
  std::unordered_set<std::string> shown;
  auto write = [&](const Entry& entry) {
    if (written >= limit || !shown.insert(entry.Form.Form).second) return;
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
  for (const Group* group : ranked) {
    write(group->Best);
    if (!options_.Forms) continue;
    std::vector<const Entry*> others;
    for (const Entry& other : group->Others) others.push_back(&other);
    std::sort(others.begin(), others.end(), [](const Entry* a, const Entry* b) {
      return a->Score != b->Score ? a->Score > b->Score : a->Sequence < b->Sequence;
    });
    for (const Entry* other : others) write(*other);
  }
  writer_.Finish();
}

}  // namespace find

// SPDX-License-Identifier: GPL-2.0-or-later
#include "find/rhyme_score.hpp"

#include <algorithm>
#include <cmath>

#include "rhyme/pronunciation.hpp"
#include "rhyme/word_family.hpp"

namespace find {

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
    case rhyme::RhymeKind::Length: return 1.0;
    case rhyme::RhymeKind::Voicing: return 1.5;
    case rhyme::RhymeKind::Consonant: return 2.5;
    case rhyme::RhymeKind::LastSyllable: return 4.0;
    case rhyme::RhymeKind::None: break;
  }
  return 10.0;
}

constexpr double kSpellingWeight = 0.1;

// A rank a step down the list (about three times the line).
std::uint32_t StepDown(std::uint32_t rank) { return rank > UINT32_MAX / 3 ? UINT32_MAX : rank * 3; }

}  // namespace

std::size_t RhymeScorer::SpelledAlike(std::string_view form) const {
  const std::string_view typed = query_.Typed();
  const std::size_t most = std::min({kMostSpelledAlike, typed.size(), form.size()});
  const std::string end = rhyme::LowerCase(form.substr(form.size() - most));
  std::size_t alike = 0;
  while (alike < most && end[most - 1 - alike] == typed[typed.size() - 1 - alike]) ++alike;
  return alike;
}

std::uint32_t RhymeScorer::Commonness(const FoundForm& form) const {
  // A form is at most a step rarer than its dictionary word (a poet knows
  // krásnějšími from krásný), and a ne- word than the word without it.
  std::uint32_t rank = std::min(form.Rank, StepDown(form.WordRank));
  const std::string_view written = form.Form;
  if (written.size() >= 5 && (written.starts_with("ne") || written.starts_with("Ne"))) {
    const std::uint32_t positive = evidence_.CommonWords.Rank(written.substr(2));
    if (positive != evidence_.CommonWords.Unlisted()) rank = std::min(rank, StepDown(positive));
  }
  return rank;
}

double RhymeScorer::BeforeLineEnds(const FoundForm& form) const {
  double score = -KindCost(form.Kind);
  // A rich rhyme: sounds agree before the rhyme too (láska / hláska).
  if (form.AgreeingSounds > query_.RhymeSize())
    score += 0.5 * std::min<std::size_t>(form.AgreeingSounds - query_.RhymeSize(), 2);
  // A word ending in a consonant rhymes from its last vowel, but a poet
  // prefers the partner whose sounds agree from the vowel before (volím / zvolím).
  if (query_.TwoSyllableSize() > query_.RhymeSize() && form.AgreeingSounds >= query_.TwoSyllableSize())
    score += 3.5;
  const int extra = form.Syllables - query_.Syllables();
  score -= extra > 0 ? 0.6 * extra : 0.2 * -extra;
  score -= CommonnessCost(Commonness(form), evidence_.CommonWords.Unlisted());
  // Of forms that sound alike, the one spelled like the typed word at its
  // end is the likelier grammatical partner (-li beside -li, -ly beside -ly).
  score += kSpellingWeight * static_cast<double>(SpelledAlike(form.Form));
  if (form.Poets > 0) score += 4.0 + 0.7 * std::log2(static_cast<double>(form.Poets));
  if (const std::uint32_t shared = query_.SharedPartners(rhyme::LowerCase(form.Form)); shared > 0)
    score += 1.5 + 1.0 * std::log2(static_cast<double>(shared));
  return score;
}

double RhymeScorer::LineEndBonus(const std::string& lower) const {
  const rhyme::VerseCounts counts = evidence_.Verse.Counts(lower);
  return kLineEndWeight * std::min(std::log2(1.0 + counts.RhymeEnds), 10.0);
}

bool RhymeScorer::InFamily(std::string_view lowerLemma, std::string_view lowerForm, bool own,
                           const std::vector<std::string>& ownLemmas, dictionary::PartOfSpeech pos) const {
  if (own) return true;
  using dictionary::PartOfSpeech;
  const bool prefixes = pos != PartOfSpeech::Noun && pos != PartOfSpeech::Adverb;
  if (rhyme::InFamily(query_.Typed(), lowerForm, prefixes)) return true;
  for (const std::string& lemma : ownLemmas)
    if (rhyme::InFamily(lemma, lowerLemma, prefixes)) return true;
  return false;
}

}  // namespace find

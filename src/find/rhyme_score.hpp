// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// How well a rhyming form serves the typed word: the score that orders
// the rhyme ranking, and which words are the typed word's family. One
// scorer a query; it reads the evidence and never changes.

#include <string>
#include <string_view>
#include <vector>

#include "dictionary/common_words.hpp"
#include "dictionary/word_facts.hpp"
#include "find/found_form.hpp"
#include "find/rhyme_query.hpp"
#include "rhyme/verse_evidence.hpp"

namespace find {

// The sources of evidence a ranking reads; all may know nothing.
struct RankEvidence {
  const dictionary::CommonWords& CommonWords;
  const rhyme::VerseEvidence& Verse;
  const dictionary::WordFacts& Facts;
};

class RhymeScorer {
 public:
  RhymeScorer(const RhymeQuery& query, const RankEvidence& evidence) : query_(query), evidence_(evidence) {}

  // The most that LineEndBonus adds: a form whose score before it falls
  // further below another form of its word can never beat that one.
  static constexpr double kLineEndWeight = 0.4, kMostLineEndBonus = kLineEndWeight * 10.0;

  // A form's score from its kind, agreement, syllables, commonness and
  // what poets rhymed with the typed word; higher is better.
  double BeforeLineEnds(const FoundForm& form) const;
  // What the form's line ends in verse add (lower-case form).
  double LineEndBonus(const std::string& lowerForm) const;
  // Whether a word belongs to the typed word's family: own, when the
  // typed word is one of its forms; ownLemmas, the words whose forms it
  // is; pos, the word's part of speech as the word facts know it.
  bool InFamily(std::string_view lowerLemma, std::string_view lowerForm, bool own,
                const std::vector<std::string>& ownLemmas, dictionary::PartOfSpeech pos) const;

 private:
  // The form's line in the common words, as the ranking counts it.
  std::uint32_t Commonness(const FoundForm& form) const;
  // How many final letters the form spells as the typed word does, at most kMostSpelledAlike.
  static constexpr std::size_t kMostSpelledAlike = 6;
  std::size_t SpelledAlike(std::string_view form) const;

  const RhymeQuery& query_;
  RankEvidence evidence_;
};

}  // namespace find

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The typed word as the rhyme ranking hears it: its sounds, the rhyme
// from its chosen vowel, and the forms poets rhymed it with.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "rhyme/rhyme_match.hpp"
#include "rhyme/verse_evidence.hpp"

namespace find {

// The typed word as the rhyme ranking hears it, made once a query.
class RhymeQuery {
 public:
  RhymeQuery(std::string_view typedWord, const rhyme::VerseEvidence& evidence);

  const std::string& Typed() const { return typed_; }  // lower case
  int Syllables() const { return syllables_; }
  // How a written form rhymes with the typed word; its sounds in sounds.
  rhyme::RhymeKind Classify(std::string_view form, std::string& sounds) const;
  // How many final sounds of a form agree exactly with the typed word's.
  std::uint8_t Agreeing(std::string_view formSounds) const;
  std::size_t RhymeSize() const { return rhyme_.size(); }
  // The sounds from the next-to-last vowel; the rhyme's own size when that is where it starts.
  std::size_t TwoSyllableSize() const { return twoSyllables_; }
  // The rhyme's part of a form's sounds, as shown in the matched field.
  std::string MatchedText(std::string_view formSounds) const;
  bool HasPartners() const { return !partners_.empty(); }
  // Times poets rhymed the (lower-case) form with the typed word.
  std::uint32_t Poets(const std::string& lowerForm) const;
  // How many of the typed word's partners in verse poets also rhymed the
  // (lower-case) form with: a partner's partner is likely a rhyme the
  // poets' books did not happen to hold.
  std::uint32_t SharedPartners(std::string_view lowerForm) const;

 private:
  std::string typed_, sounds_, rhyme_;
  std::string lastSyllable_;  // the rhyme from the last syllable's vowel, when shorter
  std::size_t twoSyllables_ = 0;
  int syllables_ = 0;
  std::unordered_map<std::string, std::uint32_t> partners_;
  // UTF-8 views into the evidence's text, which outlives the query.
  std::unordered_map<std::string_view, std::uint32_t> sharedPartners_;
};

}  // namespace find

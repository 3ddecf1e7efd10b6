// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What one search asks: the typed word, the options, how many final
// letters must agree, and whether the endings are compared by sound.
// The dialog and every face of the engine fill one in the same way.

#include <array>
#include <cstdint>
#include <string>

#include "grammar/grammar_tables.hpp"

namespace search {

// The dialog's 36 check boxes, numbered 1..36; the numbers fix the Tab
// order and the ranges that the dialog switches as groups.
class SearchOptions {
 public:
  static constexpr int kCount = 36;
  static constexpr int kNouns = 1, kAdjectives = 2, kVerbs = 3;
  static constexpr int kMasculine = 4, kFeminine = 5, kNeuter = 6;
  static constexpr int kSingular = 7, kPlural = 8;
  static constexpr int kCases = 9;               // 9..15: case 1..7
  static constexpr int kAdjectivePatterns = 16;  // 16..19: AdjectivePattern 0..3
  static constexpr int kNounPatterns = 20;       // 20..33: NounPattern 0..13
  static constexpr int kNoInflection = 34, kChangeEndings = 35, kUninflectedWords = 36;

  // Every flag on except NoInflection, as each new search dialog starts.
  SearchOptions();

  bool& Flag(int number) { return flags_[number - 1]; }
  bool Flag(int number) const { return flags_[number - 1]; }

  bool Nouns() const { return Flag(kNouns); }
  bool Adjectives() const { return Flag(kAdjectives); }
  bool Verbs() const { return Flag(kVerbs); }
  bool Singular() const { return Flag(kSingular); }
  bool Plural() const { return Flag(kPlural); }
  bool Cases(int grammaticalCase) const { return Flag(kCases + grammaticalCase - 1); }
  bool AdjectivePatterns(int pattern) const { return Flag(kAdjectivePatterns + pattern); }
  bool NounPatterns(int pattern) const { return Flag(kNounPatterns + pattern); }
  bool ChangeEndings() const { return Flag(kChangeEndings); }
  bool UninflectedWords() const { return Flag(kUninflectedWords); }

 private:
  std::array<bool, kCount> flags_;
};

// One check box per declension pattern of the tables.
static_assert(SearchOptions::kNounPatterns + grammar::kNounPatterns == SearchOptions::kNoInflection);
static_assert(SearchOptions::kAdjectivePatterns + grammar::kAdjectivePatterns == SearchOptions::kNounPatterns);

inline constexpr std::size_t kMaxTypedWord = 36;
inline constexpr std::uint8_t kMaxLetterCount = 30;

struct SearchRequest {
  std::string TypedWord;  // code page 852, at most kMaxTypedWord characters
  SearchOptions Options;
  std::uint8_t LetterCount = 1;  // 1..kMaxLetterCount
  // Compare sound keys (search/sound_key.hpp) of the written forms
  // instead of rhyme keys.
  bool SoundKeys = false;
};

}  // namespace search

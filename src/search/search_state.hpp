// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The working record of one search dialog: what the user typed and chose,
// the run's position in the dictionary, the form being matched, and (from
// the result writer's part) the position on the result page. Every
// operation of the search takes it by reference; none keeps search data
// anywhere else.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "pages/result_writer.hpp"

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

inline constexpr std::size_t kMaxTypedWord = 36;
inline constexpr std::size_t kMaxStemKey = 40;
inline constexpr std::uint8_t kMaxLetterCount = 30;

// A rhyme key read from its end, kept as the two parts it is made of (a
// stem and an ending) so that no form's key has to be joined to be
// compared. The parts view texts of the SearchState that owns the key and
// are set afresh for every attempt.
struct KeyView {
  std::string_view Front, Back;

  std::size_t size() const { return Front.size() + Back.size(); }
  // The character at distance i from the end (0 is the last).
  char FromEnd(std::size_t i) const {
    return i < Back.size() ? Back[Back.size() - 1 - i] : Front[Front.size() - 1 - (i - Back.size())];
  }
  void DropLast() {
    if (!Back.empty()) Back.remove_suffix(1);
    else if (!Front.empty()) Front.remove_suffix(1);
  }
};

struct SearchState : pages::ResultWriterState {
  // Written by the dialog.
  std::string TypedWord;  // code page 852, at most 36 characters
  std::uint8_t Focus = 0;
  SearchOptions Options;
  std::uint8_t LetterCount = 1;  // 1..30
  // rymbar-find --sound: compare sound keys (search/sound_key.hpp) of the
  // written forms instead of rhyme keys. The dialog never sets it.
  bool SoundKeys = false;

  // Written by the run; CurrentRecord and DirSearch are the writer's.
  std::string TypedKey;
  std::string DictLine;
  std::string StemKey;  // the key of CurrentRecord's Word, at most 40 characters
  std::string FileName;  // the file being read, whole (DirSearch.Name is cut for the page)

  // Written by matching, for the form being tried.
  std::string Ending;     // the text of its cell, empty for an uninflected word
  // MakeRhymeKey(Ending); with SoundKeys the sound key of the whole
  // written form, and StemKey is then empty.
  std::string EndingKey;
  KeyView CandidateKey;   // StemKey followed by EndingKey
  KeyView TargetKey;      // TypedKey
};

}  // namespace search

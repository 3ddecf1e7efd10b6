// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// One rhyming form as rymbar-find reports it outside the result page.
// Texts in code page 852; they become UTF-8 only when written out.

#include <cstdint>
#include <string>

#include "rhyme/rhyme_match.hpp"

namespace find {

struct FoundForm {
  std::string Form;   // as Czech writes it: the Word and the ending cell joined
  std::string Word;   // the record's Word (its stem)
  std::uint8_t Class = 0;    // WordClass 1..4
  std::uint8_t Pattern = 0;  // NounPattern or AdjectivePattern, as the record holds it
  std::string File;   // the name of the dictionary file it stands in
  std::string Label;  // the FormLabel: case, gender and number; empty for an uninflected word
  std::string Matched;              // the agreeing key letters, as shown
  std::uint8_t MatchedLetters = 0;  // how many key letters agree (ch is one letter of the sound key)
  int Syllables = 0;
  std::uint32_t Rank = 0;  // line in the list of common words; past its end when not listed
  // The line of the form's dictionary word in that list, for the ranking
  // (a rare form of a common word); past its end when not known.
  std::uint32_t WordRank = UINT32_MAX;
  // How the form rhymes by ear with the typed word from the word's rhyme
  // vowel (rhyme/rhyme_match.hpp); None when it does not, or was not asked.
  rhyme::RhymeKind Kind = rhyme::RhymeKind::None;
  std::uint8_t AgreeingSounds = 0;  // final sounds that agree exactly, when Kind was asked
  std::uint32_t Poets = 0;  // times the poets of the verse evidence rhymed it with the typed word
  // A word that only verse attests: no record makes it, so it has no
  // class, pattern or label (find/verse_only_words.hpp).
  bool VerseOnly = false;
};

// Takes the forms of a search one by one: a selection, or the rhyme ranking.
class FormReceiver {
 public:
  virtual ~FormReceiver() = default;
  virtual void Add(FoundForm&& form) = 0;
  // True once no further form can change the output, so the search may stop.
  virtual bool Done() const { return false; }
  // False when forms that do not rhyme by ear (Kind None) are of no use
  // here, so the sink may drop them before it makes them.
  virtual bool WantsNonRhymes() const { return true; }
};

// The near field: "" for a perfect rhyme, "length", "voicing",
// "consonant", and "none" for a form that does not rhyme by ear.
std::string_view NearName(rhyme::RhymeKind kind);

// The class as the result page names it, without parentheses: "podst.jm." ...
std::string ClassName(const FoundForm& form);
// The pattern's name for a noun or adjective, empty for the other classes.
std::string PatternName(const FoundForm& form);

}  // namespace find

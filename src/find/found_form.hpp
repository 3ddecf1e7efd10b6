// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// One rhyming form as rymbar-find reports it outside the result page.
// Texts in code page 852; they become UTF-8 only when written out.

#include <cstdint>
#include <string>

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
};

// The class as the result page names it, without parentheses: "podst.jm." ...
std::string ClassName(const FoundForm& form);
// The pattern's name for a noun or adjective, empty for the other classes.
std::string PatternName(const FoundForm& form);

}  // namespace find

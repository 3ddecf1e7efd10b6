// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where the hits of a search go. Matching hands every rhyming form to a
// HitSink, in the order the forms are tried; the result page is one sink
// (PageSink), and every other output of the search is another.
//
// How a sink is used: derive from HitSink and give the scan the sink. For
// each record with at least one rhyme the sink gets Hit once per rhyming
// form, then EndEntry once, whose answer says whether the search goes on.
// A hit holds all there is to know of its form; its texts view the scan's
// own and change at the next hit, so a sink copies what it keeps.

#include <cstdint>
#include <string>
#include <string_view>

#include "grammar/grammar_tables.hpp"
#include "grammar/written_form.hpp"

namespace search {

// Names a form: the case digit ('1'..'7', none for verbs and uninflected
// words) followed by its gender and number text (code page 852).
struct FormLabel {
  char CaseDigit = 0;
  std::string_view Text;
};

// One rhyming form. Texts in code page 852.
struct FormHit {
  std::string_view Word;  // the record's word (the stem)
  std::uint8_t Class = 0;    // WordClass 1..4
  std::uint8_t Pattern = 0;  // as the record holds it
  std::string_view File;  // the name of the word file, whole
  FormLabel Label;
  // The ending cell the form takes; null for an uninflected word, whose
  // form is the word itself.
  const grammar::CellRef* Cell = nullptr;
  std::string_view Ending;   // the cell's text, code page 852; empty without a cell
  std::string_view Letters;  // the agreeing final letters as they stand in the keys

  // The form as Czech writes it.
  std::string Written() const { return grammar::WrittenForm(Word, Ending); }
};

class HitSink {
 public:
  virtual ~HitSink() = default;
  virtual void Hit(const FormHit& hit) = 0;
  // After the last form of a record that had at least one hit: false once
  // the sink takes nothing more, which ends the search.
  virtual bool EndEntry() { return true; }
};

}  // namespace search

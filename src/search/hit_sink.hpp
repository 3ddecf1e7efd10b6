// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where the hits of a search go. Matching hands every rhyming form to a
// HitSink, in the order the forms are tried; the result page is one sink
// (PageSink), and every other output of the search is another.
//
// How a sink is used: derive from HitSink, give ScanDictionary (or
// MatchRecord) the sink. For each record with at least one rhyme the sink
// gets Hit once per rhyming form, then EndEntry once. The record is
// state.CurrentRecord and its file state.DirSearch.Name; both change at the
// next record, so a sink copies what it keeps. The scan asks Full before
// every record and stops for good once it is true. A sink never changes the
// options, the keys or the record.

#include <string_view>

#include "grammar/grammar_tables.hpp"

namespace search {

struct SearchState;

// Names a form: the case digit ('1'..'7', none for verbs and uninflected
// words) followed by its gender and number text (code page 852).
struct FormLabel {
  char CaseDigit = 0;
  std::string_view Text;
};

// One rhyming form of state.CurrentRecord.
struct FormHit {
  FormLabel Label;
  // The ending cell the form takes; null for an uninflected word, whose
  // form is the word itself.
  const grammar::CellRef* Cell = nullptr;
  std::string_view Ending;   // the cell's text, code page 852; empty without a cell
  std::string_view Letters;  // the agreeing final letters as they stand in the keys
};

class HitSink {
 public:
  virtual ~HitSink() = default;
  virtual void Hit(SearchState& state, const FormHit& hit) = 0;
  // After the last form of a record that had at least one hit.
  virtual void EndEntry(SearchState&) {}
  // True once the sink takes nothing more.
  virtual bool Full(const SearchState&) const { return false; }
};

}  // namespace search

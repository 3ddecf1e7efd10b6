#pragma once
// Form generation and rhyme matching: every form of the current record
// that the options allow is its Word followed by one ending cell of the
// GrammarTables; a form rhymes when its key and the typed key agree in
// their last letters, and each rhyming form goes to the result writer.

#include <string>
#include <string_view>

#include "search/search_state.hpp"

namespace search {

// Names a form: the case digit ('1'..'7', none for verbs and uninflected
// words) followed by its gender and number text.
struct FormLabel {
  char CaseDigit = 0;
  std::string_view Text;
};

// Once per record, after CurrentRecord and StemKey are set.
void MatchRecord(SearchState& state);
// Tests the form whose ending stands in Ending, in one or two attempts.
void TryForm(SearchState& state, const FormLabel& label);
// One attempt on CandidateKey and TargetKey.
void CompareSuffixes(SearchState& state, const FormLabel& label);
// True (and the hit written) when the keys agree in their last
// min(LetterCount, TargetKey's length) characters.
bool SuffixesEqual(SearchState& state, const FormLabel& label);

}  // namespace search

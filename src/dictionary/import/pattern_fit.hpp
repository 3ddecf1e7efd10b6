#pragma once
// How one word of a spelling dictionary becomes a record of "SLOVA": every
// pattern whose nominative ending the word has is tried by building the
// forms that the ending tables give it and asking a speller about each.
// Texts are code page 852 throughout.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/word_record.hpp"
#include "grammar/grammar_tables.hpp"
#include "grammar/written_form.hpp"

namespace dictionary::importer {

// Whether a form, in its written spelling, is correct Czech.
using AcceptsForm = std::function<bool(const std::string& form)>;

// A pattern is taken only when at least this share (in percent) of its
// forms is accepted, each cell of the tables counting once. Adjectives need 90: a noun such as stavení gets
// 37 of its 42 forms accepted as an adjective of jarní, while an adjective
// such as dobrý loses only the 2 forms that change the stem (dobří). Nouns
// may lose 2 of 14 (ruka: ruce), a verb 1 of 6.
int MinAcceptedPercent(WordClass wordClass);

// The stem that gives the word with this nominative ending, if any; never
// empty. kotě with the ending e has the stem koť.
bool NominativeStem(std::string_view word, std::string_view ending, std::string& stem);

// Every form of a record, written, in the order the search tries them;
// an uninflected record's only form is its word.
std::vector<std::string> RecordForms(const grammar::GrammarBlock& tables, const WordRecord& record);

// The record with most accepted forms among the patterns that pass
// MinAcceptedPercent; class 4 with the word itself when none does.
WordRecord FitPattern(std::string_view word, const grammar::GrammarBlock& tables,
                      const AcceptsForm& accepts);

}  // namespace dictionary::importer

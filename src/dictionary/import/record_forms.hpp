// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The forms that a record of "SLOVA" makes with the ending tables, as
// Czech writes them. Texts are code page 852 throughout.

#include <functional>
#include <string>
#include <vector>

#include "dictionary/word_record.hpp"
#include "grammar/grammar_tables.hpp"

namespace dictionary::importer {

// Whether a form, in its written spelling, is correct Czech.
using AcceptsForm = std::function<bool(const std::string& form)>;

// Every form of a record, written, in the order the search tries them;
// an uninflected record's only form is its word.
std::vector<std::string> RecordForms(const grammar::GrammarBlock& tables, const WordRecord& record);

}  // namespace dictionary::importer

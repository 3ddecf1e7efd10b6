// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// How well a dictionary makes the forms of a Hunspell dictionary: coverage
// is the share of Hunspell's distinct forms (of the entries that give
// records) that the dictionary makes, precision the share of the
// dictionary's distinct forms that Hunspell accepts. Both compare written
// forms in code page 852.

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "dictionary/word_record.hpp"
#include "grammar/grammar_tables.hpp"

namespace dictionary::importer {

// Every record of a "SLOVA" directory, read the way the search reads it;
// nothing when the directory cannot be listed. Lines that hold no record
// are counted in unreadable.
std::optional<std::vector<WordRecord>> ReadDictionaryRecords(const std::string& directory, std::size_t& unreadable);

// The distinct written forms that the records make.
std::unordered_set<std::string> DictionaryForms(const std::vector<WordRecord>& records,
                                                const grammar::GrammarBlock& tables);

struct FormFigures {
  std::size_t HunspellForms = 0;    // distinct forms of the entries
  std::size_t Made = 0;             // of these, made by the dictionary
  std::size_t DictionaryForms = 0;  // distinct forms of the dictionary
  std::size_t Accepted = 0;         // of these, accepted by Hunspell
  double Coverage() const { return HunspellForms ? static_cast<double>(Made) / HunspellForms : 0; }
  double Precision() const { return DictionaryForms ? static_cast<double>(Accepted) / DictionaryForms : 0; }
};

// Coverage over every step-th entry of the .dic file that gives records
// (1: all of them), precision over every step-th distinct dictionary form.
// Nothing when the Hunspell files cannot be read.
std::optional<FormFigures> MeasureForms(const std::string& affPath, const std::string& dicPath,
                                        const std::unordered_set<std::string>& dictionaryForms, std::size_t step);

}  // namespace dictionary::importer

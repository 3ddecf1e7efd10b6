// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The entries of a Hunspell dictionary that give records, and the forms of
// each: what its affix rules make of it, less the forbidden words, less
// what code page 852 cannot write, less what the spell check rejects.

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "dictionary/import/affix_rules.hpp"
#include "dictionary/import/hunspell_source.hpp"

namespace dictionary::importer {

// Why an entry of the .dic file gives no record.
enum class LeftOut { ProperName, NotSingleWord, NotStorable };

// The entry in code page 852, or why it is left out.
struct Entry {
  std::string Word;
  std::optional<LeftOut> Reason;
};
Entry ClassifyEntry(const std::string& utf8Word, bool includeNames);

// A word of the .dic file with the flags of every line that holds it.
struct SourceEntry {
  std::u32string Word;
  std::u32string Flags;
};

struct SourceSelection {
  std::vector<SourceEntry> Entries;  // by word, each word once
  std::unordered_set<std::u32string> Forbidden;
  std::size_t ProperNames = 0;
  std::size_t NotSingleWords = 0;
  std::size_t NotStorable = 0;  // a character that code page 852 lacks, or a comma
  std::size_t ForbiddenWords = 0;
  std::size_t Repeated = 0;  // lines whose word an earlier line holds
};
SourceSelection SelectEntries(const std::vector<DicEntry>& dic, const AffixRules& rules, bool includeNames);

// The entry's forms in code page 852, each once, the word first.
std::vector<std::string> ConfirmedForms(const SourceEntry& entry, const AffixRules& rules,
                                        const std::unordered_set<std::u32string>& forbidden, Speller& speller);

// The same, each with the rules that made it.
struct ConfirmedForm {
  std::string Form;
  FormOrigin Origin;
};
std::vector<ConfirmedForm> ConfirmedFormsWithOrigins(const SourceEntry& entry, const AffixRules& rules,
                                                     const std::unordered_set<std::u32string>& forbidden,
                                                     Speller& speller);

}  // namespace dictionary::importer

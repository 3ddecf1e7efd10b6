// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The word facts of the records that cover one entry's forms, and of the
// whole dictionary: which word each record is a form of, its part of
// speech, and the forms its records make that Hunspell rejects.

#include <string>
#include <unordered_set>
#include <vector>

#include "dictionary/import/entry_forms.hpp"
#include "dictionary/import/record_forms.hpp"
#include "dictionary/word_facts_file.hpp"
#include "grammar/grammar_tables.hpp"

namespace dictionary::importer {

struct EntryRecordFacts {
  // Parallel to the entry's records: the word the record is a form of (the
  // entry, or a word derived from it by a rule of another part of speech:
  // šťastně, šťastnost of šťastný), whether it is that word's negation
  // ("ne" + word), and the record's part of speech.
  std::vector<std::string> Word;
  std::vector<bool> Negated;
  std::vector<PartOfSpeech> Pos;
  // Forms of its inflected records that are not the entry's and that
  // accepts rejects (matk, lásk).
  std::vector<std::string> Rejected;
  // The entry's forms that are also entries of their own whose part of
  // speech nothing tells (the dictionary lists noci, duši beside noc, duše
  // without flags): the word and part of speech they have here.
  struct Claim {
    std::string Form, Word;
    bool Negated;
    PartOfSpeech Pos;
  };
  std::vector<Claim> Claims;
};

// The forms of an entry (code page 852) fall into words: the entry's
// own, and one for each part of speech that its rules derive (an
// adjective's adverbs and -ost nouns, a verb's declined participles, a
// noun's possessives), whose dictionary form is its shortest form, the
// first of the shortest; each of these also negated. An inflected record
// is of the word of most of the entry's forms that it makes; its part of
// speech is its class's, unless the entry is of a closed class. An
// uninflected record is its form's.
EntryRecordFacts FactsOfEntryRecords(const grammar::GrammarBlock& tables, const std::string& entryWord,
                                     const std::vector<ConfirmedForm>& forms, PartOfSpeech entryPos,
                                     const std::vector<WordRecord>& records, const AcceptsForm& accepts,
                                     const std::unordered_set<std::string>& unknownEntries = {});

// One entry's share of the dictionary: its records and their facts.
struct EntryShare {
  std::vector<WordRecord> Records;
  EntryRecordFacts Facts;
};

// The facts of every record: the words of all records, sorted, are
// numbered (a WordId is twice the number, plus 1 for the negated word); a
// record that several entries make belongs to one that knows its part of
// speech, among those to the word (or negated word) it is, else to the
// one with the lowest WordId. An uninflected record whose part of speech
// its entry does not tell takes the word and part of speech of another
// entry that has it as a form (noci of noc), the lowest WordId first.
WordFactsContent CollectWordFacts(const std::vector<EntryShare>& entries);

}  // namespace dictionary::importer

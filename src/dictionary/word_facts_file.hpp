// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The file of word facts (kWordFactsFile) as the importer writes it; read
// by WordFacts::Load. A version line, then little-endian binary sections:
//  - the dictionary words by WordId / 2, sorted by their bytes,
//    front-coded in blocks (each block starts with a whole word);
//  - the records sorted by (word, class and pattern), front-coded in
//    blocks, each with its class and pattern, its part of speech where it
//    is not its class's usual one, and its WordId (a difference from the
//    previous record's: neighbours are mostly forms of neighbouring words);
//    a record "ne" + W of the negated word of W's record with the same
//    class, pattern and part of speech is not stored but marked on W's
//    record, which halves the file;
//  - the forms that the ending tables make and Hunspell rejects, sorted,
//    front-coded in blocks.
// Texts are code page 852.

#include <string>
#include <utility>
#include <vector>

#include "dictionary/word_facts.hpp"
#include "dictionary/word_record.hpp"

namespace dictionary {

inline constexpr char kWordFactsVersionLine[] = "rymbar word facts 2\n";

struct WordFactsContent {
  // By WordId / 2, sorted by bytes, each once.
  std::vector<std::string> Words;
  // Each record once; its WordId is 2 * the index of its word, plus 1 for
  // the negated word.
  std::vector<std::pair<WordRecord, RecordFacts>> Records;
  std::vector<std::string> RejectedForms;
};

// The file's bytes; the records and forms need not be sorted. Records
// whose word, class or pattern the format cannot hold (a word longer than
// 253 bytes or empty, a class and pattern that no record of the importer
// has) are left out.
std::string EncodeWordFacts(WordFactsContent content);

}  // namespace dictionary

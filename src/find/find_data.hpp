// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What a data directory gives every query over it: the ending tables, the
// list of common words, and where the word files lie. Loaded once and
// read-only afterwards, so one FindData serves any number of queries, in
// any number of threads at once.

#include <optional>
#include <string>

#include "dictionary/common_words.hpp"
#include "dictionary/word_facts.hpp"
#include "find/find_command.hpp"
#include "find/verse_only_words.hpp"
#include "grammar/grammar_tables.hpp"
#include "rhyme/verse_evidence.hpp"

namespace find {

struct FindData {
  std::string Directory;  // as it was named
  std::string WordFiles;  // its SLOVA, under Directory
  // From verse.cfg; all empty cells when the file is missing or of the
  // wrong size (it is never rewritten here).
  grammar::GrammarBlock Tables{};
  // From common-words.txt; without the list every form ranks alike.
  dictionary::CommonWords CommonWords;
  // What poets rhymed (verse-words.txt, verse-rhymes.txt) and the
  // importer's facts of the records; each knows nothing when missing.
  rhyme::VerseEvidence Verse;
  dictionary::WordFacts Facts;
  // The words only verse attests (verse-only-words.txt); none when missing.
  VerseOnlyWords VerseOnly;
};

// Which parts to load: the page and the dumped keys need no common words
// and no evidence.
struct FindParts {
  bool CommonWords = true;
  bool Evidence = true;
};
FindParts PartsFor(const FindCommand& command);

// Nothing, with a one-line reason, when the directory cannot be entered
// or holds no SLOVA; a missing file leaves its part empty, as the programs
// have always read the directory.
std::optional<FindData> LoadFindData(const std::string& directory, std::string& error, FindParts parts = {});

// The command's directory, or the one rymbar-find reads when none is
// named (platform::SearchDirectory).
std::string FindDirectory(const FindCommand& command);

}  // namespace find

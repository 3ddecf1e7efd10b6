// SPDX-License-Identifier: GPL-2.0-or-later
#include "dictionary/import/record_facts.hpp"

#include <gtest/gtest.h>

#include <map>

namespace dictionary::importer {
namespace {

EntryShare Share(std::vector<WordRecord> records, std::vector<std::string> words, std::vector<bool> negated,
                 std::vector<PartOfSpeech> pos, std::vector<EntryRecordFacts::Claim> claims = {}) {
  EntryShare share;
  share.Records = std::move(records);
  share.Facts.Word = std::move(words);
  share.Facts.Negated = std::move(negated);
  share.Facts.Pos = std::move(pos);
  share.Facts.Claims = std::move(claims);
  return share;
}

// Which entry a record that several make belongs to, and what a flagless
// entry's record takes from the entry that has it as a form.
TEST(CollectWordFactsTest, SharedRecordsGoToTheWordThatKnowsThemBest) {
  using P = PartOfSpeech;
  const std::vector<EntryShare> entries = {
      Share({{"noc", Noun, 9}}, {"noc"}, {false}, {P::Noun}, {{"noci", "noc", false, P::Noun}}),
      Share({{"noci", Uninflected, 0}}, {"noci"}, {false}, {P::Unknown}),
      // pět the numeral and pět a form of another word: its own word first.
      Share({{"pět", Uninflected, 0}}, {"pít"}, {false}, {P::Verb}),
      Share({{"pět", Uninflected, 0}}, {"pět"}, {false}, {P::Numeral}),
      // A known part of speech goes before the record's own word.
      Share({{"ach", Uninflected, 0}}, {"ach"}, {false}, {P::Unknown}),
      Share({{"ach", Uninflected, 0}, {"neach", Uninflected, 0}}, {"achat", "achat"}, {false, true},
            {P::Interjection, P::Interjection}),
  };
  const WordFactsContent content = CollectWordFacts(entries);
  EXPECT_EQ(content.Words, (std::vector<std::string>{"ach", "achat", "noc", "noci", "pít", "pět"}));
  std::map<std::string, std::pair<std::string, PartOfSpeech>> facts;
  for (const auto& [record, f] : content.Records) {
    const std::string word = content.Words.at(f.WordId / 2);
    facts[record.Word] = {(f.WordId & 1) ? "ne" + word : word, f.Pos};
  }
  const std::map<std::string, std::pair<std::string, PartOfSpeech>> expected = {
      {"noc", {"noc", P::Noun}},      {"noci", {"noc", P::Noun}},         {"pět", {"pět", P::Numeral}},
      {"ach", {"achat", P::Interjection}}, {"neach", {"neachat", P::Interjection}},
  };
  EXPECT_EQ(facts, expected);
}

}  // namespace
}  // namespace dictionary::importer

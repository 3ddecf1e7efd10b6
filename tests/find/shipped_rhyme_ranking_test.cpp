// SPDX-License-Identifier: GPL-2.0-or-later
// The rhyme ranking over the shipped data: where it puts the words that
// poets rhymed (a fixed sample of pairs kept in tests/find/data, of poets
// whose rhymes the shipped verse evidence does not hold), and what the
// first twenty of common rhyme words hold.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "find/find_command.hpp"
#include "find/find_data.hpp"
#include "find/find_run.hpp"
#include "platform/cp852.hpp"
#include "support/shipped_find_data.hpp"

namespace find {
namespace {

// The default ranked list of a word (UTF-8), as --format words prints it.
std::vector<std::string> Ranked(const std::string& word, std::size_t limit, bool verbs = true) {
  FindCommand command;
  command.Search.Options.Flag(search::SearchOptions::kVerbs) = verbs;
  command.Format = HitFormat::Words;
  command.Selection.Limit = limit;
  std::string error;
  EXPECT_TRUE(SetFindWord(command, word, error)) << error;
  std::ostringstream out;
  EXPECT_EQ(RunFind(command, ShippedData(), out, error), 0) << error;
  std::vector<std::string> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ShippedRhymeRankingTest, PoetsPartnersStandNearTheTop) {
  std::ifstream file(RYMBAR_SOURCE_DIR "/tests/find/data/rhyme-pairs.tsv");
  std::vector<std::pair<std::string, std::string>> pairs;
  for (std::string line; std::getline(file, line);) {
    const auto tab = line.find('\t');
    if (line.empty() || line[0] == '#' || tab == std::string::npos || line == "a\tb") continue;
    pairs.emplace_back(line.substr(0, tab), line.substr(tab + 1));
  }
  ASSERT_GE(pairs.size(), 80u);
  std::set<std::string> words;
  for (const auto& [a, b] : pairs) words.insert({a, b});
  // The searches run side by side, as the web server runs them.
  std::map<std::string, std::shared_future<std::vector<std::string>>> lists;
  for (const std::string& word : words)
    lists.emplace(word, std::async(std::launch::async, [word] { return Ranked(word, 100); }).share());
  std::size_t first20 = 0, first100 = 0, searches = 0;
  for (const auto& [a, b] : pairs) {
    for (const auto& [query, partner] : {std::pair(a, b), std::pair(b, a)}) {
      const std::vector<std::string>& list = lists.at(query).get();  // shared: asked twice
      const auto at = std::find(list.begin(), list.end(), partner) - list.begin();
      first20 += at < 20;
      first100 += at < 100;
      ++searches;
    }
  }
  const double share20 = 100.0 * first20 / searches, share100 = 100.0 * first100 / searches;
  std::cout << "first 20: " << share20 << " %, first 100: " << share100 << " % of " << searches << " searches\n";
  EXPECT_GE(share20, 58.0);
  EXPECT_GE(share100, 75.0);
}

TEST(ShippedRhymeRankingTest, TheFirstTwentyOfCommonRhymeWordsHoldNoFamilyAndNoNonWords) {
  // Each word with a rhyme a poet would use that must stand among its first 20.
  const std::pair<const char*, const char*> words[] = {
      {"láska", "páska"}, {"srdce", "ruce"}, {"noc", "moc"},    {"den", "sen"},      {"hvězda", "nezdá"},
      {"moře", "hoře"},   {"život", "plod"}, {"smrt", "čtvrt"}, {"zpívat", "dívat"}, {"letí", "dětí"},
      {"krásná", "jasná"}, {"svět", "květ"}, {"duše", "tuše"},  {"sen", "den"},      {"touha", "dlouhá"},
  };
  // What the ranking once filled these lists with: the word's family and
  // forms that are no Czech words.
  const std::set<std::string> junk = {"zazpívat", "nevezpívat", "antisvět", "megasvět", "nedosvěť", "pornohvězda",
                                      "protohvězda", "dvojhvězda", "lásk", "matk", "holk", "půlnoc"};
  // The word with a prefix or as a compound's end, as a reader sees it.
  const std::string fronts[] = {"za", "na", "do", "pře", "při", "pro", "vy", "roz", "od", "po", "u", "ne",
                                "nej", "s", "z", "v", "anti", "mega", "porno", "proto", "dvoj", "půl", "super"};
  auto family = [&](const std::string& word, const std::string& form) {
    if (form == word) return true;
    for (const std::string& front : fronts)
      for (const std::string& again : fronts)
        if (form == front + word || form == again + front + word) return true;
    return false;
  };
  const dictionary::WordFacts& facts = ShippedData().Facts;
  // Words only verse attests are no dictionary's words; they wait below.
  std::set<std::string> verseOnly;
  for (std::size_t i = 0; i < ShippedData().VerseOnly.Size(); ++i)
    verseOnly.insert(platform::Cp852ToUtf8(ShippedData().VerseOnly.At(i)));
  ASSERT_GT(verseOnly.size(), 10000u);
  for (const auto& [word, rhyme] : words) {
    const std::vector<std::string> first = Ranked(word, 20);
    std::string shown;
    for (const std::string& form : first) shown += form + " ";
    std::cout << word << ": " << shown << "\n";
    EXPECT_EQ(first.size(), 20u) << word;
    EXPECT_NE(std::find(first.begin(), first.end(), rhyme), first.end()) << word << ": " << shown;
    for (const std::string& form : first) {
      EXPECT_FALSE(family(word, form)) << word << ": " << form;
      EXPECT_FALSE(junk.contains(form)) << word << ": " << form;
      EXPECT_TRUE(facts.IsRealForm(*platform::Utf8ToCp852(form))) << word << ": " << form;
      EXPECT_FALSE(verseOnly.contains(form)) << word << ": " << form;
    }
  }
}

TEST(ShippedRhymeRankingTest, VerbsOffLeavesOutVerbsStoredAsUninflectedRecords) {
  // dívat, dávat and spát are uninflected records; the word facts know them as verbs.
  const std::vector<std::string> all = Ranked("zpívat", 20), nouns = Ranked("zpívat", 20, false);
  for (const char* verb : {"dívat", "dávat", "spát"}) {
    EXPECT_NE(std::find(all.begin(), all.end(), verb), all.end()) << verb;
    EXPECT_EQ(std::find(nouns.begin(), nouns.end(), verb), nouns.end()) << verb;
  }
}

}  // namespace
}  // namespace find

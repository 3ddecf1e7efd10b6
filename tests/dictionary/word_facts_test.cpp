// SPDX-License-Identifier: GPL-2.0-or-later
#include "dictionary/word_facts.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <thread>
#include <vector>

#include "dictionary/word_facts_file.hpp"
#include "platform/cp852.hpp"
#include "support/temp_directory.hpp"

namespace dictionary {
namespace {

void Write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A directory without side data (one the user made) knows nothing, and
// says so for every question alike.
TEST(WordFactsTest, ADirectoryWithoutSideDataKnowsNothing) {
  TempDirectory dir;
  std::filesystem::create_directory(dir.path() / "SLOVA");
  std::ofstream(dir.path() / "SLOVA" / "a.txt") << "abc,4,0\r\n";
  for (const WordFacts& facts : {WordFacts(), WordFacts::Load(dir.path()), WordFacts::Load(dir.path() / "none")}) {
    EXPECT_TRUE(facts.Empty());
    EXPECT_FALSE(facts.Of("abc", 4, 0));
    EXPECT_EQ(facts.Lemma(0), "");
    EXPECT_TRUE(facts.IsRealForm("matk"));
  }
}

// Words: 0 dělat, 1 láska, 2 šťastný; WordId 2 * word + negated.
WordFactsContent SmallContent() {
  WordFactsContent content;
  content.Words = {std::string("dělat"_cp), std::string("láska"_cp), std::string("šťastný"_cp)};
  auto add = [&](std::string_view word, std::uint8_t wordClass, std::uint8_t pattern, std::uint32_t id,
                 PartOfSpeech pos) { content.Records.push_back({{std::string(word), wordClass, pattern}, {id, pos}}); };
  add("dělám"_cp, 4, 0, 0, PartOfSpeech::Verb);
  add("neděláme"_cp, 4, 0, 1, PartOfSpeech::Verb);  // "děláme" is no record: stored itself
  add("děla"_cp, 2, 0, 0, PartOfSpeech::Verb);
  add("neděla"_cp, 2, 0, 1, PartOfSpeech::Verb);  // the twin of děla,2,0
  add("lásk"_cp, 1, 6, 2, PartOfSpeech::Noun);
  add("šťastn"_cp, 3, 1, 4, PartOfSpeech::Adjective);
  add("nešťastn"_cp, 3, 1, 5, PartOfSpeech::Adjective);
  add("šťastně"_cp, 4, 0, 4, PartOfSpeech::Adverb);
  add("nešťastně"_cp, 4, 0, 5, PartOfSpeech::Noun);  // not a twin: another part of speech
  add("nebe", 4, 0, 2, PartOfSpeech::Noun);          // not a twin: "be" is no record
  add("děla"_cp, 2, 99, 0, PartOfSpeech::Verb);      // no class and pattern the importer makes: left out
  content.RejectedForms = {std::string("lásk"_cp), "matk", "holk", "matk"};
  return content;
}

TEST(WordFactsTest, EveryRecordOfTheFileHasItsFactsAndNoOtherHasAny) {
  TempDirectory dir;
  Write(dir.path() / kWordFactsFile, EncodeWordFacts(SmallContent()));
  const WordFacts facts = WordFacts::Load(dir.path());
  ASSERT_FALSE(facts.Empty());
  struct Case {
    std::string_view word;
    int wordClass, pattern;
    std::optional<std::uint32_t> id;
    PartOfSpeech pos = PartOfSpeech::Unknown;
    std::string_view lemma = {};
  } cases[] = {
      {"dělám"_cp, 4, 0, 0, PartOfSpeech::Verb, "dělat"_cp},
      {"neděláme"_cp, 4, 0, 1, PartOfSpeech::Verb, "nedělat"_cp},
      {"děla"_cp, 2, 0, 0, PartOfSpeech::Verb, "dělat"_cp},
      {"neděla"_cp, 2, 0, 1, PartOfSpeech::Verb, "nedělat"_cp},
      {"lásk"_cp, 1, 6, 2, PartOfSpeech::Noun, "láska"_cp},
      {"nešťastn"_cp, 3, 1, 5, PartOfSpeech::Adjective, "nešťastný"_cp},
      {"šťastně"_cp, 4, 0, 4, PartOfSpeech::Adverb, "šťastný"_cp},
      {"nešťastně"_cp, 4, 0, 5, PartOfSpeech::Noun, "nešťastný"_cp},
      {"nebe", 4, 0, 2, PartOfSpeech::Noun, "láska"_cp},
      // Records the importer did not make: another class or pattern, a
      // word the user added, "ne" before a record whose negation was none.
      {"dělám"_cp, 1, 0, std::nullopt},
      {"děla"_cp, 2, 1, std::nullopt},
      {"děla"_cp, 2, 99, std::nullopt},
      {"lásk"_cp, 1, 7, std::nullopt},
      {"lásk"_cp, 1, 22, std::nullopt},
      {"nelásk"_cp, 1, 6, std::nullopt},
      {"nedělám"_cp, 4, 0, std::nullopt},
      {"děláme"_cp, 4, 0, std::nullopt},
      {"nenebe", 4, 0, std::nullopt},
      {"ne", 4, 0, std::nullopt},
      {"", 4, 0, std::nullopt},
      {"a", 4, 0, std::nullopt},
      {"žžž"_cp, 4, 0, std::nullopt},
      {"dělám"_cp, -1, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto got = facts.Of(c.word, c.wordClass, c.pattern);
    const std::string what = platform::Cp852ToUtf8(c.word) + "," + std::to_string(c.wordClass) + "," +
                             std::to_string(c.pattern);
    ASSERT_EQ(got.has_value(), c.id.has_value()) << what;
    if (!got) continue;
    EXPECT_EQ(got->WordId, *c.id) << what;
    EXPECT_EQ(got->Pos, c.pos) << what;
    EXPECT_EQ(facts.Lemma(got->WordId), c.lemma) << what;
  }
  EXPECT_EQ(facts.Lemma(6), "");
  EXPECT_EQ(facts.Lemma(UINT32_MAX), "");
  for (std::string_view rejected : {"lásk"_cp, std::string_view("matk"), std::string_view("holk")}) EXPECT_FALSE(facts.IsRealForm(rejected));
  for (std::string_view real : std::initializer_list<std::string_view>{"lásek"_cp, "matek", "mat", "matka", "", "zzz", "a"}) EXPECT_TRUE(facts.IsRealForm(real));
}

// Many records over many blocks, with prefixes and rests longer than a
// length nibble holds, and WordIds that jump back and forth.
TEST(WordFactsTest, LargeFilesAreReadExactlyAcrossBlocks) {
  WordFactsContent content;
  for (int i = 0; i < 500; ++i) content.Words.push_back("w" + std::to_string(100000 + i));
  std::vector<std::string> words;
  // Classes and patterns of every kind the importer makes.
  const std::pair<std::uint8_t, std::uint8_t> shapes[] = {{Noun, 0}, {Noun, 13}, {Verb, 0}, {Adjective, 1},
                                                          {Adjective, 3}, {Uninflected, 0}, {Noun, 6}};
  auto shapeOf = [&](int i) { return shapes[static_cast<std::size_t>(i) % std::size(shapes)]; };
  for (int i = 0; i < 3000; ++i) {
    std::string word = std::string(i % 7 == 0 ? 40 : 3, 'a') + std::to_string(i * 7919 % 3001);
    if (i % 11 == 0) word += std::string(30, 'z');
    words.push_back(word);
    const std::uint32_t id = static_cast<std::uint32_t>((i * 37) % 1000);
    content.Records.push_back({{word, shapeOf(i).first, shapeOf(i).second}, {id, static_cast<PartOfSpeech>(i % 11)}});
    content.RejectedForms.push_back(word + "x");
  }
  TempDirectory dir;
  Write(dir.path() / kWordFactsFile, EncodeWordFacts(content));
  const WordFacts facts = WordFacts::Load(dir.path());
  ASSERT_FALSE(facts.Empty());
  for (int i = 0; i < 3000; ++i) {
    const auto got = facts.Of(words[i], shapeOf(i).first, shapeOf(i).second);
    ASSERT_TRUE(got) << words[i];
    EXPECT_EQ(got->WordId, static_cast<std::uint32_t>((i * 37) % 1000)) << words[i];
    EXPECT_EQ(got->Pos, static_cast<PartOfSpeech>(i % 11)) << words[i];
    EXPECT_FALSE(facts.Of(words[i], shapeOf(i + 1).first, shapeOf(i + 1).second)) << words[i];
    EXPECT_FALSE(facts.IsRealForm(words[i] + "x")) << words[i];
    EXPECT_TRUE(facts.IsRealForm(words[i])) << words[i];
  }
  EXPECT_EQ(facts.Lemma(2 * 499), "w100499");
  EXPECT_EQ(facts.Lemma(2 * 16 + 1), "new100016");
  // A hint carried from lookup to lookup finds the same in any order: the
  // records' own, the order they were made in, backwards, and with misses
  // and the negated twins between.
  std::vector<int> sorted(3000);
  for (int i = 0; i < 3000; ++i) sorted[static_cast<std::size_t>(i)] = i;
  std::sort(sorted.begin(), sorted.end(), [&](int a, int b) { return words[a] < words[b]; });
  std::vector<int> made(sorted.size()), backwards(sorted.rbegin(), sorted.rend());
  for (int i = 0; i < 3000; ++i) made[static_cast<std::size_t>(i)] = i;
  for (const std::vector<int>* order : {&sorted, &made, &backwards}) {
    WordFacts::LookupHint hint;
    for (const int i : *order) {
      const auto got = facts.Of(words[i], shapeOf(i).first, shapeOf(i).second, hint);
      ASSERT_TRUE(got) << words[i];
      EXPECT_EQ(got->WordId, static_cast<std::uint32_t>((i * 37) % 1000)) << words[i];
      EXPECT_EQ(got->Pos, static_cast<PartOfSpeech>(i % 11)) << words[i];
      EXPECT_FALSE(facts.Of(words[i] + "q", shapeOf(i).first, shapeOf(i).second, hint)) << words[i];
      EXPECT_EQ(facts.Of("ne" + words[i], shapeOf(i).first, shapeOf(i).second, hint).has_value(),
                facts.Of("ne" + words[i], shapeOf(i).first, shapeOf(i).second).has_value())
          << words[i];
    }
  }
}

// A file that is not whole or not of this format knows nothing rather
// than anything wrong.
TEST(WordFactsTest, ADamagedFileKnowsNothing) {
  const std::string good = EncodeWordFacts(SmallContent());
  const std::string version = kWordFactsVersionLine;
  std::string badOffset = good;
  badOffset[version.size() + 36] = 1;  // the first block of the words must start at 0
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"another version", "rymbar word facts 1\n" + good.substr(version.size())},
      {"cut short", good.substr(0, good.size() - 1)},
      {"cut in the header", good.substr(0, version.size() + 10)},
      {"longer", good + "x"},
      {"bad block offset", badOffset},
  };
  for (const auto& [what, bytes] : cases) {
    TempDirectory dir;
    Write(dir.path() / kWordFactsFile, bytes);
    const WordFacts facts = WordFacts::Load(dir.path());
    EXPECT_TRUE(facts.Empty()) << what;
    EXPECT_FALSE(facts.Of("dělám"_cp, 4, 0)) << what;
  }
}

// One loaded WordFacts answers several threads at once, and copies share it.
TEST(WordFactsTest, ThreadsAskOneWordFactsAtOnce) {
  TempDirectory dir;
  Write(dir.path() / kWordFactsFile, EncodeWordFacts(SmallContent()));
  const WordFacts facts = WordFacts::Load(dir.path());
  std::vector<int> wrong(4, 0);
  {
    std::vector<std::jthread> threads;
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([&, t, copy = facts] {
        for (int i = 0; i < 2000; ++i) {
          const auto got = (t % 2 ? copy : facts).Of("nešťastn"_cp, 3, 1);
          if (!got || got->WordId != 5 || facts.Lemma(5) != "nešťastný"_cp || facts.IsRealForm("matk")) ++wrong[t];
        }
      });
  }
  for (int t = 0; t < 4; ++t) EXPECT_EQ(wrong[t], 0) << t;
}

}  // namespace
}  // namespace dictionary

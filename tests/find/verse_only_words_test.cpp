// SPDX-License-Identifier: GPL-2.0-or-later
// The words only verse attests: how the list reads, where they may stand
// in the ranked list, and when rymbar-find lets them join.
#include "find/verse_only_words.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "find/form_sink.hpp"
#include "find/rhyme_ranking.hpp"
#include "platform/cp852.hpp"
#include "support/find_command.hpp"
#include "support/temp_directory.hpp"

namespace find {
namespace {

TEST(VerseOnlyWordsTest, ReadsOneLowerCaseWordALine) {
  const VerseOnlyWords words =
      VerseOnlyWords::Parse("# Corpus\n# words\npřec\r\n\nHled\nморе\n \nmoh");  // Cyrillic: no code page 852
  ASSERT_EQ(words.Size(), 3u);
  EXPECT_EQ(words.At(0), "přec"_cp);
  EXPECT_EQ(words.At(1), "hled");
  EXPECT_EQ(words.At(2), "moh");
  EXPECT_EQ(VerseOnlyWords::Load("/nonexistent-directory").Size(), 0u);
}

TEST(VerseOnlyWordsTest, JoinOnlyWhenNoKindOfWordIsLeftOut) {
  search::SearchOptions options;
  EXPECT_TRUE(VerseOnlyWordsJoin(options));
  for (int flag : {search::SearchOptions::kVerbs, search::SearchOptions::kFeminine, search::SearchOptions::kPlural,
                   search::SearchOptions::kCases + 3, search::SearchOptions::kNounPatterns + 5,
                   search::SearchOptions::kUninflectedWords}) {
    search::SearchOptions off;
    off.Flag(flag) = false;
    EXPECT_FALSE(VerseOnlyWordsJoin(off)) << flag;
  }
}

class Collected : public HitWriter {
 public:
  void Write(const FoundForm& form) override {
    forms.push_back(platform::Cp852ToUtf8(form.Form) + (form.VerseOnly ? "*" : ""));
  }
  std::vector<std::string> forms;
};

// The ranked list of láska over `dictionary` made-up words that rhyme
// perfectly, and the words only verse attests, whom poets rhymed with
// láska most, so that by score they would come first.
std::vector<std::string> Ranked(int dictionary, RankOptions options = {}) {
  static const dictionary::CommonWords common;
  static const dictionary::WordFacts facts;
  const rhyme::VerseEvidence verse = rhyme::VerseEvidence::Parse("", "láska\tpřeváska\t90\nláska\tzáska\t80\n");
  const VerseOnlyWords only = VerseOnlyWords::Parse("převáska\nzáska\nnerým\n");
  const RhymeQuery query("láska"_cp, verse);
  Collected out;
  RhymeRanker ranker(query, {common, verse, facts}, options, out);
  FormSink sink(ranker, common, false, false, {.Rhyme = &query});
  for (int i = 0; i < dictionary; ++i) {
    constexpr std::string_view kConsonants = "bcdfghjklmnprstvz";
    const std::string word = std::string{kConsonants[i / kConsonants.size()], kConsonants[i % kConsonants.size()]} +
                             std::string("ásk"_cp);
    search::FormHit hit;
    hit.Word = word;
    hit.Class = 1;
    hit.File = "a.txt";
    hit.Ending = "a";
    sink.Hit(hit);
  }
  AddVerseOnlyRhymes(only, query, common, false, ranker);
  ranker.Finish();
  return out.forms;
}

TEST(VerseOnlyWordsTest, NeverAmongTheFirstTwentyLines) {
  struct Case {
    int dictionary;
    RankOptions options;
    std::size_t first;  // the line (from 0) of the first word only verse attests
    std::size_t lines;
  } cases[] = {
      {30, {}, 20, 32},
      {20, {}, 20, 22},
      {5, {}, 5, 7},                                   // fewer dictionary words: after them all
      {30, {.Limit = 21}, 20, 21},
      {30, {.Offset = 15}, 5, 17},                     // the head counts before the offset
      {30, {.Limit = 3, .Offset = 19}, 1, 3},
      {30, {.Syllables = SyllableRange{3, 3}}, 0, 1},  // převáska alone has three
  };
  for (const Case& c : cases) {
    const std::vector<std::string> forms = Ranked(c.dictionary, c.options);
    SCOPED_TRACE(::testing::PrintToString(forms));
    ASSERT_EQ(forms.size(), c.lines);
    std::size_t first = forms.size();
    for (std::size_t i = 0; i < forms.size(); ++i)
      if (forms[i].ends_with("*")) first = std::min(first, i);
    EXPECT_EQ(first, c.first);
    if (c.options.Syllables) continue;
    for (std::size_t i = 0; i < first; ++i) EXPECT_FALSE(forms[i].ends_with("*"));
    if (first + 1 < forms.size()) {
      EXPECT_EQ(forms[first] + forms[first + 1], "záska*převáska*");
    }
  }
}

using findcommand::RunFind;
using findcommand::WriteFile;

class FindVerseOnlyTest : public ::testing::Test {
 protected:
  FindVerseOnlyTest() {
    WriteFile("SLOVA/a.txt", "páska,4,0\r\nzpívat,4,0\r\n");
    // vrátka differs from láska in a consonant of the rhyme, as no form found by its letters can.
    WriteFile("verse-only-words.txt", "# words only verse attests\nhráska\nhled\nvrátka\n");
  }
  TempDirectory directory_;
};

TEST_F(FindVerseOnlyTest, ListedMarkedByTheirFileAndLeftOutUnderOptionsThatExcludeThem) {
  const auto run = RunFind({"--dir", ".", "--format", "tsv", "láska"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "form\tword\tclass\tpattern\tfile\tlabel\tmatched\tsyllables\trank\tnear\tpoets\n"
            "páska\tpáska\tnesklonné\t\ta.txt\t\tÁSKA\t2\t1\t\t0\n"
            "hráska\thráska\t\t\tverse-only-words.txt\t\tÁSKA\t2\t1\t\t0\n");
  for (const std::vector<std::string>& excluding : std::vector<std::vector<std::string>>{
           {"--off", "verbs"}, {"--off", "plural"}, {"--letters", "2"}, {"--common"}}) {
    std::vector<std::string> args = {"--dir", ".", "--format", "words"};
    args.insert(args.end(), excluding.begin(), excluding.end());
    args.push_back("láska");
    const auto excluded = RunFind(args);
    EXPECT_EQ(excluded.exitCode, 0) << excluded.err;
    EXPECT_EQ(excluded.out.find("hráska"), std::string::npos) << excluding[0];
  }
  // The page and the search order never read them.
  EXPECT_EQ(RunFind({"--dir", ".", "--format", "words", "--sort", "search", "láska"}).out, "páska\n");
  EXPECT_EQ(RunFind({"--dir", ".", "--letters", "2", "láska"}).out.find("hráska"), std::string::npos);
}

}  // namespace
}  // namespace find

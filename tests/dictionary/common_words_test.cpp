// SPDX-License-Identifier: GPL-2.0-or-later
#include "dictionary/common_words.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/cp852.hpp"
#include "platform/files.hpp"

namespace dictionary {
namespace {

TEST(CommonWordsTest, RankIsTheLineOfTheWordInLowerCase) {
  // Blank and unusable lines still count as lines; a repeated word keeps
  // its first rank; CR LF and a missing last line end are read alike.
  const CommonWords list = CommonWords::Parse("být\r\nje\n\nkůň日\nje\nŽena\nPES");
  struct Case {
    std::string_view word;
    std::uint32_t rank;
  } cases[] = {
      {"být"_cp, 1}, {"je", 2}, {"JE", 2}, {"žena"_cp, 6}, {"ŽENA"_cp, 6}, {"pes", 7},
      {"byt", 8}, {"", 8}, {"kůň"_cp, 8},
  };
  for (const Case& c : cases) EXPECT_EQ(list.Rank(c.word), c.rank) << platform::Cp852ToUtf8(c.word);
  EXPECT_EQ(list.Unlisted(), 8u);
  EXPECT_EQ(list.size(), 4u);
  EXPECT_EQ(CommonWords().Rank("je"), 1u);
}

TEST(CommonWordsTest, AFileThatCannotBeReadLeavesTheListAsItWas) {
  CommonWords list = CommonWords::Parse("je\n");
  EXPECT_FALSE(CommonWords::Load("/nonexistent/common-words.txt", list));
  EXPECT_EQ(list.Rank("je"), 1u);
}

// The shipped list as the rebuild script leaves it: Czech words in their
// own spelling, ordered by subtitles and verse together.
TEST(CommonWordsTest, ShippedListHoldsCzechWordsInTheirOwnSpelling) {
  const std::optional<std::string> text =
      platform::ReadWholeFile(std::string(RYMBAR_SOURCE_DIR "/data/") + kCommonWordsFile, 1 << 24);
  ASSERT_TRUE(text);
  const CommonWords list = CommonWords::Parse(*text);
  EXPECT_GT(list.size(), 40000u);
  EXPECT_EQ(list.Unlisted(), list.size() + 1) << "every line one distinct word";
  auto rank = [&](std::string_view utf8) { return list.Rank(platform::Utf8ToCp852(utf8).value()); };
  for (std::string_view word : {"to", "se", "je"}) EXPECT_LE(rank(word), 4u) << word;
  // Common in both sources, or in verse: near the top.
  for (std::string_view word : {"že", "svět", "den", "láska", "srdce", "noc"}) EXPECT_LE(rank(word), 1000u) << word;
  // Copies without diacritics go, also those Hunspell accepts as rare
  // words (nasel, vice, piti); so do English words; plain spellings that
  // poets wrote as words of their own stay.
  for (std::string_view gone : {"neni", "uz", "kdyz", "dobre", "nasel", "vice", "piti", "house", "cause", "more"})
    EXPECT_EQ(rank(gone), list.Unlisted()) << gone;
  for (std::string_view word : {"není", "už", "být", "byt", "domů", "domu", "hotel", "oblast"})
    EXPECT_LT(rank(word), list.Unlisted()) << word;
  std::set<char> letters;
  for (char ch : *text) letters.insert(ch);
  for (char ch : {' ', '.', '-', '\r', '0'}) EXPECT_EQ(letters.count(ch), 0u) << ch;
}

}  // namespace
}  // namespace dictionary

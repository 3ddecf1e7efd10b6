// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/result_writer.hpp"

#include <gtest/gtest.h>

#include <string>

#include "pages/page_text.hpp"
#include "pages/text_page.hpp"

namespace {

using pagetext::Line;
using pagetext::PageLine;

// Drives pages::AddHit through one ResultWriterState that writes onto the global TextPage, then
// reads the characters, attributes and writer position back. StartRecord sets the record and file
// and resets ResultColumn and EntryStarted, so the first Hit after it writes the header parts and
// later hits are joined on with commas. ResultLine carries over between records, so tests that
// loop over cases clear the page and reset ResultLine before StartRecord.
class ResultWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { pages::ClearTextPage(); }

  // A new record on the writer's current line, as matching starts one.
  void StartRecord(std::string_view utf8Word, std::uint8_t wordClass, std::uint8_t pattern = 0,
                   std::string_view utf8File = "h.txt") {
    // Widths count in code page bytes, one per cell, so "č" takes one column; value() throws if a
    // test text has a character the code page lacks.
    state_.CurrentRecord = {platform::Utf8ToCp852(utf8Word).value(), wordClass, pattern};
    state_.DirSearch.Name = platform::Utf8ToCp852(utf8File).value();
    state_.ResultColumn = 0;
    state_.EntryStarted = false;
  }
  void Hit(std::string_view utf8) { pages::AddHit(state_, platform::Utf8ToCp852(utf8).value()); }

  // Writing onto the TextPage, in the writer's own colours.
  pages::ResultWriterState state_{pages::PageBlockCells(pages::TextPage)};
};

struct HeaderCase {
  std::string word;
  std::uint8_t wordClass, pattern;
  std::string expected;
};

// A word of 15 characters is shown whole; one of 16 keeps its first 15 and gets "..", ending in
// column 16, so column 17 stays free before the label. The verb case passes pattern 7 and still
// expects no pattern word.
TEST_F(ResultWriterTest, HeaderPutsWordLabelPatternAndFileInTheirColumns) {
  const HeaderCase cases[] = {
      {"hrad", 1, 2, Line({{0, "hrad"}, {18, "(podst.jm.)"}, {31, "(hrad)"}, {43, "\"č.txt\""}, {59, "(AD)"}})},
      {"píseň", 1, 8, Line({{0, "píseň"}, {18, "(podst.jm.)"}, {31, "(písen)"}, {43, "\"č.txt\""}, {59, "(AD)"}})},
      {"stavení", 1, 13, Line({{0, "stavení"}, {18, "(podst.jm.)"}, {31, "(stavení)"}, {43, "\"č.txt\""}, {59, "(AD)"}})},
      {"jarní", 3, 0, Line({{0, "jarní"}, {18, "(přívlastek)"}, {31, "(jarní)"}, {43, "\"č.txt\""}, {59, "(AD)"}})},
      {"matčin", 3, 3, Line({{0, "matčin"}, {18, "(přívlastek)"}, {31, "(matčin)"}, {43, "\"č.txt\""}, {59, "(AD)"}})},
      {"dělat", 2, 7, Line({{0, "dělat"}, {18, "(přísudek)"}, {43, "\"č.txt\""}, {59, "(AD)"}})},
      {"sad", 4, 0, Line({{0, "sad"}, {18, "(nesklonné)"}, {43, "\"č.txt\""}, {59, "(AD)"}})},
      {"abcdefghijklmno", 4, 0, Line({{0, "abcdefghijklmno"}, {18, "(nesklonné)"}, {43, "\"č.txt\""}, {59, "(AD)"}})},
      {"abcdefghijklmnop", 4, 0, Line({{0, "abcdefghijklmno.."}, {18, "(nesklonné)"}, {43, "\"č.txt\""}, {59, "(AD)"}})},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.word);
    pages::ClearTextPage();
    state_.ResultLine = 0;
    StartRecord(c.word, c.wordClass, c.pattern, "č.txt");
    Hit("(AD)");
    EXPECT_EQ(PageLine(0), c.expected);
    EXPECT_EQ(state_.ResultLine, 0);
    EXPECT_TRUE(state_.EntryStarted);
    // Only the parts are written; the cells between them stay empty.
    EXPECT_EQ(pages::PageChar(17, 0), 0);
    EXPECT_EQ(pages::PageChar(58, 0), 0);
    // PageLine shows an empty cell as a space, so only the raw cells tell an unwritten pattern
    // column from one filled with blanks.
    if (c.wordClass == 2 || c.wordClass == 4) {
      for (int column = 31; column < 43; ++column) EXPECT_EQ(pages::PageChar(column, 0), 0) << column;
    }
  }
}

// The high digit stays 7 in each part while the low one changes. The label colour is expected up
// to column 30, although "(podst.jm.)" ends in column 28. The first hit fills columns 59 to 74,
// the comma 75 and "(D)" 76 to 78.
TEST_F(ResultWriterTest, EachPartHasItsForegroundOnTheRunsBackground) {
  StartRecord("hrad", 1, 2);
  Hit("1.p.r.m.č.j.(AD)");
  Hit("(D)");
  const std::pair<int, std::uint8_t> expected[] = {
      {0, 0x70}, {3, 0x70}, {18, 0x76}, {30, 0x76}, {31, 0x7F}, {36, 0x7F}, {43, 0x78}, {49, 0x78},
      {59, 0x70}, {75, 0x70}, {76, 0x70},  // the comma
  };
  for (auto [column, attribute] : expected) EXPECT_EQ(pages::PageAttr(column, 0), attribute) << column;
  EXPECT_EQ(PageLine(0, 59), "1.p.r.m.č.j.(AD),(D)");
}

struct WrapCase {
  const char* name;
  std::vector<std::string> hits;
  std::string firstLineHits;            // from column 59
  std::vector<std::string> continued;  // whole continuation lines
  // The next free column after the last hit, which is 80 when a cut text has filled column 79.
  int columnAfter;
};

TEST_F(ResultWriterTest, TextThatWouldReachColumn79MovesToAContinuationLine) {
  // Hits start in column 59, so 20 characters end in column 78 and leave ResultColumn at 79, while
  // 21 would reach column 79 and move down. There "... " takes columns 19 to 22, so the text
  // starts in 23 and ends with ResultColumn 23 + 21 = 44. Of the 100 characters, 57 fit in columns
  // 23 to 79.
  const std::string fits(20, 'A'), tooLong(21, 'B'), ends77(19, 'C'), hundred(100, 'D');
  const WrapCase cases[] = {
      {"hit ending in column 78 fits", {fits}, fits, {}, 79},
      {"first hit of 21 characters", {tooLong}, "", {Line({{19, "... " + tooLong}})}, 44},
      {"comma would land in column 79", {fits, "(E)"}, fits, {Line({{19, "... ,(E)"}})}, 27},
      {"comma in column 78 stays", {ends77, "(E)"}, ends77 + ",", {Line({{19, "... (E)"}})}, 26},
      {"text still too long is cut at column 79", {hundred}, "",
       {Line({{19, "... " + hundred.substr(0, 57)}})}, 80},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.name);
    pages::ClearTextPage();
    state_.ResultLine = 0;
    StartRecord("slovo", 4);
    for (const std::string& hit : c.hits) Hit(hit);
    // The header line always keeps its file name.
    EXPECT_EQ(PageLine(0, 43), Line({{0, "\"h.txt\""}, {16, c.firstLineHits}}));
    ASSERT_EQ(state_.ResultLine, c.continued.size());
    for (std::size_t i = 0; i < c.continued.size(); ++i)
      EXPECT_EQ(PageLine(static_cast<int>(i) + 1), c.continued[i]);
    EXPECT_EQ(state_.ResultColumn, c.columnAfter);
  }
}

// ResultLine 100 means the page is full. The comma after the first hit is already in column 75
// when the second finds no line to continue on, so it stays as the last character.
TEST_F(ResultWriterTest, AnEntryOnLine99IsCutAndLaterRecordsGetNoEntry) {
  state_.ResultLine = 99;
  StartRecord("hrad", 1, 2);
  Hit("1.p.r.m.č.j.(AD)");
  Hit(std::string(21, 'B'));  // needs a continuation line, which does not exist
  EXPECT_EQ(state_.ResultLine, 100);
  Hit("(D)");
  EXPECT_EQ(state_.ResultLine, 100);

  StartRecord("sad", 4);
  Hit("(AD)");
  // The flag is set even though no line was left to write the header on.
  EXPECT_TRUE(state_.EntryStarted);
  EXPECT_EQ(state_.ResultLine, 100);

  EXPECT_EQ(PageLine(99), Line({{0, "hrad"}, {18, "(podst.jm.)"}, {31, "(hrad)"}, {43, "\"h.txt\""},
                                {59, "1.p.r.m.č.j.(AD),"}}));
  // The overflow must not start again at the top of the page.
  for (int line = 0; line < 99; ++line) EXPECT_EQ(PageLine(line), "") << line;
}

TEST_F(ResultWriterTest, ManyMoreHitsThanLinesFillExactlyThePage) {
  StartRecord("hrad", 1, 2);
  // The header line takes one hit and each continuation line three, since a fourth would start in
  // column 74 and need 16 cells. The page is therefore full after 1 + 99 * 3 = 298 hits, and the
  // rest must change nothing.
  for (int i = 0; i < 2000; ++i) Hit("1.p.r.m.č.j.(AD)");
  EXPECT_EQ(state_.ResultLine, 100);
  EXPECT_EQ(PageLine(0, 0).substr(0, 4), "hrad");
  EXPECT_EQ(PageLine(99), Line({{19, "... 1.p.r.m.č.j.(AD),1.p.r.m.č.j.(AD),1.p.r.m.č.j.(AD),"}}));
  // Nothing spilled past line 99 into the attribute bytes of the header line.
  EXPECT_EQ(pages::PageAttr(0, 0), 0x70);
  EXPECT_EQ(pages::PageAttr(18, 0), 0x76);
  EXPECT_EQ(pages::PageAttr(43, 0), 0x78);
}

}  // namespace

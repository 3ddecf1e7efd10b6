// SPDX-License-Identifier: GPL-2.0-or-later
#include "grammar/endings_text.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/cp852.hpp"
#include "platform/files.hpp"
#include "support/temp_directory.hpp"

namespace {

using namespace grammar;

// Checks that the readable text of the endings and the binary table block agree, and that the
// parser reports bad text with the place where it went wrong. The shipped pair is compared cell by
// cell in UTF-8 and then as raw bytes, and the separate tool is run to rebuild the binary from the
// text. The parser tests make their input from small builders of whole tables, so a bad case can
// be one changed table among valid ones.
const std::string kSource = RYMBAR_SOURCE_DIR;

// A file that cannot be read marks the test as failed but does not stop it; the caller goes on
// with an empty string.
std::string ReadOrFail(const std::string& path) {
  auto bytes = platform::ReadWholeFile(path, 1 << 20);
  EXPECT_TRUE(bytes) << path;
  return bytes.value_or("");
}

std::string CellText(const GrammarBlock& block, int table, int row, int column) {
  return platform::Cp852ToUtf8(EndingCell(block, table, row, column));
}

TEST(ShippedTables, VerseCfgDecodesToTheTextCellForCell) {
  const std::string shipped = ReadOrFail(kSource + "/data/verse.cfg");
  ASSERT_EQ(shipped.size(), kGrammarSize);
  GrammarBlock fromFile;
  // The size was checked with ASSERT_EQ first, because std::copy would write past the block if the
  // file were longer.
  std::copy(shipped.begin(), shipped.end(), fromFile.begin());

  GrammarBlock fromText;
  std::string error;
  ASSERT_TRUE(ParseEndingsText(ReadOrFail(kSource + "/data/endings.txt"), fromText, error)) << error;

  for (int table = 0; table < kTableCount; ++table)
    for (int row = 0; row < kTableShapes[table].rows; ++row)
      for (int column = 0; column < kTableShapes[table].columns; ++column)
        EXPECT_EQ(CellText(fromFile, table, row, column), CellText(fromText, table, row, column))
            << "table " << table << " row " << row << " column " << column;
  EXPECT_TRUE(fromFile == fromText) << "bytes that no ending uses must be zero";

  // A few cells read straight from the text, in UTF-8.
  struct Known { int table, row, column; const char* ending; };
  for (const Known& k : std::initializer_list<Known>{
           {NounMascSingular, 0, 0, ""},   {NounMascSingular, 1, 2, "u"},
           {NounMascSingular, 6, 4, "ou"}, {NounFemSingular, 2, 0, "ě"},
           {NounNeutSingular, 6, 2, "etem"}, {NounMascPlural, 1, 5, "ů"},
           {AdjectiveTable0, 0, 0, "í"},  {AdjectiveTable1, 0, 0, "ý"},
           {AdjectiveTable3, 6, 1, "inými"}, {VerbTable, 1, 1, "ly"}})
    EXPECT_EQ(CellText(fromFile, k.table, k.row, k.column), k.ending)
        << "table " << k.table << " row " << k.row << " column " << k.column;
}

TEST(ShippedTables, BuilderRemakesTheShippedFile) {
  TempDirectory dir;
  const std::string tool = std::string(RYMBAR_BUILD_DIR) + "/rymbar-make-verse-cfg";
  ASSERT_EQ(std::system((tool + " " + kSource + "/data/endings.txt out.cfg").c_str()), 0);
  EXPECT_EQ(ReadOrFail("out.cfg"), ReadOrFail(kSource + "/data/verse.cfg"));

  // The row holds two endings where table 0 needs six, so the tool must fail and leave no output
  // file.
  platform::ReplaceFile("bad.txt", "table 0 NounMascSingular\n- -\n");
  EXPECT_NE(std::system((tool + " bad.txt bad.cfg 2>/dev/null").c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists("bad.cfg"));
}

const char* const kNames[] = {"NounMascSingular", "NounFemSingular", "NounNeutSingular",
                              "NounMascPlural",   "NounFemPlural",   "NounNeutPlural",
                              "AdjectiveTable0",  "AdjectiveTable1", "AdjectiveTable2",
                              "AdjectiveTable3",  "VerbTable"};

// A table block of `rows` rows of `columns` copies of `cell`.
std::string Table(int table, int rows, int columns, const std::string& cell = "-",
                  const std::string& newline = "\n") {
  std::string text = "table " + std::to_string(table) + " " + kNames[table] + newline;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) text += (column ? "\t" : "") + cell;
    text += newline;
  }
  return text;
}

// Completes a text after the tables under test; TablesFrom(0) is a whole valid text with empty
// endings.
std::string TablesFrom(int first) {
  std::string text;
  for (int table = first; table < kTableCount; ++table)
    text += Table(table, kTableShapes[table].rows, kTableShapes[table].columns);
  return text;
}

TEST(EndingsText, CommentsBlankLinesAndWindowsLineEnds) {
  const std::string text = "# comment\r\n\r\n" + Table(0, 7, 6, "ů", "\r\n") + "  # indented\n" +
                           TablesFrom(1);
  GrammarBlock block;
  std::string error;
  ASSERT_TRUE(ParseEndingsText(text, block, error)) << error;
  EXPECT_EQ(CellText(block, NounMascSingular, 6, 5), "ů");
  // Starts as zeros and only table 0 is filled, so the comparison also shows that the "-" cells of
  // the other ten tables become empty endings.
  GrammarBlock expected{};
  for (int row = 0; row < 7; ++row)
    for (int column = 0; column < 6; ++column)
      SetEndingCell(expected, NounMascSingular, row, column, "ů"_cp);
  EXPECT_TRUE(block == expected) << "every other byte stays zero";
}

TEST(EndingsText, MalformedTextIsRejectedWithItsLine) {
  struct Case { std::string text, error; };
  for (const Case& c : std::initializer_list<Case>{
           {"", "line 0: the text ends before table 0 NounMascSingular is complete"},
           {"- - - - - -\n" + TablesFrom(0), "line 1: a row before the first table header"},
           {Table(0, 7, 5) + TablesFrom(1), "line 2: expected 6 endings, found 5"},
           {Table(0, 8, 6) + TablesFrom(1), "line 9: table 0 NounMascSingular has too many rows"},
           {Table(0, 6, 6) + TablesFrom(1), "line 8: table 0 NounMascSingular has too few rows"},
           {Table(0, 7, 6) + TablesFrom(2), "line 9: expected the header \"table 1 NounFemSingular\""},
           {Table(0, 7, 6, "ovýmix") + TablesFrom(1), "line 2: an ending longer than five letters"},
           {Table(0, 7, 6, "€") + TablesFrom(1), "line 2: an ending that code page 852 cannot hold"},
           {TablesFrom(0) + Table(10, 2, 3), "more than eleven tables"},
           {TablesFrom(0).substr(0, TablesFrom(0).rfind("-\t-\t-\n")),
            "the text ends before table 10 VerbTable is complete"}}) {
    GrammarBlock block;
    std::string error;
    EXPECT_FALSE(ParseEndingsText(c.text, block, error)) << c.error;
    // The expected text is searched for as a part of the message, so it may leave out the line
    // number, as the last two cases do.
    EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
  }
}

}  // namespace

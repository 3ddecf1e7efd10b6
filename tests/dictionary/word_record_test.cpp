// SPDX-License-Identifier: GPL-2.0-or-later
#include "dictionary/word_record.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace dictionary {
namespace {

TEST(NextField, CutsUpToTheFirstCommaAndKeepsSpaces) {
  std::string_view rest = " a b ,1,,x";
  EXPECT_EQ(NextField(rest), " a b ");
  EXPECT_EQ(rest, "1,,x");
  EXPECT_EQ(NextField(rest), "1");
  EXPECT_EQ(NextField(rest), "");
  EXPECT_EQ(rest, "x");
  EXPECT_EQ(NextField(rest), "x");
  EXPECT_EQ(rest, "");
  EXPECT_EQ(NextField(rest), "");
}

TEST(FieldToNumber, Table) {
  struct Case {
    std::string_view text;
    std::uint32_t value;
  };
  const Case cases[] = {
      {"0", 0},
      {"7", 7},
      {"  12", 12},          // leading spaces are skipped
      {"12 ", 0},            // a trailing space is a stray character
      {"\t1", 0},            // only spaces are skipped, not tabs
      {"1 2", 0},
      {"+5", 5},
      {"-5", 0},             // negative
      {"-0", 0},
      {"+", 0},              // nothing after the sign
      {"-", 0},
      {"", 0},
      {"   ", 0},
      {"$3", 3},
      {"$ff", 255},
      {"$FF", 255},
      {"+$10", 16},
      {"-$10", 0},
      {"$", 0},              // "$" without digits
      {"$g", 0},
      {"ff", 0},             // hex digits without "$"
      {"1a", 0},
      {"$-1", 0},
      {"2147483647", 2147483647u},
      {"2147483648", 0},     // beyond signed 32 bits
      {"99999999999999999999", 0},
      {"-2147483648", 0},
      {"$7FFFFFFF", 2147483647u},
      {"$80000000", 0},
      {"$FFFFFFFFF", 0},
      {"0000000000000000000042", 42},  // leading zeros do not overflow
  };
  for (const Case& c : cases) EXPECT_EQ(FieldToNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(ParseWordRecord, Table) {
  struct Case {
    std::string_view line;
    std::string_view word;
    int wordClass;
    int pattern;
  };
  const Case cases[] = {
      {"kost,1,9", "kost", Noun, 9},
      {"x, 1,2", "x", Noun, 2},      // space before the number
      {"x,1 ,2", "x", ClassNone, 2}, // space after it
      {"x,1,13", "x", Noun, 13},
      {"x,1,14", "x", Uninflected, 0},
      {"x,1,256", "x", Uninflected, 0},  // the clamp sees the whole value
      {"x,3,3", "x", Adjective, 3},
      {"x,3,4", "x", Uninflected, 0},
      {"x,2,99", "x", Verb, 99},
      {"x,4,7", "x", Uninflected, 7},
      {"x,9,0", "x", Uninflected, 0},
      {"x,257,1", "x", Uninflected, 1},
      {"x,-1,0", "x", ClassNone, 0},
      {"x,$3,1", "x", Adjective, 1},
      {"x,1,-3", "x", Noun, 0},
      {"x,a,5", "x", ClassNone, 5},
      {"x,1,2,abc", "x", Noun, 2},   // text after a third comma is ignored
      {"x,1,2,", "x", Noun, 2},
      {"bez carky", "bez carky", ClassNone, 0},
      {"x,1", "x", Noun, 0},
      {",1,2", "", Noun, 2},
      {",,", "", ClassNone, 0},
      {"  ", "  ", ClassNone, 0},    // two spaces are a record
      {" a ,1,0", " a ", Noun, 0},
      {"a,b,1,0", "a", ClassNone, 1},  // a word with a comma reads back split
  };
  for (const Case& c : cases) {
    WordRecord record;
    ASSERT_TRUE(ParseWordRecord(c.line, record)) << c.line;
    EXPECT_EQ(record.Word, c.word) << c.line;
    EXPECT_EQ(record.Class, c.wordClass) << c.line;
    EXPECT_EQ(record.Pattern, c.pattern) << c.line;
  }
}

TEST(ParseWordRecord, EmptyLineOrOneSpaceHoldsNoRecord) {
  WordRecord record{"old", Verb, 5};
  EXPECT_FALSE(ParseWordRecord("", record));
  EXPECT_FALSE(ParseWordRecord(" ", record));
}

TEST(ParseWordRecord, ReusedRecordIsOverwrittenWhole) {
  WordRecord record;
  ASSERT_TRUE(ParseWordRecord("dlouhe slovo,3,2", record));
  ASSERT_TRUE(ParseWordRecord("d", record));
  EXPECT_EQ(record.Word, "d");
  EXPECT_EQ(record.Class, ClassNone);
  EXPECT_EQ(record.Pattern, 0);
}

}  // namespace
}  // namespace dictionary

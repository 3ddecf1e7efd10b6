// SPDX-License-Identifier: GPL-2.0-or-later
// The usual line shape (word,D,D or word,D,DD) is read from its end; every
// line must still give the record that reading field by field gives.

#include <gtest/gtest.h>

#include <string>

#include "dictionary/word_record.hpp"

namespace {

using dictionary::WordFields;

// Field by field, as a dictionary line is defined.
bool ReadFieldByField(std::string_view line, WordFields& fields) {
  if (line.empty() || line == " ") return false;
  std::string_view rest = line;
  fields.Word = dictionary::NextField(rest);
  std::uint32_t wordClass = dictionary::FieldToNumber(dictionary::NextField(rest));
  std::uint32_t pattern = dictionary::FieldToNumber(dictionary::NextField(rest));
  if (wordClass > 4) wordClass = 4;
  if ((wordClass == 1 && pattern > 13) || (wordClass == 3 && pattern > 3)) {
    wordClass = 4;
    pattern = 0;
  }
  fields.Class = static_cast<std::uint8_t>(wordClass);
  fields.Pattern = static_cast<std::uint8_t>(pattern);
  return true;
}

TEST(RecordShapeTest, EveryLineReadsAsFieldByField) {
  // Lines of 0..24 bytes from bytes that make and break the shape: commas
  // anywhere in the word (also within its first and last 8 bytes), digits,
  // signs, spaces, hexadecimal marks and bytes above 127.
  const std::string bytes = ",,,0123456789 -+$aZ\xA0\xFF";
  unsigned seed = 852;
  for (int i = 0; i < 200000; ++i) {
    std::string line;
    seed = seed * 1103515245u + 12345u;
    const unsigned length = (seed >> 16) % 25;
    for (unsigned j = 0; j < length; ++j) {
      seed = seed * 1103515245u + 12345u;
      line += bytes[(seed >> 16) % bytes.size()];
    }
    // Often the usual ending, so that the shape is tried on all kinds of words.
    if (i % 2) line += std::string(",") + static_cast<char>('0' + i % 10) + "," + std::to_string(i % 17);
    WordFields fast, plain;
    const bool read = dictionary::ParseWordFields(line, fast);
    ASSERT_EQ(read, ReadFieldByField(line, plain)) << line;
    if (!read) continue;
    ASSERT_EQ(fast.Word, plain.Word) << line;
    ASSERT_EQ(fast.Class, plain.Class) << line;
    ASSERT_EQ(fast.Pattern, plain.Pattern) << line;
  }
}

}  // namespace

// SPDX-License-Identifier: GPL-2.0-or-later
// Lines read as views into the reader's buffer must be the lines read as
// strings, wherever they fall against the buffer's edges.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.hpp"
#include "support/temp_directory.hpp"

namespace {

struct Read {
  std::vector<std::string> lines;
  std::vector<bool> ascii;
};

Read AsStrings(const std::string& path) {
  platform::TextFileReader reader;
  EXPECT_TRUE(reader.Open(path));
  Read read;
  for (std::string line; reader.ReadLine(line);) {
    read.lines.push_back(line);
    bool ascii = true;
    for (char c : line) ascii &= static_cast<unsigned char>(c) < 128;
    read.ascii.push_back(ascii);
  }
  return read;
}

Read AsViews(const std::string& path) {
  platform::TextFileReader reader;
  EXPECT_TRUE(reader.Open(path));
  Read read;
  for (std::string_view line; reader.ReadLine(line);) {
    read.lines.emplace_back(line);
    read.ascii.push_back(reader.LastLineAscii());
  }
  EXPECT_TRUE(reader.AtEnd());
  return read;
}

void ExpectSameLines(const std::string& content, const std::string& what) {
  std::ofstream("text", std::ios::binary) << content;
  const Read strings = AsStrings("text"), views = AsViews("text");
  EXPECT_EQ(views.lines, strings.lines) << what;
  EXPECT_EQ(views.ascii, strings.ascii) << what;
}

TEST(LineViewTest, ViewsAreTheLinesOfTheDosRules) {
  TempDirectory directory;
  const std::string x255(255, 'x');
  const char* small[] = {"", "abc", "a\rb\nc\r\nd", "a\r\n", "a\n\nb\r\r\nc", "\n", "a\x1A" "b\nc",
                         "a\n\x1A\nb", "\x1A" "abc", "\xEF\xBB\xBF" "abc\r\nd", "\xEF\xBB\xBF\x1A" "a",
                         "a\xA0\n\xC3\xA1" "b\r\nc\x1A\xA0\n", "1234567\n12345678\n123456789\r"};
  for (const char* content : small) ExpectSameLines(content, content);
  ExpectSameLines(std::string(300, 'x') + "\xA0\nb", "a long line, its high byte cut off");
  ExpectSameLines(x255 + "\r\n" + x255 + "\xA0", "long lines");

  // Every line end and every line length at every offset of a buffer edge
  // (65536 bytes): a CR as the last byte of a buffer, its LF in the next.
  const std::string ends[] = {"\n", "\r", "\r\n", "\x1A"};
  for (const std::string& end : ends)
    for (std::size_t before = 65520; before <= 65540; ++before) {
      std::string content(before, 'y');
      for (std::size_t at = 40; at < before; at += 41) content[at] = '\n';
      content += end + "\xA1z\r\nlast";
      ExpectSameLines(content, "edge at " + std::to_string(before));
    }

  // Many short lines of mixed ends and bytes, over several buffers.
  std::string mixed;
  unsigned seed = 852;
  while (mixed.size() < 200000) {
    seed = seed * 1103515245 + 12345;
    const std::size_t length = (seed >> 16) % 20;
    for (std::size_t i = 0; i < length; ++i) mixed += "ab,1\xA0\xE7"[(seed >> (i % 16)) % 6];
    mixed += ends[(seed >> 8) % 3];
  }
  ExpectSameLines(mixed, "mixed lines");
}

}  // namespace

// SPDX-License-Identifier: GPL-2.0-or-later
// The scan's blocks of lines against the line reader: the same lines,
// blank ones aside, each cut at 255 bytes, and each line's first comma
// found, for every line end, end mark and line length at buffer edges.

#include "platform/line_blocks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.hpp"
#include "support/temp_directory.hpp"

namespace {

std::vector<std::string> ByLineReader(const std::string& path) {
  platform::TextFileReader reader;
  EXPECT_TRUE(reader.Open(path));
  std::vector<std::string> lines;
  for (std::string line; reader.ReadLine(line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

std::vector<std::string> ByBlocks(const std::string& path, std::size_t capacity) {
  platform::LineBlockReader reader(capacity);
  EXPECT_TRUE(reader.Open(path));
  std::vector<std::string> lines;
  for (std::string_view block; reader.NextBlock(block);) {
    EXPECT_TRUE(block.ends_with('\n') || block.ends_with('\r'));
    platform::ForEachLine(block, ',', [&](const char* begin, const char* end, const char* comma) {
      const std::string_view line(begin, std::min<std::size_t>(end - begin, platform::kMaxLineLength));
      EXPECT_EQ(line.find_first_of("\r\n"), std::string_view::npos);
      // In the whole line, the part cut off included.
      EXPECT_EQ(comma, std::find(begin, end, ','));
      if (!line.empty()) lines.emplace_back(line);
      return true;
    });
  }
  return lines;
}

void ExpectSameLines(const std::string& content, const std::string& what,
                     std::initializer_list<std::size_t> capacities = {512, 4096, platform::kLineBlockSize}) {
  std::ofstream("text", std::ios::binary) << content;
  const std::vector<std::string> expected = ByLineReader("text");
  for (std::size_t capacity : capacities)
    EXPECT_EQ(ByBlocks("text", capacity), expected) << what << ", buffer of " << capacity;
}

TEST(LineBlocksTest, BlocksHoldTheLinesOfTheDosRules) {
  TempDirectory directory;
  const std::string x255(255, 'x');
  const char* small[] = {"", "abc", "a\rb\nc\r\nd", "a\r\n", "a\n\nb\r\r\nc", "\n", "\r", "\n\r", "a\x1A" "b\nc",
                         "a\n\x1A\nb", "\x1A" "abc", "\xEF\xBB\xBF" "abc\r\nd", "\xEF\xBB\xBF", "\xEF\xBB",
                         "\xEF\xBB\xBF\x1A" "a", "x\xEF\xBB\xBF", "a\xA0\n\xC3\xA1" "b\r\nc\x1A\xA0\n",
                         "ab,4,0\r\n\r\n \r\n,,\r\na,b,c,d\n", "1234567\n12345678\n123456789\r"};
  for (const char* content : small) ExpectSameLines(content, content);
  ExpectSameLines(std::string(300, 'x') + "\xA0\nb", "a long line");
  ExpectSameLines(x255 + "\r\n" + x255 + "\xA0", "long lines, the last without a line end");
  ExpectSameLines(std::string(600, ',') + "\r\nnext,1,2\r\n", "a line of commas longer than a small buffer");
  ExpectSameLines(std::string(5000, 'y') + "\x1A" "after\n", "an end mark in a line longer than the buffer");
  ExpectSameLines(std::string(5000, 'y'), "a last line longer than the buffer");
  ExpectSameLines(std::string(4096, 'y') + "\r\nz\r\n", "a line exactly the buffer's size");
}

TEST(LineBlocksTest, LinesAcrossBufferAndChunkEdges) {
  TempDirectory directory;
  // Every line end and end mark at every offset near a 512-byte buffer's
  // edge and the 64-byte steps within it: a CR as the last byte read, its
  // LF in the next read.
  const std::string ends[] = {"\n", "\r", "\r\n", "\x1A"};
  for (const std::string& end : ends)
    for (std::size_t before = 440; before <= 530; ++before) {
      std::string content(before, 'y');
      for (std::size_t at = 40; at < before; at += 41) content[at] = at % 3 ? '\n' : ',';
      content += end + "\xA1z,\r\nlast";
      ExpectSameLines(content, "edge at " + std::to_string(before), {512});
    }

  // Many lines of mixed ends, commas and lengths (some past 255 bytes, some
  // past the small buffer), over many reads.
  std::string mixed = "\xEF\xBB\xBF";
  unsigned seed = 852;
  const std::string ends3[] = {"\n", "\r", "\r\n"};
  while (mixed.size() < 300000) {
    seed = seed * 1103515245 + 12345;
    const unsigned shape = (seed >> 16) % 64;
    const std::size_t length = shape == 0 ? 700 + seed % 300 : shape == 1 ? 250 + seed % 10 : (seed >> 20) % 24;
    for (std::size_t i = 0; i < length; ++i) mixed += "ab,1\xA0\xE7,4"[(seed >> (i % 16)) % 8];
    mixed += ends3[(seed >> 8) % 3];
  }
  ExpectSameLines(mixed, "mixed lines");
  ExpectSameLines(mixed + "tail,4,0", "mixed lines, the last without a line end");
}

TEST(LineBlocksTest, AVisitThatStopsEndsTheWalk) {
  std::vector<std::string> seen;
  const bool finished = platform::ForEachLine("a\nb\r\nc\n", ',', [&](const char* begin, const char* end, const char*) {
    seen.emplace_back(begin, end);
    return seen.size() < 2;
  });
  EXPECT_FALSE(finished);
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

TEST(LineBlocksTest, OnlyRegularFilesOpen) {
  TempDirectory directory;
  platform::LineBlockReader reader;
  EXPECT_FALSE(reader.Open("missing"));
  EXPECT_FALSE(reader.Open("."));
  std::string_view block;
  EXPECT_FALSE(reader.NextBlock(block));
}

}  // namespace

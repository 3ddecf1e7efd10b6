// SPDX-License-Identifier: GPL-2.0-or-later
// A text file of any bytes read in blocks through a small buffer: the
// lines that the scan walks are the line reader's, blank ones aside, each
// cut at 255 bytes, with its first comma found.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.hpp"
#include "platform/line_blocks.hpp"
#include "support/work_directory.hpp"

using fuzzing::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzzing::WorkDirectory dir;
  if (size < 1) return -1;
  // The first byte picks the buffer: small ones put every edge in reach.
  const std::size_t capacity = 512 + static_cast<std::size_t>(data[0]) * 8;
  const std::string_view content(reinterpret_cast<const char*>(data) + 1, size - 1);
  dir.Reset();
  fuzzing::WriteFile("text", content);

  std::vector<std::string> expected;
  platform::TextFileReader lines;
  Check(lines.Open("text"), "the file opens for lines");
  for (std::string line; lines.ReadLine(line);)
    if (!line.empty()) expected.push_back(line);

  std::vector<std::string> read;
  platform::LineBlockReader blocks(capacity);
  Check(blocks.Open("text"), "the file opens for blocks");
  for (std::string_view block; blocks.NextBlock(block);) {
    Check(block.size() <= capacity + 1, "a block fits the buffer");
    Check(!block.empty() && (block.back() == '\n' || block.back() == '\r'), "a block ends with a line end");
    platform::ForEachLine(block, ',', [&](const char* begin, const char* end, const char* comma) {
      const std::string_view whole(begin, static_cast<std::size_t>(end - begin));
      Check(whole.find_first_of("\r\n") == std::string_view::npos, "a line holds no line end");
      Check(comma == std::find(begin, end, ','), "the first comma is found");
      if (!whole.empty()) read.emplace_back(whole.substr(0, platform::kMaxLineLength));
      return true;
    });
  }
  Check(read == expected, "the blocks hold the lines of the line reader");
  return 0;
}

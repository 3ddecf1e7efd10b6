// SPDX-License-Identifier: GPL-2.0-or-later
#include <algorithm>
#include <optional>
#include <string>

#include "console/console.hpp"
#include "dictionary/word_record.hpp"
#include "platform/cp852.hpp"
#include "platform/files.hpp"

namespace dictionary {

namespace {

constexpr char kEndOfFile = 26;
// Only the tail is searched for an end mark: that is where an editor puts it.
constexpr std::size_t kEndMarkSearch = 128;
// The file is read whole before a record is added; one far larger than any
// dictionary file is refused rather than taken into memory.
constexpr std::size_t kMaxWordFile = std::size_t{64} << 20;

// A name beginning with "." would be a hidden file, which the search skips.
bool CanStartFileName(unsigned char first) {
  return first >= 32 && first != 127 && first != '/' && first != '.';
}

}  // namespace

std::string DictionaryFileName(std::string_view word) {
  if (word.empty() || !CanStartFileName(static_cast<unsigned char>(word.front()))) return {};
  return std::string(kDictionaryDirectory) + "/" + platform::Cp852ToUtf8(word.substr(0, 1)) + ".txt";
}

bool IsStorableWord(std::string_view word) {
  return !DictionaryFileName(word).empty() && std::none_of(word.begin(), word.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte == ',' || byte < 32 || byte == 127;
  });
}

std::string FormatWordRecord(std::string_view word, std::uint8_t wordClass, std::uint8_t pattern) {
  std::string line(word);
  line += ',';
  line += static_cast<char>('0' + wordClass);
  line += ',';
  line += console::ByteToText(pattern);
  return line;
}

bool AppendWordRecord(std::string_view word, std::uint8_t wordClass, std::uint8_t pattern) {
  if (!IsStorableWord(word)) return false;
  const std::string name = DictionaryFileName(word);
  std::string line = FormatWordRecord(word, wordClass, pattern);
  std::optional<std::uint64_t> endMark;
  bool inUtf8 = false, unterminated = false;
  if (platform::PathExists(name)) {
    auto content = platform::ReadWholeFile(name, kMaxWordFile);
    if (!content || content->size() > kMaxWordFile) return false;
    const std::size_t tail = content->size() - std::min(content->size(), kEndMarkSearch);
    const std::size_t mark = content->find(kEndOfFile, tail);
    if (mark != std::string::npos) {
      endMark = mark;
      content->resize(mark);
    }
    std::string_view lines = *content;
    const bool byteOrderMark = lines.starts_with(platform::kByteOrderMark);
    if (byteOrderMark) lines.remove_prefix(platform::kByteOrderMark.size());
    // A file keeps one encoding: users' editors write UTF-8, the program
    // code page 852. The file is UTF-8 when its lines are read as UTF-8, or,
    // holding no letter beyond ASCII yet, when it starts with the mark.
    const bool beyondAscii =
        std::any_of(lines.begin(), lines.end(), [](char c) { return static_cast<unsigned char>(c) > 127; });
    inUtf8 = beyondAscii ? platform::ReadsAsUtf8(lines) : byteOrderMark;
    // An editor may leave the last line without its line end; the new
    // record must not run into it.
    unterminated = !lines.empty() && lines.back() != '\r' && lines.back() != '\n';
  }
  if (inUtf8) line = platform::Cp852ToUtf8(line);
  if (unterminated) line.insert(0, "\r\n");
  line += "\r\n";
  return platform::AppendToFile(name, line, endMark);
}

}  // namespace dictionary

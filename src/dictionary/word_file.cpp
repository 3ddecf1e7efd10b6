// SPDX-License-Identifier: GPL-2.0-or-later
#include <algorithm>
#include <optional>
#include <string>

#include "dictionary/word_record.hpp"
#include "platform/cp852.hpp"
#include "platform/files.hpp"
#include "platform/locked_file.hpp"

namespace dictionary {

namespace {

constexpr char kEndOfFile = 26;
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
  line += std::to_string(pattern);
  return line;
}

bool AppendWordRecord(std::string_view word, std::uint8_t wordClass, std::uint8_t pattern) {
  if (!IsStorableWord(word)) return false;
  // Two windows may add words to one file at once: the file is read and
  // written under its lock, so every record lands whole after the others.
  platform::LockedFile file;
  if (!file.Open(DictionaryFileName(word))) return false;
  const std::optional<std::string> content = file.Read(kMaxWordFile);
  if (!content) return false;
  // The search reads no further than the first end mark: the record must
  // stand before it.
  const std::size_t mark = std::min(content->find(kEndOfFile), content->size());
  std::string_view lines = std::string_view(*content).substr(0, mark);
  const bool byteOrderMark = lines.starts_with(platform::kByteOrderMark);
  if (byteOrderMark) lines.remove_prefix(platform::kByteOrderMark.size());
  // A file keeps one encoding: users' editors write UTF-8, the program
  // code page 852. The file is UTF-8 when its lines are read as UTF-8, or,
  // holding no letter beyond ASCII yet, when it starts with the mark.
  const bool beyondAscii =
      std::any_of(lines.begin(), lines.end(), [](char c) { return static_cast<unsigned char>(c) > 127; });
  const bool inUtf8 = beyondAscii ? platform::ReadsAsUtf8(lines) : byteOrderMark;
  std::string line = FormatWordRecord(word, wordClass, pattern);
  if (inUtf8) line = platform::Cp852ToUtf8(line);
  // An editor may leave the last line without its line end; the new
  // record must not run into it.
  if (!lines.empty() && lines.back() != '\r' && lines.back() != '\n') line.insert(0, "\r\n");
  line += "\r\n";
  if (mark == content->size()) return file.WriteTail(line);
  // End marks with nothing after them carry nothing: they give way to the
  // record. Lines after the first mark stay, each byte of them, behind it.
  const bool onlyMarks = content->find_first_not_of(kEndOfFile, mark) == std::string::npos;
  if (onlyMarks) return file.WriteTail(line, mark);
  return file.Replace(content->substr(0, mark) + line + content->substr(mark));
}

}  // namespace dictionary

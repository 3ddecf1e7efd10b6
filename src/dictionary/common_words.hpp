// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The list of common words (data/common-words.txt): UTF-8, one word a
// line, the most common first, so that a word's rank is its line number.
// rymbar-find ranks its hits by it; the importer lays the dictionary out
// by it.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace dictionary {

inline constexpr char kCommonWordsFile[] = "common-words.txt";

class CommonWords {
 public:
  // An empty list: every word is unlisted.
  CommonWords() = default;
  // From the file's bytes. Blank lines count as lines; a line that is not
  // UTF-8 of code page 852 letters, and a repeated word, hold no word.
  static CommonWords Parse(std::string_view text);
  // False, and the list left as it was, when the file cannot be read.
  static bool Load(const std::string& path, CommonWords& list);

  // The rank of a code page 852 word, compared in lower case: its line
  // in the list, or Unlisted() when the list lacks it.
  std::uint32_t Rank(std::string_view word) const;
  std::uint32_t Unlisted() const { return lines_ + 1; }
  std::size_t size() const { return ranks_.size(); }

 private:
  std::unordered_map<std::string, std::uint32_t> ranks_;
  std::uint32_t lines_ = 0;
};

}  // namespace dictionary

// SPDX-License-Identifier: GPL-2.0-or-later
#include "dictionary/common_words.hpp"

#include <array>

#include "platform/cp852.hpp"
#include "platform/files.hpp"

namespace dictionary {

namespace {

// Turns a word list into a hash map from lower-case word to line number and answers rank lookups
// from it. Parse converts each UTF-8 line to code page 852 and folds it with Lower before storing
// it, and Rank folds its argument through the same table, so both sides of a comparison agree. The
// table starts as the identity, then the plain and the Czech accented capitals are redirected, so
// other bytes pass unchanged.
constexpr std::array<unsigned char, 256> BuildLowerTable() {
  std::array<unsigned char, 256> table{};
  for (int byte = 0; byte < 256; ++byte) table[byte] = static_cast<unsigned char>(byte);
  for (int byte = 'A'; byte <= 'Z'; ++byte) table[byte] = static_cast<unsigned char>(byte - 'A' + 'a');
  // The two strings pair up by position: they must hold the same letters in the same order.
  constexpr std::string_view upper = "ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ"_cp;
  constexpr std::string_view lower = "áčďéěíňóřšťúůýž"_cp;
  for (std::size_t i = 0; i < upper.size(); ++i)
    table[static_cast<unsigned char>(upper[i])] = static_cast<unsigned char>(lower[i]);
  return table;
}

constexpr std::array<unsigned char, 256> kLower = BuildLowerTable();

void Lower(std::string_view word, std::string& out) {
  out.assign(word);
  for (char& ch : out) ch = static_cast<char>(kLower[static_cast<unsigned char>(ch)]);
}

}  // namespace

CommonWords CommonWords::Parse(std::string_view text) {
  CommonWords list;
  std::string lowered;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++list.lines_;
    const std::optional<std::string> word = platform::Utf8ToCp852(line);
    if (!word || word->empty()) continue;
    Lower(*word, lowered);
    // emplace keeps an existing entry, so a repeated word retains its first, better rank. The
    // lines "Dům", blank, "dům" store rank 1 only, yet Unlisted() becomes 4.
    list.ranks_.emplace(lowered, list.lines_);
  }
  return list;
}

bool CommonWords::Load(const std::string& path, CommonWords& list) {
  // The shipped list is a quarter of a megabyte; a file far larger is no such list.
  constexpr std::size_t kMaxListSize = std::size_t{16} << 20;
  const std::optional<std::string> text = platform::ReadWholeFile(path, kMaxListSize);
  if (!text || text->size() > kMaxListSize) return false;
  list = Parse(*text);
  return true;
}

std::uint32_t CommonWords::Rank(std::string_view word) const {
  // A list shared between searches in several threads keeps no buffer.
  std::string lowered;
  Lower(word, lowered);
  const auto found = ranks_.find(lowered);
  return found == ranks_.end() ? Unlisted() : found->second;
}

}  // namespace dictionary

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The rhyme key: a text upper-cased and stripped of the Czech diacritics,
// character for character, so that every comparison of the search ignores
// case and accents. Code page 852 throughout.

#include <array>
#include <string>
#include <string_view>

#include "platform/cp852.hpp"

namespace search {

namespace detail {

constexpr std::array<unsigned char, 256> BuildRhymeKeyTable() {
  std::array<unsigned char, 256> table{};
  for (int byte = 0; byte < 256; ++byte) table[byte] = static_cast<unsigned char>(byte);
  for (int byte = 'a'; byte <= 'z'; ++byte) table[byte] = static_cast<unsigned char>(byte - 'a' + 'A');
  // ä, ö, ü, ô, ĺ, ľ, ŕ are not Czech and keep their code and case.
  constexpr std::string_view accented = "áÁčČďĎéÉěĚíÍňŇóÓřŘšŠťŤúÚůŮýÝžŽ"_cp;
  constexpr std::string_view plain = "AACCDDEEEEIINNOORRSSTTUUUUYYZZ";
  static_assert(accented.size() == plain.size());
  for (std::size_t i = 0; i < accented.size(); ++i)
    table[static_cast<unsigned char>(accented[i])] = static_cast<unsigned char>(plain[i]);
  return table;
}

}  // namespace detail

inline constexpr std::array<unsigned char, 256> kRhymeKeyTable = detail::BuildRhymeKeyTable();

constexpr char RhymeKeyChar(char ch) {
  return static_cast<char>(kRhymeKeyTable[static_cast<unsigned char>(ch)]);
}

// Same length as text; each character depends only on the one in its place.
// A key letter that stands for a vowel (Y, the key of y and ý, does not:
// it ends a stem as a consonant would).
constexpr bool IsVowelKey(char ch) { return ch == 'A' || ch == 'E' || ch == 'I' || ch == 'O' || ch == 'U'; }

std::string MakeRhymeKey(std::string_view text);
// The same into key, whose room is kept: for the keys made per form.
void MakeRhymeKey(std::string_view text, std::string& key);

}  // namespace search

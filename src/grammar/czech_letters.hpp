// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Which written letters (code page 852) are vowels: a á e é ě i í o ó u ú
// ů y ý in either case. Syllables, the written form and the rhyme ranking
// all ask here.

#include <string_view>

#include "platform/cp852.hpp"

namespace grammar {

inline constexpr std::string_view kVowelLetters = "aáeéěiíoóuúůyýAÁEÉĚIÍOÓUÚŮYÝ"_cp;

constexpr bool IsVowelLetter(char ch) { return kVowelLetters.find(ch) != std::string_view::npos; }

}  // namespace grammar

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// How a form built from a stem and an ending cell is written in Czech.
// The importer checks forms in this spelling and rymbar-find prints it;
// the rhyme key is the same either way. Code page 852.

#include <string>
#include <string_view>

#include "platform/cp852.hpp"

namespace grammar {

// The soft consonants ď, ť, ň and, at the same places, the hard d, t, n
// that Czech writes for them before e, ě, i, í.
inline constexpr std::string_view kSoftConsonants = "ďťň"_cp;
inline constexpr std::string_view kHardConsonants = "dtn";

// Stem and ending as Czech writes them: ď, ť, ň before e, ě, i, í become
// d, t, n with ě, i, í, and ě after a consonant that does not soften is e.
std::string WrittenForm(std::string_view stem, std::string_view ending);

}  // namespace grammar

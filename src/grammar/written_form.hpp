// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// How a form built from a stem and an ending cell is written in Czech.
// The importer checks forms in this spelling and rymbar-find prints it;
// the rhyme key is the same either way. Code page 852.

#include <string>
#include <string_view>

namespace grammar {

// Stem and ending as Czech writes them: ď, ť, ň before e, ě, i, í become
// d, t, n with ě, i, í, and ě after a consonant that does not soften is e.
std::string WrittenForm(std::string_view stem, std::string_view ending);

}  // namespace grammar

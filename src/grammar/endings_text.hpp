// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The text form of the ending tables that the shipped "verse.cfg" is made
// from: UTF-8, one block per table in table order, each a header line
// "table N Name" and then its rows, cells separated by spaces, "-" for an
// empty ending; blank lines and lines starting with "#" are comments.

#include <string>
#include <string_view>

#include "grammar/grammar_tables.hpp"

namespace grammar {

// Fills a zeroed block from the text, so bytes no ending uses stay zero.
// False with "line N: ..." in `error` when the text is not a complete,
// well-formed set of the eleven tables.
bool ParseEndingsText(std::string_view text, GrammarBlock& block, std::string& error);

}  // namespace grammar

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Context help: the section of "help.txt" for the current HelpContext,
// loaded onto the TextPage with the colours the file asks for and shown
// in the viewer titled "Nápověda".

#include <cstdint>
#include <string>

namespace pages {

inline constexpr char kHelpFileName[] = "help.txt";

// "0".."9" give 0..9, "a".."f" give 10..15; anything else, upper case
// included, gives 0.
std::uint8_t HexDigitValue(char ch);

// The header line of a context's section: "[0]".."[9]", "[:]" for 10.
std::string SectionHeader(std::uint8_t context);

// The F1 handler of every handler table. Does nothing when the file or
// the section is missing. Leaves HelpContext and the colours as it found them.
void ShowHelp();

}  // namespace pages

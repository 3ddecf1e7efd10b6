// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal_colors.hpp"

#include <array>

namespace platform {

short CursesColour(int pcColour) {
  // curses: 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white
  static constexpr std::array<short, 8> kCursesOfPc = {0, 4, 2, 6, 1, 5, 3, 7};
  return static_cast<short>(kCursesOfPc[pcColour & 7] + (pcColour & 8));
}

CellStyle StyleOfAttribute(std::uint8_t attribute, int colours, int pairs) {
  const int fore = attribute & 15, back = (attribute >> 4) & 7;
  CellStyle style;
  style.blink = (attribute & 128) != 0;
  if (colours >= 16 && pairs > 128) {
    style.pair = static_cast<short>(1 + fore + 16 * back);
    style.foreground = CursesColour(fore);
  } else if (colours >= 8) {
    int pair = (fore & 7) + 8 * back;
    // With only 64 pairs none is left over for pair 0, which curses fixes
    // at white on black: white on black takes it, and black on black the
    // pair that white on black leaves.
    constexpr int kWhiteOnBlack = 7, kBlackOnBlack = 0;
    if (pairs > 64)
      ++pair;
    else if (pair == kWhiteOnBlack || pair == kBlackOnBlack)
      pair = pair == kWhiteOnBlack ? kBlackOnBlack : kWhiteOnBlack;
    style.pair = static_cast<short>(pair);
    style.foreground = CursesColour(fore & 7);
    style.bold = fore >= 8;
  } else {
    style.bold = fore >= 8;
    style.reverse = back != 0;
    return style;
  }
  style.background = CursesColour(back);
  return style;
}

}  // namespace platform

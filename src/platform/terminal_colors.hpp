// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The PC text attribute (foreground 0-15, background 0-7, blink) as
// curses shows it. The PC palette orders its colours black, blue, green,
// cyan, red, magenta, brown, light grey; curses has red and blue (and so
// cyan and brown) the other way round.

#include <cstdint>

namespace platform {

struct CellStyle {
  short pair = 0;  // 0 is fixed by curses at white on black
  short foreground = 0, background = 0;  // curses colour numbers of the pair
  bool bold = false, blink = false, reverse = false;
};

// The curses colour number of PC colour 0..15.
short CursesColour(int pcColour);

// How a cell with this attribute is drawn on a terminal of `colours`
// colours and `pairs` colour pairs. Bright foregrounds become bold when
// the terminal has only 8 colours; without colours a light background
// becomes reverse video. Distinct colour combinations get distinct pairs.
CellStyle StyleOfAttribute(std::uint8_t attribute, int colours, int pairs);

}  // namespace platform

// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal_colors.hpp"

#include <curses.h>
#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace platform {
namespace {

// Checks how PC text attributes turn into curses colours, pairs and the bold, blink and reverse
// flags. The colour numbers are tested alone first; then attribute bytes go through
// StyleOfAttribute for terminals with many, few or no colours. Chosen cases fix the exact styles,
// and a sweep over all 256 attributes checks that the pair numbers never clash.
TEST(TerminalColours, PcPaletteMapsOntoCursesColours) {
  // The PC palette has blue in bit 0 and red in bit 2, and curses has them the other way round: PC
  // 1 becomes 4 and PC 4 becomes 1. Bit 3, the bright bit, stays as plus 8.
  const short expected[16] = {
      COLOR_BLACK,     COLOR_BLUE,     COLOR_GREEN,     COLOR_CYAN,
      COLOR_RED,       COLOR_MAGENTA,  COLOR_YELLOW,    COLOR_WHITE,
      COLOR_BLACK + 8, COLOR_BLUE + 8, COLOR_GREEN + 8, COLOR_CYAN + 8,
      COLOR_RED + 8,   COLOR_MAGENTA + 8, COLOR_YELLOW + 8, COLOR_WHITE + 8,
  };
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(CursesColour(pc), expected[pc]) << pc;
}

TEST(TerminalColours, AttributesBecomeColoursBoldAndBlink) {
  struct Case {
    std::uint8_t attribute;
    int colours, pairs;
    short foreground, background;
    bool bold, blink, reverse;
  };
  // The low four bits are the foreground, the next three the background and the top bit is blink.
  // So 0xF4 is foreground 4 (red), background 7 (white) and blinking.
  const Case cases[] = {
      // 16 colours: bright foregrounds are colours of their own.
      {0x07, 256, 65536, COLOR_WHITE, COLOR_BLACK, false, false, false},
      {0x74, 256, 65536, COLOR_RED, COLOR_WHITE, false, false, false},
      {0x71, 256, 65536, COLOR_BLUE, COLOR_WHITE, false, false, false},
      {0x76, 256, 65536, COLOR_YELLOW, COLOR_WHITE, false, false, false},
      {0x2F, 16, 256, COLOR_WHITE + 8, COLOR_GREEN, false, false, false},
      {0x08, 256, 65536, COLOR_BLACK + 8, COLOR_BLACK, false, false, false},
      {0xF4, 256, 65536, COLOR_RED, COLOR_WHITE, false, true, false},
      // 8 colours: bright becomes bold.
      {0x7F, 8, 64, COLOR_WHITE, COLOR_WHITE, true, false, false},
      {0x08, 8, 64, COLOR_BLACK, COLOR_BLACK, true, false, false},
      {0xA3, 8, 64, COLOR_CYAN, COLOR_GREEN, false, true, false},
      // 16 colours but too few pairs for them: as with 8 colours.
      {0x2F, 16, 64, COLOR_WHITE, COLOR_GREEN, true, false, false},
      // No colours: a light background is reverse video.
      {0x70, 0, 0, 0, 0, false, false, true},
      {0x0F, 0, 0, 0, 0, true, false, false},
  };
  for (const Case& c : cases) {
    const CellStyle style = StyleOfAttribute(c.attribute, c.colours, c.pairs);
    // The attribute is a byte type that would print as a character; int makes it a number.
    SCOPED_TRACE(testing::Message() << "attribute " << int(c.attribute) << ", " << c.colours
                                    << " colours, " << c.pairs << " pairs");
    if (c.colours > 0) {
      EXPECT_EQ(style.foreground, c.foreground);
      EXPECT_EQ(style.background, c.background);
    } else {
      // Without colours the table's zero foreground and background are not compared; what counts
      // is that the style asks for no pair but 0.
      EXPECT_EQ(style.pair, 0);
    }
    EXPECT_EQ(style.bold, c.bold);
    EXPECT_EQ(style.blink, c.blink);
    EXPECT_EQ(style.reverse, c.reverse);
  }
}

// Every colour combination needs a pair of its own within the terminal's
// pairs, or two combinations would show in one colour.
TEST(TerminalColours, DistinctCombinationsGetDistinctPairsWithinTheLimit) {
  // Sixteen foregrounds on eight backgrounds make 128 combinations, 129 pairs with pair 0 left
  // free; eight on eight need 65. These terminals have just enough, and the last, with 64, has to
  // use pair 0 as well.
  const std::pair<int, int> terminals[] = {{256, 65536}, {16, 129}, {8, 65}, {8, 64}};
  for (auto [colours, pairs] : terminals) {
    std::map<short, std::pair<short, short>> used;
    for (int attribute = 0; attribute < 256; ++attribute) {
      const CellStyle style = StyleOfAttribute(static_cast<std::uint8_t>(attribute), colours, pairs);
      EXPECT_LT(style.pair, pairs);
      const std::pair<short, short> combination{style.foreground, style.background};
      // emplace keeps an entry that is already there, so it->second is the first combination seen
      // with this pair. A different one now means that two combinations share a pair.
      auto [it, added] = used.emplace(style.pair, combination);
      EXPECT_EQ(it->second, combination) << "pair " << style.pair << " with " << colours << "/" << pairs;
      // Pair 0 cannot be set: curses starts it as white on black.
      if (style.pair == 0) {
        EXPECT_EQ(combination, (std::pair<short, short>{COLOR_WHITE, COLOR_BLACK})) << "attribute " << attribute;
      }
    }
    // Blink does not change the colours, which halves 256 attributes to 128. With 8 colours the
    // bright bit becomes bold and halves them again, to 64.
    EXPECT_EQ(used.size(), colours >= 16 ? 128u : 64u);
    if (pairs > 64) {
      EXPECT_EQ(used.count(0), 0u) << "pair 0 is left to curses";
    }
  }
}

}  // namespace
}  // namespace platform

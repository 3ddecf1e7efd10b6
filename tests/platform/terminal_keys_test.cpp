#include "platform/terminal_keys.hpp"

#include <curses.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace platform {
namespace {

TEST(TerminalKeys, KeysBecomeThePcKeyCodes) {
  struct Case {
    bool isKeyCode;
    std::uint32_t value;
    std::optional<KeyCode> key;
  };
  const Case cases[] = {
      {true, static_cast<std::uint32_t>(KEY_F(1)), 315},
      {true, static_cast<std::uint32_t>(KEY_F(5)), 319},
      {true, static_cast<std::uint32_t>(KEY_F(10)), 324},
      {true, static_cast<std::uint32_t>(KEY_F(11)), std::nullopt},
      {true, KEY_UP, 328},
      {true, KEY_LEFT, 331},
      {true, KEY_RIGHT, 333},
      {true, KEY_DOWN, 336},
      {true, KEY_BTAB, 271},
      {true, KEY_ENTER, 13},
      {true, KEY_BACKSPACE, 8},
      {true, KEY_HOME, std::nullopt},
      {true, KEY_RESIZE, std::nullopt},
      {false, '\r', 13},
      {false, '\n', 13},
      {false, 127, 8},
      {false, 8, 8},
      {false, '\t', 9},
      {false, 27, 27},
      {false, ' ', 32},
      {false, 'a', 97},
      {false, 0, std::nullopt},
      {false, U'ě', 216},
      {false, U'Ř', 252},
      {false, U'ß', 225},
      {false, U'€', std::nullopt},
      {false, 0x9B, std::nullopt},  // a C1 control, not code page 852's ť
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyFromTerminal(c.isKeyCode, c.value), c.key) << c.isKeyCode << " " << c.value;
}

// The Linux console's entry has CSI Z only as an extended key, numbered
// right above KEY_MAX: without help it is no Shift+Tab, and a paste mark
// under that code would swallow it; rxvt gives Ctrl+Shift+Delete such a code.
TEST(TerminalKeys, ShiftTabAndPasteMarksKeepCodesOfTheirOwn) {
  for (const char* type : {"linux", "rxvt-unicode-256color", "xterm-256color"}) {
    SCOPED_TRACE(type);
    std::FILE* output = std::fopen("/dev/null", "w");
    std::FILE* input = std::fopen("/dev/null", "r");
    SCREEN* screen = newterm(type, output, input);
    ASSERT_NE(screen, nullptr);
    keypad(stdscr, TRUE);
    const PasteMarks marks = DefineKeySequences();
    EXPECT_EQ(key_defined("\x1b[Z"), KEY_BTAB);
    // Each mark's code stands for its own sequence and nothing else.
    auto sequences = [](int code) {
      std::vector<std::string> bound;
      for (int i = 0; char* sequence = keybound(code, i); ++i) {
        bound.emplace_back(sequence);
        std::free(sequence);
      }
      return bound;
    };
    EXPECT_EQ(sequences(marks.begin), std::vector<std::string>{"\x1b[200~"});
    EXPECT_EQ(sequences(marks.end), std::vector<std::string>{"\x1b[201~"});
    endwin();
    delscreen(screen);
    std::fclose(input);
    std::fclose(output);
  }
}

}  // namespace
}  // namespace platform

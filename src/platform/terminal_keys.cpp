#include "platform/terminal_keys.hpp"

#include <curses.h>

#include <cstdlib>

#include "platform/cp852.hpp"

namespace platform {

namespace {

constexpr KeyCode kBackspace = 8, kEnter = 13;
constexpr KeyCode kF1 = 315, kUp = 328, kLeft = 331, kRight = 333, kDown = 336, kShiftTab = 271;

std::optional<KeyCode> KeyFromKeyCode(std::uint32_t code) {
  if (code >= static_cast<std::uint32_t>(KEY_F(1)) && code <= static_cast<std::uint32_t>(KEY_F(10)))
    return static_cast<KeyCode>(kF1 + (code - KEY_F(1)));
  switch (code) {
    case KEY_UP: return kUp;
    case KEY_LEFT: return kLeft;
    case KEY_RIGHT: return kRight;
    case KEY_DOWN: return kDown;
    case KEY_BTAB: return kShiftTab;
    case KEY_ENTER: return kEnter;
    case KEY_BACKSPACE: return kBackspace;
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<KeyCode> KeyFromTerminal(bool isKeyCode, std::uint32_t value) {
  if (isKeyCode) return KeyFromKeyCode(value);
  switch (value) {
    case 0: return std::nullopt;  // no character: the PC would give a scan code
    case '\n':
    case '\r': return kEnter;
    case 127: return kBackspace;  // what most terminals send for Backspace
  }
  if (auto code = UnicodeToCp852(value)) return *code;
  return std::nullopt;
}

PasteMarks DefineKeySequences() {
  define_key("\x1b[Z", KEY_BTAB);
  // Extended keys take KEY_MAX plus their place among the terminal's
  // extended strings, which number a few dozen; the range is ample.
  constexpr int kExtendedCodes = 1024;
  int highest = KEY_MAX;
  for (int code = KEY_MAX; code < KEY_MAX + kExtendedCodes; ++code) {
    if (char* bound = keybound(code, 0)) {
      std::free(bound);
      highest = code;
    }
  }
  const PasteMarks marks{highest + 1, highest + 2};
  define_key("\x1b[200~", marks.begin);
  define_key("\x1b[201~", marks.end);
  return marks;
}

}  // namespace platform

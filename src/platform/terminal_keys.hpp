#pragma once
// Terminal input in the program's KeyCodes. curses hands over either a
// key code of its own (function and cursor keys) or a Unicode character;
// both become what the PC keyboard services would have delivered.

#include <cstdint>
#include <optional>

#include "platform/platform.hpp"

namespace platform {

// The KeyCode of one key read from curses (`isKeyCode` when `value` is a
// curses KEY_ code, else it is a character), or nothing for keys the
// program has no code for and characters that code page 852 lacks.
std::optional<KeyCode> KeyFromTerminal(bool isKeyCode, std::uint32_t value);

// Teaches the current curses screen the key sequences that its terminal
// description may lack: CSI Z, which terminals send for Shift+Tab (the
// Linux console's entry has it only as an extended key), and the
// bracketed paste marks. The marks get codes above every code of the
// terminal's own keys, whose extended keys are numbered from KEY_MAX up.
struct PasteMarks {
  int begin, end;
};
PasteMarks DefineKeySequences();

}  // namespace platform

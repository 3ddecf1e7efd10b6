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

}  // namespace platform

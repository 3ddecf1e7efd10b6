// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Terminal input in the program's KeyCodes. curses hands over either a
// key code of its own (function and cursor keys) or a Unicode character;
// both become what the PC keyboard services would have delivered.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "platform/platform.hpp"

namespace platform {

// The KeyCode of one key read from curses (`isKeyCode` when `value` is a
// curses KEY_ code, else it is a character), or nothing for keys the
// program has no code for and characters that code page 852 lacks.
std::optional<KeyCode> KeyFromTerminal(bool isKeyCode, std::uint32_t value);

// The PC's code for Alt with a character (256 plus the scan code of its
// key), or nothing for characters whose keys have no Alt code.
std::optional<KeyCode> AltKeyOf(char32_t c);

// Teaches the current curses screen the key sequences that its terminal
// description may lack: CSI Z, which terminals send for Shift+Tab (the
// Linux console's entry has it only as an extended key), and the
// bracketed paste marks. The marks get codes above every code of the
// terminal's own keys, whose extended keys are numbered from KEY_MAX up.
struct PasteMarks {
  int begin, end;
};
PasteMarks DefineKeySequences();

// What curses reads, in arrival order, made into KeyCodes:
// - Esc with the character after it is one Alt key (a terminal sends
//   Alt+t as Esc t); a control sequence that curses does not know (Esc [
//   ... or Esc O and one character) is no key at all; an Esc with nothing
//   after it is Esc.
// - Between the paste marks, characters are pasted text (kPastedText):
//   control characters and characters that code page 852 lacks are
//   skipped, the first line break ends what the paste keeps, and so does
//   its kLongestPaste-th character. So a paste of any size queues at
//   most kLongestPaste characters.
class KeyDecoder {
 public:
  explicit KeyDecoder(PasteMarks marks) : marks_(marks) {}

  // One input from curses; the keys it completes are appended to `keys`.
  void Take(bool isKeyCode, std::uint32_t value, std::deque<KeyCode>& keys);
  // Nothing more is waiting: an Esc held back is a lone Esc, and a
  // control sequence cut short is over.
  void Pause(std::deque<KeyCode>& keys);

 private:
  void TakePasted(bool isKeyCode, std::uint32_t value, std::deque<KeyCode>& keys);

  enum class After { Nothing, Esc, ControlSequence, SingleShift };
  PasteMarks marks_;
  After after_ = After::Nothing;
  int sequenceLength_ = 0;
  bool pasting_ = false, pasteOver_ = false;
  std::size_t pasted_ = 0;
};

}  // namespace platform

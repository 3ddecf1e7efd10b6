// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/terminal_keys.hpp"

#include <curses.h>

#include <cstdlib>

#include "platform/cp852.hpp"

namespace platform {

namespace {

// Longer than any key sequence a terminal sends; what runs on is no sequence.
constexpr int kLongestControlSequence = 32;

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
    case KEY_HOME:
    case KEY_A1: return kHome;
    case KEY_END:
    case KEY_C1: return kEnd;
    case KEY_PPAGE:
    case KEY_A3: return kPageUp;
    case KEY_NPAGE:
    case KEY_C3: return kPageDown;
    case KEY_IC: return kInsert;
    case KEY_DC: return kDelete;
    default: return std::nullopt;
  }
}

bool IsControl(std::uint32_t c) { return c < 32 || c == 127 || (c >= 0x80 && c < 0xA0); }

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

std::optional<KeyCode> AltKeyOf(char32_t c) {
  // Scan codes of the letter keys in alphabetical order.
  static constexpr std::uint8_t kLetterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23,
                                                        36, 37, 38, 50, 49, 24, 25, 16, 19,
                                                        31, 20, 22, 47, 17, 45, 21, 44};
  if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
  if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(256 + kLetterScanCodes[c - 'a']);
  // The top row has Alt codes of its own: 1 .. 9, 0, -, =.
  if (c >= '1' && c <= '9') return static_cast<KeyCode>(256 + 120 + (c - '1'));
  if (c == '0') return 256 + 129;
  if (c == '-') return 256 + 130;
  if (c == '=') return 256 + 131;
  return std::nullopt;
}

PasteMarks DefineKeySequences() {
  define_key("\x1b[Z", KEY_BTAB);
  // The cursor keys in both of the terminal's cursor modes: a terminal that
  // ignores the request for one mode, or whose description names the
  // other, still moves the highlight instead of sending unknown sequences.
  for (const auto& [sequence, code] : {std::pair{"\x1b[A", KEY_UP}, {"\x1bOA", KEY_UP}, {"\x1b[B", KEY_DOWN},
                                       {"\x1bOB", KEY_DOWN}, {"\x1b[C", KEY_RIGHT}, {"\x1bOC", KEY_RIGHT},
                                       {"\x1b[D", KEY_LEFT}, {"\x1bOD", KEY_LEFT}, {"\x1b[H", KEY_HOME},
                                       {"\x1bOH", KEY_HOME}, {"\x1b[F", KEY_END}, {"\x1bOF", KEY_END}})
    define_key(sequence, code);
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

void KeyDecoder::Take(bool isKeyCode, std::uint32_t value, std::deque<KeyCode>& keys) {
  if (isKeyCode && static_cast<int>(value) == marks_.begin) {
    Pause(keys);
    pasting_ = true;
    pasteOver_ = false;
    pasted_ = 0;
    return;
  }
  if (isKeyCode && static_cast<int>(value) == marks_.end) {
    pasting_ = false;
    return;
  }
  if (pasting_) {
    TakePasted(isKeyCode, value, keys);
    return;
  }
  switch (after_) {
    case After::Nothing:
      break;
    case After::Esc:
      after_ = After::Nothing;
      if (isKeyCode) return;  // Alt with a cursor or function key
      if (value == '[') {
        after_ = After::ControlSequence;
        sequenceLength_ = 0;
        return;
      }
      if (value == 'O') {
        after_ = After::SingleShift;
        return;
      }
      if (value != kEsc && !IsControl(value)) {
        if (auto alt = AltKeyOf(value)) keys.push_back(*alt);
        return;
      }
      keys.push_back(kEsc);
      break;
    case After::ControlSequence:
      // Parameter and intermediate bytes, then one final byte.
      if (!isKeyCode && value >= 0x20 && value <= 0x3F && ++sequenceLength_ < kLongestControlSequence)
        return;
      after_ = After::Nothing;
      if (!isKeyCode && value >= 0x40 && value <= 0x7E) return;
      break;
    case After::SingleShift:
      after_ = After::Nothing;
      if (!isKeyCode && value >= 0x20 && value < 0x7F) return;
      break;
  }
  if (!isKeyCode && value == kEsc) {
    after_ = After::Esc;
    return;
  }
  if (auto key = KeyFromTerminal(isKeyCode, value)) keys.push_back(*key);
}

void KeyDecoder::TakePasted(bool isKeyCode, std::uint32_t value, std::deque<KeyCode>& keys) {
  if (pasteOver_) return;
  if ((isKeyCode && value == KEY_ENTER) || (!isKeyCode && (value == '\r' || value == '\n'))) {
    pasteOver_ = true;
    return;
  }
  // Keys that curses found in the pasted bytes are no text either.
  if (isKeyCode || IsControl(value)) return;
  const auto code = UnicodeToCp852(value);
  if (!code) return;
  keys.push_back(static_cast<KeyCode>(kPastedText | *code));
  if (++pasted_ == kLongestPaste) pasteOver_ = true;
}

void KeyDecoder::Pause(std::deque<KeyCode>& keys) {
  if (after_ == After::Esc) keys.push_back(kEsc);
  after_ = After::Nothing;
}

}  // namespace platform

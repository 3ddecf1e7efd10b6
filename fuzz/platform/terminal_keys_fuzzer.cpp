// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal key decoder on any run of what curses may hand over: key
// codes, characters, the paste marks and pauses. Every key it makes is a
// PC key code or one pasted character of code page 852, and a paste keeps
// at most kLongestPaste characters.

#include <curses.h>

#include <cstdint>
#include <cstdlib>
#include <deque>

#include "platform/cp852.hpp"
#include "platform/terminal_keys.hpp"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

// Each input is three bytes: what it is (key code, character, paste mark
// or pause) and a 16-bit value.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const platform::PasteMarks marks{KEY_MAX + 40, KEY_MAX + 41};
  platform::KeyDecoder decoder(marks);
  std::deque<platform::KeyCode> keys;
  std::size_t pastedSinceMark = 0;
  for (std::size_t i = 0; i + 3 <= size; i += 3) {
    const unsigned value = data[i + 1] | (data[i + 2] << 8);
    const std::size_t before = keys.size();
    switch (data[i] % 6) {
      case 0:
        decoder.Take(true, KEY_MIN + value % (KEY_MAX - KEY_MIN + 1), keys);
        break;
      case 1:
      case 2:
        decoder.Take(false, data[i] & 0x80 ? value : value % 128, keys);
        break;
      case 3:
        decoder.Take(false, 0x10000 + value * 16, keys);
        break;
      case 4:
        if (value % 2 == 0) pastedSinceMark = 0;
        decoder.Take(true, value % 2 == 0 ? marks.begin : marks.end, keys);
        break;
      case 5:
        decoder.Pause(keys);
        break;
    }
    for (std::size_t k = before; k < keys.size(); ++k) {
      const platform::KeyCode key = keys[k];
      if (platform::IsPastedText(key)) {
        const unsigned char c = key & 0xFF;
        Check(c >= 32 && c != 127);
        Check(++pastedSinceMark <= platform::kLongestPaste);
      } else {
        Check(key > 0 && key < 512);
      }
    }
  }
  return 0;
}

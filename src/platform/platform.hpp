// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The machine the program runs on, as the rest of the program sees it:
// a text display of 80 x 25 cells, a keyboard, a periodic tick and a
// clock. The terminal implements them for real; tests use the fakes.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/key_codes.hpp"

namespace platform {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

// One cell as the display memory holds it: character (code page 852),
// then attribute (bits 0-3 foreground, 4-6 background, 7 blink).
struct Cell {
  std::uint8_t character;
  std::uint8_t attribute;
  friend bool operator==(const Cell&, const Cell&) = default;
};
static_assert(sizeof(Cell) == 2);

using ScreenImage = std::array<Cell, kScreenColumns * kScreenRows>;
static_assert(sizeof(ScreenImage) == 4000);


// A pasted character is text, not a key: kPastedText plus its code page
// 852 code. Keys stay below 512 (256 plus a scan code), so no key loop
// takes a pasted character for a key; text fields insert it as it is.
inline constexpr KeyCode kPastedText = 0x1000;
constexpr bool IsPastedText(KeyCode key) { return (key & 0xFF00) == kPastedText; }
// A paste keeps at most this many characters: no text field holds more.
inline constexpr std::size_t kLongestPaste = 36;

class Display {
 public:
  virtual ~Display() = default;
  // Shows the whole image; only cells that changed need reach the screen.
  virtual void Show(const ScreenImage& image) = 0;
  virtual void SetCursorVisible(bool visible) = 0;
  // Back to a plain empty text screen at exit.
  virtual void Reset() = 0;
};

// Keys in the program's KeyCodes, in the order they arrived; a paste
// arrives as pasted characters. While ReadKey waits, and in KeyPressed,
// the keyboard runs the due ticks (see RunTick), so a tick only ever
// happens between two steps of the program, never inside a drawing.
// KeyPressed is true only for a typed key: a paste is never dropped as a
// key left over. KeyLeftOver is true only for a typed key that did not
// arrive together with the key read last: one pressed while the program
// was busy (during a search), which a screen that opens drops. Keys that
// come in one burst with the key that opened the screen (a key macro, a
// paste, a slow remote link) are what the user typed into it.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  virtual bool KeyPressed() = 0;
  virtual bool KeyLeftOver() = 0;
  virtual KeyCode ReadKey() = 0;
};

struct TimeOfDay {
  int hours, minutes, seconds;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimeOfDay Now() = 0;
};

// The tick vector: the handler that every tick runs, about 18.2 times a
// second. Installing returns the previous handler, which the new one is
// expected to call on (chain to) at every tick.
using TickHandler = void (*)();
inline constexpr double kTicksPerSecond = 1193182.0 / 65536.0;
TickHandler InstallTickHandler(TickHandler handler);
void RunTick();

// The platform in use; bound once at program start (or by a test).
struct Platform {
  Display& display;
  Keyboard& keyboard;
  Clock& clock;
};
void BindPlatform(Platform* platform);
Platform& CurrentPlatform();

}  // namespace platform

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A platform for tests: scripted keys, a display that records every frame,
// a settable clock. Files are real files (tests work in a temporary directory).

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.hpp"

namespace platform {

// Thrown by the fake keyboard when the program waits for a key that the
// script does not have: it ends a scripted session.
struct ScriptEnded : std::runtime_error {
  ScriptEnded() : std::runtime_error("the key script has ended") {}
};

class FakeDisplay : public Display {
 public:
  void Show(const ScreenImage& image) override { frames.push_back(image); }
  void SetCursorVisible(bool visible) override { cursorCalls.push_back(visible); }
  void Reset() override { ++resets; }

  std::vector<ScreenImage> frames;
  std::vector<bool> cursorCalls;
  int resets = 0;
};

class FakeClock : public Clock {
 public:
  TimeOfDay Now() override { return time; }
  TimeOfDay time{9, 5, 7};
};

class FakePlatform : public Keyboard {
 public:
  FakePlatform();
  ~FakePlatform() override;

  // Keys handed over one at a time, each when the program waits for one.
  void Type(std::initializer_list<KeyCode> keys);
  // A UTF-8 text typed key by key (each character as its code page 852 code).
  void TypeText(std::string_view utf8);
  // A key already waiting before the program next asks: KeyPressed sees it,
  // and it is left over from before (KeyLeftOver).
  void TypeAhead(KeyCode key);
  // Keys that arrive at once, as from a key macro: the first when the
  // program waits for a key, each other one already waiting when the key
  // before it is read, and none of them left over.
  void TypeBurst(std::initializer_list<KeyCode> keys);
  // A UTF-8 text pasted into the terminal, its characters as the terminal
  // delivers a paste (pasted text, cut at the first line break).
  void Paste(std::string_view utf8);

  bool KeyPressed() override;
  bool KeyLeftOver() override;
  KeyCode ReadKey() override;

  // The screen as the display showed it when the program asked for key
  // number `index` (counted from 0), or the last frame.
  const ScreenImage& ScreenAtKey(std::size_t index) const;
  const ScreenImage& LastFrame() const;
  std::size_t KeysRead() const { return framesAtKey_.size(); }

  FakeDisplay display;
  FakeClock clock;
  Platform platform{display, *this, clock};

 private:
  struct Pending {
    KeyCode key;
    bool waiting;
    bool withPrevious = false;  // arrived in one burst with the key before it
  };
  std::deque<Pending> script_;
  std::vector<std::size_t> framesAtKey_;
};

// Test helpers: the text of a screen row (1-based) in UTF-8 as the
// display font shows it, and a cell.
std::string RowText(const ScreenImage& image, int row);
// `count` cells from (column, row), 1-based, in UTF-8.
std::string TextAt(const ScreenImage& image, int column, int row, int count);
const Cell& CellAt(const ScreenImage& image, int column, int row);

}  // namespace platform

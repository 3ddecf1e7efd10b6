// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The console: the off-screen screen buffer and all text output, the
// keyboard with Czech letter entry, and the function-key dispatcher
// through which every dialog reads its keys. The state here is
// program-wide; the timer tick may draw between any two operations, so
// no operation keeps working state outside its own call.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cp852.hpp"
#include "platform/platform.hpp"

namespace console {

using platform::KeyCode;
using ScreenImage = platform::ScreenImage;

// Key codes the program acts on.
using platform::kBackspace, platform::kTab, platform::kEnter, platform::kEsc, platform::kSpace, platform::kPlus,
    platform::kMinus, platform::kShiftTab, platform::kF1, platform::kF5, platform::kF10, platform::kUp,
    platform::kLeft, platform::kRight, platform::kDown;

struct TextColorState {
  std::uint8_t Fore = 0;   // 0..15
  std::uint8_t Back = 0;   // only the low three bits reach the attribute
  std::uint8_t Blink = 0;  // 0 or 1
};

extern ScreenImage ScreenBuffer;
extern ScreenImage SavedScreen;
extern TextColorState TextColor;
extern std::uint8_t DrawX, DrawY;  // 0-based; DrawX may pass the last column
extern KeyCode LastKey;
extern std::uint8_t HelpContext;

using Handler = void (*)();
using HandlerTable = std::array<Handler, 10>;  // F1 first

void NoAction();
// F1 = help, every other key nothing. The shell binds the help handler at
// start-up (the console cannot know the help system).
extern HandlerTable DialogHandlers;

// Screen operations.
void FlushScreen();
void ClearScreenBuffer();
void ResetScreen();
void GotoXY(std::uint8_t x, std::uint8_t y);
void SetFore(std::uint8_t colour);
void SetBack(std::uint8_t colour);
void SetBlink(std::uint8_t flag);
std::uint8_t CurrentAttr();
void WriteText(std::string_view text);
void WriteCentered(std::string_view text, std::uint8_t x, std::uint8_t y);
std::string ByteToText(std::uint8_t value);

// Keyboard and dispatch.
KeyCode ReadKey();
bool KeyPressed();
void HideCursor();
void ShowCursor();
void MapCzechKey(KeyCode& key);
// Reads and drops one key that is already waiting: a key left over from
// before a screen appeared (the Enter that closed the previous box, a key
// pressed during a search). Called where a dialog, box or viewer opens,
// after the about box and after a search; never while a screen is
// already taking keys, so keys typed quickly all arrive.
void DropWaitingKey();
// Reads the next key into LastKey; a function key runs its handler with
// the screen kept, and LastKey is then 0.
void DispatchFunctionKey(const HandlerTable& handlers);

// Everything above back to its start values (for a fresh run or a test).
void ResetConsoleState();

}  // namespace console

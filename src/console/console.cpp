// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/console.hpp"

#include <algorithm>

namespace console {

// Text goes into a buffer in memory at the position and in the colours set beforehand, and reaches
// the display when FlushScreen is called. Positions come in 1-based and are kept 0-based. Key
// dispatch saves the buffer around a handler, so a handler may draw over it freely.
ScreenImage ScreenBuffer{};
ScreenImage SavedScreen{};
TextColorState TextColor{};
std::uint8_t DrawX = 0, DrawY = 0;
KeyCode LastKey = 0;
std::uint8_t HelpContext = 0;

void NoAction() {}

HandlerTable DialogHandlers = {NoAction, NoAction, NoAction, NoAction, NoAction,
                               NoAction, NoAction, NoAction, NoAction, NoAction};

namespace {

struct CzechKey {
  KeyCode typed, delivered;
};
// Keys not listed, such as '1', pass through MapCzechKey unchanged. The delivered codes stay below
// 256, so a text field takes them as characters.
constexpr std::array<CzechKey, 15> kCzechKeys = {{
    {'2', 216}, {'3', 231}, {'4', 159}, {'5', 253}, {'6', 167},
    {'7', 236}, {'8', 160}, {'9', 161}, {'0', 130}, {'[', 163},
    {';', 133}, {'-', 162}, {']', 212}, {'\'', 229}, {'\\', 156},
}};

platform::Platform& Machine() { return platform::CurrentPlatform(); }

}  // namespace

void FlushScreen() { Machine().display.Show(ScreenBuffer); }

void ClearScreenBuffer() { ScreenBuffer.fill({0, 0}); }

// The blink flag keeps its value, and the display is unchanged until the next flush.
void ResetScreen() {
  ClearScreenBuffer();
  GotoXY(1, 1);
  SetFore(7);
  SetBack(0);
}

void GotoXY(std::uint8_t x, std::uint8_t y) {
  DrawX = static_cast<std::uint8_t>(x - 1);
  DrawY = static_cast<std::uint8_t>(y - 1);
}

void SetFore(std::uint8_t colour) { TextColor.Fore = colour; }
void SetBack(std::uint8_t colour) { TextColor.Back = colour; }
void SetBlink(std::uint8_t flag) { TextColor.Blink = flag; }

// Blink is bit 7, the background bits 4 to 6, the foreground the rest: 4 on 7 gives 7 * 16 + 4 =
// 116.
std::uint8_t CurrentAttr() {
  return static_cast<std::uint8_t>(TextColor.Blink * 128 + (TextColor.Back & 7) * 16 +
                                   TextColor.Fore);
}

// Text is cut at the right edge and never wraps to the next row. The position still moves by the
// full length, so a following write stays off the screen too; it stops at 255 to fit its byte.
void WriteText(std::string_view text) {
  if (text.empty()) return;
  const int row = DrawY;
  const int start = DrawX;
  if (row < platform::kScreenRows) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      int column = start + static_cast<int>(i);
      if (column >= platform::kScreenColumns) break;
      ScreenBuffer[row * platform::kScreenColumns + column] = {
          static_cast<std::uint8_t>(text[i]), CurrentAttr()};
    }
  }
  DrawX = static_cast<std::uint8_t>(std::min<std::size_t>(start + text.size(), 255));
}

void WriteCentered(std::string_view text, std::uint8_t x, std::uint8_t y) {
  GotoXY(static_cast<std::uint8_t>(x - text.size() / 2), y);
  WriteText(text);
}

std::string ByteToText(std::uint8_t value) { return std::to_string(value); }

KeyCode ReadKey() { return Machine().keyboard.ReadKey(); }
bool KeyPressed() { return Machine().keyboard.KeyPressed(); }
void HideCursor() { Machine().display.SetCursorVisible(false); }
void ShowCursor() { Machine().display.SetCursorVisible(true); }

void MapCzechKey(KeyCode& key) {
  for (const auto& entry : kCzechKeys)
    if (entry.typed == key) {
      key = entry.delivered;
      return;
    }
}

void DropWaitingKey() {
  if (Machine().keyboard.KeyLeftOver()) ReadKey();
}

void DispatchFunctionKey(const HandlerTable& handlers) {
  LastKey = ReadKey();
  // Saved after the wait for the key, so whatever was drawn meanwhile is kept.
  SavedScreen = ScreenBuffer;
  if (LastKey >= kF1 && LastKey <= kF10) {
    handlers[LastKey - kF1]();
    // Zero keeps the caller from acting on a key that the handler itself read last.
    LastKey = 0;
  }
  ScreenBuffer = SavedScreen;
}

void ResetConsoleState() {
  ScreenBuffer.fill({0, 0});
  SavedScreen.fill({0, 0});
  TextColor = {};
  DrawX = DrawY = 0;
  LastKey = 0;
  HelpContext = 0;
  // Handlers bound earlier are lost here and must be bound again.
  DialogHandlers.fill(NoAction);
}

}  // namespace console

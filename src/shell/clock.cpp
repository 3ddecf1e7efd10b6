// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/console.hpp"
#include "platform/platform.hpp"
#include "shell/shell.hpp"

namespace shell {

std::string TwoDigitText(int value) {
  std::string text = std::to_string(value);
  return text.size() == 1 ? "0" + text : text;
}

// Runs between two steps of the main flow (the keyboard delivers ticks
// only while it waits), and leaves the drawing state as it found it.
void ClockTick() {
  using namespace console;
  const std::uint8_t savedX = DrawX, savedY = DrawY;
  const TextColorState savedColor = TextColor;
  platform::TimeOfDay now = platform::CurrentPlatform().clock.Now();
  std::string text = TwoDigitText(now.hours) + ":" + TwoDigitText(now.minutes) + ":" +
                     TwoDigitText(now.seconds);
  GotoXY(72, 1);
  SetFore(6);
  SetBack(7);
  SetBlink(0);
  WriteText(text);
  FlushScreen();
  if (OldTickHandler) OldTickHandler();
  DrawX = savedX;
  DrawY = savedY;
  TextColor = savedColor;
}

}  // namespace shell

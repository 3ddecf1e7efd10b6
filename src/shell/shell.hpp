// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The program's outermost flow: start-up, the about box, the main menu
// loop, the quit confirmation, and the title-bar clock on the tick.

#include <string>

#include "platform/platform.hpp"

namespace shell {

// Makes sure "SLOVA" exists, without changing the current directory.
// False when it can be neither entered nor created.
bool EnsureDictionaryDirectory();
// The start-up failure message, in UTF-8, with its line breaks.
std::string DictionaryDirectoryMessage();

// Everything after the dictionary check, on the bound platform: start-up,
// about box, main menu until a confirmed quit. Returns the exit code.
int RunProgram();

void StartUp();
void AboutBox();
void ConfirmQuit();

// The tick handler that was in place before start-up; ClockTick chains to it.
extern platform::TickHandler OldTickHandler;
void ClockTick();
std::string TwoDigitText(int value);

}  // namespace shell

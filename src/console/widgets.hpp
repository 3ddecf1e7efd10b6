// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The widgets of the text interface, drawn into the screen buffer: the
// desktop, the status line that follows HelpContext, framed windows with a
// shadow, and the push button. Each leaves its colours set (callers write
// into a window right after drawing it, black on light grey).

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace console {

// The interior of the window drawn last, 1-based.
extern std::uint8_t WinLeft, WinRight, WinTop, WinBottom;

void DrawDesktop();
void DrawStatusLine();
void WriteHotkeyText(std::string_view text);
void DrawWindow(int x1, int y1, int x2, int y2, std::string_view title);
void DrawButton(std::string_view caption, std::uint8_t x, std::uint8_t y, std::uint8_t pressed);
// A box of one or a few lines in red, as wide as its longest line (at
// least 28 characters) and centred; only Enter closes it, F1 shows the help
// of context 9.
void ShowMessageBox(std::string_view title, std::initializer_list<std::string_view> lines);
// The "CHYBA !!!" box of a failed write, its message (at most 28 characters).
void ShowErrorBox(std::string_view message);

}  // namespace console

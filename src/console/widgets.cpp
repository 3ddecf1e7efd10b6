// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/widgets.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <thread>

#include "console/console.hpp"

namespace console {

// Screens are painted in layers through the console's shared position and colours, so each step
// covers the one before and inherits the colours it left. DrawWindow also records the area inside
// its frame. DrawButton alone flushes; the other drawing calls only fill the buffer. A message box
// puts these pieces together and then holds the keyboard until Enter.
std::uint8_t WinLeft = 0, WinRight = 0, WinTop = 0, WinBottom = 0;

namespace {

constexpr char kPattern = static_cast<char>(177);
constexpr char kHorizontal = static_cast<char>(205), kVertical = static_cast<char>(186);
constexpr char kTopLeft = static_cast<char>(201), kTopRight = static_cast<char>(187);
constexpr char kBottomLeft = static_cast<char>(200), kBottomRight = static_cast<char>(188);
constexpr char kUpperHalf = static_cast<char>(223), kLowerHalf = static_cast<char>(220);

// HelpContext is the index, so the order of these texts must match the numbers that callers set.
constexpr std::array<std::string_view, 11> kStatusTexts = {
    "F1 nápověda  Enter pokračování v programu ..."_cp,
    "Esc zavři okno  Kurz.šipky posun textu  F5 velikost okna"_cp,
    "F1 nápověda  F3 hledej slovo  F4 přidej slovo  F5 gramatika  F10 konec"_cp,
    "A = konec  N = návrat do programu"_cp,
    "F1 nápověda  Esc zpět do menu  Tab další položka  Enter změna položky"_cp,
    "Písmena změna koncovky  Enter potvrzení změny  Esc zrušení změny"_cp,
    "F1 nápověda  Tab pohyb  Mezerník vybrat  Enter potvrdit  Esc zavřít"_cp,
    "Písmena zadání  BackSpace vymaž  Tab pohyb  Enter potvrdit  Esc zavřít"_cp,
    "F1 nápověda  Tab pohyb  Mezerník vybrat  Enter potvrdit  Esc zavřít"_cp,
    "F1 nápověda  Enter pokračovat ..."_cp,
    "F1 nápověda  Tab pohyb  Mezerník vybrat  Enter potvrdit  Esc zavřít  K+/- počet"_cp,
};

void WriteChar(char ch) { WriteText(std::string_view(&ch, 1)); }

void WriteRepeated(char ch, int count) {
  // A negative count would turn into a huge size in the cast.
  if (count > 0) WriteText(std::string(static_cast<std::size_t>(count), ch));
}

// Rewrites a cell with the character it holds, in the current colours.
void Recolour(int x, int y) {
  // The check keeps the buffer index below in range for shadow cells that fall off the screen.
  if (x < 1 || x > platform::kScreenColumns || y < 1 || y > platform::kScreenRows) return;
  GotoXY(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
  WriteChar(static_cast<char>(ScreenBuffer[(y - 1) * platform::kScreenColumns + x - 1].character));
}

// The status-line text of a HelpContext; empty for 11 and above.
std::string_view StatusLineText(std::uint8_t context) {
  return context < kStatusTexts.size() ? kStatusTexts[context] : std::string_view{};
}

}  // namespace

void DrawDesktop() {
  SetBack(0);
  SetFore(7);
  for (std::uint8_t row = 2; row <= 24; ++row) {
    GotoXY(1, row);
    WriteRepeated(kPattern, 80);
  }
  GotoXY(1, 1);
  SetBack(7);
  WriteRepeated(' ', 80);
  SetFore(1);
  GotoXY(1, 1);
  WriteText(" Rymbar v1.0");
  DrawStatusLine();
}

void DrawStatusLine() {
  SetFore(0);
  SetBack(7);
  GotoXY(1, 25);
  WriteRepeated(' ', 80);
  // The 80 spaces moved the position past the last column, so it has to go back before the text.
  GotoXY(1, 25);
  WriteHotkeyText(StatusLineText(HelpContext));
}

void WriteHotkeyText(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char ch = text[i];
    bool startsWord = i == 0 || text[i - 1] == ' ';
    bool lowerCase = ch >= 'a' && ch <= 'z';
    // A word that starts with anything but a to z or "=" is shown in colour 4 up to the next
    // space. In "A = konec" only the "A" is coloured. The caller sets the starting colour.
    if (startsWord && !lowerCase && ch != '=') SetFore(4);
    if (ch == ' ') SetFore(0);
    WriteChar(ch);
  }
}

void DrawWindow(int x1, int y1, int x2, int y2, std::string_view title) {
  // The limits leave room for the shadow: a right edge at 78 puts it in columns 79 and 80, a
  // bottom edge at 23 in row 24, above the status line.
  x1 = std::max(x1, 2);
  x2 = std::min(x2, 78);
  y1 = std::max(y1, 3);
  y2 = std::min(y2, 23);
  // For columns 24 to 53 this is 23 characters. With its two spaces such a title covers columns 26
  // to 50, clear of both corners.
  int room = std::max(x2 - x1 - 6, 0);
  if (static_cast<int>(title.size()) > room) title = title.substr(0, static_cast<std::size_t>(room));
  WinLeft = static_cast<std::uint8_t>(x1 + 1);
  WinRight = static_cast<std::uint8_t>(x2 - 1);
  WinTop = static_cast<std::uint8_t>(y1 + 1);
  WinBottom = static_cast<std::uint8_t>(y2 - 1);
  std::string spaced = " " + std::string(title) + " ";

  SetBack(7);
  for (int y = y1; y <= y2; ++y) {
    GotoXY(static_cast<std::uint8_t>(x1), static_cast<std::uint8_t>(y));
    WriteRepeated(' ', x2 - x1 + 1);
  }
  SetFore(15);
  // The horizontal lines come first, the vertical ones overwrite their ends, and the corners then
  // replace those.
  for (int y : {y1, y2}) {
    GotoXY(static_cast<std::uint8_t>(x1), static_cast<std::uint8_t>(y));
    WriteRepeated(kHorizontal, x2 - x1 + 1);
  }
  for (int y = y1; y <= y2; ++y)
    for (int x : {x1, x2}) {
      GotoXY(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
      WriteChar(kVertical);
    }
  auto corner = [](int x, int y, char ch) {
    GotoXY(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
    WriteChar(ch);
  };
  corner(x1, y1, kTopLeft);
  corner(x2, y1, kTopRight);
  corner(x1, y2, kBottomLeft);
  corner(x2, y2, kBottomRight);
  GotoXY(static_cast<std::uint8_t>((x1 + x2) / 2 - static_cast<int>(spaced.size()) / 2),
         static_cast<std::uint8_t>(y1));
  WriteText(spaced);

  // The shadow keeps the characters beneath and changes only their colours. It comes after the
  // frame and lies one row down and up to two columns right of it.
  SetFore(8);
  SetBack(0);
  for (int y = y1 + 1; y <= y2 + 1; ++y) {
    Recolour(x2 + 1, y);
    Recolour(x2 + 2, y);
  }
  for (int x = x1 + 1; x <= x2 + 1; ++x) Recolour(x, y2 + 1);
  // Text written into the window next starts out in these colours.
  SetBack(7);
  SetFore(0);
}

// The released button sits one column left of the pressed one and has a shadow. For "OK" at x = 40
// the spaced caption has 4 characters: released it fills columns 37 to 40 with the shadow below in
// 38 to 41, pressed it fills 38 to 41.
void DrawButton(std::string_view caption, std::uint8_t x, std::uint8_t y, std::uint8_t pressed) {
  SetFore(15);
  SetBack(2);
  std::string spaced = " " + std::string(caption.substr(0, 50)) + " ";
  const int n = static_cast<int>(spaced.size());
  if (pressed == 0) {
    GotoXY(static_cast<std::uint8_t>(x - n / 2 - 1), y);
    WriteText(spaced);
    SetFore(0);
    SetBack(7);
    GotoXY(static_cast<std::uint8_t>(x - n / 2), static_cast<std::uint8_t>(y + 1));
    WriteRepeated(kUpperHalf, n);
    GotoXY(static_cast<std::uint8_t>(x - n / 2 + n - 1), y);
    WriteChar(kLowerHalf);
  } else {
    GotoXY(static_cast<std::uint8_t>(x - n / 2), y);
    WriteText(spaced);
    // A short visible flash of the pressed button before it goes on.
    FlushScreen();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  FlushScreen();
}

void ShowMessageBox(std::string_view title, std::initializer_list<std::string_view> lines) {
  std::size_t width = 28;
  for (std::string_view line : lines) width = std::max(width, line.size());
  // At the least width of 28 the frame runs from column 25 to 54 and the text from 26 to 53. A
  // line of 75 characters is the longest that fits inside the limits of DrawWindow.
  const int left = 39 - static_cast<int>(width / 2);
  // Set before drawing, since the status line takes its text from it; it is not put back
  // afterwards.
  HelpContext = 9;
  DrawDesktop();
  DrawStatusLine();
  DrawWindow(left, 10, left + static_cast<int>(width) + 1, 11 + static_cast<int>(lines.size()), title);
  SetFore(4);
  std::uint8_t row = 11;
  for (std::string_view line : lines) {
    GotoXY(static_cast<std::uint8_t>(left + 1), row++);
    WriteText(line);
  }
  DropWaitingKey();
  do {
    // A function key leaves LastKey at 0, so the box stays open after help.
    DispatchFunctionKey(DialogHandlers);
  } while (LastKey != kEnter);
}

void ShowErrorBox(std::string_view message) { ShowMessageBox("CHYBA !!!", {message}); }

}  // namespace console

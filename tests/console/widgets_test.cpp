// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/widgets.hpp"

#include <gtest/gtest.h>

#include "console/console.hpp"
#include "support/fake_platform.hpp"

namespace {

using namespace console;
using platform::CellAt;
using platform::RowText;

// Draws the desktop, status line, windows and buttons into the console's screen buffer and checks
// single cells for character and colour. Each test starts from a reset console, calls the drawing
// functions and reads the result back through Cell, Row or Text, whose columns and rows count from
// 1. An attribute is the foreground plus 16 times the background, so 1 + 7 * 16 is colour 1 on
// colour 7.
class WidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetConsoleState(); }
  const platform::Cell& Cell(int x, int y) { return CellAt(ScreenBuffer, x, y); }
  std::string Row(int y) { return RowText(ScreenBuffer, y); }
  std::string Text(int x, int y, int n) { return platform::TextAt(ScreenBuffer, x, y, n); }
  platform::FakePlatform fake;
};

TEST_F(WidgetsTest, DesktopHasTitleBarPatternAndStatusLine) {
  HelpContext = 2;
  DrawDesktop();
  EXPECT_EQ(Row(1).substr(0, 12), " Rymbar v1.0");
  EXPECT_EQ(Cell(2, 1).attribute, 1 + 7 * 16);
  EXPECT_EQ(Cell(80, 1).attribute, 7 + 7 * 16);
  EXPECT_EQ(Cell(1, 2).character, 177);
  EXPECT_EQ(Cell(80, 24).attribute, 7);
  // A result of 0 means that the row starts with this text; what follows it is left open.
  EXPECT_EQ(Row(25).rfind("F1 nápověda  F3 hledej slovo  F4 přidej slovo  F5 gramatika  F10 konec", 0), 0u);
}

TEST_F(WidgetsTest, StatusLineColoursKeyNamesRed) {
  struct Case {
    std::uint8_t context;
    int column;
    std::uint8_t fore;
  };
  // "A = konec  N = návrat do programu": A and N red, "=" and words black.
  // "Esc zavři okno  Kurz.šipky posun textu  F5 velikost okna".
  for (Case c : {Case{3, 1, 4}, Case{3, 3, 0}, Case{3, 5, 0}, Case{3, 12, 4}, Case{1, 1, 4},
                 Case{1, 3, 4}, Case{1, 5, 0}, Case{1, 17, 4}, Case{1, 26, 4}, Case{1, 27, 0}}) {
    HelpContext = c.context;
    DrawStatusLine();
    EXPECT_EQ(Cell(c.column, 25).attribute, c.fore + 7 * 16)
        << "context " << int(c.context) << " column " << c.column;
  }
  // Contexts 8 and 6 must give the same line, and context 11 must blank all 80 columns, leaving
  // nothing of the line before.
  HelpContext = 8;
  DrawStatusLine();
  std::string eight = Row(25);
  HelpContext = 6;
  DrawStatusLine();
  EXPECT_EQ(Row(25), eight);
  HelpContext = 11;
  DrawStatusLine();
  EXPECT_EQ(Row(25), std::string(80, ' '));
}

TEST_F(WidgetsTest, WindowIsClampedAndItsShadowStaysOffTheBars) {
  HelpContext = 2;
  DrawDesktop();
  DrawWindow(0, 0, 90, 30, "T");
  // The text area is cut to columns 3 to 77 and rows 4 to 22. The frame lies one cell outside it,
  // from (2, 3) to (78, 23), which leaves columns 79 and 80 and row 24 to the shadow.
  EXPECT_EQ(WinLeft, 3);
  EXPECT_EQ(WinRight, 77);
  EXPECT_EQ(WinTop, 4);
  EXPECT_EQ(WinBottom, 22);
  EXPECT_EQ(Cell(2, 3).character, 201);
  EXPECT_EQ(Cell(78, 23).character, 188);
  // The shadow: the pattern stays, dark grey on black.
  EXPECT_EQ(Cell(80, 24).character, 177);
  EXPECT_EQ(Cell(80, 24).attribute, 8);
  EXPECT_EQ(Cell(79, 4).attribute, 8);
  EXPECT_EQ(Cell(3, 24).attribute, 8);
  EXPECT_EQ(Cell(80, 1).attribute, 7 * 16 + 7) << "title bar untouched";
  EXPECT_EQ(TextColor.Fore, 0);
  EXPECT_EQ(TextColor.Back, 7);
}

TEST_F(WidgetsTest, WindowTitleIsCentredAndCut) {
  DrawWindow(28, 12, 53, 14, "Konec?");
  EXPECT_EQ(Text(36, 12, 8), " Konec? ");
  EXPECT_EQ(Cell(36, 12).attribute, 15 + 7 * 16);

  DrawWindow(10, 5, 20, 8, "abcd");  // room for 4
  EXPECT_EQ(Text(12, 5, 6), " abcd ");
  DrawWindow(10, 5, 20, 8, "abcde");
  EXPECT_EQ(Text(12, 5, 6), " abcd ");
}

TEST_F(WidgetsTest, ButtonRestingAndPressed) {
  DrawWindow(25, 10, 55, 18, "Rymbar");
  DrawButton("OK", 40, 16, 0);
  EXPECT_EQ(Text(37, 16, 4), " OK ");
  EXPECT_EQ(Cell(37, 16).attribute, 15 + 2 * 16);
  EXPECT_EQ(Cell(41, 16).character, 220);
  for (int x = 38; x <= 41; ++x) EXPECT_EQ(Cell(x, 17).character, 223);
  EXPECT_FALSE(fake.display.frames.empty()) << "shown at once";

  DrawWindow(25, 10, 55, 18, "Rymbar");
  DrawButton("OK", 40, 16, 1);
  // Pressed, the caption moves from columns 37 to 40 to columns 38 to 41, over the corner's place,
  // and column 37 shows black on light grey.
  EXPECT_EQ(Text(38, 16, 4), " OK ");
  EXPECT_EQ(Cell(37, 16).character, ' ');
  EXPECT_EQ(Cell(37, 16).attribute, 7 * 16);
}

TEST_F(WidgetsTest, LongButtonCaptionIsCutToFifty) {
  DrawButton(std::string(60, 'x'), 40, 10, 0);
  // n = 52: the caption runs from column 13 to 64, the corner follows it.
  EXPECT_EQ(Cell(13, 10).character, ' ');
  // The 50 letters kept fill columns 14 to 63; a blank on each side makes the 52.
  EXPECT_EQ(Cell(14, 10).character, 'x');
  EXPECT_EQ(Cell(63, 10).character, 'x');
  EXPECT_EQ(Cell(65, 10).character, 220);
}

}  // namespace

// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/console.hpp"

#include <gtest/gtest.h>

#include "console/widgets.hpp"
#include "support/fake_platform.hpp"

namespace {

using namespace console;
using platform::CellAt;
using platform::RowText;

// Checks the console's drawing, key mapping and function key dispatch against a fake platform that
// supplies keys and records what is displayed. The drawing position, colours, screen buffer and
// last key are globals shared by the tests, so SetUp resets the console before each one. Most
// tests draw or send keys, then compare those globals with expected values.
class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetConsoleState(); }
  const platform::Cell& Cell(int x, int y) { return CellAt(ScreenBuffer, x, y); }
  platform::FakePlatform fake;
};

TEST_F(ConsoleTest, WriteTextClipsAtColumn80AndKeepsCounting) {
  GotoXY(79, 3);
  // GotoXY(79, 3) leaves DrawX at 78, since it counts from 0. Three characters take it to 81
  // although only two fit on the row.
  WriteText("abc");
  EXPECT_EQ(Cell(79, 3).character, 'a');
  EXPECT_EQ(Cell(80, 3).character, 'b');
  EXPECT_EQ(Cell(1, 4).character, 0) << "no wrap to the next row";
  EXPECT_EQ(DrawX, 81);
  WriteText("d");
  EXPECT_EQ(Cell(80, 3).character, 'b') << "a row once used up draws nothing";

  GotoXY(1, 5);
  WriteText(std::string(80, 'x'));
  EXPECT_EQ(Cell(80, 5).character, 'x');
  EXPECT_EQ(DrawX, 80);
}

TEST_F(ConsoleTest, EmptyTextChangesNothing) {
  GotoXY(10, 10);
  auto before = ScreenBuffer;
  WriteText("");
  EXPECT_EQ(DrawX, 9);
  EXPECT_TRUE(before == ScreenBuffer);
}

TEST_F(ConsoleTest, AttributesFromTextColor) {
  struct Case {
    std::uint8_t fore, back, blink, attr;
  };
  // The attribute is fore + 16 * (back mod 8) + 128 * blink: 4, 7 and 1 give 4 + 112 + 128 = 244.
  // Background 9 keeps only its low three bits, so it gives 16.
  for (Case c : {Case{15, 2, 0, 47}, Case{4, 7, 1, 244}, Case{8, 0, 0, 8}, Case{0, 9, 0, 16}}) {
    SetFore(c.fore);
    SetBack(c.back);
    SetBlink(c.blink);
    EXPECT_EQ(CurrentAttr(), c.attr) << int(c.fore) << "/" << int(c.back) << "/" << int(c.blink);
  }
}

TEST_F(ConsoleTest, ResetScreenKeepsBlink) {
  SetBlink(1);
  GotoXY(5, 5);
  WriteText("x");
  ResetScreen();
  EXPECT_EQ(TextColor.Blink, 1);
  EXPECT_EQ(TextColor.Fore, 7);
  EXPECT_EQ(TextColor.Back, 0);
  EXPECT_EQ(DrawX, 0);
  EXPECT_EQ(Cell(5, 5).character, 0);
}

TEST_F(ConsoleTest, WriteCenteredStartsHalfTheLengthLeft) {
  WriteCentered("abcd", 40, 2);
  EXPECT_EQ(Cell(38, 2).character, 'a');
  EXPECT_EQ(Cell(41, 2).character, 'd');
  // Half of an odd length is rounded down: 17 characters start at 40 - 8 = 32 and end at 48.
  WriteCentered("abcdefghijklmnopq", 40, 3);
  EXPECT_EQ(Cell(32, 3).character, 'a');
  EXPECT_EQ(Cell(48, 3).character, 'q');
}

TEST_F(ConsoleTest, ByteToText) {
  EXPECT_EQ(ByteToText(0), "0");
  EXPECT_EQ(ByteToText(7), "7");
  EXPECT_EQ(ByteToText(255), "255");
}

TEST_F(ConsoleTest, MapCzechKey) {
  struct Case {
    KeyCode typed, delivered;
  };
  // The last four cases must come through unchanged. 216 is itself what '2' turns into, so a
  // delivered code is not mapped a second time.
  for (Case c : {Case{'2', 216}, Case{'\\', 156}, Case{'0', 130}, Case{'-', 162}, Case{'1', '1'},
                 Case{'A', 'A'}, Case{kF1, kF1}, Case{216, 216}}) {
    KeyCode key = c.typed;
    MapCzechKey(key);
    EXPECT_EQ(key, c.delivered) << c.typed;
  }
}

void MarkHandler() { GotoXY(1, 1), WriteText("handler ran"); }

// Keys that arrive together all reach the reader, in order; only an
// explicit drop (where a screen opens) takes one away.
TEST_F(ConsoleTest, DispatchDeliversWaitingKeysAndADropTakesOnlyOne) {
  for (KeyCode key : {'a', 'b', 'c', 'd'}) fake.TypeAhead(key);
  DispatchFunctionKey(DialogHandlers);
  EXPECT_EQ(LastKey, 'a');
  DispatchFunctionKey(DialogHandlers);
  EXPECT_EQ(LastKey, 'b');
  // Takes 'c', which is why the next dispatch delivers 'd'.
  DropWaitingKey();
  DispatchFunctionKey(DialogHandlers);
  EXPECT_EQ(LastKey, 'd');
  // Unlike TypeAhead, Type supplies a key that does not count as waiting, so the drop leaves it
  // for the dispatch.
  fake.Type({'e'});
  DropWaitingKey();  // nothing waits: nothing is read
  DispatchFunctionKey(DialogHandlers);
  EXPECT_EQ(LastKey, 'e');
}

TEST_F(ConsoleTest, DispatchRunsFunctionKeyHandlersAndRestoresTheScreen) {
  // Works on a copy, so the shared dialog table keeps its own F2 entry for other tests.
  HandlerTable handlers = DialogHandlers;
  handlers[1] = MarkHandler;  // F2
  GotoXY(3, 3);
  WriteText("kept");
  auto before = ScreenBuffer;

  fake.Type({316, 'x', kF10});
  DispatchFunctionKey(handlers);
  EXPECT_EQ(LastKey, 0) << "a function key leaves no key behind";
  EXPECT_TRUE(before == ScreenBuffer) << "the handler's drawing is undone";

  DispatchFunctionKey(handlers);
  EXPECT_EQ(LastKey, 'x');
  EXPECT_TRUE(before == ScreenBuffer);

  // LastKey still holds 'x' from the previous dispatch, so the 0 shows that F10 cleared it.
  DispatchFunctionKey(handlers);
  EXPECT_EQ(LastKey, 0) << "NoAction for F10 in a dialog";
}

TEST_F(ConsoleTest, FlushShowsTheBufferAndCursorCallsReachTheDisplay) {
  ClearScreenBuffer();
  FlushScreen();
  // Clearing the buffer alone displays nothing; the flush adds the one frame. The assertion stops
  // the test before frames[0] could be read from an empty list.
  ASSERT_EQ(fake.display.frames.size(), 1u);
  for (const auto& cell : fake.display.frames[0]) EXPECT_EQ(cell.attribute, 0);
  HideCursor();
  ShowCursor();
  EXPECT_EQ(fake.display.cursorCalls, (std::vector<bool>{false, true}));
}

}  // namespace

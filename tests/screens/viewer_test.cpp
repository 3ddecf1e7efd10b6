// SPDX-License-Identifier: GPL-2.0-or-later
#include "screens/viewer.hpp"

#include <gtest/gtest.h>

#include "console/console.hpp"
#include "console/widgets.hpp"
#include "pages/text_page.hpp"
#include "support/fake_platform.hpp"
#include "viewer_fixture.hpp"

namespace {

using namespace console;
using platform::CellAt;
using platform::ScreenImage;

// Where page line 0, column 0 shows, and the text area's size.
struct TextArea {
  bool large;
  int left, top, columns, rows;
};
// The small area covers columns 12 to 67 and rows 11 to 19, the large one columns 4 to 76 and rows
// 4 to 22.
constexpr TextArea kSmallArea{false, 12, 11, 56, 9};
constexpr TextArea kLargeArea{true, 4, 4, 73, 19};

class ViewerTest : public ViewerFixture {
 protected:
  // Each cell tells where it is: line in the character, column in the attribute.
  static void FillMarkedPage(int lines, int maxColumn) {
    for (int column = 0; column < pages::kPageColumns; ++column)
      for (int line = 0; line < pages::kPageLines; ++line) {
        pages::PageChar(column, line) = static_cast<std::uint8_t>(33 + line);
        pages::PageAttr(column, line) = static_cast<std::uint8_t>(column);
      }
    // All cells of the page are filled whatever the count says, so the limits come from these two
    // values and not from empty cells.
    pages::PageLineCount = static_cast<std::uint8_t>(lines);
    pages::PageMaxColumn = static_cast<std::uint8_t>(maxColumn);
  }

  struct Shown {
    int topLine, leftColumn;
    bool operator==(const Shown&) const = default;
  };
  static Shown ShownAt(const ScreenImage& screen, const TextArea& area) {
    const auto& cell = CellAt(screen, area.left, area.top);
    return {cell.character - 33, cell.attribute};
  }
  static bool IsWindowBackground(const platform::Cell& cell) {
    // Compares the background bits alone, so foreground and blink may differ.
    return cell.character == ' ' && (cell.attribute & 0x70) == 0x70;
  }

  void Repeat(platform::KeyCode key, int times) {
    for (int i = 0; i < times; ++i) fake_.Type({key});
  }
};

TEST_F(ViewerTest, PageCellsFillTheTextAreaOfEitherWindowWithBlankMargins) {
  for (const TextArea& area : {kSmallArea, kLargeArea}) {
    SCOPED_TRACE(area.large ? "large" : "small");
    pages::ViewerLarge = area.large;
    FillMarkedPage(100, 79);
    fake_.Type({kEsc});
    pages::ShowTextPage("Test");
    const ScreenImage& screen = fake_.LastFrame();
    // With no scrolling, row r shows line r and column k shows column k. The cells just left and
    // right of the area must stay in the window's colour.
    for (int r = 0; r < area.rows; ++r) {
      for (int k = 0; k < area.columns; ++k) {
        const auto& cell = CellAt(screen, area.left + k, area.top + r);
        ASSERT_EQ(cell.character, 33 + r) << "row " << r << " column " << k;
        ASSERT_EQ(cell.attribute, k);
      }
      EXPECT_TRUE(IsWindowBackground(CellAt(screen, area.left - 1, area.top + r)));
      EXPECT_TRUE(IsWindowBackground(CellAt(screen, area.left + area.columns, area.top + r)));
    }
    EXPECT_EQ(LastKey, kEsc);
    EXPECT_EQ(ScreenBuffer, screen) << "the window stays in the buffer for the caller";
  }
}

struct ScrollCase {
  const char* name;
  int lines, maxColumn;
  const TextArea* area;
  int lastTopLine, lastLeftColumn;
};

TEST_F(ViewerTest, ScrollingStopsAtTheLimitsOfPageAndWindow) {
  // The last top line is the line count minus 1, but at least 0. The last left column is maxColumn
  // minus 1, held between 0 and the page width less the window width: 80 - 56 = 24 in the small
  // window and 80 - 73 = 7 in the large one.
  const ScrollCase cases[] = {
      {"empty result page, small", 0, 79, &kSmallArea, 0, 24},
      {"empty result page, large", 0, 79, &kLargeArea, 0, 7},
      {"full page, small", 100, 79, &kSmallArea, 99, 24},
      {"full page, large", 100, 79, &kLargeArea, 99, 7},
      {"narrow help page, small", 12, 39, &kSmallArea, 11, 24},
      {"narrow help page, large", 12, 39, &kLargeArea, 11, 7},
      {"one line, two columns", 1, 1, &kSmallArea, 0, 0},
      {"three columns", 5, 2, &kLargeArea, 4, 1},
      {"no column", 5, 0, &kSmallArea, 4, 0},
  };
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fake for each case starts its key numbers at 0, which the fixed indexes below depend
    // on.
    platform::FakePlatform fake;
    pages::ViewerLarge = c.area->large;
    FillMarkedPage(c.lines, c.maxColumn);
    // More presses than any limit needs, 120 against 99 lines and 90 against 24 columns, so the
    // scroll is pushed against each end.
    for (int i = 0; i < 120; ++i) fake.Type({kDown});
    for (int i = 0; i < 90; ++i) fake.Type({kRight});
    for (int i = 0; i < 120; ++i) fake.Type({kUp});
    for (int i = 0; i < 90; ++i) fake.Type({kLeft});
    fake.Type({kEsc});
    pages::ShowTextPage("Test");

    // 120 Down and 90 Right have acted by key 210, and the same number back by key 420.
    const ScreenImage& atLimit = fake.ScreenAtKey(210);
    EXPECT_EQ(ShownAt(atLimit, *c.area), (Shown{c.lastTopLine, c.lastLeftColumn}));
    if (c.lastTopLine == 99) {
      EXPECT_TRUE(IsWindowBackground(CellAt(atLimit, c.area->left, c.area->top + 1)))
          << "nothing below the last page line";
    }
    EXPECT_EQ(ShownAt(fake.ScreenAtKey(420), *c.area), (Shown{0, 0}));
  }
}

TEST_F(ViewerTest, F5SwitchesSizeKeepingTheScrollAndRestoresTheScreenUnderneath) {
  FillMarkedPage(100, 79);
  HelpContext = 1;
  // The screen underneath is filled with S, so a cell that a closed window gave back can be
  // recognised.
  SavedScreen.fill({'S', 0x07});
  ScreenBuffer = SavedScreen;
  // 30 presses stop at column 24, the limit of the small window.
  Repeat(kRight, 30);
  Repeat(kDown, 3);
  fake_.Type({kF5, kF5, kF5, kEsc});
  pages::ShowTextPage("Test");

  const ScreenImage& small = fake_.ScreenAtKey(33);
  // 201 is the upper left corner of a double frame in code page 852, so its place tells which
  // window is open.
  EXPECT_EQ(CellAt(small, 10, 10).character, 201);
  EXPECT_EQ(ShownAt(small, kSmallArea), (Shown{3, 24}));

  const ScreenImage& large = fake_.ScreenAtKey(34);
  EXPECT_EQ(CellAt(large, 2, 3).character, 201);
  // The larger window allows column 7 at most, so 24 is cut to 7. Going back to the small window
  // keeps 7 and does not restore 24.
  EXPECT_EQ(ShownAt(large, kLargeArea), (Shown{3, 7}));
  EXPECT_TRUE(platform::RowText(large, 25).starts_with("Esc zavři okno"));

  const ScreenImage& smallAgain = fake_.ScreenAtKey(35);
  EXPECT_EQ(ShownAt(smallAgain, kSmallArea), (Shown{3, 7}));
  EXPECT_EQ(CellAt(smallAgain, 3, 4).character, 'S') << "the large window is gone";

  EXPECT_TRUE(pages::ViewerLarge) << "the size chosen last is kept for the next viewer";
  fake_.Type({kEsc});
  pages::ShowTextPage("Test");
  // The size carries over to the next viewer, but the scroll starts again from the upper left
  // corner.
  EXPECT_EQ(ShownAt(fake_.LastFrame(), kLargeArea), (Shown{0, 0}));
}

TEST_F(ViewerTest, WrittenSpacesShowTheirColourAndEmptyCellsTheWindow) {
  // Column 1 is left as the fixture cleared it, between a written space and a letter, so the test
  // separates a space with its own colour from a cell that holds nothing.
  pages::PageChar(0, 0) = ' ';
  pages::PageAttr(0, 0) = 0x4F;
  pages::PageChar(2, 0) = 'x';
  pages::PageAttr(2, 0) = 0x71;
  pages::PageLineCount = 1;
  pages::PageMaxColumn = 2;
  fake_.Type({kEsc});
  pages::ShowTextPage("Test");
  const ScreenImage& screen = fake_.LastFrame();
  EXPECT_EQ(CellAt(screen, 12, 11).character, ' ');
  EXPECT_EQ(CellAt(screen, 12, 11).attribute, 0x4F);
  EXPECT_TRUE(IsWindowBackground(CellAt(screen, 13, 11)));
  EXPECT_EQ(CellAt(screen, 14, 11).character, 'x');
  EXPECT_EQ(CellAt(screen, 14, 11).attribute, 0x71);
}

// Only the key left over as the viewer opens goes; the keys after it,
// typed while the viewer takes keys, all act.
TEST_F(ViewerTest, OnlyAKeyWaitingAsTheViewerOpensIsDropped) {
  FillMarkedPage(100, 79);
  fake_.TypeAhead(kDown);
  fake_.TypeAhead(kDown);
  fake_.TypeAhead(kRight);
  fake_.TypeAhead(kDown);
  fake_.Type({kEsc});
  pages::ShowTextPage("Test");
  EXPECT_EQ(ShownAt(fake_.LastFrame(), kSmallArea), (Shown{2, 1}));
}

}  // namespace

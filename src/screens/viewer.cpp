// SPDX-License-Identifier: GPL-2.0-or-later
#include "screens/viewer.hpp"

#include "console/console.hpp"
#include "console/widgets.hpp"
#include "pages/text_page.hpp"

namespace pages {

namespace {

using namespace console;

struct ViewerWindow {
  int x1, y1, x2, y2;
  // 80 less the text columns, so page column 79 can come into view.
  int maxLeftColumn;
};

constexpr ViewerWindow kSmallWindow{10, 10, 69, 20, 24};
constexpr ViewerWindow kLargeWindow{2, 3, 78, 23, 7};

const ViewerWindow& CurrentWindow() { return ViewerLarge ? kLargeWindow : kSmallWindow; }

// Scroll position of one viewer call; signed, because the limits below
// compare with PageLineCount - 1 and PageMaxColumn - 1, which may be -1.
struct ScrollPosition {
  int TopLine = 0;
  int LeftColumn = 0;
};

// Empty cells stay undrawn so the window's own background shows there.
// Rows and columns are bounded by the extent counted from the window's
// first row and column; every cell past the extent is empty anyway.
void DrawPageInWindow(const ScrollPosition& at) {
  for (int r = 0; r <= PageLineCount && r <= WinBottom - WinTop; ++r) {
    const int line = at.TopLine + r;
    if (line >= kPageLines) continue;
    for (int k = 0; k <= PageMaxColumn && k <= WinRight - WinLeft - 2; ++k) {
      const int column = at.LeftColumn + k;
      const std::uint8_t character = PageChar(column, line);
      if (character == 0) continue;
      const int screenColumn = WinLeft + 1 + k, screenRow = WinTop + r;
      ScreenBuffer[(screenRow - 1) * platform::kScreenColumns + screenColumn - 1] = {
          character, PageAttr(column, line)};
    }
  }
}

void ToggleWindowSize(ScrollPosition& at) {
  ViewerLarge = !ViewerLarge;
  if (at.LeftColumn > CurrentWindow().maxLeftColumn) at.LeftColumn = CurrentWindow().maxLeftColumn;
  // SavedScreen holds the screen under the viewer: the old window goes.
  ScreenBuffer = SavedScreen;
  DrawStatusLine();
}

void ActOnViewerKey(KeyCode key, ScrollPosition& at) {
  switch (key) {
    case kUp:
      if (at.TopLine > 0) --at.TopLine;
      break;
    case kDown:
      if (at.TopLine < PageLineCount - 1) ++at.TopLine;
      break;
    case kLeft:
      if (at.LeftColumn > 0) --at.LeftColumn;
      break;
    case kRight:
      if (at.LeftColumn < PageMaxColumn - 1 && at.LeftColumn < CurrentWindow().maxLeftColumn)
        ++at.LeftColumn;
      break;
    case kF5:
      ToggleWindowSize(at);
      break;
    default:
      break;
  }
}

}  // namespace

void ShowTextPage(std::string_view title) {
  ScrollPosition at;
  // Only a key left over from before the viewer opened goes; keys typed
  // while it shows are all taken.
  DropWaitingKey();
  do {
    FlushScreen();
    const ViewerWindow& window = CurrentWindow();
    DrawWindow(window.x1, window.y1, window.x2, window.y2, title);
    DrawPageInWindow(at);
    // What is drawn reaches the display with the next tick.
    LastKey = ReadKey();
    ActOnViewerKey(LastKey, at);
  } while (LastKey != kEsc);
}

}  // namespace pages

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The scrolling viewer of the TextPage: a framed window of one of two
// sizes (ViewerLarge), scrolled a line or a column at a time.

#include <string_view>

namespace pages {

// Shows the TextPage modally until Esc. The caller has filled the page,
// set PageLineCount and PageMaxColumn, set HelpContext to 1 and drawn the
// status line. Keys are read here directly, so F1 opens no help inside.
// Returns with LastKey 27 and the window still in ScreenBuffer: the
// caller puts its own screen back.
void ShowTextPage(std::string_view title);

}  // namespace pages

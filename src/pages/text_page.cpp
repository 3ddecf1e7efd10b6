// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/text_page.hpp"

namespace pages {

// Holds the shared page; ClearTextPage empties its cells but leaves the extent alone.
TextPageBlock TextPage{};
std::uint8_t PageLineCount = 0;
std::uint8_t PageMaxColumn = 0;
bool ViewerLarge = false;

void ClearTextPage() { TextPage.fill(0); }

}  // namespace pages

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The text page: one off-screen document of 100 lines by 80 columns of
// character and attribute cells, filled by the help loader or by the
// search's result writer and shown by the viewer. Stored column by
// column, as the program has always kept it; character 0 is an empty cell.

#include <array>
#include <cstdint>

namespace pages {

inline constexpr int kPageLines = 100;
inline constexpr int kPageColumns = 80;
inline constexpr int kColumnBlock = 2 * kPageLines;

using TextPageBlock = std::array<std::uint8_t, kPageColumns * kColumnBlock>;
static_assert(sizeof(TextPageBlock) == 16000);

// Program-wide, with its extent and the viewer's window size.
extern TextPageBlock TextPage;
extern std::uint8_t PageLineCount;  // lines in use, 0..100
extern std::uint8_t PageMaxColumn;  // highest column in use, 0..79
extern bool ViewerLarge;            // kept from one viewer to the next

inline std::uint8_t& PageChar(int column, int line) { return TextPage[column * kColumnBlock + line]; }
inline std::uint8_t& PageAttr(int column, int line) {
  return TextPage[column * kColumnBlock + kPageLines + line];
}

void ClearTextPage();

}  // namespace pages

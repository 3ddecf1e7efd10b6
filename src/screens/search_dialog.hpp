// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The F3 search dialog "Vyhledání rýmovaného slova": the word field, the
// 36 option check boxes and the letter count. Enter searches the typed
// word and shows the results; the dialog then starts again with an empty
// field and the same options. Esc leaves it.

#include <cstdint>

#include "screens/search_state.hpp"

namespace search {

struct ScreenPosition {
  std::uint8_t Column, Row;
};

// The cell between the brackets of option n's "[ ]", n = 1..36.
ScreenPosition OptionPosition(int n);

void DrawSearchDialog(const SearchState& state);
void DrawSearchWordField(const SearchState& state);

// The F3 handler. Its SearchState lives for one call, so every F3 starts
// from the default options.
void SearchDialog();

}  // namespace search

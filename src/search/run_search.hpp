// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// One search from the dialog: the scan of the dictionary, then the result
// page in the viewer until the user closes it.

#include "search/search_state.hpp"

namespace search {

// Returns after the viewer is closed, with LastKey 0 so that the Esc
// that closed it does not also close the dialog.
void RunSearch(SearchState& state);

}  // namespace search

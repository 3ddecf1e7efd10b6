// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// One search from the dialog: the scan of the dictionary onto the
// TextPage, then the result page in the viewer until the user closes it.

#include "search/search_request.hpp"

namespace search {

// The dialog's scan: the hits of the dictionary in the current directory
// onto the TextPage, through the program's tables, until the page is
// full; sets PageLineCount and PageMaxColumn for the viewer, and leaves
// the console colours as the page's writing always has.
void ScanToTextPage(const SearchRequest& request);

// Returns after the viewer is closed, with LastKey 0 so that the Esc
// that closed it does not also close the dialog.
void RunSearch(const SearchRequest& request);

}  // namespace search

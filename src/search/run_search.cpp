// SPDX-License-Identifier: GPL-2.0-or-later
#include "search/run_search.hpp"

#include "console/console.hpp"
#include "console/widgets.hpp"
#include "pages/viewer.hpp"
#include "platform/cp852.hpp"
#include "search/dictionary_scan.hpp"

namespace search {

void RunSearch(SearchState& state) {
  ScanDictionary(state);
  console::HelpContext = 1;
  console::DrawStatusLine();
  pages::ShowTextPage("Výsledky hledání"_cp);
  // This must follow ShowTextPage: cleared any earlier, LastKey would again hold the key that
  // closed the viewer.
  console::LastKey = 0;
  console::DropWaitingKey();
}

}  // namespace search

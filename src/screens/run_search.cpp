// SPDX-License-Identifier: GPL-2.0-or-later
#include "screens/run_search.hpp"

#include "console/console.hpp"
#include "console/widgets.hpp"
#include "dictionary/word_record.hpp"
#include "grammar/grammar_tables.hpp"
#include "pages/result_writer.hpp"
#include "pages/text_page.hpp"
#include "platform/cp852.hpp"
#include "screens/viewer.hpp"
#include "search/dictionary_scan.hpp"
#include "search/page_sink.hpp"

namespace search {

namespace {

// Scans the dictionary into a local PageSink, copies the finished page and its line count to the
// globals the viewer reads, and shows it until the user closes it.
constexpr std::uint8_t kLastEntryFore = 0;  // the hits' colour, which a written entry ends in

}  // namespace

void ScanToTextPage(const SearchRequest& request) {
  console::SetBack(pages::kResultBack);
  console::SetBlink(0);
  PageSink page;
  ScanDictionary(request, grammar::GrammarTables, dictionary::kDictionaryDirectory, page);
  pages::TextPage = page.Page();
  pages::PageLineCount = static_cast<std::uint8_t>(page.Lines());
  pages::PageMaxColumn = pages::kPageColumns - 1;
  // With no hits no entry was written, so the text colour stays as it was.
  if (page.Lines() > 0) console::SetFore(kLastEntryFore);
}

void RunSearch(const SearchRequest& request) {
  ScanToTextPage(request);
  // The viewer's help context; SearchDialog sets its own again in the next round.
  console::HelpContext = 1;
  console::DrawStatusLine();
  pages::ShowTextPage("Výsledky hledání"_cp);
  console::LastKey = 0;
  console::DropWaitingKey();
}

}  // namespace search

#include "search/dictionary_scan.hpp"

#include <algorithm>
#include <string>

#include "console/console.hpp"
#include "dictionary/word_record.hpp"
#include "pages/text_page.hpp"
#include "platform/cp852.hpp"
#include "platform/files.hpp"
#include "search/form_matching.hpp"
#include "search/rhyme_key.hpp"

namespace search {

namespace {

constexpr std::uint8_t kResultBack = 7;

bool PageFull(const SearchState& state) { return state.ResultLine >= pages::kPageLines; }

// The header shows host names by their letters; a name that is not UTF-8
// of code page 852 letters is shown byte for byte. Host names may be far
// longer than the header has room for.
std::string ListedName(const std::string& hostName) {
  std::string name = hostName;
  platform::LineToCp852(name);
  name.resize(std::min(name.size(), pages::kMaxListedName));
  return name;
}

void ScanFile(SearchState& state, const std::string& path) {
  platform::TextFileReader file;
  if (!file.Open(path)) return;
  // Once the page is full the rest of a file could add nothing.
  while (!PageFull(state) && file.ReadLine(state.DictLine)) {
    platform::LineToCp852(state.DictLine);
    if (!dictionary::ParseWordRecord(state.DictLine, state.CurrentRecord)) continue;
    state.StemKey = MakeRhymeKey(std::string_view(state.CurrentRecord.Word).substr(0, kMaxStemKey));
    MatchRecord(state);
  }
}

}  // namespace

void ScanDictionary(SearchState& state) {
  pages::ClearTextPage();
  const std::string directory = dictionary::kDictionaryDirectory;
  const std::vector<std::string> listing = platform::ListOrdinaryFiles(directory);
  state.ResultLine = 0;
  state.TypedKey = MakeRhymeKey(state.TypedWord);
  console::SetBack(kResultBack);
  console::SetBlink(0);
  for (const std::string& hostName : listing) {
    if (PageFull(state)) break;
    state.DirSearch.Name = ListedName(hostName);
    ScanFile(state, directory + "/" + hostName);
  }
  pages::PageLineCount = state.ResultLine;
  pages::PageMaxColumn = pages::kPageColumns - 1;
}

}  // namespace search

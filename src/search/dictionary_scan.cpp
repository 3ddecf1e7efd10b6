#include "search/dictionary_scan.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "console/console.hpp"
#include "dictionary/word_record.hpp"
#include "pages/text_page.hpp"
#include "platform/cp852.hpp"
#include "platform/files.hpp"
#include "search/form_matching.hpp"
#include "search/page_sink.hpp"
#include "search/rhyme_key.hpp"
#include "search/sound_key.hpp"
#include "search/stem_tail_filter.hpp"

namespace search {

namespace {

constexpr std::uint8_t kResultBack = 7;

// Host names are shown by their letters; a name that is not UTF-8 of
// code page 852 letters is shown byte for byte.
std::string ShownName(const std::string& hostName) {
  std::string name = hostName;
  platform::LineToCp852(name);
  return name;
}

bool HasHighByte(std::string_view line) {
  unsigned char any = 0;
  for (char ch : line) any |= static_cast<unsigned char>(ch);
  return any >= 128;
}

// Calls onRecord(fields) for every record of the dictionary, with
// DirSearch naming its file and the fields viewing DictLine, until stop()
// is true. One line in memory at a time.
template <class Stop, class OnRecord>
void WalkDictionary(SearchState& state, Stop&& stop, OnRecord&& onRecord) {
  const std::string directory = dictionary::kDictionaryDirectory;
  for (const std::string& hostName : platform::ListOrdinaryFiles(directory)) {
    if (stop()) return;
    state.FileName = ShownName(hostName);
    // Host names may be far longer than the page's header has room for.
    state.DirSearch.Name = state.FileName.substr(0, pages::kMaxListedName);
    platform::TextFileReader file;
    if (!file.Open(directory + "/" + hostName)) continue;
    // Once the sink is full the rest of a file could add nothing.
    while (!stop() && file.ReadLine(state.DictLine)) {
      // An ASCII line reads the same in either encoding.
      if (HasHighByte(state.DictLine)) platform::LineToCp852(state.DictLine);
      dictionary::WordFields fields;
      if (dictionary::ParseWordFields(state.DictLine, fields)) onRecord(fields);
    }
  }
}

void SetRecord(SearchState& state, const dictionary::WordFields& fields) {
  state.CurrentRecord.Word.assign(fields.Word);
  state.CurrentRecord.Class = fields.Class;
  state.CurrentRecord.Pattern = fields.Pattern;
  state.StemKey = MakeRhymeKey(std::string_view(state.CurrentRecord.Word).substr(0, kMaxStemKey));
}

}  // namespace

ScanCounts ScanDictionary(SearchState& state, HitSink& sink, ScanPath path) {
  ScanCounts counts;
  state.ResultLine = 0;
  state.TypedKey = state.SoundKeys ? MakeSoundKey(state.TypedWord) : MakeRhymeKey(state.TypedWord);
  std::optional<StemTailFilter> filter;
  // The filter knows the rhyme key only.
  if (path == ScanPath::Fast && !state.SoundKeys) filter.emplace(state);
  WalkDictionary(
      state, [&] { return sink.Full(state); },
      [&](const dictionary::WordFields& fields) {
        ++counts.Records;
        if (filter && !filter->MayRhyme(fields)) return;
        ++counts.Matched;
        SetRecord(state, fields);
        MatchRecord(state, sink);
      });
  return counts;
}

void ScanDictionary(SearchState& state) {
  pages::ClearTextPage();
  console::SetBack(kResultBack);
  console::SetBlink(0);
  PageSink page;
  ScanDictionary(state, page);
  pages::PageLineCount = state.ResultLine;
  pages::PageMaxColumn = pages::kPageColumns - 1;
}

void ScanFormKeys(SearchState& state, const std::function<void(std::string_view key)>& visit) {
  std::string key;
  WalkDictionary(
      state, [] { return false; },
      [&](const dictionary::WordFields& fields) {
        SetRecord(state, fields);
        ForEachAllowedForm(state.Options, fields.Class, fields.Pattern, [&](const AllowedForm& form) {
          key = state.StemKey;
          for (char ch : FormEnding(form)) key += RhymeKeyChar(ch);
          visit(key);
        });
      });
}

}  // namespace search

// SPDX-License-Identifier: GPL-2.0-or-later
#include "search/dictionary_scan.hpp"

#include <algorithm>
#include <string>

#include "console/console.hpp"
#include "dictionary/word_record.hpp"
#include "pages/text_page.hpp"
#include "platform/cp852.hpp"
#include "platform/files.hpp"
#include "platform/line_blocks.hpp"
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

// One line of a file, cut to its 255 bytes: its record, if it holds one,
// to onRecord(fields), unless skip(fields) refuses it before the line is
// decoded.
template <class Skip, class OnRecord>
void ReadRecordLine(SearchState& state, std::string_view line, Skip& skip, OnRecord& onRecord) {
  // Decoding keeps every ASCII byte, the commas and digits among them,
  // so the fields are found the same before and after it.
  dictionary::WordFields fields;
  if (!dictionary::ParseWordFields(line, fields)) return;
  // An ASCII line reads the same in either encoding, and so does a word's
  // last letter that is ASCII or a byte no UTF-8 character ends with (the
  // line is then code page 852), within the stem key.
  if (std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
    const auto last = fields.Word.empty() ? 0 : static_cast<unsigned char>(fields.Word.back());
    if (fields.Word.size() <= kMaxStemKey && (last < 0x80 || last >= 0xC0) && skip(fields)) return;
    // Only a line that reads as UTF-8 changes when decoded.
    if (platform::ReadsAsUtf8(line)) {
      state.DictLine.assign(line);
      platform::LineToCp852(state.DictLine);
      dictionary::ParseWordFields(state.DictLine, fields);
    }
  }
  onRecord(fields);
}

// Calls onRecord(fields) for every record of the dictionary, with
// DirSearch naming its file and the fields viewing the line just read,
// until stop() is true. A line may be refused whole by refuse(line,
// firstComma) first (the index of its first comma, or its length); one that skip(fields) refuses
// before it is decoded is left out too. One block of lines in memory.
template <class Stop, class Refuse, class Skip, class OnRecord>
void WalkDictionary(SearchState& state, Stop&& stop, Refuse&& refuse, Skip&& skip, OnRecord&& onRecord) {
  const std::string& directory = state.WordFiles;
  platform::LineBlockReader file;
  for (const std::string& hostName : platform::ListOrdinaryFiles(directory)) {
    if (stop()) return;
    state.FileName = ShownName(hostName);
    // Host names may be far longer than the page's header has room for.
    state.DirSearch.Name = state.FileName.substr(0, pages::kMaxListedName);
    if (!file.Open(directory + "/" + hostName)) continue;
    // Only a record matched can fill the sink; once it is full the rest of
    // a file could add nothing.
    bool going = true;
    for (std::string_view block; going && file.NextBlock(block);) {
      going = platform::ForEachLine(block, ',', [&](const char* begin, const char* end, const char* comma) {
        const std::string_view line(begin, std::min<std::size_t>(end - begin, platform::kMaxLineLength));
        if (refuse(line, static_cast<std::size_t>(comma - begin))) return true;
        ReadRecordLine(state, line, skip, onRecord);
        return !stop();
      });
    }
  }
}

void SetRecord(SearchState& state, const dictionary::WordFields& fields) {
  state.CurrentRecord.Word.assign(fields.Word);
  state.CurrentRecord.Class = fields.Class;
  state.CurrentRecord.Pattern = fields.Pattern;
  MakeRhymeKey(std::string_view(state.CurrentRecord.Word).substr(0, kMaxStemKey), state.StemKey);
}

}  // namespace

RecordMatcher::RecordMatcher(SearchState& state, HitSink& sink, ScanPath path) : state_(state), sink_(sink) {
  // The filter knows the rhyme key only.
  if (path == ScanPath::Fast && !state.SoundKeys) filter_ = std::make_unique<StemTailFilter>(state);
}

RecordMatcher::~RecordMatcher() = default;

bool RecordMatcher::SkipsByLastLetter(const dictionary::WordFields& record) {
  if (!filter_ || record.Word.empty() || filter_->MayEndIn(record, record.Word.back())) return false;
  ++counts_.Records;
  return true;
}

void RecordMatcher::Match(const dictionary::WordFields& record) {
  ++counts_.Records;
  if (filter_ && !filter_->MayRhyme(record)) return;
  ++counts_.Matched;
  SetRecord(state_, record);
  MatchRecord(state_, sink_);
}

ScanCounts ScanDictionary(SearchState& state, HitSink& sink, ScanPath path) {
  state.ResultLine = 0;
  state.TypedKey = state.SoundKeys ? MakeSoundKey(state.TypedWord) : MakeRhymeKey(state.TypedWord);
  RecordMatcher matcher(state, sink, path);
  WalkDictionary(
      state, [&] { return sink.Full(state); }, [&](std::string_view line, std::size_t firstComma) { return matcher.RefusesLine(line, firstComma); },
      [&](const dictionary::WordFields& fields) { return matcher.SkipsByLastLetter(fields); },
      [&](const dictionary::WordFields& fields) { matcher.Match(fields); });
  return matcher.Counts();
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
      state, [] { return false; }, [](std::string_view, std::size_t) { return false; },
      [](const dictionary::WordFields&) { return false; },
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

// SPDX-License-Identifier: GPL-2.0-or-later
#include "search/dictionary_scan.hpp"

#include <algorithm>
#include <string>

#include "dictionary/word_record.hpp"
#include "platform/cp852.hpp"
#include "platform/files.hpp"
#include "platform/line_blocks.hpp"
#include "search/form_matching.hpp"
#include "search/rhyme_key.hpp"
#include "search/sound_key.hpp"
#include "search/stem_tail_filter.hpp"

namespace search {

namespace {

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
bool ReadRecordLine(MatchState& state, std::string_view line, Skip& skip, OnRecord& onRecord) {
  // Decoding keeps every ASCII byte, the commas and digits among them,
  // so the fields are found the same before and after it.
  dictionary::WordFields fields;
  if (!dictionary::ParseWordFields(line, fields)) return true;
  // An ASCII line reads the same in either encoding, and so does a word's
  // last letter that is ASCII or a byte no UTF-8 character ends with (the
  // line is then code page 852), within the stem key.
  if (std::any_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
    const auto last = fields.Word.empty() ? 0 : static_cast<unsigned char>(fields.Word.back());
    if (fields.Word.size() <= kMaxStemKey && (last < 0x80 || last >= 0xC0) && skip(fields)) return true;
    // Only a line that reads as UTF-8 changes when decoded.
    if (platform::ReadsAsUtf8(line)) {
      state.DictLine.assign(line);
      platform::LineToCp852(state.DictLine);
      dictionary::ParseWordFields(state.DictLine, fields);
    }
  }
  return onRecord(fields);
}

// Calls onRecord(fields) for every record of the word files, with
// FileName naming its file and the fields viewing the line just read,
// until onRecord is false. A line may be refused whole by refuse(line,
// firstComma) first (the index of its first comma, or its length); one that skip(fields) refuses
// before it is decoded is left out too. One block of lines in memory.
template <class Refuse, class Skip, class OnRecord>
void WalkDictionary(MatchState& state, const std::string& directory, Refuse&& refuse, Skip&& skip,
                    OnRecord&& onRecord) {
  platform::LineBlockReader file;
  for (const std::string& hostName : platform::ListOrdinaryFiles(directory)) {
    state.FileName = ShownName(hostName);
    if (!file.Open(directory + "/" + hostName)) continue;
    bool going = true;
    for (std::string_view block; going && file.NextBlock(block);) {
      going = platform::ForEachLine(block, ',', [&](const char* begin, const char* end, const char* comma) {
        const std::string_view line(begin, std::min<std::size_t>(end - begin, platform::kMaxLineLength));
        if (refuse(line, static_cast<std::size_t>(comma - begin))) return true;
        return ReadRecordLine(state, line, skip, onRecord);
      });
    }
    if (!going) return;
  }
}

void SetRecord(MatchState& state, const dictionary::WordFields& fields) {
  state.CurrentRecord.Word.assign(fields.Word);
  state.CurrentRecord.Class = fields.Class;
  state.CurrentRecord.Pattern = fields.Pattern;
  MakeRhymeKey(std::string_view(state.CurrentRecord.Word).substr(0, kMaxStemKey), state.StemKey);
}

}  // namespace

RecordMatcher::RecordMatcher(MatchState& state, HitSink& sink, ScanPath path) : state_(state), sink_(sink) {
  // The filter knows the rhyme key only.
  if (path == ScanPath::Fast && !state.Request.SoundKeys) filter_ = std::make_unique<StemTailFilter>(state);
}

RecordMatcher::~RecordMatcher() = default;

bool RecordMatcher::SkipsByLastLetter(const dictionary::WordFields& record) {
  if (!filter_ || record.Word.empty() || filter_->MayEndIn(record, record.Word.back())) return false;
  ++counts_.Records;
  return true;
}

bool RecordMatcher::Match(const dictionary::WordFields& record) {
  ++counts_.Records;
  if (filter_ && !filter_->MayRhyme(record)) return true;
  ++counts_.Matched;
  SetRecord(state_, record);
  return MatchRecord(state_, sink_);
}

ScanCounts ScanDictionary(const SearchRequest& request, const grammar::GrammarBlock& tables,
                          const std::string& wordFiles, HitSink& sink, ScanPath path) {
  MatchState state(request, tables);
  state.TypedKey = request.SoundKeys ? MakeSoundKey(request.TypedWord) : MakeRhymeKey(request.TypedWord);
  RecordMatcher matcher(state, sink, path);
  WalkDictionary(
      state, wordFiles,
      [&](std::string_view line, std::size_t firstComma) { return matcher.RefusesLine(line, firstComma); },
      [&](const dictionary::WordFields& fields) { return matcher.SkipsByLastLetter(fields); },
      [&](const dictionary::WordFields& fields) { return matcher.Match(fields); });
  return matcher.Counts();
}

void ScanFormKeys(const SearchOptions& options, const grammar::GrammarBlock& tables, const std::string& wordFiles,
                  const std::function<void(std::string_view key)>& visit) {
  SearchRequest request;
  request.Options = options;
  MatchState state(request, tables);
  std::string key;
  WalkDictionary(
      state, wordFiles, [](std::string_view, std::size_t) { return false; },
      [](const dictionary::WordFields&) { return false; },
      [&](const dictionary::WordFields& fields) {
        SetRecord(state, fields);
        ForEachAllowedForm(options, fields.Class, fields.Pattern, [&](const AllowedForm& form) {
          key = state.StemKey;
          for (char ch : FormEnding(tables, form)) key += RhymeKeyChar(ch);
          visit(key);
        });
        return true;
      });
}

}  // namespace search

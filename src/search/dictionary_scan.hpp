// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The scan of a search run: every ordinary file of a folder of word files,
// line by line, each record matched against the typed word, the hits
// handed to a sink. A search is a call: the request, the tables and the
// folder are read only, and all it writes is its own MatchState and the
// sink, so searches in several threads at once do not meet.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "dictionary/word_record.hpp"

#include "search/hit_sink.hpp"
#include "search/match_state.hpp"
#include "search/search_request.hpp"
#include "search/stem_tail_filter.hpp"

namespace search {

// Fast: only the records that the StemTailFilter passes are matched.
// Exact: every record is matched; for a search on a key other than the
// rhyme key, and to hold the fast path to account.
enum class ScanPath { Fast, Exact };

struct ScanCounts {
  std::size_t Records = 0;  // records read
  std::size_t Matched = 0;  // records matched form by form
};

// Matches record after record for one search. Made once per search, after
// TypedKey: the fast path works out its StemTailFilter here.
class RecordMatcher {
 public:
  RecordMatcher(MatchState& state, HitSink& sink, ScanPath path);
  ~RecordMatcher();
  // Sets CurrentRecord and StemKey and matches the record's forms, unless
  // the filter shows that none of them can rhyme. False when the sink
  // ends the search.
  bool Match(const dictionary::WordFields& record);
  // True (and the record counted as read) when the record's last letter
  // alone shows that none of its forms can rhyme; the scan then need not
  // decode its line.
  bool SkipsByLastLetter(const dictionary::WordFields& record);
  // The same for a line before it is parsed or decoded, given where its
  // first comma stands: true (and the record counted) when its usual tail
  // and its word's last bytes show that none of its forms can rhyme.
  bool RefusesLine(std::string_view line, std::size_t firstComma) {
    dictionary::UsualTail tail;
    // A word of 2..kMaxStemKey bytes, which ends at the line's first comma.
    if (!filter_ || !dictionary::ReadUsualTail(line, tail) || tail.WordLength != firstComma ||
        firstComma - 2 > kMaxStemKey - 2 ||
        filter_->MayEndInLine(tail.ClassDigit, tail.Pattern, line.substr(0, tail.WordLength)))
      return false;
    ++counts_.Records;
    return true;
  }
  const ScanCounts& Counts() const { return counts_; }

 private:
  MatchState& state_;
  HitSink& sink_;
  std::unique_ptr<StemTailFilter> filter_;
  ScanCounts counts_;
};

// Matches every record of the word files in `wordFiles`, file after file
// in name order, until the sink ends the search.
ScanCounts ScanDictionary(const SearchRequest& request, const grammar::GrammarBlock& tables,
                          const std::string& wordFiles, HitSink& sink, ScanPath path = ScanPath::Fast);

// The key of every form that the options allow (stem key followed by the
// ending's key), record by record in the order the search tries them.
void ScanFormKeys(const SearchOptions& options, const grammar::GrammarBlock& tables, const std::string& wordFiles,
                  const std::function<void(std::string_view key)>& visit);

}  // namespace search

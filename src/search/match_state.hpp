// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The working record of one search run: the request and the tables it
// reads, the record being matched and the form being tried. The scan makes
// one for each search and nothing else touches it, so searches in several
// threads at once share only what they read.

#include <cstdint>
#include <string>
#include <string_view>

#include "dictionary/word_record.hpp"
#include "grammar/grammar_tables.hpp"
#include "search/search_request.hpp"

namespace search {

inline constexpr std::size_t kMaxStemKey = 40;

// A rhyme key read from its end, kept as the two parts it is made of (a
// stem and an ending) so that no form's key has to be joined to be
// compared. The parts view texts of the MatchState that owns the key and
// are set afresh for every attempt.
struct KeyView {
  std::string_view Front, Back;

  std::size_t size() const { return Front.size() + Back.size(); }
  // The character at distance i from the end (0 is the last).
  char FromEnd(std::size_t i) const {
    return i < Back.size() ? Back[Back.size() - 1 - i] : Front[Front.size() - 1 - (i - Back.size())];
  }
  void DropLast() {
    if (!Back.empty()) Back.remove_suffix(1);
    else if (!Front.empty()) Front.remove_suffix(1);
  }
};

struct MatchState {
  MatchState(const SearchRequest& request, const grammar::GrammarBlock& tables)
      : Request(request), Tables(tables) {}
  MatchState(const MatchState&) = delete;
  MatchState& operator=(const MatchState&) = delete;

  const SearchRequest& Request;
  const grammar::GrammarBlock& Tables;

  // Written by the run.
  std::string TypedKey;
  std::string DictLine;
  dictionary::WordRecord CurrentRecord;
  std::string StemKey;   // the key of CurrentRecord's Word, at most 40 characters
  std::string FileName;  // the file being read, as shown

  // Written by matching, for the form being tried.
  std::string Ending;  // the text of its cell, empty for an uninflected word
  // MakeRhymeKey(Ending); with SoundKeys the sound key of the whole
  // written form, and StemKey is then empty.
  std::string EndingKey;
  KeyView CandidateKey;  // StemKey followed by EndingKey
  KeyView TargetKey;     // TypedKey
  bool EntryStarted = false;  // the current record has had a hit
};

}  // namespace search

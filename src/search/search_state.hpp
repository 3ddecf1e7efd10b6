// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The working record of one search dialog: what the user typed and chose,
// the run's position in the dictionary, the form being matched, and (from
// the result writer's part) the position on the result page. Every
// operation of the search takes it by reference; none keeps search data
// anywhere else.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "pages/result_writer.hpp"
#include "search/search_request.hpp"

namespace search {

inline constexpr std::size_t kMaxStemKey = 40;

// A rhyme key read from its end, kept as the two parts it is made of (a
// stem and an ending) so that no form's key has to be joined to be
// compared. The parts view texts of the SearchState that owns the key and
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

struct SearchState : pages::ResultWriterState {
  // Written by the dialog.
  std::string TypedWord;  // code page 852, at most 36 characters
  std::uint8_t Focus = 0;
  SearchOptions Options;
  std::uint8_t LetterCount = 1;  // 1..30
  // rymbar-find --sound: compare sound keys (search/sound_key.hpp) of the
  // written forms instead of rhyme keys. The dialog never sets it.
  bool SoundKeys = false;

  // The folder of word files the run reads.
  std::string WordFiles = dictionary::kDictionaryDirectory;

  // Written by the run; CurrentRecord and DirSearch are the writer's.
  std::string TypedKey;
  std::string DictLine;
  std::string StemKey;  // the key of CurrentRecord's Word, at most 40 characters
  std::string FileName;  // the file being read, whole (DirSearch.Name is cut for the page)

  // Written by matching, for the form being tried.
  std::string Ending;     // the text of its cell, empty for an uninflected word
  // MakeRhymeKey(Ending); with SoundKeys the sound key of the whole
  // written form, and StemKey is then empty.
  std::string EndingKey;
  KeyView CandidateKey;   // StemKey followed by EndingKey
  KeyView TargetKey;      // TypedKey
};

}  // namespace search

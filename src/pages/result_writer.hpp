// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The result writer: puts the hits of a search onto the TextPage, one
// entry per dictionary record with a rhyme (header, then the hits with
// commas, continuing on "... " lines), until the page's 100 lines are
// full. It fills page cells only; the viewer shows them after the run.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "dictionary/word_record.hpp"
#include "platform/cp852.hpp"

namespace pages {

// The part of the directory listing that an entry's header shows.
struct ListedFile {
  std::string Name;  // the file being read, in code page 852, at most kMaxListedName characters
};
// Keeps the quoted name clear of the first hit's column.
inline constexpr std::size_t kMaxListedName = 12;

// The fields of the search state that the writer works on. The search
// state derives from this, so matching and the writer share one record.
// Where the writer puts the cells of its lines: the TextPage, column by
// column, unless a writer of its own lines (one entry at a time, printed
// as it ends) gives a layout that suits it better.
struct PageCells {
  std::uint8_t* Chars;
  std::uint8_t* Attrs;
  int ColumnStep, LineStep;

  std::uint8_t& Char(int column, int line) const { return Chars[column * ColumnStep + line * LineStep]; }
  std::uint8_t& Attr(int column, int line) const { return Attrs[column * ColumnStep + line * LineStep]; }
};
PageCells TextPageCells();

struct ResultWriterState {
  dictionary::WordRecord CurrentRecord;
  ListedFile DirSearch;
  PageCells Cells = TextPageCells();
  std::uint8_t ResultLine = 0;    // lines filled so far, 0..100
  std::uint8_t ResultColumn = 0;  // next column on ResultLine, 0..80
  bool EntryStarted = false;      // the current record has had a hit
};

// Lower case, as the result page has always shown them (entry 8
// without its caron).
inline constexpr std::array<std::string_view, 18> PatternNames = {
    // NounPattern 0..13
    "muž"_cp, "pán"_cp, "hrad"_cp, "stroj"_cp, "předseda"_cp, "soudce"_cp, "žena"_cp,
    "růže"_cp, "písen"_cp, "kost"_cp, "město"_cp, "moře"_cp, "kuře"_cp, "stavení"_cp,
    // AdjectivePattern 0..3
    "jarní"_cp, "mladý"_cp, "otcův"_cp, "matčin"_cp,
};

// By WordClass; class 0 never gets an entry.
inline constexpr std::array<std::string_view, 5> ClassLabels = {
    "", "(podst.jm.)  "_cp, "(přísudek)   "_cp, "(přívlastek) "_cp, "(nesklonné)  "_cp,
};

void AddHit(ResultWriterState& state, std::string_view hitText);
void WriteEntryHeader(ResultWriterState& state);
void PutPageText(ResultWriterState& state, std::string_view text);
void PutPageChar(ResultWriterState& state, char ch);

}  // namespace pages

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The result writer: puts the hits of a search onto a result page laid
// out as the TextPage, one entry per dictionary record with a rhyme
// (header, then the hits with commas, continuing on "... " lines), until
// the page's 100 lines are full. It fills the cells of its own page only,
// in colours of its own; the dialog copies the page onto the TextPage for
// the viewer.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "dictionary/word_record.hpp"
#include "pages/text_page.hpp"
#include "platform/cp852.hpp"

namespace pages {

// The part of the directory listing that an entry's header shows.
struct ListedFile {
  std::string Name;  // the file being read, in code page 852, at most kMaxListedName characters
};
// Keeps the quoted name clear of the first hit's column.
inline constexpr std::size_t kMaxListedName = 12;

// Where the writer puts the cells of its lines: a page laid out as the
// TextPage (column by column), or, for a writer that prints each entry as
// it ends, lines of its own (row by row).
struct PageCells {
  std::uint8_t* Chars;
  std::uint8_t* Attrs;
  int ColumnStep, LineStep;

  std::uint8_t& Char(int column, int line) const { return Chars[column * ColumnStep + line * LineStep]; }
  std::uint8_t& Attr(int column, int line) const { return Attrs[column * ColumnStep + line * LineStep]; }
};
// The cells of a block laid out as the TextPage.
PageCells PageBlockCells(TextPageBlock& block);

// The result page's background: light grey, no blink.
inline constexpr std::uint8_t kResultBack = 7;

// One writer of result lines: its cells, its cursor and its colour, and
// the entry it is writing. Nothing of it is shared with another writer.
struct ResultWriterState {
  explicit ResultWriterState(PageCells cells) : Cells(cells) {}

  dictionary::WordRecord CurrentRecord;  // the entry's record
  ListedFile DirSearch;                  // and its file
  PageCells Cells;
  std::uint8_t ResultLine = 0;    // lines filled so far, 0..100
  std::uint8_t ResultColumn = 0;  // next column on ResultLine, 0..80
  bool EntryStarted = false;      // the current entry has its header
  std::uint8_t Attr = kResultBack << 4;  // of the cells written next: kResultBack and a foreground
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

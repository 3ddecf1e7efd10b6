// SPDX-License-Identifier: GPL-2.0-or-later
#include "pages/result_writer.hpp"

#include <algorithm>

#include "pages/text_page.hpp"

namespace pages {

namespace {

// Lays search hits out in character and attribute cells, moving a cursor kept in
// ResultWriterState. AddHit drives it: an entry's first hit brings WriteEntryHeader, each later
// one a comma, and PutPageText breaks lines where needed. Nothing here clears EntryStarted or
// takes the cursor to a fresh line for the next entry, so the caller has to do both, and set
// CurrentRecord and DirSearch, before the first AddHit. Once ResultLine is 100, no more cells are
// written.
constexpr std::size_t kShownWordLength = 15;
constexpr std::uint8_t kLabelColumn = 18, kFileColumn = 43, kHitColumn = 59;
constexpr std::uint8_t kContinuedColumn = 19;
constexpr std::uint8_t kLastColumn = 79;
constexpr std::uint8_t kWordFore = 0, kLabelFore = 6, kPatternFore = 15, kFileFore = 8, kHitFore = 0;

void NextLine(ResultWriterState& state) {
  if (state.ResultLine < kPageLines) ++state.ResultLine;
}

}  // namespace

PageCells PageBlockCells(TextPageBlock& block) { return {&block[0], &block[kPageLines], kColumnBlock, 1}; }

namespace {

void SetFore(ResultWriterState& state, std::uint8_t fore) {
  state.Attr = static_cast<std::uint8_t>((state.Attr & 0xF0) | fore);
}

}  // namespace

void PutPageChar(ResultWriterState& state, char ch) {
  if (state.ResultLine >= kPageLines || state.ResultColumn >= kPageColumns) return;
  state.Cells.Char(state.ResultColumn, state.ResultLine) = static_cast<std::uint8_t>(ch);
  state.Cells.Attr(state.ResultColumn, state.ResultLine) = state.Attr;
  ++state.ResultColumn;
}

void PutPageText(ResultWriterState& state, std::string_view text) {
  // A text whose last character would reach column 79 moves on as well.
  if (state.ResultColumn + text.size() > kLastColumn) {
    // The text moves as a whole: at column 74 five characters still fit (74 + 5 = 79), while six
    // go to the next line and start at column 23, behind the dots.
    state.ResultColumn = kContinuedColumn;
    NextLine(state);
    for (char ch : std::string_view("... ")) PutPageChar(state, ch);
  }
  // As PutPageChar for each character, with the attribute taken once.
  if (state.ResultLine >= kPageLines || state.ResultColumn >= kPageColumns) return;
  const std::uint8_t attr = state.Attr;
  // Whatever would pass column 79 is cut off; after a move that is anything beyond 57 characters.
  const std::size_t count = std::min<std::size_t>(text.size(), kPageColumns - state.ResultColumn);
  std::uint8_t* chars = &state.Cells.Char(state.ResultColumn, state.ResultLine);
  std::uint8_t* attrs = &state.Cells.Attr(state.ResultColumn, state.ResultLine);
  const std::size_t step = static_cast<std::size_t>(state.Cells.ColumnStep);
  for (std::size_t i = 0; i < count; ++i) {
    chars[i * step] = static_cast<std::uint8_t>(text[i]);
    attrs[i * step] = attr;
  }
  state.ResultColumn = static_cast<std::uint8_t>(state.ResultColumn + count);
}

void WriteEntryHeader(ResultWriterState& state) {
  const dictionary::WordRecord& record = state.CurrentRecord;
  SetFore(state, kWordFore);
  const std::string_view word = record.Word;
  for (char ch : word.substr(0, kShownWordLength)) PutPageChar(state, ch);
  if (word.size() > kShownWordLength) {
    PutPageChar(state, '.');
    PutPageChar(state, '.');
  }

  state.ResultColumn = kLabelColumn;
  SetFore(state, kLabelFore);
  // Class indexes the labels unchecked, so it must be 0..4. Labels 1 to 4 are padded to 13
  // characters, which puts the pattern at column 31.
  PutPageText(state, ClassLabels[record.Class]);

  // The names are short (a pattern's, a listed file's): enclosed in place.
  auto putEnclosed = [&](char open, std::string_view text, char close) {
    char enclosed[kPageColumns + 2];
    const std::size_t length = std::min<std::size_t>(text.size(), kPageColumns);
    enclosed[0] = open;
    std::copy_n(text.data(), length, enclosed + 1);
    enclosed[length + 1] = close;
    PutPageText(state, {enclosed, length + 2});
  };
  SetFore(state, kPatternFore);
  if (record.Class == dictionary::Noun || record.Class == dictionary::Adjective)
    putEnclosed('(', dictionary::PatternName(record.Class, record.Pattern), ')');

  state.ResultColumn = kFileColumn;
  SetFore(state, kFileFore);
  putEnclosed('"', state.DirSearch.Name, '"');

  state.ResultColumn = kHitColumn;
  SetFore(state, kHitFore);
}

void AddHit(ResultWriterState& state, std::string_view hitText) {
  if (!state.EntryStarted) {
    if (state.ResultLine < kPageLines) WriteEntryHeader(state);
    // Set on a full page too, where the header was skipped.
    state.EntryStarted = true;
  } else {
    PutPageText(state, ",");
  }
  PutPageText(state, hitText);
}

}  // namespace pages

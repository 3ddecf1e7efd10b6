// SPDX-License-Identifier: GPL-2.0-or-later
#include "grammar/endings_text.hpp"

#include <array>
#include <vector>

#include "platform/cp852.hpp"

namespace grammar {

namespace {

// Reads the text form of the ending tables into a GrammarBlock, one line at a time.
// ParseEndingsText skips blank and comment lines and passes the words of the others to ReadHeader
// or ReadRow. Both work on one Cursor, which says where in the block the next row goes, and the
// first fault ends the parse with its line number. Tables must come in index order, and a header
// is accepted only once the table before it has all its rows.
constexpr std::array<std::string_view, kTableCount> kTableNames = {
    "NounMascSingular", "NounFemSingular", "NounNeutSingular", "NounMascPlural",
    "NounFemPlural",    "NounNeutPlural",  "AdjectiveTable0",  "AdjectiveTable1",
    "AdjectiveTable2",  "AdjectiveTable3", "VerbTable",
};

// The words are views into the line, so they last only as long as the caller's text.
std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while (true) {
    pos = line.find_first_not_of(" \t", pos);
    if (pos == std::string_view::npos) return words;
    std::size_t end = line.find_first_of(" \t", pos);
    if (end == std::string_view::npos) end = line.size();
    words.push_back(line.substr(pos, end - pos));
    pos = end;
  }
}

// Where the parse stands: the table being filled and its next row.
struct Cursor {
  int table = -1;
  int row = 0;
};

bool Fail(std::string& error, int lineNumber, const std::string& message) {
  error = "line " + std::to_string(lineNumber) + ": " + message;
  return false;
}

std::string TableLabel(int table) {
  return "table " + std::to_string(table) + " " + std::string(kTableNames[table]);
}

// Before the first header no table is open; that counts as complete, so table 0 can start.
bool TableComplete(const Cursor& at) {
  return at.table < 0 || at.row == kTableShapes[at.table].rows;
}

bool ReadHeader(const std::vector<std::string_view>& words, Cursor& at, int lineNumber,
                std::string& error) {
  if (!TableComplete(at))
    return Fail(error, lineNumber, TableLabel(at.table) + " has too few rows");
  const int expected = at.table + 1;
  // Must come before the name lookup: after table 10 the next index is 11, past the end of
  // kTableNames.
  if (expected >= kTableCount) return Fail(error, lineNumber, "more than eleven tables");
  if (words.size() < 3 || words[1] != std::to_string(expected) || words[2] != kTableNames[expected])
    return Fail(error, lineNumber, "expected the header \"" + TableLabel(expected) + "\"");
  at = {expected, 0};
  return true;
}

bool ReadRow(const std::vector<std::string_view>& words, Cursor& at, GrammarBlock& block,
             int lineNumber, std::string& error) {
  if (at.table < 0) return Fail(error, lineNumber, "a row before the first table header");
  const TableShape& shape = kTableShapes[at.table];
  // A row too many would otherwise be stored over the first cells of the next table, or past the
  // block after the last one.
  if (at.row == shape.rows) return Fail(error, lineNumber, TableLabel(at.table) + " has too many rows");
  if (words.size() != static_cast<std::size_t>(shape.columns))
    return Fail(error, lineNumber,
                "expected " + std::to_string(shape.columns) + " endings, found " +
                    std::to_string(words.size()));
  for (int column = 0; column < shape.columns; ++column) {
    // The block was zeroed at the start, so a skipped cell already has length 0.
    if (words[column] == "-") continue;
    auto ending = platform::Utf8ToCp852(words[column]);
    if (!ending) return Fail(error, lineNumber, "an ending that code page 852 cannot hold");
    // Measured after conversion, where a letter is one byte: "í" counts 1, not its 2 bytes of
    // UTF-8. SetEndingCell would cut a longer ending without a word.
    if (ending->size() > kMaxEnding)
      return Fail(error, lineNumber, "an ending longer than five letters");
    SetEndingCell(block, at.table, at.row, column, *ending);
  }
  ++at.row;
  return true;
}

}  // namespace

bool ParseEndingsText(std::string_view text, GrammarBlock& block, std::string& error) {
  block.fill(0);
  Cursor at;
  int lineNumber = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // Without a final newline this lands one past the size, which ends the loop as well.
    pos = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    auto words = SplitWords(line);
    if (words.empty() || words[0].front() == '#') continue;
    bool ok = words[0] == "table" ? ReadHeader(words, at, lineNumber, error)
                                  : ReadRow(words, at, block, lineNumber, error);
    if (!ok) return false;
  }
  // When the open table is full, the message names the one after it: an empty text gives table 0.
  // A full table 10 never gets here, so the index stays in range.
  if (at.table != kTableCount - 1 || !TableComplete(at))
    return Fail(error, lineNumber, "the text ends before " +
                                       TableLabel(TableComplete(at) ? at.table + 1 : at.table) +
                                       " is complete");
  return true;
}

}  // namespace grammar

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The eleven ending tables from which every inflected form is built, kept
// as one 2220-byte block exactly as "verse.cfg" stores it. Each cell is a
// length byte (0..5) and five characters in code page 852.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string>
#include <string_view>

#include "platform/cp852.hpp"

namespace grammar {

inline constexpr std::size_t kGrammarSize = 2220;
inline constexpr std::size_t kCellSize = 6;
inline constexpr std::size_t kMaxEnding = 5;

using GrammarBlock = std::array<std::uint8_t, kGrammarSize>;

// Program-wide: the editor writes cells in place, the search reads them.
extern GrammarBlock GrammarTables;

struct TableShape {
  std::size_t offset;
  int rows;
  int columns;
};

enum TableNumber : int {
  NounMascSingular = 0,
  NounFemSingular = 1,
  NounNeutSingular = 2,
  NounMascPlural = 3,
  NounFemPlural = 4,
  NounNeutPlural = 5,
  AdjectiveTable0 = 6,
  AdjectiveTable1 = 7,
  AdjectiveTable2 = 8,
  AdjectiveTable3 = 9,
  VerbTable = 10,
};
inline constexpr int kTableCount = 11;

inline constexpr std::array<TableShape, kTableCount> kTableShapes = {{
    {0, 7, 6}, {252, 7, 4}, {420, 7, 4}, {588, 7, 6}, {840, 7, 4}, {1008, 7, 4},
    {1176, 7, 6}, {1428, 7, 6}, {1680, 7, 6}, {1932, 7, 6}, {2184, 2, 3},
}};
static_assert(kTableShapes[VerbTable].offset + 2 * 3 * kCellSize == kGrammarSize);

constexpr std::size_t CellOffset(int table, int row, int column) {
  const TableShape& shape = kTableShapes[table];
  return shape.offset + static_cast<std::size_t>(row * shape.columns + column) * kCellSize;
}

// The ending of a cell of a block: at most its first five characters.
std::string_view EndingCell(const GrammarBlock& block, int table, int row, int column);
inline std::string_view EndingCell(int table, int row, int column) {
  return EndingCell(GrammarTables, table, row, column);
}
// Stores an ending (cut to five characters); the bytes after it stay.
void SetEndingCell(GrammarBlock& block, int table, int row, int column, std::string_view text);

// The declension patterns the tables hold: the columns of the three noun
// tables of each number (six masculine, four feminine, four neuter), and
// one table per adjective pattern. A record's pattern counts within them.
inline constexpr int kMasculinePatterns = 6, kFemininePatterns = 4, kNeuterPatterns = 4;
inline constexpr int kNounPatterns = kMasculinePatterns + kFemininePatterns + kNeuterPatterns;  // 0..13
inline constexpr int kAdjectivePatterns = 4;                                                    // 0..3

// Lower case, as the result page has always shown them (písen without
// its caron).
inline constexpr std::array<std::string_view, kNounPatterns> kNounPatternNames = {
    "muž"_cp, "pán"_cp, "hrad"_cp, "stroj"_cp, "předseda"_cp, "soudce"_cp, "žena"_cp,
    "růže"_cp, "písen"_cp, "kost"_cp, "město"_cp, "moře"_cp, "kuře"_cp, "stavení"_cp,
};
inline constexpr std::array<std::string_view, kAdjectivePatterns> kAdjectivePatternNames = {
    "jarní"_cp, "mladý"_cp, "otcův"_cp, "matčin"_cp,
};

// A noun's gender follows from its pattern: 0 masculine, 1 feminine, 2 neuter.
constexpr int NounGender(int pattern) {
  return pattern < kMasculinePatterns ? 0 : pattern < kMasculinePatterns + kFemininePatterns ? 1 : 2;
}

// Where the forms of a word find their endings (case 1..7).
// Noun pattern 0..13; nothing above 13.
struct CellRef {
  int table, row, column;
};
bool NounCell(int pattern, int grammaticalCase, bool plural, CellRef& cell);
// Adjective pattern 0..3; genderNumber is the column 0..5
// (m.sg., m.pl., f.sg., f.pl., n.sg., n.pl.).
bool AdjectiveCell(int pattern, int grammaticalCase, int genderNumber, CellRef& cell);
// Gender 0 masculine, 1 feminine, 2 neuter.
CellRef VerbCell(int gender, bool plural);

// Where a directory keeps its tables.
inline constexpr char kTablesFile[] = "verse.cfg";

// The tables of a table file, for every program that reads one: false,
// and the block untouched, unless the file is readable and exactly 2220
// bytes long. The file is never changed.
bool ReadTables(const std::string& path, GrammarBlock& block);

// "verse.cfg" in the current directory. Loading is silent about failures;
// a file of the wrong size is kept under the first free backup name
// ("verse.cfg.bak", then "verse.cfg.bak.1", ...) before it is replaced.
void LoadGrammar();
// True when "verse.cfg" now holds the tables; on failure the file stays as
// it was and the tables in memory are untouched.
bool SaveGrammar();

// The save of a window that shares "verse.cfg" with other windows (the
// editor's leave, the quit). Nothing is written when the tables are as this
// window last loaded or saved them (unless the file has gone). A file that
// another window changed since this one read it is never overwritten: the
// tables go beside it, to the first free "verse.cfg.N", and this window's
// later saves to that file.
struct TablesSave {
  enum Outcome { Unchanged, Saved, SavedBeside, Failed } outcome;
  std::string besideName;  // for SavedBeside
};
TablesSave SaveChangedGrammar();

}  // namespace grammar

// SPDX-License-Identifier: GPL-2.0-or-later
#include "grammar/grammar_tables.hpp"

#include <algorithm>
#include <string>

#include "platform/files.hpp"

namespace grammar {

GrammarBlock GrammarTables{};

namespace {
constexpr char kGrammarFile[] = "verse.cfg";
constexpr char kGrammarBackup[] = "verse.cfg.bak";

// A backup is never overwritten: each one takes the first free name.
bool KeepAsBackup() {
  std::string name = kGrammarBackup;
  for (unsigned n = 1; platform::PathExists(name); ++n) name = kGrammarBackup + ("." + std::to_string(n));
  return platform::CopyToNewFile(kGrammarFile, name);
}

// Set while "verse.cfg" holds what is not safe elsewhere (a wrong-size
// file that could not be backed up, a file that could not be read): a
// save replaces it only once a backup of it has been made.
bool FileNotYetKept = false;

}  // namespace

std::string_view EndingCell(const GrammarBlock& block, int table, int row, int column) {
  const std::uint8_t* cell = block.data() + CellOffset(table, row, column);
  return {reinterpret_cast<const char*>(cell + 1), std::min<std::size_t>(cell[0], kMaxEnding)};
}

void SetEndingCell(GrammarBlock& block, int table, int row, int column, std::string_view text) {
  text = text.substr(0, std::min(text.size(), kMaxEnding));
  std::uint8_t* cell = block.data() + CellOffset(table, row, column);
  cell[0] = static_cast<std::uint8_t>(text.size());
  std::copy(text.begin(), text.end(), cell + 1);
}

bool NounCell(int pattern, int grammaticalCase, bool plural, CellRef& cell) {
  int row = grammaticalCase - 1;
  if (pattern < 0 || pattern > 13) return false;
  if (pattern <= 5)
    cell = {plural ? NounMascPlural : NounMascSingular, row, pattern};
  else if (pattern <= 9)
    cell = {plural ? NounFemPlural : NounFemSingular, row, pattern - 6};
  else
    cell = {plural ? NounNeutPlural : NounNeutSingular, row, pattern - 10};
  return true;
}

bool AdjectiveCell(int pattern, int grammaticalCase, int genderNumber, CellRef& cell) {
  if (pattern < 0 || pattern > 3) return false;
  cell = {AdjectiveTable0 + pattern, grammaticalCase - 1, genderNumber};
  return true;
}

CellRef VerbCell(int gender, bool plural) { return {VerbTable, plural ? 1 : 0, gender}; }

void LoadGrammar() {
  FileNotYetKept = false;
  auto content = platform::ReadWholeFile(kGrammarFile, kGrammarSize);
  if (!content) {
    // A file that is there but cannot be read cannot be kept aside, so it
    // is left alone; only a missing one is created.
    if (!platform::PathExists(kGrammarFile)) SaveGrammar();
    else FileNotYetKept = true;
    return;
  }
  if (content->size() != kGrammarSize) {
    // Not a table file, but perhaps the user's only copy of the tables:
    // it is replaced only once its content is safe beside it.
    FileNotYetKept = true;
    SaveGrammar();
    return;
  }
  std::copy(content->begin(), content->end(), GrammarTables.begin());
}

bool SaveGrammar() {
  if (FileNotYetKept && platform::PathExists(kGrammarFile)) {
    if (!KeepAsBackup()) return false;
  }
  FileNotYetKept = false;
  return platform::ReplaceFile(kGrammarFile,
                               std::string(reinterpret_cast<const char*>(GrammarTables.data()), kGrammarSize));
}

}  // namespace grammar

// SPDX-License-Identifier: GPL-2.0-or-later
#include "grammar/grammar_tables.hpp"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>

#include "platform/files.hpp"
#include "platform/locked_file.hpp"

namespace grammar {

GrammarBlock GrammarTables{};

namespace {
constexpr const char* kGrammarFile = kTablesFile;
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

bool BackUpWhereNeeded(const std::string& name) {
  if (FileNotYetKept && platform::PathExists(name)) {
    if (!KeepAsBackup()) return false;
  }
  FileNotYetKept = false;
  return true;
}

std::string BlockText(const GrammarBlock& block) {
  return std::string(reinterpret_cast<const char*>(block.data()), block.size());
}

// What this window knows of its tables' file: the tables as it last
// loaded or saved them, the file they go to (verse.cfg, or the file beside
// it where another window's change made them go), and what that file then
// held (nothing when it was missing or could not be read).
struct KnownFile {
  GrammarBlock tables{};
  std::string name = kGrammarFile;
  std::optional<std::string> content;
};
KnownFile Known;

void Remember(const std::optional<std::string>& content) {
  Known.tables = GrammarTables;
  Known.content = content;
}

// The first free "verse.cfg.N", made with the tables in one step.
std::optional<std::string> SaveBeside() {
  for (unsigned n = 1; n < 1000; ++n) {
    const std::string name = kGrammarFile + ("." + std::to_string(n));
    if (platform::PathExists(name)) continue;
    if (platform::WriteToNewFile(name, BlockText(GrammarTables))) return name;
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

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
  if (pattern < 0 || pattern >= kNounPatterns) return false;
  switch (NounGender(pattern)) {
    case 0: cell = {plural ? NounMascPlural : NounMascSingular, row, pattern}; break;
    case 1: cell = {plural ? NounFemPlural : NounFemSingular, row, pattern - kMasculinePatterns}; break;
    default:
      cell = {plural ? NounNeutPlural : NounNeutSingular, row, pattern - kMasculinePatterns - kFemininePatterns};
  }
  return true;
}

bool AdjectiveCell(int pattern, int grammaticalCase, int genderNumber, CellRef& cell) {
  if (pattern < 0 || pattern >= kAdjectivePatterns) return false;
  cell = {AdjectiveTable0 + pattern, grammaticalCase - 1, genderNumber};
  return true;
}

CellRef VerbCell(int gender, bool plural) { return {VerbTable, plural ? 1 : 0, gender}; }

bool ReadTables(const std::string& path, GrammarBlock& block) {
  const std::optional<std::string> content = platform::ReadWholeFile(path, kGrammarSize);
  if (!content || content->size() != kGrammarSize) return false;
  std::copy(content->begin(), content->end(), block.begin());
  return true;
}

void LoadGrammar() {
  FileNotYetKept = false;
  Known = {};
  auto content = platform::ReadWholeFile(kGrammarFile, kGrammarSize);
  if (!content) {
    // A file that is there but cannot be read cannot be kept aside, so it
    // is left alone; only a missing one is created.
    if (!platform::PathExists(kGrammarFile)) {
      const bool saved = SaveGrammar();
      Remember(saved ? std::optional(BlockText(GrammarTables)) : std::nullopt);
    } else {
      FileNotYetKept = true;
      Remember(std::nullopt);
    }
    return;
  }
  if (content->size() != kGrammarSize) {
    // Not a table file, but perhaps the user's only copy of the tables:
    // it is replaced only once its content is safe beside it.
    FileNotYetKept = true;
    const bool saved = SaveGrammar();
    Remember(saved ? BlockText(GrammarTables) : *content);
    return;
  }
  std::copy(content->begin(), content->end(), GrammarTables.begin());
  Remember(*content);
}

bool SaveGrammar() {
  if (!BackUpWhereNeeded(kGrammarFile)) return false;
  return platform::ReplaceFile(kGrammarFile, BlockText(GrammarTables));
}

TablesSave SaveChangedGrammar() {
  // Unchanged since this window loaded or saved them: another window's
  // save stands. Only a file that has gone is written again.
  if (GrammarTables == Known.tables && platform::PathExists(Known.name)) return {TablesSave::Unchanged, {}};
  // Under the file's lock, so two windows saving at once take turns and
  // the second sees the first one's file.
  const bool existed = platform::PathExists(Known.name);
  platform::LockedFile file;
  const bool locked = file.Open(Known.name);
  std::optional<std::string> onDisk =
      locked ? file.Read(kGrammarSize + 1) : platform::ReadWholeFile(Known.name, kGrammarSize);
  // A file that could not be read at the start cannot be told from one
  // changed since: it is the save's own rules that deal with it.
  const bool asKnown = !existed || onDisk == Known.content || (!Known.content && !onDisk);
  if (!asKnown) {
    const std::optional<std::string> beside = SaveBeside();
    if (!beside) return {TablesSave::Failed, {}};
    Known.name = *beside;
    Remember(BlockText(GrammarTables));
    return {TablesSave::SavedBeside, *beside};
  }
  const std::string bytes = BlockText(GrammarTables);
  if (!BackUpWhereNeeded(Known.name)) return {TablesSave::Failed, {}};
  const bool saved = locked ? file.Replace(bytes) : platform::ReplaceFile(Known.name, bytes);
  if (!saved) return {TablesSave::Failed, {}};
  Remember(bytes);
  return {TablesSave::Saved, {}};
}

}  // namespace grammar

// SPDX-License-Identifier: GPL-2.0-or-later
#include "find/find_data.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "dictionary/word_record.hpp"
#include "platform/data_directory.hpp"
#include "platform/files.hpp"

namespace find {

// Gathers from a data directory what a query reads. The output format decides in PartsFor which
// optional parts are worth loading, FindDirectory settles the directory, and LoadFindData checks
// it before reading anything, so a caller gets either a FindData or a reason in error.
FindParts PartsFor(const FindCommand& command) {
  const bool forms = command.Format != HitFormat::Page;
  return {.CommonWords = forms, .Evidence = forms};
}

std::optional<FindData> LoadFindData(const std::string& directory, std::string& error, FindParts parts) {
  if (!platform::CanEnterDirectory(directory)) {
    error = "cannot enter directory " + directory;
    return std::nullopt;
  }
  FindData data;
  data.Directory = directory;
  const std::string prefix = directory + "/";
  data.WordFiles = prefix + dictionary::kDictionaryDirectory;
  // Without its word files a directory would answer every query with nothing.
  std::error_code failed;
  // With an error code passed, a lookup that fails yields false instead of throwing, so it ends in
  // the same message.
  if (!std::filesystem::is_directory(data.WordFiles, failed)) {
    error = "there is no dictionary in " + directory + ": it holds no directory " +
            std::string(dictionary::kDictionaryDirectory);
    return std::nullopt;
  }
  grammar::ReadTables(prefix + grammar::kTablesFile, data.Tables);
  // Parts not asked for stay default-made; RunForms, which uses them, runs only for the formats
  // where PartsFor asks for both.
  if (parts.CommonWords) dictionary::CommonWords::Load(prefix + dictionary::kCommonWordsFile, data.CommonWords);
  if (parts.Evidence) {
    data.Verse = rhyme::VerseEvidence::Load(directory);
    data.Facts = dictionary::WordFacts::Load(directory);
    data.VerseOnly = VerseOnlyWords::Load(directory);
  }
  return data;
}

std::string FindDirectory(const FindCommand& command) {
  // Nothing is checked here: LoadFindData tests a named directory and a found one alike.
  return command.Directory ? *command.Directory : platform::SearchDirectory(dictionary::kDictionaryDirectory);
}

}  // namespace find

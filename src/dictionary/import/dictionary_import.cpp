// SPDX-License-Identifier: GPL-2.0-or-later
#include "dictionary/import/dictionary_import.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <tuple>

#include "dictionary/common_words.hpp"
#include "dictionary/import/hunspell_source.hpp"
#include "dictionary/import/record_forms.hpp"
#include "platform/cp852.hpp"
#include "platform/files.hpp"

namespace dictionary::importer {

namespace {

bool Readable(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return in && in.peek() != std::ifstream::traits_type::eof();
}

std::string StoredLine(const WordRecord& record) {
  return FormatWordRecord(record.Word, record.Class, record.Pattern) + "\r\n";
}

}  // namespace

DictionaryFiles LayOutRecords(std::vector<WordRecord> records, ImportSummary& summary, const RecordRank& rank) {
  auto key = [](const WordRecord& r) { return std::tie(r.Word, r.Class, r.Pattern); };
  std::sort(records.begin(), records.end(), [&](const WordRecord& a, const WordRecord& b) { return key(a) < key(b); });
  records.erase(std::unique(records.begin(), records.end(),
                            [&](const WordRecord& a, const WordRecord& b) { return key(a) == key(b); }),
                records.end());
  const std::string prefix = std::string(kDictionaryDirectory) + "/";
  DictionaryFiles files;
  std::vector<std::pair<std::uint32_t, const WordRecord*>> common;
  for (const WordRecord& record : records) {
    if (const auto ranked = rank ? rank(record) : std::nullopt)
      common.emplace_back(*ranked, &record);
    else
      files[DictionaryFileName(record.Word).substr(prefix.size())] += StoredLine(record);
    ++summary.PerClass[record.Class];
    if (record.Class == Noun) ++summary.PerNounPattern[record.Pattern];
    if (record.Class == Adjective) ++summary.PerAdjectivePattern[record.Pattern];
  }
  // Records are sorted already, so a stable sort keeps ties in record order.
  std::stable_sort(common.begin(), common.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (!common.empty()) {
    std::string& file = files[kCommonRecordsFile];
    for (const auto& [ranked, record] : common) file += StoredLine(*record);
  }
  summary.Records = records.size();
  summary.Common = common.size();
  return files;
}

bool WriteDictionaryDirectory(const std::string& outputDirectory, const DictionaryFiles& files,
                              std::string& error) {
  namespace fs = std::filesystem;
  const fs::path target = fs::path(outputDirectory) / kDictionaryDirectory;
  std::string temporary = (fs::path(outputDirectory) / ".SLOVA-XXXXXX").string();
  if (!::mkdtemp(temporary.data())) {
    error = "cannot create a directory in " + outputDirectory;
    return false;
  }
  auto fail = [&](const std::string& reason) {
    std::error_code ignored;
    fs::remove_all(temporary, ignored);
    error = reason;
    return false;
  };
  // mkdtemp makes the directory private; "SLOVA" gets the usual permissions.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (::chmod(temporary.c_str(), 0777 & ~mask) != 0) return fail("cannot set the permissions of " + temporary);
  for (const auto& [name, content] : files)
    if (!platform::ReplaceFile(temporary + "/" + name, content)) return fail("cannot write " + temporary + "/" + name);
  std::error_code exists;
  if (fs::symlink_status(target, exists).type() == fs::file_type::not_found) {
    if (::rename(temporary.c_str(), target.c_str()) != 0) return fail("cannot rename " + temporary + " to " + target.string());
    return true;
  }
  // The old directory leaves in the same step as the new one arrives.
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0)
    return fail("cannot replace " + target.string());
  std::error_code removed;
  fs::remove_all(temporary, removed);
  if (removed) error = "the old dictionary was left in " + temporary;
  return true;
}

ImportResult ImportDictionary(const ImportOptions& options, ImportSummary& summary, std::ostream& progress,
                              std::string& error) {
  if (!Readable(options.DicPath)) {
    error = "cannot read the Hunspell word list " + options.DicPath;
    return ImportResult::BadInput;
  }
  if (!Readable(options.AffPath)) {
    error = "cannot read the Hunspell affix file " + options.AffPath;
    return ImportResult::BadInput;
  }
  const auto tableBytes = platform::ReadWholeFile(options.TablesPath, grammar::kGrammarSize);
  if (!tableBytes || tableBytes->size() != grammar::kGrammarSize) {
    error = "the ending tables " + options.TablesPath + " are not a readable file of 2220 bytes";
    return ImportResult::BadInput;
  }
  grammar::GrammarBlock tables{};
  std::copy(tableBytes->begin(), tableBytes->end(), tables.begin());
  const auto rules = AffixRules::Read(options.AffPath);
  if (!rules) {
    error = "cannot read the Hunspell affix file " + options.AffPath + " (UTF-8 affix rules)";
    return ImportResult::BadInput;
  }
  const auto dic = ReadDicEntries(options.DicPath);
  if (!dic) {
    error = "cannot read the Hunspell word list " + options.DicPath;
    return ImportResult::BadInput;
  }
  CommonWords common;
  if (!options.CommonWordsPath.empty() && !CommonWords::Load(options.CommonWordsPath, common)) {
    error = "cannot read the list of common words " + options.CommonWordsPath;
    return ImportResult::BadInput;
  }

  summary = {};
  summary.Entries = dic->size();
  const SourceSelection selection = SelectEntries(*dic, *rules, options.IncludeNames);
  summary.ProperNames = selection.ProperNames;
  summary.NotSingleWords = selection.NotSingleWords;
  summary.NotStorable = selection.NotStorable;
  summary.ForbiddenWords = selection.ForbiddenWords;
  summary.Repeated = selection.Repeated;
  summary.Words = selection.Entries.size();

  const FormCover cover(tables);
  std::vector<std::vector<WordRecord>> covers(selection.Entries.size());
  std::vector<std::size_t> formCounts(selection.Entries.size());
  ForEachWithSpeller(
      options.AffPath, options.DicPath, selection.Entries.size(),
      [&](std::size_t i, Speller& speller) {
        const std::vector<std::string> forms = ConfirmedForms(selection.Entries[i], *rules, selection.Forbidden, speller);
        const AcceptsForm accepts = [&speller](const std::string& form) { return speller.Accepts(form); };
        covers[i] = cover.Cover(forms, accepts, options.Rates);
        formCounts[i] = forms.size();
      },
      [&](std::size_t done) {
        progress << "\rrymbar-import: " << done << " / " << selection.Entries.size() << " words" << std::flush;
      });
  progress << "\n";
  std::vector<WordRecord> records;
  for (std::size_t i = 0; i < covers.size(); ++i) {
    summary.Forms += formCounts[i];
    for (WordRecord& record : covers[i]) records.push_back(std::move(record));
  }
  const std::size_t made = records.size();
  const std::uint32_t top = options.CommonWordsTop ? options.CommonWordsTop : common.Unlisted() - 1;
  const RecordRank rank = [&](const WordRecord& record) -> std::optional<std::uint32_t> {
    std::uint32_t best = common.Unlisted();
    for (const std::string& form : RecordForms(tables, record)) best = std::min(best, common.Rank(form));
    if (best > top) return std::nullopt;
    return best;
  };
  const DictionaryFiles files = LayOutRecords(std::move(records), summary, common.size() ? rank : RecordRank());
  summary.Duplicates = made - summary.Records;
  if (!WriteDictionaryDirectory(options.OutputDirectory, files, error)) return ImportResult::WriteFailed;
  return ImportResult::Done;
}

void PrintSummary(const ImportSummary& summary, std::ostream& out) {
  static constexpr const char* kNounPatterns[] = {"Muž",  "Pán",  "Hrad", "Stroj", "Předseda", "Soudce", "Žena",
                                                  "Růže", "Píseň", "Kost", "Město", "Moře",   "Kuře",   "Stavení"};
  static constexpr const char* kAdjectivePatterns[] = {"Jarní", "Mladý", "Otcův", "Matčin"};
  out << "entries read:        " << summary.Entries << "\n"
      << "records written:     " << summary.Records << "\n"
      << "  1 nouns:           " << summary.PerClass[Noun] << "\n";
  for (std::size_t p = 0; p < summary.PerNounPattern.size(); ++p)
    out << "      " << p << " " << kNounPatterns[p] << ": " << summary.PerNounPattern[p] << "\n";
  out << "  2 verbs:           " << summary.PerClass[Verb] << "\n"
      << "  3 adjectives:      " << summary.PerClass[Adjective] << "\n";
  for (std::size_t p = 0; p < summary.PerAdjectivePattern.size(); ++p)
    out << "      " << p << " " << kAdjectivePatterns[p] << ": " << summary.PerAdjectivePattern[p] << "\n";
  out << "  4 uninflected:     " << summary.PerClass[Uninflected] << "\n"
      << "left out:\n"
      << "  proper names:      " << summary.ProperNames << "\n"
      << "  not a single word: " << summary.NotSingleWords << "\n"
      << "  not storable:      " << summary.NotStorable << " (a character that code page 852 lacks, or a comma)\n"
      << "  forbidden words:   " << summary.ForbiddenWords << "\n"
      << "repeated lines:      " << summary.Repeated << " (a word that an earlier line holds)\n"
      << "words:               " << summary.Words << " with " << summary.Forms << " forms\n"
      << "shared records:      " << summary.Duplicates << " (the same record from another word)\n"
      << "common records:      " << summary.Common << " (in " << kCommonRecordsFile << ")\n";
}

}  // namespace dictionary::importer

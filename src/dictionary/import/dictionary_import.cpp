#include "dictionary/import/dictionary_import.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>
#include <tuple>

#include "dictionary/import/hunspell_source.hpp"
#include "dictionary/import/pattern_fit.hpp"
#include "platform/cp852.hpp"
#include "platform/files.hpp"

namespace dictionary::importer {

namespace {

constexpr std::size_t kProgressStep = 5000;

// Capital letters of the scripts that code page 852 covers: ASCII, the
// Latin-1 capitals and Latin Extended-A, where capitals and small letters
// alternate (Ā ā ... Ĺ ĺ ... Ÿ Ź ź ...).
bool IsCapital(char32_t c) {
  if (c >= 'A' && c <= 'Z') return true;
  if (c >= 0xC0 && c <= 0xDE) return c != 0xD7;
  if (c >= 0x100 && c <= 0x137) return c % 2 == 0;
  if (c >= 0x139 && c <= 0x148) return c % 2 == 1;
  if (c >= 0x14A && c <= 0x177) return c % 2 == 0;
  if (c >= 0x178 && c <= 0x17E) return c == 0x178 || c % 2 == 1;
  return false;
}

bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool Readable(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return in && in.peek() != std::ifstream::traits_type::eof();
}

std::vector<WordRecord> FitAll(const std::vector<std::string>& words, const ImportOptions& options,
                               const grammar::GrammarBlock& tables, std::ostream& progress) {
  // Hunspell sets up and tears down tables shared by all its instances
  // without a lock, so spellers are made and dropped by this thread alone.
  std::vector<std::unique_ptr<Speller>> spellers;
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned t = 0; t < threads; ++t) spellers.push_back(std::make_unique<Speller>(options.AffPath, options.DicPath));

  std::vector<WordRecord> records(words.size());
  std::atomic<std::size_t> next{0}, done{0};
  std::mutex progressLock;
  auto work = [&](Speller& speller) {
    const AcceptsForm accepts = [&speller](const std::string& form) { return speller.Accepts(form); };
    for (std::size_t i = next++; i < words.size(); i = next++) {
      records[i] = FitPattern(words[i], tables, accepts);
      if (++done % kProgressStep == 0) {
        std::lock_guard lock(progressLock);
        progress << "\rrymbar-import: " << done.load() << " / " << words.size() << " words" << std::flush;
      }
    }
  };
  {
    std::vector<std::jthread> pool;
    for (auto& speller : spellers) pool.emplace_back(work, std::ref(*speller));
  }
  progress << "\rrymbar-import: " << words.size() << " / " << words.size() << " words\n";
  return records;
}

std::string StoredLine(const WordRecord& record) {
  return FormatWordRecord(record.Word, record.Class, record.Pattern) + "\r\n";
}

}  // namespace

Entry ClassifyEntry(const std::string& utf8Word, bool includeNames) {
  std::size_t pos = 0;
  const auto first = platform::DecodeUtf8(utf8Word, pos);
  if (!includeNames) {
    if (first && IsCapital(*first)) return {{}, LeftOut::ProperName};
    if (!std::all_of(utf8Word.begin(), utf8Word.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80 || IsAsciiLetter(c); }))
      return {{}, LeftOut::NotSingleWord};
  }
  auto word = platform::Utf8ToCp852(utf8Word);
  // A comma would split the record; a control character has no place in a line.
  if (!word || DictionaryFileName(*word).empty() ||
      std::any_of(word->begin(), word->end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte == ',' || byte < 32 || byte == 127;
      }))
    return {{}, LeftOut::NotStorable};
  return {std::move(*word), std::nullopt};
}

DictionaryFiles LayOutRecords(std::vector<WordRecord> records, ImportSummary& summary) {
  auto key = [](const WordRecord& r) { return std::tie(r.Word, r.Class, r.Pattern); };
  std::sort(records.begin(), records.end(), [&](const WordRecord& a, const WordRecord& b) { return key(a) < key(b); });
  records.erase(std::unique(records.begin(), records.end(),
                            [&](const WordRecord& a, const WordRecord& b) { return key(a) == key(b); }),
                records.end());
  const std::string prefix = std::string(kDictionaryDirectory) + "/";
  DictionaryFiles files;
  for (const WordRecord& record : records) {
    files[DictionaryFileName(record.Word).substr(prefix.size())] += StoredLine(record);
    ++summary.PerClass[record.Class];
    if (record.Class == Noun) ++summary.PerNounPattern[record.Pattern];
    if (record.Class == Adjective) ++summary.PerAdjectivePattern[record.Pattern];
  }
  summary.Records = records.size();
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
  const auto entries = ReadDicWords(options.DicPath);
  if (!entries) {
    error = "cannot read the Hunspell word list " + options.DicPath;
    return ImportResult::BadInput;
  }

  summary = {};
  summary.Entries = entries->size();
  std::vector<std::string> words;
  for (const std::string& entry : *entries) {
    Entry classified = ClassifyEntry(entry, options.IncludeNames);
    if (!classified.Reason) {
      words.push_back(std::move(classified.Word));
      continue;
    }
    switch (*classified.Reason) {
      case LeftOut::ProperName: ++summary.ProperNames; break;
      case LeftOut::NotSingleWord: ++summary.NotSingleWords; break;
      case LeftOut::NotStorable: ++summary.NotStorable; break;
    }
  }
  const std::size_t kept = words.size();
  std::sort(words.begin(), words.end());
  words.erase(std::unique(words.begin(), words.end()), words.end());

  const DictionaryFiles files = LayOutRecords(FitAll(words, options, tables, progress), summary);
  summary.Repeated = kept - summary.Records;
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
      << "  repeated:          " << summary.Repeated << " (the same record as another entry)\n";
}

}  // namespace dictionary::importer

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// rymbar-import: builds a whole "SLOVA" directory from a Hunspell
// dictionary and the ending tables. The directory appears complete or not
// at all: it is written beside its place under a temporary name and then
// renamed into place.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dictionary/import/entry_forms.hpp"
#include "dictionary/import/form_cover.hpp"
#include "dictionary/word_facts.hpp"
#include "dictionary/word_record.hpp"
#include "grammar/grammar_tables.hpp"

namespace dictionary::importer {

struct ImportOptions {
  std::string DicPath;
  std::string AffPath;
  std::string TablesPath;
  std::string OutputDirectory;  // where "SLOVA" is made
  bool IncludeNames = false;    // proper names and entries of more than one word
  CoverRates Rates;
  // The list of common words (UTF-8, the most common first); empty: none.
  std::string CommonWordsPath;
  // How many of its first words make a record common; 0: all of them.
  std::uint32_t CommonWordsTop = 0;
};

struct ImportSummary {
  std::size_t Entries = 0;
  std::size_t Records = 0;
  std::array<std::size_t, 5> PerClass{};
  std::array<std::size_t, 14> PerNounPattern{};
  std::array<std::size_t, 4> PerAdjectivePattern{};
  std::size_t ProperNames = 0;
  std::size_t NotSingleWords = 0;
  std::size_t NotStorable = 0;  // a character that code page 852 lacks, or a comma
  std::size_t ForbiddenWords = 0;
  std::size_t Repeated = 0;     // lines whose word an earlier line holds
  std::size_t Words = 0;        // distinct words that give records
  std::size_t Forms = 0;        // their forms, each word's counted once
  std::size_t Duplicates = 0;   // records that another word gave too
  std::size_t Common = 0;       // records in the file of common words
  std::size_t WithPartOfSpeech = 0;  // records whose part of speech is known
  std::size_t RejectedForms = 0;     // forms of records that Hunspell rejects
  std::size_t FactsBytes = 0;        // size of the word facts file
};

// The file that the listing of "SLOVA" reads first ('0' sorts before
// every letter), so that a result page opens with common words.
inline constexpr char kCommonRecordsFile[] = "0-časté.txt";  // UTF-8, as file names are

// How common a record is: the rank of its most common form in the list of
// common words, or nothing when the record is not common.
using RecordRank = std::function<std::optional<std::uint32_t>(const WordRecord&)>;

// The file contents of "SLOVA" by file name (the part after "SLOVA/"), one
// record per line with CR LF, code page 852, each record once: the common
// records in kCommonRecordsFile by rank, ties by record, every other record
// in its first-letter file, sorted.
using DictionaryFiles = std::map<std::string, std::string>;
DictionaryFiles LayOutRecords(std::vector<WordRecord> records, ImportSummary& summary, const RecordRank& rank = {});

// Writes the files as outputDirectory/SLOVA, replacing what stood there,
// or leaves everything as it was; false with a reason on failure.
bool WriteDictionaryDirectory(const std::string& outputDirectory, const DictionaryFiles& files,
                              std::string& error);

// Writes the word facts file (kWordFactsFile) beside SLOVA in one step; on
// failure removes an old one, whose facts would not fit the new SLOVA.
bool WriteWordFactsFile(const std::string& outputDirectory, const std::string& bytes, std::string& error);

enum class ImportResult { Done, BadInput, WriteFailed };

// The whole run; progress goes to progress, the reason of a failure to error.
ImportResult ImportDictionary(const ImportOptions& options, ImportSummary& summary, std::ostream& progress,
                              std::string& error);

void PrintSummary(const ImportSummary& summary, std::ostream& out);

}  // namespace dictionary::importer

// SPDX-License-Identifier: GPL-2.0-or-later
#include "dictionary/import/dictionary_import.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <tuple>
#include <unordered_set>

#include "dictionary/common_words.hpp"
#include "dictionary/import/hunspell_source.hpp"
#include "dictionary/import/output_directory.hpp"
#include "dictionary/import/part_of_speech.hpp"
#include "dictionary/import/record_facts.hpp"
#include "dictionary/import/record_forms.hpp"
#include "platform/cp852.hpp"
#include "platform/files.hpp"

namespace dictionary::importer {

namespace {

// Hunspell opens the files itself: only a regular file that holds
// something reaches it, never a FIFO that would keep it waiting or a
// device that never ends.
bool Readable(const std::string& path) {
  const int fd = platform::OpenForReading(path);
  if (fd < 0) return false;
  struct stat st;
  // The size is asked of the open descriptor, so it belongs to the file just opened even if the
  // path is replaced meanwhile. An empty file counts as unreadable.
  const bool holdsSomething = ::fstat(fd, &st) == 0 && st.st_size > 0;
  ::close(fd);
  return holdsSomething;
}

// Both the common file and the files chosen by word get their lines from here, so their format and
// the CR LF ending agree.
std::string StoredLine(const WordRecord& record) {
  return FormatWordRecord(record.Word, record.Class, record.Pattern) + "\r\n";
}

// Gives one byte for each character; one that code page 852 lacks becomes '?'.
std::string Cp852Word(const std::u32string& word) {
  std::string out;
  for (const char32_t c : word) out += static_cast<char>(platform::UnicodeToCp852(c).value_or('?'));
  return out;
}

// The entries whose part of speech neither flags nor lists tell.
std::unordered_set<std::string> UnknownEntries(const std::vector<SourceEntry>& entries) {
  std::unordered_set<std::string> unknown;
  for (const SourceEntry& entry : entries)
    if (EntryPartOfSpeech(entry.Word, entry.Flags) == PartOfSpeech::Unknown) unknown.insert(Cp852Word(entry.Word));
  return unknown;
}

// Runs inside the callback of ImportDictionary, where accepts wraps the speller handed to that
// same call. The word passes through EntryLemma before its conversion, whereas the part of speech
// is judged from the entry's word and flags as they stand.
EntryShare ShareOfEntry(const grammar::GrammarBlock& tables, const SourceEntry& entry,
                        const std::vector<ConfirmedForm>& forms, const std::vector<WordRecord>& records,
                        const AcceptsForm& accepts, const std::unordered_set<std::string>& unknownEntries) {
  EntryShare share;
  share.Records = records;
  share.Facts = FactsOfEntryRecords(tables, Cp852Word(EntryLemma(entry.Word)), forms, EntryPartOfSpeech(entry.Word, entry.Flags),
                                    records, accepts, unknownEntries);
  return share;
}

std::string FactsFileOf(const std::vector<EntryShare>& shares, ImportSummary& summary) {
  WordFactsContent content = CollectWordFacts(shares);
  summary.WithPartOfSpeech = static_cast<std::size_t>(std::count_if(
      content.Records.begin(), content.Records.end(), [](const auto& r) { return r.second.Pos != PartOfSpeech::Unknown; }));
  // unique compares neighbours only, so the sort is what makes the count one of distinct forms: b,
  // a, b is sorted to a, b, b and counts as 2.
  std::sort(content.RejectedForms.begin(), content.RejectedForms.end());
  summary.RejectedForms = static_cast<std::size_t>(
      std::unique(content.RejectedForms.begin(), content.RejectedForms.end()) - content.RejectedForms.begin());
  // Hands the content over, so the counts above have to be taken before this call.
  std::string bytes = EncodeWordFacts(std::move(content));
  summary.FactsBytes = bytes.size();
  return bytes;
}

}  // namespace

bool WriteWordFactsFile(const std::string& outputDirectory, const std::string& bytes, std::string& error) {
  const std::string path = (std::filesystem::path(outputDirectory) / kWordFactsFile).string();
  if (platform::ReplaceFile(path, bytes)) return true;
  // Facts of an earlier dictionary would be wrong for this one: none is better.
  std::error_code ignored;
  // A failed removal is not reported separately: the caller gets false and the write error either
  // way.
  std::filesystem::remove(path, ignored);
  error = "cannot write " + path;
  return false;
}

// Sorts the records, drops repeats, and then sends each record either to the common file or to the
// file that DictionaryFileName picks for its word. The tallies in summary are added to, not reset,
// so the caller must pass them cleared.
DictionaryFiles LayOutRecords(std::vector<WordRecord> records, ImportSummary& summary, const RecordRank& rank) {
  // Compares word, then class, then pattern. The sort and the removal of repeats must share this
  // key, because unique finds only equal records that stand next to each other.
  auto key = [](const WordRecord& r) { return std::tie(r.Word, r.Class, r.Pattern); };
  std::sort(records.begin(), records.end(), [&](const WordRecord& a, const WordRecord& b) { return key(a) < key(b); });
  records.erase(std::unique(records.begin(), records.end(),
                            [&](const WordRecord& a, const WordRecord& b) { return key(a) == key(b); }),
                records.end());
  const std::string prefix = std::string(kDictionaryDirectory) + "/";
  DictionaryFiles files;
  // Holds pointers into records, so from here on the vector must not grow, shrink or be reordered
  // until the common file is filled.
  std::vector<std::pair<std::uint32_t, const WordRecord*>> common;
  for (const WordRecord& record : records) {
    // Without a rank function no record is common. A ranked record goes to the common file alone,
    // not to both places.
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
  // Tested first because indexing files would create the common file even with nothing to put in
  // it.
  if (!common.empty()) {
    std::string& file = files[kCommonRecordsFile];
    for (const auto& [ranked, record] : common) file += StoredLine(*record);
  }
  summary.Records = records.size();
  summary.Common = common.size();
  return files;
}

// Commit runs only if Prepare succeeded; the error text comes from whichever step failed.
bool WriteDictionaryDirectory(const std::string& outputDirectory, const DictionaryFiles& files,
                              std::string& error) {
  OutputDirectory output;
  return output.Prepare(outputDirectory, error) && output.Commit(files, error);
}

// Checks and loads every input, prepares the output, expands the entries with the spellers, and
// then lays out and writes the result in order. BadInput is returned before anything is committed,
// whereas WriteFailed can also come after the commit, from the word facts.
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
  grammar::GrammarBlock tables{};
  if (!grammar::ReadTables(options.TablesPath, tables)) {
    error = "the ending tables " + options.TablesPath + " are not a readable file of 2220 bytes";
    return ImportResult::BadInput;
  }
  const auto rules = AffixRules::Read(options.AffPath);
  if (!rules) {
    error = "cannot read the Hunspell affix file " + options.AffPath + " (UTF-8 affix rules)";
    return ImportResult::BadInput;
  }
  std::string problem;
  const auto dic = ReadDicEntries(options.DicPath, &problem);
  if (!dic) {
    error = "cannot read the Hunspell word list " + options.DicPath + (problem.empty() ? "" : " (" + problem + ")");
    return ImportResult::BadInput;
  }
  // Without a path the list stays empty, and further down no rank function is passed, so no record
  // is treated as common.
  CommonWords common;
  if (!options.CommonWordsPath.empty() && !CommonWords::Load(options.CommonWordsPath, common)) {
    error = "cannot read the list of common words " + options.CommonWordsPath;
    return ImportResult::BadInput;
  }

  // Made before the long expansion: an output that cannot be written is
  // told at once, and the old "SLOVA" stays until the new one is whole.
  OutputDirectory output;
  if (!output.Prepare(options.OutputDirectory, error)) return ImportResult::WriteFailed;

  // Cleared only once the inputs are loaded and the output is prepared; an earlier failure leaves
  // the caller's summary as it was.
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
  // Sized before the run so that each callback writes only to its own index. The vectors never
  // grow while callbacks work, and the results stand in entry order whichever entry is finished
  // first.
  std::vector<std::vector<WordRecord>> covers(selection.Entries.size());
  std::vector<std::size_t> formCounts(selection.Entries.size());
  std::vector<EntryShare> shares(selection.Entries.size());
  // Filled before the run and only read by the callbacks.
  const std::unordered_set<std::string> unknownEntries = UnknownEntries(selection.Entries);
  ForEachWithSpeller(
      options.AffPath, options.DicPath, selection.Entries.size(),
      [&](std::size_t i, Speller& speller) {
        // The origins are needed for the word facts, while the cover takes the bare strings, so
        // the forms are expanded once and copied out below.
        const std::vector<ConfirmedForm> traced =
            ConfirmedFormsWithOrigins(selection.Entries[i], *rules, selection.Forbidden, speller);
        std::vector<std::string> forms;
        for (const ConfirmedForm& form : traced) forms.push_back(form.Form);
        // Refers to the speller of this call and is used only within it.
        const AcceptsForm accepts = [&speller](const std::string& form) { return speller.Accepts(form); };
        covers[i] = cover.Cover(forms, accepts, options.Rates);
        formCounts[i] = forms.size();
        shares[i] = ShareOfEntry(tables, selection.Entries[i], traced, covers[i], accepts, unknownEntries);
      },
      [&](std::size_t done) {
        // The carriage return brings the cursor back, so each report overwrites the last; the
        // newline after the run ends that line.
        progress << "\rrymbar-import: " << done << " / " << selection.Entries.size() << " words" << std::flush;
      });
  progress << "\n";
  std::vector<WordRecord> records;
  std::size_t wordsWithRecords = 0;
  for (std::size_t i = 0; i < covers.size(); ++i) {
    summary.Forms += formCounts[i];
    // The comparison adds 1 for an entry that gave at least one record and 0 otherwise.
    wordsWithRecords += !covers[i].empty();
    for (WordRecord& record : covers[i]) records.push_back(std::move(record));
  }
  // Every word Hunspell knows gives a record, if only itself uninflected:
  // a run where most give none had a speller that accepted nothing (a word
  // list it could not load), and would replace the dictionary with next to
  // nothing.
  if (records.empty() || wordsWithRecords * 2 < selection.Entries.size()) {
    error = records.empty() ? "no records to write from " + options.DicPath +
                                  " (it holds no word to store, or Hunspell accepts none of them)"
                            : "only " + std::to_string(wordsWithRecords) + " of the " +
                                  std::to_string(selection.Entries.size()) + " words of " + options.DicPath +
                                  " gave records (Hunspell accepts hardly any of them)";
    error += "; " + std::string(kDictionaryDirectory) + " is left as it was";
    return ImportResult::BadInput;
  }
  // Taken before the records are moved into LayOutRecords. If 120 were made and 100 are left after
  // the repeats are dropped, Duplicates is 20.
  const std::size_t made = records.size();
  // A limit of 0 means the entire list: Unlisted() is one more than the number of lines, so a list
  // of 5000 lines gives 5000.
  const std::uint32_t top = options.CommonWordsTop ? options.CommonWordsTop : common.Unlisted() - 1;
  const RecordRank rank = [&](const WordRecord& record) -> std::optional<std::uint32_t> {
    std::uint32_t best = common.Unlisted();
    // A record ranks by its most common form, not by its base word, so a rare base word with a
    // frequent inflected form can still be common.
    for (const std::string& form : RecordForms(tables, record)) best = std::min(best, common.Rank(form));
    if (best > top) return std::nullopt;
    return best;
  };
  const DictionaryFiles files = LayOutRecords(std::move(records), summary, common.size() ? rank : RecordRank());
  summary.Duplicates = made - summary.Records;
  const std::string facts = FactsFileOf(shares, summary);
  shares.clear();
  // The dictionary is replaced before the word facts are written. If only the second write fails,
  // the new dictionary stays in place and the caller still gets WriteFailed.
  if (!output.Commit(files, error)) return ImportResult::WriteFailed;
  if (!WriteWordFactsFile(options.OutputDirectory, facts, error)) return ImportResult::WriteFailed;
  return ImportResult::Done;
}

void PrintSummary(const ImportSummary& summary, std::ostream& out) {
  // The names are matched to the tallies by position. The loops below run to the size of the
  // tallies, so each list needs a name for every pattern number, in the same order.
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
      << "common records:      " << summary.Common << " (in " << kCommonRecordsFile << ")\n"
      << "part of speech:      " << summary.WithPartOfSpeech << " records of " << summary.Records << "\n"
      << "rejected forms:      " << summary.RejectedForms << " (made by the ending tables, rejected by Hunspell)\n"
      << "word facts:          " << summary.FactsBytes << " bytes (" << kWordFactsFile << ")\n";
}

}  // namespace dictionary::importer

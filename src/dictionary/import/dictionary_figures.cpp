// SPDX-License-Identifier: GPL-2.0-or-later
#include "dictionary/import/dictionary_figures.hpp"

#include <algorithm>
#include <atomic>

#include "dictionary/import/entry_forms.hpp"
#include "dictionary/import/hunspell_source.hpp"
#include "dictionary/import/record_forms.hpp"
#include "platform/cp852.hpp"
#include "platform/files.hpp"

namespace dictionary::importer {

// Compares the forms a dictionary's records make with those of Hunspell, in both directions.
// ReadDictionaryRecords parses the lines, DictionaryForms expands the records into a set, and
// MeasureForms takes that set as its reference. MeasureForms puts both measurements into one index
// range for ForEachWithSpeller: the lower indexes expand entries, the rest check dictionary forms.
// A callback writes only its own slot or the atomic counter, and the results are merged after the
// run.
std::optional<std::vector<WordRecord>> ReadDictionaryRecords(const std::string& directory, std::size_t& unreadable) {
  if (!platform::IsDirectory(directory)) return std::nullopt;
  std::vector<WordRecord> records;
  unreadable = 0;
  for (const std::string& name : platform::ListOrdinaryFiles(directory)) {
    platform::TextFileReader file;
    if (!file.Open(directory + "/" + name)) return std::nullopt;
    std::string line;
    while (file.ReadLine(line)) {
      WordRecord record;
      platform::LineToCp852(line);
      if (ParseWordRecord(line, record))
        records.push_back(std::move(record));
      else
        ++unreadable;
    }
  }
  return records;
}

std::unordered_set<std::string> DictionaryForms(const std::vector<WordRecord>& records,
                                                const grammar::GrammarBlock& tables) {
  std::unordered_set<std::string> forms;
  forms.reserve(records.size() * 3);
  for (const WordRecord& record : records)
    for (std::string& form : RecordForms(tables, record)) forms.insert(std::move(form));
  return forms;
}

std::optional<FormFigures> MeasureForms(const std::string& affPath, const std::string& dicPath,
                                        const std::unordered_set<std::string>& dictionaryForms, std::size_t step) {
  const auto rules = AffixRules::Read(affPath);
  const auto dic = ReadDicEntries(dicPath);
  if (!rules || !dic) return std::nullopt;
  const SourceSelection selection = SelectEntries(*dic, *rules, false);
  // A step of 0 would divide by zero below, so it counts as 1.
  step = std::max<std::size_t>(step, 1);

  // Rounded up so that the last partial step gets a slot: 10 entries with step 3 give (10 + 2) / 3
  // = 4 slots, for the entries 0, 3, 6 and 9.
  std::vector<std::vector<std::string>> formsOf((selection.Entries.size() + step - 1) / step);
  std::vector<std::string> checked;
  std::size_t n = 0;
  for (const std::string& form : dictionaryForms)
    if (n++ % step == 0) checked.push_back(form);
  // Sorted, so that a sample is the same from run to run.
  if (step > 1) std::sort(checked.begin(), checked.end());
  std::atomic<std::size_t> accepted{0};
  // With 4 entry slots, index 3 expands entry 3 * step and index 4 checks the form checked[0].
  ForEachWithSpeller(affPath, dicPath, formsOf.size() + checked.size(), [&](std::size_t i, Speller& speller) {
    if (i < formsOf.size())
      formsOf[i] = ConfirmedForms(selection.Entries[i * step], *rules, selection.Forbidden, speller);
    else if (speller.Accepts(checked[i - formsOf.size()]))
      ++accepted;
  });

  std::unordered_set<std::string> hunspellForms;
  // Merged into a set, so a form that several entries share counts once.
  for (auto& forms : formsOf)
    for (std::string& form : forms) hunspellForms.insert(std::move(form));
  FormFigures figures;
  figures.HunspellForms = hunspellForms.size();
  figures.Made = static_cast<std::size_t>(std::count_if(hunspellForms.begin(), hunspellForms.end(),
                                                        [&](const std::string& f) { return dictionaryForms.count(f) > 0; }));
  figures.DictionaryForms = checked.size();
  figures.Accepted = accepted;
  return figures;
}

}  // namespace dictionary::importer

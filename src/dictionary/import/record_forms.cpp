// SPDX-License-Identifier: GPL-2.0-or-later
#include "dictionary/import/record_forms.hpp"

#include "grammar/written_form.hpp"
#include "search/form_matching.hpp"

namespace dictionary::importer {

std::vector<std::string> RecordForms(const grammar::GrammarBlock& tables, const WordRecord& record) {
  // Which forms a record makes, and in what order, is the search's rule:
  // every option on, so every form.
  const search::SearchOptions every;
  std::vector<std::string> forms;
  search::ForEachAllowedForm(every, record.Class, record.Pattern, [&](const search::AllowedForm& form) {
    forms.push_back(grammar::WrittenForm(record.Word, search::FormEnding(tables, form)));
  });
  return forms;
}

}  // namespace dictionary::importer

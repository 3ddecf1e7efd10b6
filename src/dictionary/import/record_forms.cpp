// SPDX-License-Identifier: GPL-2.0-or-later
#include "dictionary/import/record_forms.hpp"

#include "grammar/written_form.hpp"

namespace dictionary::importer {

namespace {

std::string_view Ending(const grammar::GrammarBlock& tables, const grammar::CellRef& cell) {
  return grammar::EndingCell(tables, cell.table, cell.row, cell.column);
}

}  // namespace

std::vector<std::string> RecordForms(const grammar::GrammarBlock& tables, const WordRecord& record) {
  std::vector<std::string> forms;
  grammar::CellRef cell{};
  switch (record.Class) {
    case Noun:
      for (int grammaticalCase = 1; grammaticalCase <= 7; ++grammaticalCase)
        for (bool plural : {false, true}) {
          grammar::NounCell(record.Pattern, grammaticalCase, plural, cell);
          forms.push_back(grammar::WrittenForm(record.Word, Ending(tables, cell)));
        }
      break;
    case Adjective:
      // Per case the singular masculine, feminine, neuter, then the plural ones.
      for (int grammaticalCase = 1; grammaticalCase <= 7; ++grammaticalCase)
        for (int column : {0, 2, 4, 1, 3, 5}) {
          grammar::AdjectiveCell(record.Pattern, grammaticalCase, column, cell);
          forms.push_back(grammar::WrittenForm(record.Word, Ending(tables, cell)));
        }
      break;
    case Verb:
      for (bool plural : {false, true})
        for (int gender = 0; gender < 3; ++gender)
          forms.push_back(grammar::WrittenForm(record.Word, Ending(tables, grammar::VerbCell(gender, plural))));
      break;
    case Uninflected:
      forms.push_back(record.Word);
      break;
    default:
      break;
  }
  return forms;
}

}  // namespace dictionary::importer

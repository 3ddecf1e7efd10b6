// SPDX-License-Identifier: GPL-2.0-or-later
// rymbar-dictionary-figures: how well a "SLOVA" directory makes the forms
// of the Hunspell dictionary it was made from, and what it holds.

#include <algorithm>
#include <array>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/common_words.hpp"
#include "dictionary/import/dictionary_figures.hpp"
#include "dictionary/import/record_forms.hpp"
#include "platform/cp852.hpp"
#include "platform/files.hpp"
#include "platform/installation.hpp"
#include "platform/option_table.hpp"

namespace {

// Reports on a dictionary directory from the command line, in one of two modes. Both first load
// the ending tables and then the records, because each needs the forms that the records make. With
// --ranks it looks those forms up in the list of common words, prints one line per listed record
// and ends. Otherwise it measures the forms against Hunspell and prints the shares, the tallies
// per class and the size on disk. An input that cannot be read ends the run with this exit code
// and a message on the error stream.
constexpr int kExitBadInput = 2;

// The default paths are macros joined to the neighbouring literals, so each must expand to a
// string literal. FiguresCommand starts from the same macros, which keeps the text and the
// behaviour in step.
void PrintUsage(std::ostream& out) {
  out << "Usage: rymbar-dictionary-figures [--dic FILE] [--aff FILE] [--tables FILE] [--slova DIR]\n"
         "       rymbar-dictionary-figures --ranks [--common FILE] [--tables FILE] [--slova DIR]\n"
         "\n"
         "Prints the coverage (share of the Hunspell dictionary's distinct forms, proper\n"
         "names left out, that the records of DIR make), the precision (share of their\n"
         "distinct forms that Hunspell accepts), the records per class and the size of DIR.\n"
         "With --ranks, prints word,class,pattern TAB rank (UTF-8) for every record of DIR\n"
         "that has a form in the list of common words: the rank of its most common form.\n"
         "\n"
         "  --dic FILE     Hunspell word list (default " RYMBAR_DEFAULT_DIC ")\n"
         "  --aff FILE     Hunspell affix file (default " RYMBAR_DEFAULT_AFF ")\n"
         "  --tables FILE  ending tables, a verse.cfg (default " RYMBAR_DEFAULT_TABLES ")\n"
         "  --slova DIR    the dictionary directory (default " RYMBAR_DEFAULT_SLOVA ")\n"
         "  --common FILE  the list of common words (default " RYMBAR_DEFAULT_COMMON ")\n"
         "  --help, --version  print this text or the version and the licence\n";
}

// Takes a share from 0 to 1: 0.98765 gives "98.77 %".
std::string Percent(double share) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f %%", share * 100);
  return text;
}

struct FiguresCommand {
  std::string Dic = RYMBAR_DEFAULT_DIC, Aff = RYMBAR_DEFAULT_AFF, Tables = RYMBAR_DEFAULT_TABLES,
              Slova = RYMBAR_DEFAULT_SLOVA, Common = RYMBAR_DEFAULT_COMMON;
  bool Ranks = false;
};

// Each handler stores its value in the command and returns true: the comma expression drops the
// result of the assignment, and for --ranks the assigned true is itself the result. A later
// occurrence of an option would overwrite an earlier one's value.
constexpr platform::OptionRow<FiguresCommand> kOptions[] = {
    {"--dic", true, [](FiguresCommand& c, const std::string& v, std::string&) { return c.Dic = v, true; }},
    {"--aff", true, [](FiguresCommand& c, const std::string& v, std::string&) { return c.Aff = v, true; }},
    {"--tables", true, [](FiguresCommand& c, const std::string& v, std::string&) { return c.Tables = v, true; }},
    {"--slova", true, [](FiguresCommand& c, const std::string& v, std::string&) { return c.Slova = v, true; }},
    {"--common", true, [](FiguresCommand& c, const std::string& v, std::string&) { return c.Common = v, true; }},
    {"--ranks", false, [](FiguresCommand& c, const std::string&, std::string&) { return c.Ranks = true; }},
};

}  // namespace

int main(int argc, char** argv) {
  FiguresCommand command;
  std::string error;
  switch (platform::ParseOptionLine<FiguresCommand>(std::vector<std::string>(argv + 1, argv + argc), kOptions,
                                                    command, error)) {
    case platform::ParsedLine::Help:
      PrintUsage(std::cout);
      return 0;
    case platform::ParsedLine::Version:
      std::cout << platform::VersionText("rymbar-dictionary-figures") << std::flush;
      // The flush above comes first, so that a failed write shows in the stream's state and
      // becomes an exit code other than 0.
      return std::cout ? 0 : kExitBadInput;
    case platform::ParsedLine::Error:
      std::cerr << "rymbar-dictionary-figures: " << platform::Utf8ToScreenUtf8(error) << "\n";
      return kExitBadInput;
    case platform::ParsedLine::Run:
      break;
  }
  // These are references into command, which lives until main returns.
  const std::string &dic = command.Dic, &aff = command.Aff, &tablesPath = command.Tables, &slova = command.Slova,
                    &commonPath = command.Common;
  const bool ranks = command.Ranks;
  using namespace dictionary;
  using namespace dictionary::importer;
  grammar::GrammarBlock tables{};
  if (!grammar::ReadTables(tablesPath, tables)) {
    std::cerr << "rymbar-dictionary-figures: the ending tables " << tablesPath << " are not a readable file of 2220 bytes\n";
    return kExitBadInput;
  }
  std::size_t unreadable = 0;
  const auto records = ReadDictionaryRecords(slova, unreadable);
  if (!records) {
    std::cerr << "rymbar-dictionary-figures: cannot read the dictionary " << slova << "\n";
    return kExitBadInput;
  }
  // This mode returns before the Hunspell files are opened, so --dic and --aff have no effect on
  // it.
  if (ranks) {
    CommonWords common;
    if (!CommonWords::Load(commonPath, common)) {
      std::cerr << "rymbar-dictionary-figures: cannot read the list of common words " << commonPath << "\n";
      return kExitBadInput;
    }
    for (const WordRecord& record : *records) {
      // Starts one past the last line, the rank of a word that is not listed, so only a listed
      // form can lower it. With a list of 1000 lines, forms ranked 1001, 40 and 700 give 40; a
      // record whose forms all give 1001 is not printed.
      std::uint32_t best = common.Unlisted();
      for (const std::string& form : RecordForms(tables, record)) best = std::min(best, common.Rank(form));
      if (best < common.Unlisted())
        std::cout << platform::Cp852ToUtf8(FormatWordRecord(record.Word, record.Class, record.Pattern)) << '\t' << best
                  << '\n';
    }
    return 0;
  }
  const auto forms = DictionaryForms(*records, tables);
  // Step 1 measures every selected entry and every dictionary form, not a sample.
  const auto figures = MeasureForms(aff, dic, forms, 1);
  if (!figures) {
    std::cerr << "rymbar-dictionary-figures: cannot read the Hunspell dictionary " << dic << " / " << aff << "\n";
    return kExitBadInput;
  }
  std::array<std::size_t, 5> perClass{};
  // A class above Uninflected is counted in slot 0, so that an odd record cannot index past the
  // array.
  for (const WordRecord& record : *records) ++perClass[record.Class <= Uninflected ? record.Class : 0];
  std::uint64_t bytes = 0;
  const auto files = platform::ListOrdinaryFiles(slova);
  // A file whose size cannot be told adds no bytes but still counts in the number of files.
  for (const std::string& name : files) bytes += platform::FileSize(slova + "/" + name).value_or(0);

  // The counts stand beside each share because a share alone does not tell an empty set from one
  // without matches: both print 0.00 %.
  std::cout << "coverage:     " << Percent(figures->Coverage()) << " (" << figures->Made << " of "
            << figures->HunspellForms << " Hunspell forms)\n"
            << "precision:    " << Percent(figures->Precision()) << " (" << figures->Accepted << " of "
            << figures->DictionaryForms << " dictionary forms)\n"
            << "records:      " << records->size() << "\n"
            << "  1 nouns:       " << perClass[Noun] << "\n"
            << "  2 verbs:       " << perClass[Verb] << "\n"
            << "  3 adjectives:  " << perClass[Adjective] << "\n"
            << "  4 uninflected: " << perClass[Uninflected] << "\n"
            << "  other:         " << perClass[ClassNone] << "\n"
            << "unreadable lines: " << unreadable << "\n"
            << "size:         " << bytes << " bytes in " << files.size() << " files\n";
  return 0;
}

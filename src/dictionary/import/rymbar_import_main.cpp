// SPDX-License-Identifier: GPL-2.0-or-later
// rymbar-import: makes the dictionary directory "SLOVA" from a Hunspell
// dictionary and the ending tables.

#include <charconv>
#include <csignal>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/import/dictionary_import.hpp"
#include "dictionary/common_words.hpp"
#include "grammar/grammar_tables.hpp"
#include "platform/cp852.hpp"
#include "platform/data_directory.hpp"
#include "platform/installation.hpp"

namespace {

constexpr int kExitWriteFailed = 1;
constexpr int kExitBadInput = 2;

// The shipped tables and list of common words: an installed copy's, or
// the source tree's for a program run from its build tree.
std::string DefaultDataFile(const char* name, const char* inSourceTree) {
  const std::optional<std::string> installed = platform::InstalledDataDirectoryOfHelper();
  return installed ? *installed + "/" + name : inSourceTree;
}
std::string DefaultTables() { return DefaultDataFile(grammar::kTablesFile, RYMBAR_DEFAULT_TABLES); }
std::string DefaultCommonWords() { return DefaultDataFile(dictionary::kCommonWordsFile, RYMBAR_DEFAULT_COMMON); }

void PrintUsage(std::ostream& out) {
  out << "Usage: rymbar-import [--dic FILE] [--aff FILE] [--tables FILE] [--output DIR] [--include-names]\n"
         "                    [--max-wrong PERCENT] [--min-forms N] [--common FILE] [--common-top N]\n"
         "\n"
         "Makes DIR/SLOVA, the dictionary of Rymbar, from a Hunspell dictionary: every\n"
         "word is expanded by its affix rules into the forms that Hunspell accepts, and\n"
         "these are stored as few records as can make them: stems with a word class and\n"
         "pattern whose forms, built with the ending tables, are the word's, and the\n"
         "rest uninflected. The records of common words go first, into SLOVA/0-časté.txt,\n"
         "by rank. Beside it, DIR/word-facts.bin tells the word and part of speech of\n"
         "every record. An existing DIR/SLOVA is replaced whole.\n"
         "\n"
         "  --dic FILE       Hunspell word list (default " RYMBAR_DEFAULT_DIC ")\n"
         "  --aff FILE       Hunspell affix file (default " RYMBAR_DEFAULT_AFF ")\n"
         "  --tables FILE    ending tables, a verse.cfg (default "
      << DefaultTables()
      << ")\n"
         "  --output DIR     where SLOVA is made (default: the current directory)\n"
         "  --include-names  keep proper names and entries that are not a single word\n"
         "  --max-wrong PERCENT  share of an inflected record's forms that may be wrong\n"
         "                   (default 25)\n"
         "  --min-forms N    forms of a word an inflected record must make (default 3)\n"
         "  --common FILE    list of common words, the most common first\n"
         "                   (default "
      << DefaultCommonWords()
      << "; an empty FILE: none)\n"
         "  --common-top N   how many of its first words make a record common\n"
         "                   (default "
      << RYMBAR_DEFAULT_COMMON_TOP
      << "; 0: all)\n"
         "  --help           show this text\n"
         "  --version        show the version and the licence\n"
         "\n"
         "Exit status: 0 done, 1 SLOVA could not be written, 2 bad arguments or input\n"
         "(also a word list that gives no records, or records for fewer than half its\n"
         "words); SLOVA stays as it was unless the status is 0.\n";
}

// One line on standard error. A reason may hold the user's arguments and
// paths, whose control characters show as pictures.
void Say(std::string_view reason) { std::cerr << "rymbar-import: " << platform::Utf8ToScreenUtf8(reason) << "\n"; }

}  // namespace

int main(int argc, char** argv) {
  dictionary::importer::ImportOptions options{RYMBAR_DEFAULT_DIC, RYMBAR_DEFAULT_AFF, DefaultTables(), ".", false, {},
                                                DefaultCommonWords(), RYMBAR_DEFAULT_COMMON_TOP};
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::string* value = arg == "--dic"      ? &options.DicPath
                         : arg == "--aff"    ? &options.AffPath
                         : arg == "--tables" ? &options.TablesPath
                         : arg == "--output" ? &options.OutputDirectory
                         : arg == "--common" ? &options.CommonWordsPath
                                             : nullptr;
    if (arg == "--help" || arg == "--version") {
      if (arg == "--help") PrintUsage(std::cout);
      else std::cout << platform::VersionText("rymbar-import");
      std::cout.flush();
      if (std::cout) return 0;
      Say("cannot write the output");
      return kExitBadInput;
    } else if (arg == "--include-names") {
      options.IncludeNames = true;
    } else if ((arg == "--max-wrong" || arg == "--min-forms" || arg == "--common-top") && i + 1 < argc) {
      const std::string_view text = argv[++i];
      const unsigned least = arg == "--min-forms" ? 1 : 0, most = arg == "--common-top" ? 10000000 : 100;
      unsigned number = 0;
      const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
      if (failure != std::errc() || end != text.data() + text.size() || number < least || number > most) {
        Say(std::string(arg) + " needs a number from " + std::to_string(least) + " to " + std::to_string(most) +
            ", not " + std::string(text));
        return kExitBadInput;
      }
      if (arg == "--max-wrong")
        options.Rates.MaxWrongPercent = static_cast<int>(number);
      else if (arg == "--min-forms")
        options.Rates.MinForms = number;
      else
        options.CommonWordsTop = number;
    } else if (value && i + 1 < argc) {
      *value = argv[++i];
    } else {
      Say((value ? "missing value for " : "unknown argument ") + std::string(arg));
      PrintUsage(std::cerr);
      return kExitBadInput;
    }
  }

  // A write past the file-size limit fails and is reported, and the old
  // SLOVA stays, instead of the signal ending the run half-way.
  std::signal(SIGXFSZ, SIG_IGN);
  dictionary::importer::ImportSummary summary;
  std::string error;
  switch (dictionary::importer::ImportDictionary(options, summary, std::cerr, error)) {
    case dictionary::importer::ImportResult::BadInput:
      Say(error);
      return kExitBadInput;
    case dictionary::importer::ImportResult::WriteFailed:
      Say(error);
      return kExitWriteFailed;
    case dictionary::importer::ImportResult::Done:
      break;
  }
  if (!error.empty()) Say(error);
  dictionary::importer::PrintSummary(summary, std::cout);
  return 0;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// rymbar-import: makes the dictionary directory "SLOVA" from a Hunspell
// dictionary and the ending tables.

#include <charconv>
#include <csignal>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/import/dictionary_import.hpp"
#include "dictionary/common_words.hpp"
#include "grammar/grammar_tables.hpp"
#include "platform/cp852.hpp"
#include "platform/data_directory.hpp"
#include "platform/installation.hpp"
#include "platform/option_table.hpp"

namespace {

// Runs the dictionary import from the command line and turns its outcome into an exit status. The
// options start out with their defaults, the setters in the option table write the user's values
// over them, and the import begins only when the parser answers Run. The reason for a failure
// travels in one string, filled by the setters, the parser or the importer, and main prints it on
// standard error. The summary of a finished import goes to standard output.
constexpr int kExitWriteFailed = 1;
constexpr int kExitBadInput = 2;

// The shipped tables and list of common words: an installed copy's, or
// the source tree's for a program run from its build tree.
std::string DefaultDataFile(const char* name, const char* inSourceTree) {
  // The name is joined to the installed directory, while inSourceTree is already a complete path
  // and is returned as it is. Whether the file exists is not checked here.
  const std::optional<std::string> installed = platform::InstalledDataDirectoryOfHelper();
  return installed ? *installed + "/" + name : inSourceTree;
}
std::string DefaultTables() { return DefaultDataFile(grammar::kTablesFile, RYMBAR_DEFAULT_TABLES); }
std::string DefaultCommonWords() { return DefaultDataFile(dictionary::kCommonWordsFile, RYMBAR_DEFAULT_COMMON); }

void PrintUsage(std::ostream& out) {
  // The --dic and --aff defaults are pasted between string literals, so their macros must be
  // string literals too. The tables and the common words are located at run time and have to be
  // streamed.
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

using ImportOptions = dictionary::importer::ImportOptions;

// A whole number from least to most.
template <class Number>
bool SetNumber(Number& number, std::string_view option, const std::string& text, unsigned least, unsigned most,
               std::string& error) {
  // An unsigned from_chars takes digits only: "-1", "+5", " 5" and an empty text all fail at the
  // first character.
  unsigned value = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end test refuses trailing text: "25%" parses as 25 but stops before the "%". A number too
  // big for unsigned is reported in failure, not wrapped.
  if (failure != std::errc() || end != text.data() + text.size() || value < least || value > most) {
    error = std::string(option) + " needs a number from " + std::to_string(least) + " to " + std::to_string(most) +
            ", not " + text;
    return false;
  }
  // The range is tested before the cast, so a caller must pass a most that fits Number. On a
  // refusal number keeps its old value.
  number = static_cast<Number>(value);
  return true;
}

// Each row holds the option's name, whether it takes a value, and a setter that returns false
// after filling the error text. The path setters use the comma operator to assign and then return
// true; paths are not examined here.
constexpr platform::OptionRow<ImportOptions> kOptions[] = {
    {"--dic", true, [](ImportOptions& o, const std::string& v, std::string&) { return o.DicPath = v, true; }},
    {"--aff", true, [](ImportOptions& o, const std::string& v, std::string&) { return o.AffPath = v, true; }},
    {"--tables", true, [](ImportOptions& o, const std::string& v, std::string&) { return o.TablesPath = v, true; }},
    {"--output", true,
     [](ImportOptions& o, const std::string& v, std::string&) { return o.OutputDirectory = v, true; }},
    {"--common", true,
     [](ImportOptions& o, const std::string& v, std::string&) { return o.CommonWordsPath = v, true; }},
    {"--include-names", false, [](ImportOptions& o, const std::string&, std::string&) { return o.IncludeNames = true; }},
    {"--max-wrong", true,
     [](ImportOptions& o, const std::string& v, std::string& e) {
       return SetNumber(o.Rates.MaxWrongPercent, "--max-wrong", v, 0, 100, e);
     }},
    {"--min-forms", true,
     [](ImportOptions& o, const std::string& v, std::string& e) {
       // Unlike the other two numbers, this one may not be 0: "--min-forms 0" is refused with the
       // range 1 to 100.
       return SetNumber(o.Rates.MinForms, "--min-forms", v, 1, 100, e);
     }},
    {"--common-top", true,
     [](ImportOptions& o, const std::string& v, std::string& e) {
       return SetNumber(o.CommonWordsTop, "--common-top", v, 0, 10000000, e);
     }},
};

}  // namespace

int main(int argc, char** argv) {
  // These values are positional, so their order must follow the fields of ImportOptions. The empty
  // braces leave the rates at their own defaults.
  ImportOptions options{RYMBAR_DEFAULT_DIC, RYMBAR_DEFAULT_AFF, DefaultTables(), ".", false, {},
                        DefaultCommonWords(), RYMBAR_DEFAULT_COMMON_TOP};
  std::string error;
  // The program's own name, argv[0], is left out, so the parser sees arguments only.
  const platform::ParsedLine parsed = platform::ParseOptionLine<ImportOptions>(
      std::vector<std::string>(argv + 1, argv + argc), kOptions, options, error);
  switch (parsed) {
    case platform::ParsedLine::Help:
    case platform::ParsedLine::Version:
      if (parsed == platform::ParsedLine::Help) PrintUsage(std::cout);
      else std::cout << platform::VersionText("rymbar-import");
      // Output is buffered, so a full disk or a closed pipe may show only at the flush; testing
      // the stream before it could report success for text that was never written.
      std::cout.flush();
      if (std::cout) return 0;
      Say("cannot write the output");
      // Status 1 is kept for a SLOVA that could not be written, so a failed help or version text
      // gives 2.
      return kExitBadInput;
    case platform::ParsedLine::Error:
      Say(error);
      return kExitBadInput;
    case platform::ParsedLine::Run:
      break;
  }

  // A write past the file-size limit fails and is reported, and the old
  // SLOVA stays, instead of the signal ending the run half-way.
  std::signal(SIGXFSZ, SIG_IGN);
  dictionary::importer::ImportSummary summary;
  // The importer gets standard error as a stream of its own besides the error string, so standard
  // output carries nothing but the summary, if the import gets that far.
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
  // The string can be filled even when the import is done. It is then shown as a remark, and the
  // status stays 0.
  if (!error.empty()) Say(error);
  dictionary::importer::PrintSummary(summary, std::cout);
  return 0;
}

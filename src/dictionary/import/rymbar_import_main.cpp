// rymbar-import: makes the dictionary directory "SLOVA" from a Hunspell
// dictionary and the ending tables.

#include <iostream>
#include <string>
#include <string_view>

#include "dictionary/import/dictionary_import.hpp"

namespace {

constexpr int kExitWriteFailed = 1;
constexpr int kExitBadInput = 2;

void PrintUsage(std::ostream& out) {
  out << "Usage: rymbar-import [--dic FILE] [--aff FILE] [--tables FILE] [--output DIR] [--include-names]\n"
         "\n"
         "Makes DIR/SLOVA, the dictionary of Rymbar, from a Hunspell dictionary: every\n"
         "word is stored as a stem with the word class and pattern whose forms, built\n"
         "with the ending tables, the Hunspell dictionary accepts; a word that fits no\n"
         "pattern is stored uninflected. An existing DIR/SLOVA is replaced whole.\n"
         "\n"
         "  --dic FILE       Hunspell word list (default " RYMBAR_DEFAULT_DIC ")\n"
         "  --aff FILE       Hunspell affix file (default " RYMBAR_DEFAULT_AFF ")\n"
         "  --tables FILE    ending tables, a verse.cfg (default " RYMBAR_DEFAULT_TABLES ")\n"
         "  --output DIR     where SLOVA is made (default: the current directory)\n"
         "  --include-names  keep proper names and entries that are not a single word\n"
         "  --help           show this text\n"
         "\n"
         "Exit status: 0 done, 1 SLOVA could not be written, 2 bad arguments or input.\n";
}

}  // namespace

int main(int argc, char** argv) {
  dictionary::importer::ImportOptions options{RYMBAR_DEFAULT_DIC, RYMBAR_DEFAULT_AFF, RYMBAR_DEFAULT_TABLES, "."};
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::string* value = arg == "--dic"      ? &options.DicPath
                         : arg == "--aff"    ? &options.AffPath
                         : arg == "--tables" ? &options.TablesPath
                         : arg == "--output" ? &options.OutputDirectory
                                             : nullptr;
    if (arg == "--help") {
      PrintUsage(std::cout);
      return 0;
    } else if (arg == "--include-names") {
      options.IncludeNames = true;
    } else if (value && i + 1 < argc) {
      *value = argv[++i];
    } else {
      std::cerr << "rymbar-import: " << (value ? "missing value for " : "unknown argument ") << arg << "\n";
      PrintUsage(std::cerr);
      return kExitBadInput;
    }
  }

  dictionary::importer::ImportSummary summary;
  std::string error;
  switch (dictionary::importer::ImportDictionary(options, summary, std::cerr, error)) {
    case dictionary::importer::ImportResult::BadInput:
      std::cerr << "rymbar-import: " << error << "\n";
      return kExitBadInput;
    case dictionary::importer::ImportResult::WriteFailed:
      std::cerr << "rymbar-import: " << error << "\n";
      return kExitWriteFailed;
    case dictionary::importer::ImportResult::Done:
      break;
  }
  if (!error.empty()) std::cerr << "rymbar-import: " << error << "\n";
  dictionary::importer::PrintSummary(summary, std::cout);
  return 0;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// rymbar-find: the rhyme search from a shell. Prints the result page as
// the viewer would hold it, one page line per output line, or every
// rhyming form as words, TSV or JSON; changes no file.

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dictionary/common_words.hpp"
#include "dictionary/word_record.hpp"
#include "find/czech_collation.hpp"
#include "find/form_sink.hpp"
#include "find/hit_formats.hpp"
#include "find/hit_selection.hpp"
#include "grammar/grammar_tables.hpp"
#include "pages/text_page.hpp"
#include "platform/cp852.hpp"
#include "platform/data_directory.hpp"
#include "platform/files.hpp"
#include "platform/installation.hpp"
#include "search/dictionary_scan.hpp"
#include "search/page_output.hpp"
#include "search/search_state.hpp"

namespace {

constexpr char kUsage[] =
    "usage: rymbar-find [--dir DIR] [--letters N] [--off NAME[,NAME...]] [--sound]\n"
    "                   [--all | --format F [--sort ORDER] [--limit N]\n"
    "                   [--syllables N|M-N]] [--] WORD\n"
    "       rymbar-find [--dir DIR] [--off NAME[,NAME...]] --dump-keys\n"
    "  --dir DIR      directory holding SLOVA, verse.cfg and common-words.txt\n"
    "                 (default: the current one when it holds SLOVA, else the\n"
    "                 user's data directory)\n"
    "  --letters N    how many final letters must agree, 1-30 (default 1)\n"
    "  --off NAMES    options to turn off: nouns adjectives verbs masculine feminine\n"
    "                 neuter singular plural case1..case7 adj0..adj3 noun0..noun13\n"
    "                 changeendings uninflected\n"
    "  --all          every entry, not only the first 100 lines of the page\n"
    "  --sound        compare how the endings sound: i = y, ch one letter, final and\n"
    "                 assimilated devoicing (led = let), doubled consonants one\n"
    "  --format F     page (default): the result page; words: each rhyming form once,\n"
    "                 one a line; tsv: a header, then a line per rhyming form\n"
    "                 with form, word, class, pattern, file, label, matched,\n"
    "                 syllables, rank;\n"
    "                 json: an array of objects with the same fields. words, tsv and\n"
    "                 json list every rhyming form of the whole dictionary\n"
    "  --sort ORDER   search (default): as found; quality: the longest agreeing\n"
    "                 ending, then the more common form, then alphabetical;\n"
    "                 common: the more common form first; alpha: Czech\n"
    "                 alphabetical order\n"
    "  --limit N      only the first N forms after sorting\n"
    "  --syllables S  only forms of S syllables, or of M to N for S = M-N\n"
    "                 (--sort, --limit and --syllables take words, tsv or json)\n"
    "  --dump-keys    the rhyme key of every form the options allow, one a line\n"
    "  --             ends the options: the WORD follows, even one beginning with -\n"
    "  WORD           the word to rhyme with, at most 36 characters\n"
    "  --help, --version  print this text or the version and exit\n";

struct Request {
  std::optional<std::string> directory;
  search::SearchState state;
  bool all = false;
  bool dumpKeys = false;
  find::HitFormat format = find::HitFormat::Page;
  find::HitSelection selection;
  bool selected = false;  // --sort, --limit or --syllables given
};

enum class Parsed { Search, Help, Version, Error };

std::vector<std::pair<std::string, int>> OptionNames() {
  using Options = search::SearchOptions;
  std::vector<std::pair<std::string, int>> names = {
      {"nouns", Options::kNouns},         {"adjectives", Options::kAdjectives},
      {"verbs", Options::kVerbs},         {"masculine", Options::kMasculine},
      {"feminine", Options::kFeminine},   {"neuter", Options::kNeuter},
      {"singular", Options::kSingular},   {"plural", Options::kPlural},
      {"changeendings", Options::kChangeEndings}, {"uninflected", Options::kUninflectedWords},
  };
  for (int k = 1; k <= 7; ++k) names.emplace_back("case" + std::to_string(k), Options::kCases + k - 1);
  for (int k = 0; k <= 3; ++k) names.emplace_back("adj" + std::to_string(k), Options::kAdjectivePatterns + k);
  for (int k = 0; k <= 13; ++k) names.emplace_back("noun" + std::to_string(k), Options::kNounPatterns + k);
  return names;
}

// Each name turns off exactly its own flag; the dialog's group rules do not apply.
bool TurnOff(search::SearchOptions& options, std::string_view list, std::string& error) {
  static const auto names = OptionNames();
  for (;;) {
    const auto comma = list.find(',');
    const std::string_view name = list.substr(0, comma);
    auto found = std::find_if(names.begin(), names.end(),
                              [&](const auto& entry) { return entry.first == name; });
    if (found == names.end()) {
      error = "unknown option name '" + std::string(name) + "' for --off";
      return false;
    }
    options.Flag(found->second) = false;
    if (comma == std::string_view::npos) return true;
    list.remove_prefix(comma + 1);
  }
}

bool ParseLetterCount(const std::string& text, std::uint8_t& letterCount, std::string& error) {
  const bool digits = !text.empty() && text.size() <= 2 &&
                      text.find_first_not_of("0123456789") == std::string::npos;
  const int value = digits ? std::stoi(text) : 0;
  if (value < 1 || value > search::kMaxLetterCount) {
    error = "letter count '" + text + "' is not a number from 1 to 30";
    return false;
  }
  letterCount = static_cast<std::uint8_t>(value);
  return true;
}

bool ParseWord(const std::string& utf8, std::string& word, std::string& error) {
  std::optional<std::string> converted = platform::Utf8ToCp852(utf8);
  if (utf8.empty()) error = "WORD is empty";
  else if (!converted) error = "WORD holds a character that code page 852 lacks";
  else if (converted->size() > search::kMaxTypedWord) error = "WORD is longer than 36 characters";
  else word = std::move(*converted);
  return error.empty();
}

bool ParseFormat(Request& request, const std::string& text, std::string& error) {
  const auto format = find::ParseHitFormat(text);
  if (!format) error = "unknown format '" + text + "' for --format: page, words, tsv or json";
  else request.format = *format;
  return format.has_value();
}

bool ParseOrder(Request& request, const std::string& text, std::string& error) {
  const auto order = find::ParseHitOrder(text);
  if (!order) error = "unknown order '" + text + "' for --sort: search, quality, common or alpha";
  else request.selection.Order = *order;
  return request.selected = order.has_value();
}

bool ParseLimit(Request& request, const std::string& text, std::string& error) {
  const auto limit = find::ParseLimit(text);
  if (!limit) error = "limit '" + text + "' is not a positive number";
  else request.selection.Limit = *limit;
  return request.selected = limit.has_value();
}

bool ParseSyllables(Request& request, const std::string& text, std::string& error) {
  const auto range = find::ParseSyllableRange(text);
  if (!range) error = "syllable count '" + text + "' is not a number from 1 to 99 nor a range M-N of them";
  else request.selection.Syllables = *range;
  return request.selected = range.has_value();
}

// The options after their names: a new option is one more row.
struct OptionRow {
  std::string_view name;
  bool takesValue;
  bool (*apply)(Request& request, const std::string& value, std::string& error);
};

constexpr OptionRow kOptions[] = {
    {"--dir", true, [](Request& r, const std::string& v, std::string&) { r.directory = v; return true; }},
    {"--letters", true,
     [](Request& r, const std::string& v, std::string& e) { return ParseLetterCount(v, r.state.LetterCount, e); }},
    {"--off", true,
     [](Request& r, const std::string& v, std::string& e) { return TurnOff(r.state.Options, v, e); }},
    {"--all", false, [](Request& r, const std::string&, std::string&) { return r.all = true; }},
    {"--dump-keys", false, [](Request& r, const std::string&, std::string&) { return r.dumpKeys = true; }},
    {"--sound", false, [](Request& r, const std::string&, std::string&) { return r.state.SoundKeys = true; }},
    {"--format", true, ParseFormat},
    {"--sort", true, ParseOrder},
    {"--limit", true, ParseLimit},
    {"--syllables", true, ParseSyllables},
};

Parsed ParseArguments(const std::vector<std::string>& args, Request& request, std::string& error) {
  bool haveWord = false;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--" && !optionsEnded) {
      optionsEnded = true;
      continue;
    }
    // After "--" every argument is the word, even one that starts with "-".
    const bool isOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
    bool ok = true;
    if (!isOption) {
      if (haveWord) {
        error = "more than one WORD: '" + arg + "'";
        ok = false;
      } else {
        ok = ParseWord(arg, request.state.TypedWord, error);
        haveWord = true;
      }
    } else if (arg == "--help") {
      return Parsed::Help;
    } else if (arg == "--version") {
      return Parsed::Version;
    } else if (const auto option = std::find_if(std::begin(kOptions), std::end(kOptions),
                                                [&](const OptionRow& row) { return row.name == arg; });
               option != std::end(kOptions)) {
      if (option->takesValue && i + 1 == args.size()) {
        error = "option " + arg + " needs a value";
        return Parsed::Error;
      }
      ok = option->apply(request, option->takesValue ? args[++i] : std::string(), error);
    } else {
      error = "unknown option " + arg;
      ok = false;
    }
    if (!ok) return Parsed::Error;
  }
  if (request.dumpKeys && haveWord) {
    error = "--dump-keys takes no WORD";
    return Parsed::Error;
  }
  if (request.dumpKeys && (request.state.SoundKeys || request.selected || request.format != find::HitFormat::Page)) {
    error = "--dump-keys prints rhyme keys only: no --sound, --format, --sort, --limit or --syllables";
    return Parsed::Error;
  }
  if (request.selected && request.format == find::HitFormat::Page) {
    error = "--sort, --limit and --syllables need --format words, tsv or json";
    return Parsed::Error;
  }
  if (!haveWord && !request.dumpKeys) {
    error = "WORD is missing";
    return Parsed::Error;
  }
  return Parsed::Search;
}

// As at start-up, a missing table file or one of the wrong size leaves
// the tables empty; unlike start-up, the file is never rewritten.
void ReadGrammarTables() {
  std::optional<std::string> content = platform::ReadWholeFile("verse.cfg", grammar::kGrammarSize);
  if (content && content->size() == grammar::kGrammarSize)
    std::copy(content->begin(), content->end(), grammar::GrammarTables.begin());
}

// Every rhyming form of the dictionary, selected and written in its
// format; the exit code.
int RunForms(Request& request) {
  const find::CzechCollation collation;
  const bool alphabetical =
      request.selection.Order == find::HitOrder::Quality || request.selection.Order == find::HitOrder::Alpha;
  if (alphabetical && !collation.Ready()) {
    std::cerr << "rymbar-find: ICU has no Czech collation for --sort\n";
    return 2;
  }
  // Without the list every form ranks alike.
  dictionary::CommonWords commonWords;
  dictionary::CommonWords::Load(dictionary::kCommonWordsFile, commonWords);
  request.selection.Distinct = request.format == find::HitFormat::Words;
  std::ostream& out = std::cout;
  const std::unique_ptr<find::HitWriter> writer = find::MakeHitWriter(request.format, out);
  find::HitSelector selector(request.selection, *writer, collation);
  find::FormSink sink(selector, commonWords);
  search::ScanDictionary(request.state, sink);
  selector.Finish();
  out.flush();
  if (out) return 0;
  std::cerr << "rymbar-find: cannot write the output\n";
  return 2;
}

// What the command prints: the page, every entry, or the form keys.
void Run(Request& request, search::TextOutput& out) {
  search::SearchState& state = request.state;
  if (request.dumpKeys) {
    search::ScanFormKeys(state, [&](std::string_view key) {
      out.Put(key);
      out.EndLine();
    });
  } else if (request.all) {
    pages::ClearTextPage();
    search::StreamingPageSink page(out, state);
    find::SoundLettersSink sound(page);
    search::ScanDictionary(state, state.SoundKeys ? static_cast<search::HitSink&>(sound) : page);
  } else if (state.SoundKeys) {
    pages::ClearTextPage();
    search::PageSink page;
    find::SoundLettersSink sound(page);
    search::ScanDictionary(state, sound);
    search::WritePageLines(out, 0, state.ResultLine);
  } else {
    search::ScanDictionary(state);
    search::WritePageLines(out, 0, pages::PageLineCount);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Request request;
  std::string error;
  switch (ParseArguments(std::vector<std::string>(argv + 1, argv + argc), request, error)) {
    case Parsed::Help:
      std::cout << kUsage;
      return 0;
    case Parsed::Version:
      std::cout << "rymbar-find " << platform::kVersion << '\n';
      return 0;
    case Parsed::Error:
      std::cerr << "rymbar-find: " << error << '\n';
      return 2;
    case Parsed::Search:
      break;
  }
  if (!request.directory) request.directory = platform::SearchDirectory(dictionary::kDictionaryDirectory);
  std::error_code failed;
  std::filesystem::current_path(*request.directory, failed);
  if (failed) {
    std::cerr << "rymbar-find: cannot enter directory " << *request.directory << '\n';
    return 2;
  }
  ReadGrammarTables();
  if (request.format != find::HitFormat::Page) return RunForms(request);
  search::TextOutput out(stdout);
  Run(request, out);
  if (!out.Flush()) {
    std::cerr << "rymbar-find: cannot write the output\n";
    return 2;
  }
  return 0;
}

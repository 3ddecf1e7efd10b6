// rymbar-find: the rhyme search from a shell. Prints the result page as
// the viewer would hold it, one page line per output line, and changes
// no file.

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "grammar/grammar_tables.hpp"
#include "pages/text_page.hpp"
#include "platform/cp852.hpp"
#include "platform/files.hpp"
#include "search/dictionary_scan.hpp"
#include "search/search_state.hpp"

namespace {

// Runs one rhyme search from command-line arguments and prints the text page to standard output.
// The arguments are parsed into a Request first, and a parse failure ends the run before the
// working directory changes or a table is read. The process then enters the requested directory,
// because the table file is opened by a relative name. The grammar tables and the page are globals
// shared with the rest of the program, so the steps in main depend on their order.
constexpr char kUsage[] =
    "usage: rymbar-find [--dir DIR] [--letters N] [--off NAME[,NAME...]] [--] WORD\n"
    "  --dir DIR      directory holding SLOVA and verse.cfg (default: the current one)\n"
    "  --letters N    how many final letters must agree, 1-30 (default 1)\n"
    "  --off NAMES    options to turn off: nouns adjectives verbs masculine feminine\n"
    "                 neuter singular plural case1..case7 adj0..adj3 noun0..noun13\n"
    "                 changeendings uninflected\n"
    "  --             ends the options: what follows is the WORD, even if it begins with -\n"
    "  WORD           the word to rhyme with, at most 36 characters\n";

// The initial values stand for every option that is not given, so parsing only overwrites what the
// user names.
struct Request {
  std::string directory = ".";
  search::SearchState state;
};

// Help is kept apart from Error because it prints to standard output and exits with 0, while an
// error goes to standard error and exits with 2.
enum class Parsed { Search, Help, Error };

std::vector<std::pair<std::string, int>> OptionNames() {
  using Options = search::SearchOptions;
  std::vector<std::pair<std::string, int>> names = {
      {"nouns", Options::kNouns},         {"adjectives", Options::kAdjectives},
      {"verbs", Options::kVerbs},         {"masculine", Options::kMasculine},
      {"feminine", Options::kFeminine},   {"neuter", Options::kNeuter},
      {"singular", Options::kSingular},   {"plural", Options::kPlural},
      {"changeendings", Options::kChangeEndings}, {"uninflected", Options::kUninflectedWords},
  };
  // Cases count from 1 but their flags from offset 0, hence the - 1: case1 is kCases and case7 is
  // kCases + 6. The pattern names below count from 0 and need no shift.
  for (int k = 1; k <= 7; ++k) names.emplace_back("case" + std::to_string(k), Options::kCases + k - 1);
  for (int k = 0; k <= 3; ++k) names.emplace_back("adj" + std::to_string(k), Options::kAdjectivePatterns + k);
  for (int k = 0; k <= 13; ++k) names.emplace_back("noun" + std::to_string(k), Options::kNounPatterns + k);
  return names;
}

// Each name turns off exactly its own flag; the dialog's group rules do not apply.
bool TurnOff(search::SearchOptions& options, std::string_view list, std::string& error) {
  // Built on the first call and reused by each later --off.
  static const auto names = OptionNames();
  for (;;) {
    const auto comma = list.find(',');
    // Without a comma the length is npos, so substr takes the rest of the list. For "nouns,case3"
    // the comma is at 5: the first name is "nouns", and removing 6 characters leaves "case3". An
    // empty name, as after a trailing comma, matches no entry and is refused.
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
  // The limit of two characters also keeps std::stoi from throwing on a huge number. "07" passes
  // as 7; "+5", "100" and an empty text become 0 and fail the range test.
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

// The length is tested after conversion, when each character is one byte: 36 letters "č" take 72
// bytes in UTF-8 but 36 here, and pass. The result is read from error, so the caller must pass it
// in empty.
bool ParseWord(const std::string& utf8, std::string& word, std::string& error) {
  std::optional<std::string> converted = platform::Utf8ToCp852(utf8);
  if (utf8.empty()) error = "WORD is empty";
  else if (!converted) error = "WORD holds a character that code page 852 lacks";
  else if (converted->size() > search::kMaxTypedWord) error = "WORD is longer than 36 characters";
  else word = std::move(*converted);
  return error.empty();
}

// Options may stand before or after the word. A repeated --dir or --letters replaces the earlier
// value, while repeated --off lists add up. On Error or Help the request may be partly filled and
// must not be used.
Parsed ParseArguments(const std::vector<std::string>& args, Request& request, std::string& error) {
  bool haveWord = false;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Only the first "--" is a separator; a second one is taken as the word.
    if (arg == "--" && !optionsEnded) {
      optionsEnded = true;
      continue;
    }
    // After "--" every argument is the word, even one that starts with "-".
    const bool option = !optionsEnded && arg.size() > 1 && arg[0] == '-';
    const bool takesValue = option && (arg == "--dir" || arg == "--letters" || arg == "--off");
    // Checked before any branch below steps i to the value, so args[++i] stays in range. The value
    // is taken as it stands, even if it begins with "-".
    if (takesValue && i + 1 == args.size()) {
      error = "option " + arg + " needs a value";
      return Parsed::Error;
    }
    bool ok = true;
    if (!option) {
      if (haveWord) {
        error = "more than one WORD: '" + arg + "'";
        ok = false;
      } else {
        ok = ParseWord(arg, request.state.TypedWord, error);
        haveWord = true;
      }
    } else if (arg == "--help") return Parsed::Help;
    else if (arg == "--dir") request.directory = args[++i];
    else if (arg == "--letters") ok = ParseLetterCount(args[++i], request.state.LetterCount, error);
    else if (arg == "--off") ok = TurnOff(request.state.Options, args[++i], error);
    else {
      error = "unknown option " + arg;
      ok = false;
    }
    if (!ok) return Parsed::Error;
  }
  if (!haveWord) {
    error = "WORD is missing";
    return Parsed::Error;
  }
  return Parsed::Search;
}

// As at start-up, a missing table file or one of the wrong size leaves
// the tables empty; unlike start-up, the file is never rewritten.
void ReadGrammarTables() {
  std::optional<std::string> content = platform::ReadWholeFile("verse.cfg", grammar::kGrammarSize);
  // The exact size guarantees that the copy fills the whole block and never runs past its end.
  if (content && content->size() == grammar::kGrammarSize)
    std::copy(content->begin(), content->end(), grammar::GrammarTables.begin());
}

void PrintPage() {
  for (int line = 0; line < pages::PageLineCount; ++line) {
    std::string text;
    for (int column = 0; column < pages::kPageColumns; ++column) {
      const std::uint8_t ch = pages::PageChar(column, line);
      // An empty cell holds 0 and becomes a space, so the text after it keeps its column.
      text += ch == 0 ? ' ' : static_cast<char>(ch);
    }
    // On a blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line is
    // erased and an empty line is printed.
    text.erase(text.find_last_not_of(' ') + 1);
    // Dictionary words and file names may hold control bytes; they show
    // as on the text screen, never as terminal commands.
    std::cout << platform::Cp852ToScreenUtf8(text) << '\n';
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
    case Parsed::Error:
      std::cerr << "rymbar-find: " << error << '\n';
      return 2;
    case Parsed::Search:
      break;
  }
  std::error_code failed;
  // The overload with an error code reports a missing or unreadable directory without throwing.
  std::filesystem::current_path(request.directory, failed);
  if (failed) {
    std::cerr << "rymbar-find: cannot enter directory " << request.directory << '\n';
    return 2;
  }
  ReadGrammarTables();
  search::ScanDictionary(request.state);
  PrintPage();
  return 0;
}

// SPDX-License-Identifier: GPL-2.0-or-later
#include "find/find_command.hpp"

#include <algorithm>
#include <utility>

#include "grammar/grammar_tables.hpp"
#include "platform/cp852.hpp"

namespace find {

// Turns command-line arguments into one FindCommand, or into a one-line reason why not.
// ParseFindArguments walks the arguments once: a word goes through SetFindWord, an option through
// its row of kOptions, whose function writes straight into the command. CheckFindCommand runs
// last, since its rules join options that may come in either order. The "Given" flags record what
// was set explicitly, so OrderOf and LettersAuto can work out the defaults when asked, after the
// format is known. After an error the command may be partly filled.
const std::string_view kFindUsage =
    "usage: rymbar-find [--dir DIR] [--letters N|auto] [--off NAME[,NAME...]] [--sound]\n"
    "                   [--all | --format F [--sort ORDER] [--limit N]\n"
    "                   [--offset N] [--syllables N|M-N] [--common] [--family]\n"
    "                   [--forms]] [--] WORD\n"
    "       rymbar-find [--dir DIR] [--off NAME[,NAME...]] --dump-keys\n"
    "  --dir DIR      directory holding SLOVA, verse.cfg and common-words.txt\n"
    "                 (default: the current one when it holds SLOVA, else the\n"
    "                 user's data directory)\n"
    "  --letters N    how many final letters must agree, 1-30 (default 1 for the\n"
    "                 page); auto: the letters from the word's rhyme vowel, the\n"
    "                 next-to-last syllable's for a word that ends in a vowel,\n"
    "                 else the last one's (default of words, tsv and json)\n"
    "  --off NAMES    options to turn off: nouns adjectives verbs masculine feminine\n"
    "                 neuter singular plural case1..case7 adj0..adj3 noun0..noun13\n"
    "                 changeendings uninflected\n"
    "  --all          every entry, not only the first 100 lines of the page\n"
    "  --sound        compare how the endings sound: i = y, ch one letter, final and\n"
    "                 assimilated devoicing (led = let), doubled consonants one\n"
    "  --format F     page (default): the result page; words: each rhyming form once,\n"
    "                 one a line; tsv: a header, then a line per rhyming form\n"
    "                 with form, word, class, pattern, file, label, matched,\n"
    "                 syllables, rank, near, poets;\n"
    "                 json: an array of objects with the same fields. words, tsv and\n"
    "                 json list every rhyming form of the whole dictionary\n"
    "  --sort ORDER   rhyme (default): the rhymes a poet would use first, one line\n"
    "                 a word, by sound, by what poets rhymed, by syllables and\n"
    "                 commonness; search: as found; quality: the longest\n"
    "                 agreeing ending, then the more common form, then\n"
    "                 alphabetical; common: the more common form first; alpha:\n"
    "                 Czech alphabetical order\n"
    "  --limit N      only the first N lines after sorting\n"
    "  --offset N     leave out the first N lines after sorting (the next page)\n"
    "  --syllables S  only forms of S syllables, or of M to N for S = M-N\n"
    "  --common       only forms that the list of common words holds\n"
    "                 (--sort, --limit, --offset, --syllables and --common take\n"
    "                 words, tsv or json)\n"
    "  --family       with --sort rhyme: the word itself, its forms and its family\n"
    "                 (zazpívat for zpívat) at the end instead of left out\n"
    "  --forms        with --sort rhyme: every rhyming form of each word after its\n"
    "                 best one\n"
    "  --dump-keys    the rhyme key of every form the options allow, one a line\n"
    "  --             ends the options: the WORD follows, even one beginning with -\n"
    "  WORD           the word to rhyme with, at most 36 characters\n"
    "  --help, --version  print this text or the version and exit\n";

const std::vector<OffName>& OffNames() {
  // Built on the first call and kept until the program ends, so the returned reference and
  // pointers into the list stay valid.
  static const std::vector<OffName> names = [] {
    using Options = search::SearchOptions;
    std::vector<OffName> list = {
        {"nouns", Options::kNouns},         {"adjectives", Options::kAdjectives},
        {"verbs", Options::kVerbs},         {"masculine", Options::kMasculine},
        {"feminine", Options::kFeminine},   {"neuter", Options::kNeuter},
        {"singular", Options::kSingular},   {"plural", Options::kPlural},
        {"changeendings", Options::kChangeEndings}, {"uninflected", Options::kUninflectedWords},
    };
    // Cases are named from 1 but their flags run from kCases on: case1 is kCases + 0 and case7 is
    // kCases + 6. The pattern names below count from 0 and need no such shift.
    for (int k = 1; k <= 7; ++k) list.push_back({"case" + std::to_string(k), Options::kCases + k - 1});
    for (int k = 0; k < grammar::kAdjectivePatterns; ++k)
      list.push_back({"adj" + std::to_string(k), Options::kAdjectivePatterns + k});
    for (int k = 0; k < grammar::kNounPatterns; ++k)
      list.push_back({"noun" + std::to_string(k), Options::kNounPatterns + k});
    return list;
  }();
  return names;
}

namespace {

// Each name turns off exactly its own flag; the dialog's group rules do not apply.
bool TurnOff(FindCommand& command, const std::string& value, std::string& error) {
  // Names apply from left to right, so in "nouns,foo" nouns is already off when foo fails. An
  // empty name matches no entry: an empty value, or a comma at the end as in "nouns,", is an
  // error.
  std::string_view list = value;
  for (;;) {
    const auto comma = list.find(',');
    const std::string_view name = list.substr(0, comma);
    const auto& names = OffNames();
    auto found = std::find_if(names.begin(), names.end(), [&](const OffName& entry) { return entry.Name == name; });
    if (found == names.end()) {
      error = "unknown option name '" + std::string(name) + "' for --off";
      return false;
    }
    command.Search.Options.Flag(found->Flag) = false;
    // The last name must leave here: npos + 1 wraps to 0, so remove_prefix would cut nothing and
    // the loop would read the same name forever.
    if (comma == std::string_view::npos) return true;
    list.remove_prefix(comma + 1);
  }
}

bool ParseLetterCount(FindCommand& command, const std::string& text, std::string& error) {
  command.LettersGiven = true;
  // Assigned for either kind of value, so the last --letters wins: "auto" and then "3" ends with
  // AutoLetters false. In the other order LetterCount keeps its 3, but LettersAuto answers true.
  command.AutoLetters = text == "auto";
  if (command.AutoLetters) return true;
  // At most two characters, all digits, so std::stoi can neither throw nor overflow, and signs or
  // spaces are refused. "05" gives 5; "005" and "x" become 0, which the range test below rejects.
  const bool digits = !text.empty() && text.size() <= 2 &&
                      text.find_first_not_of("0123456789") == std::string::npos;
  const int value = digits ? std::stoi(text) : 0;
  if (value < 1 || value > search::kMaxLetterCount) {
    error = "letter count '" + text + "' is not a number from 1 to 30 nor auto";
    return false;
  }
  command.Search.LetterCount = static_cast<std::uint8_t>(value);
  return command.LettersGiven = true;
}

bool ParseFormat(FindCommand& command, const std::string& text, std::string& error) {
  const auto format = ParseHitFormat(text);
  if (!format) error = "unknown format '" + text + "' for --format: page, words, tsv or json";
  else command.Format = *format;
  return format.has_value();
}

bool ParseOrder(FindCommand& command, const std::string& text, std::string& error) {
  const auto order = ParseHitOrder(text);
  if (!order) error = "unknown order '" + text + "' for --sort: rhyme, search, quality, common or alpha";
  else command.Selection.Order = *order;
  // Kept apart from SelectionGiven: OrderOf needs to know that an order was named, while
  // CheckFindCommand asks only whether some selection option was.
  command.OrderGiven = order.has_value();
  return command.SelectionGiven = order.has_value();
}

bool ParseLimitOption(FindCommand& command, const std::string& text, std::string& error) {
  const auto limit = ParseLimit(text);
  if (!limit) error = "limit '" + text + "' is not a positive number";
  else command.Selection.Limit = *limit;
  // A bad value also clears a SelectionGiven that an earlier option set. This does no harm while
  // the caller drops the command at the first false, as ParseFindArguments does.
  return command.SelectionGiven = limit.has_value();
}

bool ParseOffsetOption(FindCommand& command, const std::string& text, std::string& error) {
  const auto offset = ParseOffset(text);
  if (!offset) error = "offset '" + text + "' is not a whole number";
  else command.Selection.Offset = *offset;
  return command.SelectionGiven = offset.has_value();
}

bool ParseSyllables(FindCommand& command, const std::string& text, std::string& error) {
  const auto range = ParseSyllableRange(text);
  if (!range) error = "syllable count '" + text + "' is not a number from 1 to 99 nor a range M-N of them";
  else command.Selection.Syllables = *range;
  return command.SelectionGiven = range.has_value();
}

// Each row holds the name, whether a value follows, and the function that applies it. The rows
// without a value assign true and return that same true as their success. --common sets
// SelectionGiven too, so it is refused for the page; --family and --forms do not, because
// CheckFindCommand has a stricter rule for them.
constexpr FindOption kOptions[] = {
    {"--dir", true, [](FindCommand& c, const std::string& v, std::string&) { c.Directory = v; return true; }},
    {"--letters", true, ParseLetterCount},
    {"--off", true, TurnOff},
    {"--all", false, [](FindCommand& c, const std::string&, std::string&) { return c.All = true; }},
    {"--dump-keys", false, [](FindCommand& c, const std::string&, std::string&) { return c.DumpKeys = true; }},
    {"--sound", false, [](FindCommand& c, const std::string&, std::string&) { return c.Search.SoundKeys = true; }},
    {"--format", true, ParseFormat},
    {"--sort", true, ParseOrder},
    {"--limit", true, ParseLimitOption},
    {"--offset", true, ParseOffsetOption},
    {"--common", false,
     [](FindCommand& c, const std::string&, std::string&) { return c.SelectionGiven = c.Selection.CommonOnly = true; }},
    {"--syllables", true, ParseSyllables},
    {"--family", false, [](FindCommand& c, const std::string&, std::string&) { return c.Family = true; }},
    {"--forms", false, [](FindCommand& c, const std::string&, std::string&) { return c.Forms = true; }},
};

}  // namespace

std::span<const FindOption> FindOptions() { return kOptions; }

// Read the order through this function, not from Selection.Order, which --sort alone changes here.
// With --format tsv and no --sort the answer is Rhyme, whatever the field holds.
HitOrder OrderOf(const FindCommand& command) {
  if (command.OrderGiven || command.Format == HitFormat::Page) return command.Selection.Order;
  return HitOrder::Rhyme;
}

// An explicit --letters decides by itself: "--letters 3 --format tsv" gives false, "--format tsv"
// alone gives true, and the page without --letters gives false.
bool LettersAuto(const FindCommand& command) {
  return command.LettersGiven ? command.AutoLetters : command.Format != HitFormat::Page;
}

// The length is measured after conversion, when each character is one byte, so a letter that takes
// two bytes in UTF-8 counts once towards the 36. On failure the command keeps the word it had.
bool SetFindWord(FindCommand& command, const std::string& utf8, std::string& error) {
  std::optional<std::string> converted = platform::Utf8ToCp852(utf8);
  if (utf8.empty()) error = "WORD is empty";
  else if (!converted) error = "WORD holds a character that code page 852 lacks";
  else if (converted->size() > search::kMaxTypedWord) error = "WORD is longer than 36 characters";
  else {
    command.Search.TypedWord = std::move(*converted);
    return true;
  }
  return false;
}

// The first broken rule gives the message, so the order of the tests matters. --dump-keys with
// --family passes the second test, which does not look at Family, and is stopped by the later one
// because its format is still Page. The missing word comes last, so a conflict between options is
// reported before it.
bool CheckFindCommand(const FindCommand& command, std::string& error) {
  const bool haveWord = !command.Search.TypedWord.empty();
  if (command.DumpKeys && haveWord) {
    error = "--dump-keys takes no WORD";
  } else if (command.DumpKeys && (command.LettersGiven || command.All || command.Search.SoundKeys ||
                                   command.SelectionGiven || command.Format != HitFormat::Page)) {
    error = "--dump-keys prints rhyme keys only: no --letters, --all, --sound, --format, --sort, --limit, --offset, --syllables or --common";
  } else if (command.All && command.Format != HitFormat::Page) {
    error = "--all lists the page's entries: it takes no --format words, tsv or json";
  } else if (command.SelectionGiven && command.Format == HitFormat::Page) {
    error = "--sort, --limit, --offset, --syllables and --common need --format words, tsv or json";
  } else if ((command.Family || command.Forms) &&
             (command.Format == HitFormat::Page || OrderOf(command) != HitOrder::Rhyme)) {
    error = "--family and --forms take the rhyme order of --format words, tsv or json";
  } else if (!haveWord && !command.DumpKeys) {
    error = "WORD is missing";
  } else {
    return true;
  }
  return false;
}

FindParse ParseFindArguments(const std::vector<std::string>& args, FindCommand& command, std::string& error) {
  bool haveWord = false;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Only the first "--" is a separator; a second one is taken as the word itself.
    if (arg == "--" && !optionsEnded) {
      optionsEnded = true;
      continue;
    }
    // After "--" every argument is the word, even one that starts with "-".
    const bool isOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
    bool ok = true;
    // A lone "-" and an empty argument count as words too; SetFindWord then refuses the empty one.
    if (!isOption) {
      if (haveWord) {
        error = "more than one WORD: '" + arg + "'";
        ok = false;
      } else {
        ok = SetFindWord(command, arg, error);
        haveWord = true;
      }
    } else if (arg == "--help") {
      // Returns at once, without CheckFindCommand, so a missing word does not matter. Arguments
      // before it have been applied already, and a bad one among them ends in Error before this is
      // reached.
      return FindParse::Help;
    } else if (arg == "--version") {
      return FindParse::Version;
    } else if (const FindOption* option = platform::FindOptionRow(FindOptions(), arg)) {
      // The next argument is the value whatever it looks like: "--dir --help" names a directory
      // "--help". This test also keeps args[++i] below within the list.
      if (option->TakesValue && i + 1 == args.size()) {
        error = "option " + arg + " needs a value";
        return FindParse::Error;
      }
      // The increment steps over the value, so the loop does not read it again as a word or
      // option. The string handed over is a temporary that lasts only for this call; a row that
      // keeps the value must copy it, as --dir does.
      ok = option->Apply(command, option->TakesValue ? args[++i] : std::string(), error);
    } else {
      error = "unknown option " + arg;
      ok = false;
    }
    if (!ok) return FindParse::Error;
  }
  return CheckFindCommand(command, error) ? FindParse::Run : FindParse::Error;
}

}  // namespace find

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// rymbar-find's command line as data: a FindCommand says everything one
// query asks, and ParseFindArguments fills one from the arguments through
// the option table. Every face that runs a query (the program, the web
// server, the tests) builds a FindCommand, so they never disagree. A new
// option is one row of the table and one field here.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "find/hit_formats.hpp"
#include "find/hit_selection.hpp"
#include "platform/option_table.hpp"
#include "search/search_request.hpp"

namespace find {

struct FindCommand {
  // The directory holding SLOVA, verse.cfg and common-words.txt; without
  // one, FindDirectory picks it.
  std::optional<std::string> Directory;
  search::SearchRequest Search;  // the word, options, letters, sound
  bool LettersGiven = false;     // --letters was given (the dumped keys take none)
  bool All = false;              // every entry of the page, not only 100 lines
  bool DumpKeys = false;         // the key of every allowed form instead of a search
  HitFormat Format = HitFormat::Page;
  HitSelection Selection;        // --sort, --limit, --syllables
  bool SelectionGiven = false;   // one of them was given (they need a format of forms)
  // Without --sort the formats of forms list in the rhyme order, and
  // without --letters they search from the word's rhyme vowel (auto).
  bool OrderGiven = false;
  bool AutoLetters = false;      // --letters auto
  bool Family = false;           // --family: the word's own forms and family at the end
  bool Forms = false;            // --forms: every rhyming form of each word
};

// The order the command lists in: --sort's, else rhyme for the formats of
// forms (the page has none).
HitOrder OrderOf(const FindCommand& command);
// Whether the letter count comes from the typed word (--letters auto, the
// default of the formats of forms).
bool LettersAuto(const FindCommand& command);

// One option of the table: its name, whether a value follows it, and what
// it sets (false, with the reason in error, for a bad value); the style
// of every program's command line (platform/option_table.hpp).
using FindOption = platform::OptionRow<FindCommand>;
std::span<const FindOption> FindOptions();

// The names that --off takes, each with the option flag it turns off.
struct OffName {
  std::string Name;
  int Flag;
};
const std::vector<OffName>& OffNames();

enum class FindParse { Run, Help, Version, Error };

// The arguments after the program's name. Error leaves a one-line reason
// in error; Help and Version stop at the first --help or --version.
FindParse ParseFindArguments(const std::vector<std::string>& args, FindCommand& command, std::string& error);

// The typed word from UTF-8: false, with the reason, for an empty word,
// one that code page 852 cannot hold, or one of more than 36 characters.
bool SetFindWord(FindCommand& command, const std::string& utf8, std::string& error);

// The rules between the options (a word unless --dump-keys, which takes
// none and no option but --dir and --off; --all only for the page;
// --sort, --limit and --syllables only with a format of forms): false,
// with the reason, for a command that breaks one.
bool CheckFindCommand(const FindCommand& command, std::string& error);

// The text of --help.
extern const std::string_view kFindUsage;

}  // namespace find

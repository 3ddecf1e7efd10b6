// SPDX-License-Identifier: GPL-2.0-or-later
#include "serve/rhyme_query.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/cp852.hpp"
#include "search/search_request.hpp"

namespace serve {

namespace {

// A parameter and what it becomes: the rymbar-find option that takes its
// value (or, for a switch, that 1 turns on), and the Czech for a value
// that the option refuses.
struct ParamRow {
  std::string_view Name;
  // Empty for the word, which has no option and goes to the end of the arguments.
  std::string_view Option;
  std::string_view Czech;
  bool Switch = false;
};

// MakeRhymeArguments also picks out "word" and "limit" by name, so renaming either row means
// changing it there too.
constexpr std::array<ParamRow, 11> kParams = {{
    {"word", "", "Slovo nelze hledat."},
    {"letters", "--letters", "Chybný počet shodných písmen."},
    {"sort", "--sort", "Neznámé řazení."},
    {"syllables", "--syllables", "Počet slabik musí být číslo od 1 do 99 nebo rozsah M-N."},
    {"sound", "--sound", "Volba sound je 0, nebo 1.", true},
    {"common", "--common", "Volba common je 0, nebo 1.", true},
    {"family", "--family", "Volba family je 0, nebo 1.", true},
    {"forms", "--forms", "Volba forms je 0, nebo 1.", true},
    {"off", "--off", "Neznámý název volby k vypnutí."},
    {"limit", "--limit", "Počet tvarů musí být kladné číslo."},
    {"offset", "--offset", "Posun musí být celé číslo od 0."},
}};

// Null for an unknown name. The pointer leads into the constant table, so it stays valid after the
// call.
const ParamRow* FindParam(std::string_view name) {
  const auto row = std::find_if(kParams.begin(), kParams.end(), [&](const ParamRow& r) { return r.Name == name; });
  return row == kParams.end() ? nullptr : &*row;
}

Answer BadRequest(std::string_view czech, std::string_view english) { return ErrorAnswer(400, czech, english); }

std::string Quoted(std::string_view text) {
  std::string quoted(1, '\'');
  quoted.append(text).push_back('\'');
  return quoted;
}

// The word's own checks, in both languages; rymbar-find refuses the same.
std::optional<Answer> CheckWord(const std::string& utf8) {
  if (utf8.empty()) return BadRequest("Chybí slovo.", "the word is missing");
  const std::optional<std::string> cp852 = platform::Utf8ToCp852(utf8);
  if (!cp852) return BadRequest("Slovo obsahuje znak, který slovník nezná.", "the word holds a character that code page 852 lacks");
  // The length is taken after conversion, where a character is one byte: "č" counts as 1 here,
  // though it is 2 bytes in UTF-8.
  if (cp852->size() > search::kMaxTypedWord)
    return BadRequest("Slovo je delší než 36 znaků.", "the word is longer than 36 characters");
  return std::nullopt;
}

// DecodeUtf8 moves pos past each character it reads, which is what ends the loop. Empty text is
// valid.
bool IsValidUtf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size())
    if (!platform::DecodeUtf8(text, pos)) return false;
  return true;
}

}  // namespace

// One pass in the order of the query, and the first refusal ends it. Args collects the whole
// command line, while Parts keeps each parameter's share apart for AnswerRhymes. For example,
// word=kos and sound=1 give --sound --limit 100 --format json -- kos.
std::variant<RhymeArguments, Answer> MakeRhymeArguments(const QueryParams& params) {
  RhymeArguments made;
  std::string word;
  bool haveWord = false, haveLimit = false;
  std::vector<std::string_view> seen;
  for (const auto& [name, value] : params) {
    const ParamRow* row = FindParam(name);
    // The name has not been checked yet, so one that is not UTF-8 is quoted as '?'. Past this line
    // the name equals a table entry and can be quoted as it is.
    if (!row) return BadRequest("Neznámý parametr.", "unknown parameter " + Quoted(IsValidUtf8(name) ? name : "?"));
    if (std::find(seen.begin(), seen.end(), row->Name) != seen.end())
      return BadRequest("Parametr je zadán dvakrát.", "parameter " + Quoted(name) + " is given twice");
    // The view is of the table's name, not the request's.
    seen.push_back(row->Name);
    // Counted in bytes, and tested before the value is decoded or parsed.
    if (value.size() > kMaxParamValue)
      return BadRequest("Hodnota parametru je příliš dlouhá.", "the value of " + Quoted(name) + " is too long");
    if (!IsValidUtf8(value))
      return BadRequest("Hodnota parametru není platné UTF-8.", "the value of " + Quoted(name) + " is not valid UTF-8");
    if (row->Name == "word") {
      if (auto refused = CheckWord(value)) return *refused;
      word = value;
      haveWord = true;
      continue;
    }
    std::vector<std::string> args;
    if (row->Switch) {
      // A switch: on or off.
      if (value == "1" || value == "true") args = {std::string(row->Option)};
      else if (value != "0" && value != "false")
        return BadRequest(row->Czech, std::string(row->Name) + " is 0 or 1, not " + Quoted(value));
    } else {
      if (row->Name == "limit") {
        haveLimit = true;
        const bool digits = !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
        // The length is tested first, so stoul sees at most four digits and cannot overflow:
        // "10000" is refused by its length, "1001" by its value. Anything but digits goes on to
        // the option's own parser.
        if (digits && (value.size() > 4 || std::stoul(value) > kMaxLimit))
          return BadRequest("Najednou lze vypsat nejvýše 1000 tvarů.", "the limit is at most 1000");
      }
      args = {std::string(row->Option), value};
    }
    // Args takes copies, so this must come before args is moved into Parts.
    made.Args.insert(made.Args.end(), args.begin(), args.end());
    made.Parts.emplace_back(std::string(row->Name), std::move(args));
  }
  if (!haveWord) return BadRequest("Chybí slovo.", "the word is missing");
  if (!haveLimit) {
    // The default is entered in Parts as well, like a limit that was sent.
    std::vector<std::string> args = {"--limit", std::to_string(kDefaultLimit)};
    made.Args.insert(made.Args.end(), args.begin(), args.end());
    made.Parts.emplace_back("limit", std::move(args));
  }
  // After "--" a word that begins with a dash is not taken for an option. AnswerRhymes relies on
  // "--" and the word being the last two arguments.
  const std::vector<std::string> tail = {"--format", "json", "--", word};
  made.Args.insert(made.Args.end(), tail.begin(), tail.end());
  return made;
}

Answer AnswerRhymes(const QueryParams& params, const RhymeFinder& finder) {
  auto made = MakeRhymeArguments(params);
  if (auto* refused = std::get_if<Answer>(&made)) return std::move(*refused);
  const RhymeArguments& query = std::get<RhymeArguments>(made);
  // Checking first tells the two failures apart: a refused query is the client's and gets 400,
  // while a search that fails after a good check gets 500.
  const std::string refusal = finder.Check(query.Args);
  if (refusal.empty()) {
    FindOutcome outcome = finder.Run(query.Args);
    if (outcome.Code != 0) return ErrorAnswer(500, "Hledání selhalo.", outcome.Error);
    Answer answer;
    answer.Body = std::move(outcome.Output);
    return answer;
  }
  // Name the parameter that rymbar-find refuses: the first one that it
  // refuses alone.
  const std::vector<std::string> word(query.Args.end() - 2, query.Args.end());
  // Each part is tried with the same format and word but without the other parameters, so an error
  // here points at that part.
  for (const auto& [name, args] : query.Parts) {
    std::vector<std::string> alone = args;
    alone.insert(alone.end(), {"--format", "json"});
    alone.insert(alone.end(), word.begin(), word.end());
    std::string error = finder.Check(alone);
    // FindParam cannot return null here, as the names in Parts come from table rows.
    if (!error.empty()) return BadRequest(FindParam(name)->Czech, error);
  }
  // Reached when each part passes alone and only the whole is refused, so no single parameter can
  // be named.
  return BadRequest("Dotaz nelze provést.", refusal);
}

}  // namespace serve

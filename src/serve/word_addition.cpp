// SPDX-License-Identifier: GPL-2.0-or-later
#include "serve/word_addition.hpp"

#include <nlohmann/json.hpp>

#include <optional>

#include "dictionary/word_record.hpp"
#include "grammar/written_form.hpp"
#include "platform/cp852.hpp"
#include "search/form_matching.hpp"
#include "search/search_request.hpp"

namespace serve {

namespace {

// Checks a word offered for the dictionary, appends it as a record and describes the result as
// JSON. A JSON body and query parameters each have their own reader, which settles only the shape
// of the input; both then pass through CheckNewWord, so the rules for word, class and pattern are
// the same either way. The outcome is either a NewWord or a finished 400 answer with a Czech and
// an English reason. WordStore::Add takes a NewWord, writes it under a lock and answers with the
// same JSON that NewWordJson builds without storing.
constexpr std::uint8_t kHighestNounPattern = 13;
constexpr std::uint8_t kHighestAdjectivePattern = 3;

Answer BadRequest(std::string_view czech, std::string_view english) { return ErrorAnswer(400, czech, english); }

// The dialog stores what it can: a word of 1..36 characters of the code
// page that the record's line can hold. Its pattern chooser offers the
// patterns of the class only (its "---" cells store patterns that read back
// as uninflected words, which the page does not offer).
std::variant<NewWord, Answer> CheckNewWord(const std::string& utf8, std::int64_t wordClass,
                                           std::optional<std::int64_t> pattern) {
  NewWord made;
  // The length and storability checks below work on these code page bytes, not on the UTF-8 text.
  // With one byte for each character, a Czech letter that takes two bytes in UTF-8 counts once
  // towards the limit.
  const std::optional<std::string> cp852 = platform::Utf8ToCp852(utf8);
  if (utf8.empty()) return BadRequest("Chybí slovo.", "the word is missing");
  if (!cp852) return BadRequest("Slovo obsahuje znak, který slovník nezná.", "the word holds a character that code page 852 lacks");
  if (cp852->size() > search::kMaxTypedWord)
    return BadRequest("Slovo je delší než 36 znaků.", "the word is longer than 36 characters");
  if (!dictionary::IsStorableWord(*cp852))
    return BadRequest("Slovo nelze uložit: nesmí obsahovat čárku ani řídicí znaky a nesmí začínat tečkou či lomítkem.",
                      "the word cannot be stored: no comma, no control character, and no '.' or '/' first");
  if (wordClass < dictionary::Noun || wordClass > dictionary::Uninflected)
    return BadRequest("Druh slova je číslo od 1 do 4.", "the class is a number from 1 to 4");
  // Verbs and uninflected words get 0 here, which leaves pattern 0 as their only choice.
  const std::int64_t highest = wordClass == dictionary::Noun        ? kHighestNounPattern
                               : wordClass == dictionary::Adjective ? kHighestAdjectivePattern
                                                                    : 0;
  // A missing pattern counts as 0 only where 0 is the sole choice. A noun without a pattern is
  // refused because highest is 13, while a verb without one passes; an adjective with pattern 4
  // fails against 3.
  if (pattern.value_or(0) < 0 || pattern.value_or(0) > highest || (!pattern && highest > 0))
    return BadRequest("Vzor neodpovídá druhu slova.", "the pattern is " + std::string(highest ? "0 to " + std::to_string(highest) : "0") +
                                                          " for this class");
  made.Word = *cp852;
  // The range checks above make both narrowing casts lossless, so they must stay ahead of them.
  made.Class = static_cast<std::uint8_t>(wordClass);
  made.Pattern = static_cast<std::uint8_t>(pattern.value_or(0));
  return made;
}

// Signs, spaces and empty text fail here, and three digits at most mean that the later std::stoi
// can neither throw nor overflow.
bool IsWholeNumber(std::string_view text) {
  return !text.empty() && text.size() <= 3 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::variant<NewWord, Answer> ParseNewWord(std::string_view jsonBody) {
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // test turns into a 400 answer.
  const nlohmann::json body = nlohmann::json::parse(jsonBody, nullptr, false);
  if (body.is_discarded() || !body.is_object())
    return BadRequest("Tělo požadavku není objekt JSON.", "the body is not a JSON object");
  // An unknown member is refused rather than ignored, so a misspelt "pattern" gets an error
  // instead of being treated as left out.
  for (const auto& [key, value] : body.items())
    if (key != "word" && key != "class" && key != "pattern")
      return BadRequest("Neznámá položka.", "unknown member in the body");
  if (!body.contains("word") || !body["word"].is_string()) return BadRequest("Chybí slovo.", "the word is missing");
  if (!body.contains("class") || !body["class"].is_number_integer())
    return BadRequest("Druh slova je číslo od 1 do 4.", "the class is a number from 1 to 4");
  // Stays empty when the member is absent, so that CheckNewWord can tell a missing pattern from an
  // explicit 0.
  std::optional<std::int64_t> pattern;
  if (body.contains("pattern")) {
    if (!body["pattern"].is_number_integer())
      return BadRequest("Vzor neodpovídá druhu slova.", "the pattern is a whole number");
    pattern = body["pattern"].get<std::int64_t>();
  }
  return CheckNewWord(body["word"].get<std::string>(), body["class"].get<std::int64_t>(), pattern);
}

std::variant<NewWord, Answer> NewWordFromParams(const QueryParams& params) {
  std::optional<std::string> word, wordClass, pattern;
  for (const auto& [name, value] : params) {
    // Picks the variable that this parameter fills; a null slot means the name is unknown. A slot
    // that already holds a value shows a repeated parameter, even if the first value was empty.
    std::optional<std::string>* slot = name == "word" ? &word : name == "class" ? &wordClass : name == "pattern" ? &pattern : nullptr;
    if (!slot) return BadRequest("Neznámý parametr.", "unknown parameter");
    if (*slot) return BadRequest("Parametr je zadán dvakrát.", "a parameter is given twice");
    *slot = value;
  }
  if (!word) return BadRequest("Chybí slovo.", "the word is missing");
  if (!wordClass || !IsWholeNumber(*wordClass))
    return BadRequest("Druh slova je číslo od 1 do 4.", "the class is a number from 1 to 4");
  if (pattern && !IsWholeNumber(*pattern))
    return BadRequest("Vzor neodpovídá druhu slova.", "the pattern is a whole number");
  return CheckNewWord(*word, std::stoi(*wordClass), pattern ? std::optional<std::int64_t>(std::stoi(*pattern)) : std::nullopt);
}

std::string NewWordJson(const NewWord& word, const grammar::GrammarBlock& tables) {
  // The ordered variant keeps members in the order they are added, so "word" comes first and
  // "forms" last.
  nlohmann::ordered_json out;
  out["word"] = platform::Cp852ToUtf8(word.Word);
  out["class"] = word.Class;
  out["pattern"] = word.Pattern;
  const std::string file = dictionary::DictionaryFileName(word.Word);
  // Drops the directory part up to the first slash. Without a slash, find gives npos, and adding 1
  // wraps to 0, which keeps the whole name.
  out["file"] = file.substr(file.find('/') + 1);
  nlohmann::ordered_json forms = nlohmann::ordered_json::array();
  // Every form the record makes: all the search's options on.
  const search::SearchOptions all;
  search::ForEachAllowedForm(all, word.Class, word.Pattern, [&](const search::AllowedForm& form) {
    std::string label;
    // A zero CaseDigit means that the form has no case number, so the label is then its text
    // alone.
    if (form.Label.CaseDigit) label += form.Label.CaseDigit;
    label += form.Label.Text;
    nlohmann::ordered_json entry;
    // A form without a table cell is written with an empty ending.
    entry["form"] = platform::Cp852ToUtf8(grammar::WrittenForm(word.Word, form.HasCell ? grammar::EndingCell(tables, form.Cell.table, form.Cell.row, form.Cell.column) : std::string_view()));
    entry["label"] = platform::Cp852ToUtf8(label);
    forms.push_back(std::move(entry));
  });
  out["forms"] = std::move(forms);
  return out.dump() + "\n";
}

Answer WordStore::Add(const NewWord& word) {
  bool stored;
  {
    // Only the append is under the lock. The answer is built after its release, from the caller's
    // word and the tables, so a slow reply does not hold up other additions.
    const std::lock_guard<std::mutex> one(appending_);
    stored = dictionary::AppendWordRecord(word.Word, word.Class, word.Pattern);
  }
  if (!stored) return ErrorAnswer(500, "Nelze zapisovat do databáze!", "cannot write to the dictionary");
  Answer answer;
  answer.Status = 201;
  answer.Body = NewWordJson(word, tables_);
  return answer;
}

}  // namespace serve

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Adding a word from the page: the add-word dialog's checks and its
// append, answered with the forms the new record makes. GET /api/forms
// shows those forms without storing anything.

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

#include "grammar/grammar_tables.hpp"
#include "serve/answer.hpp"

namespace serve {

struct NewWord {
  std::string Word;  // code page 852, as it will stand in the record
  std::uint8_t Class = 0;
  std::uint8_t Pattern = 0;
};

// {"word": "…", "class": 1..4, "pattern": N}; the pattern may be left
// out for verbs and uninflected words.
std::variant<NewWord, Answer> ParseNewWord(std::string_view jsonBody);
// The same from the parameters word, class and pattern.
std::variant<NewWord, Answer> NewWordFromParams(const QueryParams& params);

// {"word", "class", "pattern", "file", "forms": [{"form", "label"}, …]},
// the forms built from these ending tables.
std::string NewWordJson(const NewWord& word, const grammar::GrammarBlock& tables);

// Appends records to the dictionary of the current directory, one at a
// time within the process (the file's lock keeps other processes apart).
class WordStore {
 public:
  explicit WordStore(const grammar::GrammarBlock& tables) : tables_(tables) {}
  Answer Add(const NewWord& word);
  const grammar::GrammarBlock& Tables() const { return tables_; }

 private:
  const grammar::GrammarBlock& tables_;
  std::mutex appending_;
};

}  // namespace serve

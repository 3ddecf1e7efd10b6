// SPDX-License-Identifier: GPL-2.0-or-later
// The word facts file. An input whose first byte is even is a file of any
// bytes: loading and asking it anything never fails, and a negated word is
// "ne" + its word. An odd one is read as lines "word class pattern pos
// word-number negated" that are encoded and loaded again: every record
// kept gives back its facts.

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>

#include "dictionary/word_facts.hpp"
#include "dictionary/word_facts_file.hpp"
#include "support/work_directory.hpp"

using fuzzing::Check;

namespace {

void AskAnything(const dictionary::WordFacts& facts, std::string_view bytes) {
  for (std::uint32_t id = 0; id < 64; ++id) {
    const std::string_view plain = facts.Lemma(2 * id), negated = facts.Lemma(2 * id + 1);
    Check(plain.empty() == negated.empty(), "a word and its negation are known together");
    if (!plain.empty()) Check(negated == "ne" + std::string(plain), "the negated word is ne + the word");
  }
  for (std::size_t at = 0; at + 1 < bytes.size() && at < 256; at += 7) {
    const std::string_view word = bytes.substr(at, 1 + bytes[at] % 12);
    for (int wordClass = -1; wordClass <= 5; ++wordClass) facts.Of(word, wordClass, bytes[at] % 17);
    facts.IsRealForm(word);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzzing::WorkDirectory dir;
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) {
    fuzzing::WriteFile(dictionary::kWordFactsFile, bytes);
    AskAnything(dictionary::WordFacts::Load("."), bytes);
    return 0;
  }
  dictionary::WordFactsContent content;
  for (int i = 0; i < 40; ++i) content.Words.push_back("w" + std::to_string(100 + i));
  std::map<std::tuple<std::string, int, int>, std::pair<std::uint32_t, int>> expected;
  std::istringstream lines{std::string(bytes)};
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string word;
    int wordClass = 0, pattern = 0, pos = 0, number = 0, negated = 0;
    if (!(fields >> word >> wordClass >> pattern >> pos >> number >> negated)) continue;
    if (wordClass < 0 || wordClass > 4 || pattern < 0 || pattern > 13 || pos < 0 || pos > 10 || number < 0) continue;
    const std::uint32_t id = 2 * static_cast<std::uint32_t>(number % 40) + (negated ? 1 : 0);
    const auto key = std::make_tuple(word, wordClass, pattern);
    if (expected.count(key)) continue;
    expected[key] = {id, pos};
    content.Records.push_back({{word, static_cast<std::uint8_t>(wordClass), static_cast<std::uint8_t>(pattern)},
                               {id, static_cast<dictionary::PartOfSpeech>(pos)}});
    content.RejectedForms.push_back(word + "q");
  }
  fuzzing::WriteFile(dictionary::kWordFactsFile, dictionary::EncodeWordFacts(content));
  const dictionary::WordFacts facts = dictionary::WordFacts::Load(".");
  Check(!facts.Empty(), "an encoded file loads");
  for (const auto& [key, value] : expected) {
    const auto& [word, wordClass, pattern] = key;
    // Records of a class and pattern that the importer never makes, and
    // words longer than 253 bytes, are left out.
    const bool storable = ((wordClass == dictionary::Noun) || pattern == 0 ||
                           (wordClass == dictionary::Adjective && pattern <= 3)) &&
                          word.size() <= 253;
    const auto got = facts.Of(word, wordClass, pattern);
    if (!storable || wordClass == dictionary::ClassNone) {
      Check(!got, "a record the format cannot hold has no facts");
      continue;
    }
    Check(got.has_value(), "every kept record has its facts");
    Check(got->WordId == value.first && static_cast<int>(got->Pos) == value.second, "the facts are the record's");
    if (word.size() + 1 <= 253) Check(!facts.IsRealForm(word + "q"), "a rejected form is known");
  }
  AskAnything(facts, bytes);
  return 0;
}

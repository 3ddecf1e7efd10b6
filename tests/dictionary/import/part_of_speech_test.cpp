// SPDX-License-Identifier: GPL-2.0-or-later
#include "dictionary/import/part_of_speech.hpp"

#include <gtest/gtest.h>

#include "platform/cp852.hpp"

namespace dictionary::importer {
namespace {

// Checks, by tables of literals, how a dictionary entry and the forms derived from it get their
// part of speech, their lemma and their negation. EntryPartOfSpeech and EntryLemma are asked about
// the entry alone, FormPartOfSpeech and IsNegated about a FormOrigin that tells which affixes made
// the form. No dictionary is opened: flags and affixes stand in the tables themselves. The
// functions under test take UTF-32, so this helper converts the UTF-8 literals first.
std::u32string U32(std::string_view utf8) { return platform::Utf8ToUtf32(utf8).value(); }

// Entries as the Czech dictionary flags them.
TEST(PartOfSpeechTest, EntriesByTheirFlagsAndTheClosedClasses) {
  struct Case {
    const char* word;
    const char* flags;
    PartOfSpeech pos;
  } cases[] = {
      {"hledat", "JTN", PartOfSpeech::Verb},        {"bělit", "ATN", PartOfSpeech::Verb},
      {"napíšu", "BN", PartOfSpeech::Verb},         {"kývaje", "XN", PartOfSpeech::Verb},
      {"šťastný", "YKRN", PartOfSpeech::Adjective}, {"benigní", "YR", PartOfSpeech::Adjective},
      {"sladší", "W", PartOfSpeech::Adjective},     {"láska", "ZQ", PartOfSpeech::Noun},
      {"hrad", "HR", PartOfSpeech::Noun},           {"kotě", "K", PartOfSpeech::Noun},
      {"otec", "U", PartOfSpeech::Noun},            {"upravování", "SN", PartOfSpeech::Noun},
      {"musit", "IN", PartOfSpeech::Verb},          {"agent", "PI", PartOfSpeech::Noun},
      // Without flags: the closed classes by name, numerals by shape.
      {"a", "", PartOfSpeech::Conjunction},         {"v", "", PartOfSpeech::Preposition},
      {"ten", "", PartOfSpeech::Pronoun},           {"nimi", "", PartOfSpeech::Pronoun},
      {"pět", "", PartOfSpeech::Numeral},           {"bilionkrát", "", PartOfSpeech::Numeral},
      {"patnáctero", "", PartOfSpeech::Numeral},    {"ach", "", PartOfSpeech::Interjection},
      {"prý", "", PartOfSpeech::Particle},          {"dnes", "", PartOfSpeech::Adverb},
      {"jsou", "", PartOfSpeech::Verb},             {"plechách", "", PartOfSpeech::Unknown},
      {"dne", "", PartOfSpeech::Noun},              {"mě", "", PartOfSpeech::Pronoun},
      // A closed class wins over flags: "který" declines like an adjective.
      {"který", "Y", PartOfSpeech::Pronoun},
  };
  for (const Case& c : cases) EXPECT_EQ(EntryPartOfSpeech(U32(c.word), U32(c.flags)), c.pos) << c.word;
}

// Forms that the dictionary lists as entries of their own belong to their
// word; every other entry is its own word.
TEST(PartOfSpeechTest, ListedFormsBelongToTheirWord) {
  // Pairs of listed form and expected lemma. Negation stays in the lemma: "není" leads to "nebýt",
  // not to "být".
  const std::pair<const char*, const char*> cases[] = {
      {"mě", "já"},  {"mnou", "já"}, {"dne", "den"}, {"den", "den"},     {"jsem", "být"}, {"není", "nebýt"},
      {"oči", "oko"}, {"tvé", "tvůj"}, {"hledat", "hledat"}, {"hrad", "hrad"}, {"a", "a"},
  };
  for (const auto& [word, lemma] : cases) EXPECT_EQ(EntryLemma(U32(word)), U32(lemma)) << word;
}

TEST(PartOfSpeechTest, FormsOfADerivingRuleAreOfItsPartOfSpeech) {
  // Fills the suffix side of a FormOrigin and leaves the prefix side at its defaults. Without the
  // last two arguments the form comes from one suffix rule that allows no further one.
  auto origin = [](char32_t suffix, std::u32string add, std::u32string continuation = U"", char32_t second = 0) {
    FormOrigin o;
    o.Suffix = suffix;
    o.SuffixAdd = std::move(add);
    o.SuffixContinuation = std::move(continuation);
    o.Second = second;
    return o;
  };
  // The rows pair up to show what decides. Flag R with "ě" makes an adverb of an adjective but
  // leaves the noun "hradě" a noun; flag y gives an adjective with "čejší" and an adverb with
  // "čeji"; flag U gives an adjective with "cův", which continues with Y, and a noun with "ce".
  struct Case {
    const char* what;
    PartOfSpeech entry;
    FormOrigin origin;
    PartOfSpeech pos;
  } cases[] = {
      {"the entry itself", PartOfSpeech::Verb, {}, PartOfSpeech::Verb},
      {"hledám", PartOfSpeech::Verb, origin(U'J', U"ám"), PartOfSpeech::Verb},
      {"hledán", PartOfSpeech::Verb, origin(U'T', U"án"), PartOfSpeech::Verb},
      {"hledaje", PartOfSpeech::Verb, origin(U'X', U"aje"), PartOfSpeech::Verb},
      {"volající", PartOfSpeech::Verb, origin(U'X', U"ící", U"Y"), PartOfSpeech::Adjective},
      {"volajícího", PartOfSpeech::Verb, origin(U'X', U"ící", U"Y", U'Y'), PartOfSpeech::Adjective},
      {"šťastné", PartOfSpeech::Adjective, origin(U'Y', U"é"), PartOfSpeech::Adjective},
      {"šťastně", PartOfSpeech::Adjective, origin(U'R', U"ě"), PartOfSpeech::Adverb},
      {"šťastnost", PartOfSpeech::Adjective, origin(U'K', U"ost"), PartOfSpeech::Noun},
      {"hezčí", PartOfSpeech::Adjective, origin(U'y', U"čejší", U"E"), PartOfSpeech::Adjective},
      {"hezčeji", PartOfSpeech::Adjective, origin(U'y', U"čeji", U"E"), PartOfSpeech::Adverb},
      {"hradě", PartOfSpeech::Noun, origin(U'R', U"ě"), PartOfSpeech::Noun},
      {"otcův", PartOfSpeech::Noun, origin(U'U', U"cův", U"Y"), PartOfSpeech::Adjective},
      {"otce", PartOfSpeech::Noun, origin(U'U', U"ce"), PartOfSpeech::Noun},
      {"tomu", PartOfSpeech::Pronoun, origin(U'Y', U"omu"), PartOfSpeech::Pronoun},
  };
  for (const Case& c : cases) EXPECT_EQ(FormPartOfSpeech(c.entry, c.origin), c.pos) << c.what;
}

TEST(PartOfSpeechTest, OnlyTheNegationMakesAnotherWord) {
  struct Case {
    const char* prefix;
    bool negated;
  } cases[] = {{"", false}, {"ne", true}, {"nejne", true}, {"nej", false}, {"jedna", false}};
  for (const Case& c : cases) {
    FormOrigin origin;
    origin.PrefixAdd = U32(c.prefix);
    // The flag is set whenever there is prefix text, so "nej" carries the same N as "ne". The
    // answer therefore has to come from the text: "ne" and "nejne" negate, "nej" and "jedna" do
    // not.
    origin.Prefix = origin.PrefixAdd.empty() ? 0 : U'N';
    EXPECT_EQ(IsNegated(origin), c.negated) << c.prefix;
  }
}

}  // namespace
}  // namespace dictionary::importer

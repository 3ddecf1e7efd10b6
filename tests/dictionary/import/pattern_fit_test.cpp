/*
 * Checks how a word is split into stem and ending and how FitPattern picks the record whose forms
 * a speller accepts. The grammar tables are the shipped ones, but the speller is a set built by
 * Knowing from the forms of chosen records, so no installed dictionary affects the result. Words
 * are in code page 852 throughout and turn into UTF-8 only for messages.
 */
#include "dictionary/import/pattern_fit.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/cp852.hpp"
#include "platform/files.hpp"

namespace dictionary::importer {
namespace {

// A failed or short read is reported by EXPECT, since ASSERT cannot be used in a function that
// returns a value. The tables then come back zeroed where no bytes arrived, and the smaller of the
// two sizes keeps the copy within the array.
grammar::GrammarBlock ShippedTables() {
  grammar::GrammarBlock tables{};
  const auto bytes = platform::ReadWholeFile(RYMBAR_SOURCE_DIR "/data/verse.cfg", grammar::kGrammarSize);
  EXPECT_TRUE(bytes && bytes->size() == tables.size());
  if (bytes) std::copy_n(bytes->begin(), std::min(bytes->size(), tables.size()), tables.begin());
  return tables;
}

TEST(NominativeStemTest, FindsTheStemThatGivesTheWord) {
  // The ending may soften the stem: "koť" and "e" give "kotě", so the stem is not simply the word
  // cut short. "hříbě" has no such stem, and "a" with the ending "a" is refused because nothing
  // would be left.
  struct Case {
    std::string_view word, ending;
    bool found;
    std::string_view stem;
  } cases[] = {
      {"kotě"_cp, "e", true, "koť"_cp},           {"kuře"_cp, "e", true, "kuř"_cp},
      {"stavení"_cp, "í"_cp, true, "staven"_cp},  {"dělat"_cp, "t", true, "děla"_cp},
      {"hrad", "", true, "hrad"},                  {"hříbě"_cp, "e", false, ""},
      {"hrad", "a", false, ""},                    {"a", "a", false, ""},
  };
  for (const Case& c : cases) {
    std::string stem;
    EXPECT_EQ(NominativeStem(c.word, c.ending, stem), c.found) << platform::Cp852ToUtf8(c.word);
    if (c.found) {
      EXPECT_EQ(stem, c.stem) << platform::Cp852ToUtf8(c.word);
    }
  }
}

// For an inflected class the word is the stem: R("ruk", Noun, 6) stands for "ruka".
WordRecord R(std::string_view word, WordClass wordClass, std::uint8_t pattern) {
  return {std::string(word), wordClass, pattern};
}

// A speller that knows the forms of some records, except a few.
AcceptsForm Knowing(const grammar::GrammarBlock& tables, const std::vector<WordRecord>& records,
                    const std::vector<std::string_view>& except) {
  // A set holds a form once even if several records make it, so erasing it below takes it from all
  // of them.
  std::set<std::string> known;
  for (const WordRecord& record : records)
    for (std::string& form : RecordForms(tables, record)) known.insert(std::move(form));
  for (std::string_view form : except) known.erase(std::string(form));
  // The set is captured by value because the returned function outlives this call.
  return [known](const std::string& form) { return known.count(form) > 0; };
}

TEST(FitPatternTest, TakesThePatternWithMostAcceptedFormsAmongThoseThatPass) {
  const grammar::GrammarBlock tables = ShippedTables();
  // Where too many forms are missing, the expected record is the whole word, Uninflected, with
  // pattern 0. The losses in the labels count table cells, not spellings: "ruke" alone is two of
  // them, and "ruk" makes the third.
  struct Case {
    const char* what;
    std::string_view word;
    std::vector<WordRecord> known;
    std::vector<std::string_view> except;
    WordRecord expected;
  } cases[] = {
      {"adjective over the noun whose forms it includes", "jarní"_cp,
       {R("jarn", Adjective, 0), R("jarn", Noun, 13)}, {}, R("jarn", Adjective, 0)},
      // As an adjective 37 of its 42 forms would be accepted.
      {"a noun of Stavení is no adjective", "stavení"_cp, {R("staven", Noun, 13)}, {}, R("staven", Noun, 13)},
      {"soft stem", "kotě"_cp, {R("koť"_cp, Noun, 12)}, {}, R("koť"_cp, Noun, 12)},
      {"a noun may lose two forms", "ruka", {R("ruk", Noun, 6)}, {"ruke"}, R("ruk", Noun, 6)},
      {"but not three", "ruka", {R("ruk", Noun, 6)}, {"ruke", "ruk"}, R("ruka", Uninflected, 0)},
      // dobrí and dobrou each stand in two of the 42 cells.
      {"an adjective may lose four forms", "dobrý"_cp, {R("dobr", Adjective, 1)}, {"dobrí"_cp, "dobrou"},
       R("dobr", Adjective, 1)},
      {"but not six", "dobrý"_cp, {R("dobr", Adjective, 1)}, {"dobrí"_cp, "dobrou", "dobrému"_cp},
       R("dobrý"_cp, Uninflected, 0)},
      {"a verb may lose one form", "dělat"_cp, {R("děla"_cp, Verb, 0)}, {"dělalo"_cp}, R("děla"_cp, Verb, 0)},
      {"but not two", "dělat"_cp, {R("děla"_cp, Verb, 0)}, {"dělal"_cp, "dělalo"_cp}, R("dělat"_cp, Uninflected, 0)},
      {"more forms win: noun over verb", "byt", {R("byt", Noun, 2), R("by", Verb, 0)}, {}, R("byt", Noun, 2)},
      {"nothing fits", "včera"_cp, {}, {}, R("včera"_cp, Uninflected, 0)},
  };
  for (const Case& c : cases) {
    const WordRecord fitted = FitPattern(c.word, tables, Knowing(tables, c.known, c.except));
    EXPECT_EQ(fitted.Word, c.expected.Word) << c.what;
    EXPECT_EQ(fitted.Class, c.expected.Class) << c.what;
    EXPECT_EQ(fitted.Pattern, c.expected.Pattern) << c.what;
  }
}

}  // namespace
}  // namespace dictionary::importer

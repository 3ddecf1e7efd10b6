// SPDX-License-Identifier: GPL-2.0-or-later
// Hunspell's affix rules applied by the importer, checked against
// Hunspell's own spell check on a fixture that has a prefix, a condition
// on a Czech letter, a continuation class and a forbidden word.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "dictionary/import/affix_rules.hpp"
#include "dictionary/import/entry_forms.hpp"
#include "dictionary/import/hunspell_source.hpp"
#include "platform/cp852.hpp"

namespace dictionary::importer {
namespace {

const std::string kFixture = RYMBAR_SOURCE_DIR "/tests/dictionary/import/fixture/";

std::string Utf8(const std::u32string& text) {
  std::string out;
  for (const char32_t c : text) platform::AppendUtf8(out, c);
  return out;
}

std::u32string Utf32(std::string_view utf8) { return platform::Utf8ToUtf32(utf8).value(); }

std::set<std::string> Expanded(const AffixRules& rules, std::string_view word, std::string_view flags) {
  std::set<std::string> forms;
  for (const std::u32string& form : rules.Expand(Utf32(word), Utf32(flags))) forms.insert(Utf8(form));
  return forms;
}

// Each form with the rules that made it: a suffix, a second suffix from
// its continuation class, a prefix, a prefix on a suffixed form.
TEST(AffixRulesTest, EachFormCarriesTheRulesThatMadeIt) {
  const auto rules = AffixRules::Read(kFixture + "mini.aff");
  ASSERT_TRUE(rules);
  struct Origin {
    std::string suffix, suffixAdd, second, secondAdd, prefix, prefixAdd;
    bool operator==(const Origin&) const = default;
  };
  auto flag = [](char32_t c) { return c ? Utf8(std::u32string(1, c)) : std::string(); };
  auto originsOf = [&](std::string_view word, std::string_view flags) {
    std::map<std::string, Origin> origins;
    for (const ExpandedForm& f : rules->ExpandWithOrigins(Utf32(word), Utf32(flags)))
      origins[Utf8(f.Form)] = {flag(f.Origin.Suffix), Utf8(f.Origin.SuffixAdd), flag(f.Origin.Second),
                               Utf8(f.Origin.SecondAdd), flag(f.Origin.Prefix), Utf8(f.Origin.PrefixAdd)};
    return origins;
  };
  const auto otec = originsOf("otec", "O");
  EXPECT_EQ(otec.at("otec"), Origin{});
  EXPECT_EQ(otec.at("otcův"), (Origin{"O", "cův", "", "", "", ""}));
  EXPECT_EQ(otec.at("otcova"), (Origin{"O", "cův", "Y", "ova", "", ""}));
  const auto mlady = originsOf("mladý", "AEN");
  EXPECT_EQ(mlady.at("nemladý"), (Origin{"", "", "", "", "N", "ne"}));
  EXPECT_EQ(mlady.at("nemladého"), (Origin{"A", "ého", "", "", "N", "ne"}));
  EXPECT_EQ(mlady.at("nejmladý"), (Origin{"", "", "", "", "E", "nej"}));
  // The same forms in the same order as Expand.
  std::vector<std::u32string> forms;
  for (const ExpandedForm& f : rules->ExpandWithOrigins(Utf32("mladý"), Utf32("AEN"))) forms.push_back(f.Form);
  EXPECT_EQ(forms, rules->Expand(Utf32("mladý"), Utf32("AEN")));
}

TEST(AffixRulesTest, ExpandsTheFixtureIntoExactlyWhatHunspellAccepts) {
  const auto rules = AffixRules::Read(kFixture + "mini.aff");
  ASSERT_TRUE(rules);
  const std::set<std::string> adjective = {
      "mladý", "mladého", "mladému", "mladém", "mladým", "mladí", "mladých", "mladé", "mladými", "mladá", "mladou",
      "nemladý", "nemladého", "nemladému", "nemladém", "nemladým", "nemladí", "nemladých", "nemladé", "nemladými",
      "nemladá", "nemladou",
      "nejmladý"};  // the superlative prefix does not go with suffixes
  struct Case {
    const char* what;
    const char* word;
    const char* flags;
    std::set<std::string> forms;
    std::vector<const char*> notForms;  // near misses that Hunspell rejects too
  } cases[] = {
      {"prefix with and without suffixes", "mladý", "AEN", adjective, {"nejmladá", "nejnemladý"}},
      {"a second suffix from the continuation class", "otec", "O",
       {"otec", "otce", "otcův", "otcova", "otcovo", "otcovi"}, {"otcovy", "otcece"}},
      // Read as bytes, [^š] would refuse á too: both end in the byte A1.
      {"a condition on a Czech letter", "dát", "L", {"dát", "dál"}, {}},
      {"the condition refuses its letter", "pršt", "L", {"pršt"}, {"piršl", "pršl"}},
      {"no flags", "atd.", "", {"atd."}, {}},
  };
  Speller speller(kFixture + "mini.aff", kFixture + "mini.dic");
  for (const Case& c : cases) {
    EXPECT_EQ(Expanded(*rules, c.word, c.flags), c.forms) << c.what;
    for (const std::string& form : c.forms)
      EXPECT_TRUE(speller.Accepts(*platform::Utf8ToCp852(form))) << c.what << ": " << form;
    for (const char* form : c.notForms) EXPECT_FALSE(speller.Accepts(*platform::Utf8ToCp852(form))) << c.what << ": " << form;
  }
}

TEST(AffixRulesTest, RefusesWhatItCannotReadAsUtf8Rules) {
  EXPECT_FALSE(AffixRules::Read(kFixture + "missing.aff"));
  EXPECT_FALSE(AffixRules::Parse("SET ISO8859-2\nSFX A Y 1\nSFX A 0 a .\n"));
  EXPECT_FALSE(AffixRules::Parse("SET UTF-8\nSFX A Y 1\nSFX A 0 a [^a\n"));
  EXPECT_FALSE(AffixRules::Parse("SET UTF-8\nFLAG long\nSFX Aa Y 1\nSFX Aa 0 a .\n"));
  // A rule without a condition, and a comment after one, are read.
  const auto rules = AffixRules::Parse("SET UTF-8\nSFX A Y 2\nSFX A 0 a\nSFX A 0 ou .  # instrumental\n");
  ASSERT_TRUE(rules);
  EXPECT_EQ(Expanded(*rules, "žen", "A"), (std::set<std::string>{"žen", "žena", "ženou"}));
}

TEST(EntryFormsTest, SelectsTheEntriesAndLeavesForbiddenWordsOut) {
  const auto rules = AffixRules::Read(kFixture + "mini.aff");
  const auto dic = ReadDicEntries(kFixture + "mini.dic");
  ASSERT_TRUE(rules && dic);
  const SourceSelection selection = SelectEntries(*dic, *rules, false);
  std::vector<std::string> words;
  for (const SourceEntry& entry : selection.Entries) words.push_back(Utf8(entry.Word));
  EXPECT_EQ(words, (std::vector<std::string>{"dát", "dělat", "hrad", "kotě", "mladý", "otec", "pes", "pršt",
                                              "včera", "žena"}));
  EXPECT_EQ(selection.ForbiddenWords, 1u);
  EXPECT_EQ(selection.Repeated, 1u);  // hrad/H stands twice
  EXPECT_EQ(selection.ProperNames, 1u);

  Speller speller(kFixture + "mini.aff", kFixture + "mini.dic");
  const auto vcera = std::find_if(selection.Entries.begin(), selection.Entries.end(),
                                  [](const SourceEntry& e) { return e.Word == U"včera"; });
  ASSERT_NE(vcera, selection.Entries.end());
  // N makes nevčera, a forbidden word of the .dic file.
  EXPECT_EQ(Expanded(*rules, "včera", "N"), (std::set<std::string>{"včera", "nevčera"}));
  EXPECT_EQ(ConfirmedForms(*vcera, *rules, selection.Forbidden, speller),
            (std::vector<std::string>{std::string("včera"_cp)}));
  // Forbidden even where the speller would take it.
  EXPECT_TRUE(ConfirmedForms(*vcera, *rules, {U"včera"}, speller).empty());
}

}  // namespace
}  // namespace dictionary::importer

// SPDX-License-Identifier: GPL-2.0-or-later
#include "find/rhyme_ranking.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "find/form_sink.hpp"
#include "platform/cp852.hpp"

namespace find {
namespace {

// Collects the forms written, in order, as UTF-8.
class Collected : public HitWriter {
 public:
  void Write(const FoundForm& form) override { forms += platform::Cp852ToUtf8(form.Form) + " "; }
  std::string forms;
};

struct Form {
  const char* form;
  const char* word;
  std::uint8_t wordClass;
};

// The ranked list of typed over the forms, as the search hands them on.
std::string Ranked(const char* typed, const std::vector<Form>& forms, RankOptions options = {},
                   const rhyme::VerseEvidence& verse = rhyme::VerseEvidence()) {
  static const dictionary::CommonWords common;
  static const dictionary::WordFacts facts;
  const RhymeQuery query(*platform::Utf8ToCp852(typed), verse);
  Collected out;
  RhymeRanker ranker(query, {common, verse, facts}, options, out);
  FormSink sink(ranker, common, false, false, {.Rhyme = &query});
  for (const Form& f : forms) {
    const std::string form = *platform::Utf8ToCp852(f.form), word = *platform::Utf8ToCp852(f.word);
    search::FormHit hit;
    hit.Word = word;
    hit.Class = f.wordClass;
    hit.File = "a.txt";
    // The ending is what the form adds to the word.
    const std::string ending = form.substr(word.size());
    hit.Ending = ending;
    sink.Hit(hit);
  }
  ranker.Finish();
  return out.forms;
}

TEST(RhymeRankingTest, OneLineAWordPerfectBeforeNearWithoutTheWordAndItsFamily) {
  const std::vector<Form> forms = {
      {"lásky", "lásk", 1},     {"láska", "lásk", 1},   // the typed word's own record
      {"maska", "mask", 1},     {"masky", "mask", 1},   // near: a vowel's length only
      {"páska", "pásk", 1},     {"pásky", "pásk", 1},   // perfect
      {"zlatovláska", "zlatovlásk", 1},                  // family: the word as a compound's end
      {"matka", "matk", 1},                              // the last syllable only
      {"lampa", "lamp", 1},                              // no rhyme by ear
      {"nejláska", "nejlásk", 1},                        // family: a prefix before the word
      {"páska", "páska", 4},                             // the same written word again
  };
  EXPECT_EQ(Ranked("láska", forms), "páska maska matka ");
  EXPECT_EQ(Ranked("láska", forms, {.Family = true}), "páska maska matka láska nejláska zlatovláska ");
  EXPECT_EQ(Ranked("láska", forms, {.Limit = 2}), "páska maska ");
  EXPECT_EQ(Ranked("láska", forms, {.Limit = 1, .Offset = 1}), "maska ");
  EXPECT_EQ(Ranked("láska", forms, {.Family = true, .Syllables = SyllableRange{3, 9}}), "nejláska zlatovláska ");
}

TEST(RhymeRankingTest, FormsListsEveryRhymingFormOfAWordAfterItsBest) {
  const std::vector<Form> forms = {
      {"hradu", "hrad", 1}, {"hradů", "hrad", 1}, {"hradě", "hrad", 1}, {"sadu", "sad", 4}, {"ledu", "led", 1},
  };
  // radu rhymes from its a: hradu and sadu perfectly, hradů by length
  // only, ledu on its last syllable, hradě not at all.
  EXPECT_EQ(Ranked("radu", forms), "hradu sadu ledu ");
  EXPECT_EQ(Ranked("radu", forms, {.Forms = true}), "hradu hradů sadu ledu ");
  EXPECT_EQ(Ranked("radů", forms, {.Forms = true}), "hradů hradu sadu ");
}

TEST(RhymeRankingTest, WhatPoetsRhymedComesFirst) {
  const rhyme::VerseEvidence verse = rhyme::VerseEvidence::Parse("", "láska\tmaska\t40\n");
  const std::vector<Form> forms = {{"maska", "mask", 1}, {"páska", "pásk", 1}};
  EXPECT_EQ(Ranked("láska", forms), "páska maska ");
  EXPECT_EQ(Ranked("láska", forms, {}, verse), "maska páska ");
}

}  // namespace
}  // namespace find

// SPDX-License-Identifier: GPL-2.0-or-later
#include "find/rhyme_ranking.hpp"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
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


// Hands the forms on to the ranker, those of `verseOnly` as words that
// only verse attests.
class VerseOnlyMarker : public FormReceiver {
 public:
  VerseOnlyMarker(FormReceiver& next, const std::set<std::string>& verseOnly) : next_(next), verseOnly_(verseOnly) {}
  void Add(FoundForm&& form) override {
    if (verseOnly_.contains(platform::Cp852ToUtf8(form.Form))) {
      form.VerseOnly = true;
      form.Class = 0;
      form.Label.clear();
    }
    next_.Add(std::move(form));
  }

 private:
  FormReceiver& next_;
  const std::set<std::string>& verseOnly_;
};

struct Ranking {
  std::string tsv;
  std::size_t spilledRuns = 0;
};

// The ranked list as TSV, every field of every line, within a memory budget.
Ranking RankedTsv(const char* typed, const std::vector<Form>& forms, RankOptions options,
                  const std::set<std::string>& verseOnly = {}) {
  static const dictionary::CommonWords common;
  static const dictionary::WordFacts facts;
  static const rhyme::VerseEvidence verse;
  const RhymeQuery query(*platform::Utf8ToCp852(typed), verse);
  std::ostringstream out;
  const std::unique_ptr<HitWriter> writer = MakeHitWriter(HitFormat::Tsv, out);
  RhymeRanker ranker(query, {common, verse, facts}, options, *writer);
  VerseOnlyMarker marker(ranker, verseOnly);
  FormSink sink(marker, common, false, false, {.Rhyme = &query});
  for (const Form& f : forms) {
    const std::string form = *platform::Utf8ToCp852(f.form), word = *platform::Utf8ToCp852(f.word);
    search::FormHit hit;
    hit.Word = word;
    hit.Class = f.wordClass;
    hit.File = f.wordClass == 4 ? "u.txt" : "a.txt";
    const std::string ending = form.substr(word.size());
    hit.Ending = ending;
    sink.Hit(hit);
  }
  ranker.Finish();
  return {out.str(), ranker.SpilledRunCount()};
}

// Many words of equal scores, whose order is their arrival; written forms
// that several records make; a record whose forms come twice, as a second
// scan for another spelling hands them on; the typed word's own record
// and family; words only verse attests among the first.
std::vector<Form> ManyWords(std::vector<std::string>& texts) {
  const char* fronts[] = {"p", "m", "dr", "tr", "sv", "bl", "kl", "pr", "st", "zl", "hr", "kr", "sm", "šp", "vr",
                          "br", "fl", "gl", "chv", "ž"};
  const char* vowels[] = {"á", "a"};
  const char* endings[] = {"a", "y", "u", "o", "ou", "ách", "ami"};
  for (const char* vowel : vowels)
    for (const char* front : fronts)
      for (const char* ending : endings) texts.push_back(std::string(front) + vowel + "sk" + ending);
  std::vector<Form> forms;
  const auto add = [&](std::size_t from, std::size_t to, std::uint8_t wordClass) {
    for (std::size_t i = from; i < to; ++i) {
      const std::string& form = texts[i];
      // The word is the form less its ending, which begins after "sk".
      const std::size_t stem = form.find("sk") + 2;
      texts.push_back(form.substr(0, stem));
      forms.push_back({form.c_str(), nullptr, wordClass});
    }
  };
  const std::size_t words = texts.size();
  texts.reserve(words * 5 + 64);
  add(0, words, 1);
  add(0, 7 * 3, 1);    // the first three records again
  add(7, 7 * 5, 4);    // written forms that other records make too, near the head
  add(words - 7 * 4, words, 4);  // and far below it
  for (const char* own : {"láska", "lásky", "láskou", "zlatovláska", "nejlásky", "maska", "matka", "lampa"}) {
    texts.push_back(own);
    texts.push_back(std::string(own).substr(0, std::string(own).size() - (std::string(own).ends_with("ou") ? 2 : 1)));
    forms.push_back({nullptr, nullptr, 1});
  }
  // The words point into texts, which no longer grows.
  std::size_t next = words;
  for (Form& form : forms) {
    if (form.form) {
      form.word = texts[next++].c_str();
    }
  }
  std::size_t at = next;
  for (Form& form : forms) {
    if (!form.form) {
      form.form = texts[at].c_str();
      form.word = texts[at + 1].c_str();
      at += 2;
    }
  }
  return forms;
}

TEST(RhymeRankingTest, ATinyBudgetWritesWhatMemoryWrites) {
  std::vector<std::string> texts;
  const std::vector<Form> forms = ManyWords(texts);
  const std::set<std::string> verseOnly = {"mášku", "pásky", "hráskami", "zlasky", "chvásko"};
  const RankOptions cases[] = {
      {},
      {.Forms = true},
      {.Family = true},
      {.Family = true, .Forms = true},
      {.Family = true, .Forms = true, .Limit = 25, .Offset = 3},
      {.Limit = 4},
      {.Forms = true, .Limit = 30, .Offset = 150},
      {.Offset = 21},
      {.Family = true, .Offset = 300},
      {.Family = true, .Forms = true, .Syllables = SyllableRange{3, 4}},
  };
  for (const RankOptions& base : cases) {
    RankOptions tiny = base;
    tiny.MemoryBytes = 1024;
    const Ranking memory = RankedTsv("láska", forms, base, verseOnly);
    const Ranking spilled = RankedTsv("láska", forms, tiny, verseOnly);
    const std::string shown = "forms " + std::to_string(base.Forms) + " family " + std::to_string(base.Family) +
                              " limit " + std::to_string(base.Limit.value_or(0)) + " offset " +
                              std::to_string(base.Offset);
    EXPECT_EQ(memory.spilledRuns, 0u) << shown;
    EXPECT_GT(spilled.spilledRuns, 0u) << shown;
    EXPECT_FALSE(memory.tsv.empty()) << shown;
    EXPECT_EQ(spilled.tsv, memory.tsv) << shown;
  }
}

TEST(RhymeRankingTest, VerseOnlyWordsWaitBelowTheDictionarysHeadOnEitherPath) {
  // 25 perfect rhymes of equal score: the two verse-only words come first
  // but stand after the 20th line, ahead of the rest.
  std::vector<std::string> texts;
  // None ends in l, which would make a rich rhyme, or makes the family.
  const char* fronts[] = {"p", "m", "dr", "tr", "sv", "ch", "j", "pr", "st", "n", "hr", "kr", "sm",
                          "šp", "vr", "br", "r", "t", "chv", "ž", "cv", "dv", "kv", "tv", "zv", "šv", "čv"};
  for (const char* front : fronts) texts.push_back(std::string(front) + "áska");
  for (const char* front : fronts) texts.push_back(std::string(front) + "ásk");
  std::vector<Form> forms;
  for (std::size_t i = 0; i < std::size(fronts); ++i)
    forms.push_back({texts[i].c_str(), texts[std::size(fronts) + i].c_str(), 1});
  const std::set<std::string> verseOnly = {"páska", "máska"};
  const auto words = [](const std::string& tsv) {
    std::string list;
    std::istringstream in(tsv);
    for (std::string line; std::getline(in, line);)
      if (!line.starts_with("form\t")) list += line.substr(0, line.find('\t')) + " ";
    return list;
  };
  std::string want;
  for (std::size_t i = 2; i < 22; ++i) want += texts[i] + " ";
  want += "páska máska ";
  for (std::size_t i = 22; i < std::size(fronts); ++i) want += texts[i] + " ";
  for (const std::size_t budget : {std::size_t{32} << 20, std::size_t{1024}}) {
    EXPECT_EQ(words(RankedTsv("láska", forms, {.MemoryBytes = budget}, verseOnly).tsv), want) << budget;
    // Left out at the head, the lines still count towards it.
    EXPECT_EQ(words(RankedTsv("láska", forms, {.Limit = 3, .Offset = 19, .MemoryBytes = budget}, verseOnly).tsv),
              texts[21] + " páska máska ")
        << budget;
  }
}

}  // namespace
}  // namespace find

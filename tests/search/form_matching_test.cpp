// SPDX-License-Identifier: GPL-2.0-or-later
#include "search/form_matching.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "grammar/grammar_tables.hpp"
#include "pages/page_text.hpp"
#include "search/page_sink.hpp"
#include "platform/cp852.hpp"
#include "search/rhyme_key.hpp"

namespace {

using pagetext::EntryHits;
using Options = search::SearchOptions;

std::string Cp(std::string_view utf8) { return platform::Utf8ToCp852(utf8).value(); }

class FormMatchingTest : public ::testing::Test {
 protected:
  void SetUp() override { tables_.fill(0); }

  // An empty page for the next hits.
  void NewPage() { page_ = std::make_unique<search::PageSink>(); }

  // Matches one record against a typed word as the scan does, and gives
  // the hits of its entry (empty when nothing rhymed).
  std::string Match(std::string_view typed, std::string_view word, std::uint8_t wordClass,
                    std::uint8_t pattern = 0) {
    request_.TypedWord = Cp(typed);
    search::MatchState state(request_, tables_);
    state.TypedKey = search::MakeRhymeKey(request_.TypedWord);
    state.CurrentRecord = {Cp(word), wordClass, pattern};
    state.StemKey = search::MakeRhymeKey(state.CurrentRecord.Word);
    state.FileName = "a.txt";
    const int line = page_->Lines();
    goesOn_ = search::MatchRecord(state, *page_);
    return page_->Lines() == line ? "" : EntryHits(page_->Page(), line);
  }

  search::SearchRequest request_;
  grammar::GrammarBlock tables_{};
  std::unique_ptr<search::PageSink> page_ = std::make_unique<search::PageSink>();
  bool goesOn_ = true;  // what the last MatchRecord answered
};

struct RhymeCase {
  const char* typed;
  int letters;
  bool changeEndings;
  const char* word;
  const char* hits;
};

TEST_F(FormMatchingTest, UninflectedWordsRhymeOnTheirLastLetters) {
  const RhymeCase cases[] = {
      // The longest common ending is shown, in key letters.
      {"lev", 1, true, "lev", "(LEV)"},
      {"dům", 3, true, "DUM", "(DUM)"},
      {"hrad", 2, true, "sad", "(AD)"},
      // A form longer than the typed word must still agree in LetterCount letters.
      {"hrad", 1, true, "hradu", ""},
      {"hrad", 1, true, "hrady", ""},
      {"hrad", 1, true, "xhradk", ""},
      {"pes", 3, true, "kotles", ""},
      {"pes", 3, true, "kotlepes", "(PES)"},
      {"ka", 2, true, "rukama", ""},
      {"ka", 2, true, "ruka", "(KA)"},
      // LetterCount above the typed word's length: the whole typed word
      // agrees and the form has at least LetterCount letters.
      {"pes", 5, true, "slepes", "(PES)"},
      {"pes", 5, true, "xpes", ""},
      {"pes", 5, true, "pes", ""},
      {"a", 2, true, "ba", "(A)"},
      {"a", 3, true, "ba", ""},
      // A form shorter than the typed word.
      {"zahrad", 2, true, "ad", "(AD)"},
      {"zahrad", 3, true, "ad", ""},
      // Second attempt: both keys without their last letter.
      {"dub", 1, true, "zup", "(U)"},
      {"dub", 1, false, "zup", ""},
      {"brat", 2, true, "krab", "(RA)"},
      {"brat", 3, true, "krab", ""},
      // ... only after a final letter that is not A, E, I, O or U of the key.
      {"lek", 1, true, "ley", "(LE)"},
      {"lek", 1, true, "lea", ""},
      {"lek", 1, true, "lee", ""},
      {"lek", 1, true, "lei", ""},
      {"lek", 1, true, "leo", ""},
      {"lek", 1, true, "leu", ""},
      {"lek", 1, true, "leá", ""},
      // A one-letter typed word leaves nothing to compare in the second
      // attempt, and a rhyme needs a letter that agrees.
      {"x", 1, true, "ab", ""},
      {"x", 2, true, "abc", ""},
      {"a", 1, true, "ab", ""},
      {"a", 1, true, "ba", "(A)"},
      {"x", 2, true, "ab", ""},
      {"x", 1, true, "b", ""},
      {"x", 1, true, "aa", ""},
      {"x", 1, false, "ab", ""},
      {"x", 1, true, "", ""},
  };
  for (const RhymeCase& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " / " + c.word + " / " + std::to_string(c.letters));
    NewPage();
    request_.LetterCount = static_cast<std::uint8_t>(c.letters);
    request_.Options.Flag(Options::kChangeEndings) = c.changeEndings;
    EXPECT_EQ(Match(c.typed, c.word, 4), c.hits);
  }
}

struct FormsCase {
  const char* name;
  std::uint8_t wordClass, pattern;
  std::vector<int> off;
  const char* hits;
};

TEST_F(FormMatchingTest, AllowedFormsInTheirOrder) {
  // Empty cells: every form is the bare stem, and every one rhymes.
  const FormsCase cases[] = {
      {"verb", 2, 0, {}, "r.m.č.j.(X),r.ž.č.j.(X),r.s.č.j.(X),r.m.č.m.(X),r.ž.č.m.(X),r.s.č.m.(X)"},
      {"verb singular and feminine off", 2, 0, {Options::kSingular, Options::kFeminine},
       "r.m.č.m.(X),r.s.č.m.(X)"},
      {"verbs off", 2, 0, {Options::kVerbs}, ""},
      {"masculine noun, cases 1 and 2", 1, 2, {11, 12, 13, 14, 15},
       "1.p.r.m.č.j.(X),1.p.r.m.č.m.(X),2.p.r.m.č.j.(X),2.p.r.m.č.m.(X)"},
      {"feminine noun, case 7 singular", 1, 7, {9, 10, 11, 12, 13, 14, Options::kPlural}, "7.p.r.ž.č.j.(X)"},
      {"neuter noun, case 3 plural", 1, 12, {9, 10, 12, 13, 14, 15, Options::kSingular}, "3.p.r.s.č.m.(X)"},
      {"noun of a pattern switched off", 1, 12, {Options::kNounPatterns + 12}, ""},
      {"masculine noun with Masculine off", 1, 2, {Options::kMasculine}, ""},
      {"noun with only other genders off", 1, 2, {Options::kFeminine, Options::kNeuter, 10, 11, 12, 13, 14, 15},
       "1.p.r.m.č.j.(X),1.p.r.m.č.m.(X)"},
      {"nouns off", 1, 2, {Options::kNouns}, ""},
      {"adjective, case 1", 3, 1, {10, 11, 12, 13, 14, 15},
       "1.p.r.m.č.j.(X),1.p.r.ž.č.j.(X),1.p.r.s.č.j.(X),1.p.r.m.č.m.(X),1.p.r.ž.č.m.(X),1.p.r.s.č.m.(X)"},
      {"adjective, case 2 without masculine", 3, 0, {9, 11, 12, 13, 14, 15, Options::kMasculine},
       "2.p.r.ž.č.j.(X),2.p.r.s.č.j.(X),2.p.r.ž.č.m.(X),2.p.r.s.č.m.(X)"},
      {"adjective of a pattern switched off", 3, 3, {Options::kAdjectivePatterns + 3}, ""},
      {"adjectives off", 3, 1, {Options::kAdjectives}, ""},
      {"uninflected", 4, 0, {}, "(X)"},
      {"uninflected, cases and genders off", 4, 0, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, "(X)"},
      {"uninflected words off", 4, 0, {Options::kUninflectedWords}, ""},
      {"no class", 0, 0, {}, ""},
  };
  for (const FormsCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewPage();
    request_.Options = {};
    for (int number : c.off) request_.Options.Flag(number) = false;
    EXPECT_EQ(Match("x", "bx", c.wordClass, c.pattern), c.hits);
  }
}

struct CellCase {
  std::uint8_t wordClass, pattern;
  grammar::CellRef cell;
  const char* hits;
};

TEST_F(FormMatchingTest, EachFormTakesItsOwnCell) {
  const CellCase cases[] = {
      {1, 0, {grammar::NounMascSingular, 0, 0}, "1.p.r.m.č.j.(QZ)"},
      {1, 2, {grammar::NounMascSingular, 3, 2}, "4.p.r.m.č.j.(QZ)"},
      {1, 5, {grammar::NounMascPlural, 6, 5}, "7.p.r.m.č.m.(QZ)"},
      {1, 7, {grammar::NounFemSingular, 1, 1}, "2.p.r.ž.č.j.(QZ)"},
      {1, 9, {grammar::NounFemPlural, 0, 3}, "1.p.r.ž.č.m.(QZ)"},
      {1, 13, {grammar::NounNeutSingular, 5, 3}, "6.p.r.s.č.j.(QZ)"},
      {1, 10, {grammar::NounNeutPlural, 2, 0}, "3.p.r.s.č.m.(QZ)"},
      {3, 0, {grammar::AdjectiveTable0, 0, 0}, "1.p.r.m.č.j.(QZ)"},
      {3, 2, {grammar::AdjectiveTable2, 1, 1}, "2.p.r.m.č.m.(QZ)"},
      {3, 1, {grammar::AdjectiveTable1, 3, 3}, "4.p.r.ž.č.m.(QZ)"},
      {3, 3, {grammar::AdjectiveTable3, 6, 4}, "7.p.r.s.č.j.(QZ)"},
      {2, 0, {grammar::VerbTable, 0, 1}, "r.ž.č.j.(QZ)"},
      {2, 0, {grammar::VerbTable, 1, 2}, "r.s.č.m.(QZ)"},
  };
  request_.LetterCount = 2;
  request_.Options.Flag(Options::kChangeEndings) = false;
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.hits);
    NewPage();
    tables_.fill(0);
    // The ending is keyed too: ž agrees with z.
    grammar::SetEndingCell(tables_, c.cell.table, c.cell.row, c.cell.column, Cp("qž"));
    EXPECT_EQ(Match("qz", "b", c.wordClass, c.pattern), c.hits);
  }
}

TEST_F(FormMatchingTest, AfterAHitLaterFormsGetOnlyTheFirstAttempt) {
  // Cases 1 and 2 of NounPattern 2: "lev" rhymes with "lek" only in the
  // second attempt, "lek" in the first.
  const std::pair<grammar::CellRef, const char*> endings[] = {
      {{grammar::NounMascSingular, 0, 2}, "v"}, {{grammar::NounMascPlural, 0, 2}, "v"},
      {{grammar::NounMascSingular, 1, 2}, "k"}, {{grammar::NounMascPlural, 1, 2}, "x"},
  };
  for (auto [cell, ending] : endings)
    grammar::SetEndingCell(tables_, cell.table, cell.row, cell.column, ending);
  for (int off = 11; off <= 15; ++off) request_.Options.Flag(off) = false;
  EXPECT_EQ(Match("lek", "le", 1, 2), "1.p.r.m.č.j.(LE),2.p.r.m.č.j.(LEK)");
}

TEST_F(FormMatchingTest, EachEntryEndsItsLinesAndAFullPageEndsTheSearch) {
  Match("x", "bx", 4);
  EXPECT_EQ(page_->Lines(), 1);
  // Three verb forms: two lines, as the second hit continues the entry.
  request_.Options.Flag(Options::kPlural) = false;
  EXPECT_EQ(Match("x", "bx", 2), "r.m.č.j.(X),r.ž.č.j.(X),r.s.č.j.(X)");
  EXPECT_EQ(page_->Lines(), 3);
  // A record without a rhyme leaves the page as it was, and the next
  // entry starts at column 0 with its header.
  Match("x", "ba", 2);
  EXPECT_EQ(page_->Lines(), 3);
  EXPECT_TRUE(goesOn_);
  EXPECT_EQ(Match("x", "cx", 4), "(X)");
  EXPECT_TRUE(pagetext::PageLine(page_->Page(), 3).starts_with("cx ")) << pagetext::PageLine(page_->Page(), 3);

  while (page_->Lines() < 99) {
    Match("x", "bx", 4);
    ASSERT_TRUE(goesOn_);
  }
  // The entry that fills the hundredth line ends the search.
  Match("x", "dx", 4);
  EXPECT_EQ(page_->Lines(), 100);
  EXPECT_FALSE(goesOn_);
  EXPECT_TRUE(pagetext::PageLine(page_->Page(), 99).starts_with("dx ")) << pagetext::PageLine(page_->Page(), 99);
}

}  // namespace

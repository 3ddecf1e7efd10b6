// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Form generation and rhyme matching: every form of the current record
// that the options allow is its Word followed by one ending cell of the
// search's tables; a form rhymes when its key and the typed key agree in
// their last letters, and each rhyming form goes to a HitSink.

#include <array>
#include <cstdint>
#include <string_view>

#include "dictionary/word_record.hpp"
#include "grammar/grammar_tables.hpp"
#include "platform/cp852.hpp"
#include "search/hit_sink.hpp"
#include "search/match_state.hpp"

namespace search {

// One form that the options allow, as the search tries it.
struct AllowedForm {
  FormLabel Label;
  bool HasCell = false;  // false only for an uninflected word
  grammar::CellRef Cell{};
};

namespace detail {

// [number][gender]: number 0 singular, 1 plural; gender 0 masculine,
// 1 feminine, 2 neuter.
inline constexpr std::array<std::array<std::string_view, 3>, 2> kCaseLabels = {{
    {".p.r.m.č.j."_cp, ".p.r.ž.č.j."_cp, ".p.r.s.č.j."_cp},
    {".p.r.m.č.m."_cp, ".p.r.ž.č.m."_cp, ".p.r.s.č.m."_cp},
}};
inline constexpr std::array<std::array<std::string_view, 3>, 2> kVerbLabels = {{
    {"r.m.č.j."_cp, "r.ž.č.j."_cp, "r.s.č.j."_cp},
    {"r.m.č.m."_cp, "r.ž.č.m."_cp, "r.s.č.m."_cp},
}};

inline bool GenderOn(const SearchOptions& options, int gender) {
  return options.Flag(SearchOptions::kMasculine + gender);
}
inline bool NumberOn(const SearchOptions& options, bool plural) {
  return plural ? options.Plural() : options.Singular();
}
inline char CaseDigit(int grammaticalCase) { return static_cast<char>('0' + grammaticalCase); }

}  // namespace detail

// Calls visit(const AllowedForm&) for every form of a record of this class
// and pattern that the options allow, in the order the search tries them:
// nouns case by case, singular before plural; adjectives case by case, the
// three singular genders before the three plural ones; verbs the singular
// genders before the plural ones; an uninflected word once. The one place
// that decides which forms a search tries.
template <class Visit>
void ForEachAllowedForm(const SearchOptions& options, std::uint8_t wordClass, std::uint8_t pattern,
                        Visit&& visit) {
  using namespace detail;
  constexpr int kGenders = 3;
  switch (wordClass) {
    case dictionary::Noun: {
      if (!options.Nouns() || !options.NounPatterns(pattern)) return;
      // A noun's gender follows from its pattern, so it has one form per case and number.
      const int gender = grammar::NounGender(pattern);
      if (!GenderOn(options, gender)) return;
      for (int grammaticalCase = 1; grammaticalCase <= 7; ++grammaticalCase) {
        if (!options.Cases(grammaticalCase)) continue;
        for (bool plural : {false, true}) {
          AllowedForm form{{CaseDigit(grammaticalCase), kCaseLabels[plural][gender]}, true};
          if (NumberOn(options, plural) && grammar::NounCell(pattern, grammaticalCase, plural, form.Cell))
            visit(form);
        }
      }
      return;
    }
    case dictionary::Adjective: {
      if (!options.Adjectives() || !options.AdjectivePatterns(pattern)) return;
      for (int grammaticalCase = 1; grammaticalCase <= 7; ++grammaticalCase) {
        if (!options.Cases(grammaticalCase)) continue;
        for (bool plural : {false, true}) {
          if (!NumberOn(options, plural)) continue;
          for (int gender = 0; gender < kGenders; ++gender) {
            AllowedForm form{{CaseDigit(grammaticalCase), kCaseLabels[plural][gender]}, true};
            if (GenderOn(options, gender) &&
                grammar::AdjectiveCell(pattern, grammaticalCase, gender * 2 + plural, form.Cell))
              visit(form);
          }
        }
      }
      return;
    }
    case dictionary::Verb: {
      if (!options.Verbs()) return;
      for (bool plural : {false, true}) {
        if (!NumberOn(options, plural)) continue;
        for (int gender = 0; gender < kGenders; ++gender)
          if (GenderOn(options, gender))
            visit(AllowedForm{{0, kVerbLabels[plural][gender]}, true, grammar::VerbCell(gender, plural)});
      }
      return;
    }
    case dictionary::Uninflected:
      if (options.UninflectedWords()) visit(AllowedForm{});
      return;
    default:
      return;
  }
}

// The ending a form takes: its cell's text, or empty without a cell.
inline std::string_view FormEnding(const grammar::GrammarBlock& tables, const AllowedForm& form) {
  return form.HasCell ? grammar::EndingCell(tables, form.Cell.table, form.Cell.row, form.Cell.column)
                      : std::string_view();
}

// Once per record, after CurrentRecord, StemKey and FileName are set.
// Every rhyming form goes to the sink; EndEntry follows a record that had
// one. False when the sink's EndEntry ends the search.
bool MatchRecord(MatchState& state, HitSink& sink);
// Tests the form whose ending stands in Ending, in one or two attempts.
void TryForm(MatchState& state, HitSink& sink, const AllowedForm& form);
// One attempt on CandidateKey and TargetKey.
void CompareSuffixes(MatchState& state, HitSink& sink, const AllowedForm& form);
// True (and the hit handed to the sink) when the keys agree in their last
// min(LetterCount, TargetKey's length) characters, at least one of them.
bool SuffixesEqual(MatchState& state, HitSink& sink, const AllowedForm& form);

}  // namespace search

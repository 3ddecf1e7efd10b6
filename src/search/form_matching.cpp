#include "search/form_matching.hpp"

#include <algorithm>
#include <array>

#include "grammar/grammar_tables.hpp"
#include "pages/result_writer.hpp"
#include "pages/text_page.hpp"
#include "search/rhyme_key.hpp"

namespace search {

namespace {

// [number][gender]: number 0 singular, 1 plural; gender 0 masculine,
// 1 feminine, 2 neuter.
constexpr std::array<std::array<std::string_view, 3>, 2> kCaseLabels = {{
    {".p.r.m.č.j."_cp, ".p.r.ž.č.j."_cp, ".p.r.s.č.j."_cp},
    {".p.r.m.č.m."_cp, ".p.r.ž.č.m."_cp, ".p.r.s.č.m."_cp},
}};
constexpr std::array<std::array<std::string_view, 3>, 2> kVerbLabels = {{
    {"r.m.č.j."_cp, "r.ž.č.j."_cp, "r.s.č.j."_cp},
    {"r.m.č.m."_cp, "r.ž.č.m."_cp, "r.s.č.m."_cp},
}};

constexpr int kGenders = 3;

bool GenderOn(const SearchOptions& options, int gender) {
  return options.Flag(SearchOptions::kMasculine + gender);
}

bool NumberOn(const SearchOptions& options, bool plural) {
  return plural ? options.Plural() : options.Singular();
}

int NounGender(int pattern) { return pattern <= 5 ? 0 : pattern <= 9 ? 1 : 2; }

char CaseDigit(int grammaticalCase) { return static_cast<char>('0' + grammaticalCase); }

void TryCell(SearchState& state, const grammar::CellRef& cell, const FormLabel& label) {
  state.Ending.assign(grammar::EndingCell(cell.table, cell.row, cell.column));
  TryForm(state, label);
}

void MatchNoun(SearchState& state) {
  const SearchOptions& options = state.Options;
  const int pattern = state.CurrentRecord.Pattern;
  if (!options.Nouns() || !options.NounPatterns(pattern)) return;
  // A noun's gender follows from its pattern, so it has one form per case and number.
  const int gender = NounGender(pattern);
  if (!GenderOn(options, gender)) return;
  for (int grammaticalCase = 1; grammaticalCase <= 7; ++grammaticalCase) {
    if (!options.Cases(grammaticalCase)) continue;
    for (bool plural : {false, true}) {
      grammar::CellRef cell;
      if (NumberOn(options, plural) && grammar::NounCell(pattern, grammaticalCase, plural, cell))
        TryCell(state, cell, {CaseDigit(grammaticalCase), kCaseLabels[plural][gender]});
    }
  }
}

void MatchAdjective(SearchState& state) {
  const SearchOptions& options = state.Options;
  const int pattern = state.CurrentRecord.Pattern;
  if (!options.Adjectives() || !options.AdjectivePatterns(pattern)) return;
  for (int grammaticalCase = 1; grammaticalCase <= 7; ++grammaticalCase) {
    if (!options.Cases(grammaticalCase)) continue;
    for (bool plural : {false, true}) {
      if (!NumberOn(options, plural)) continue;
      for (int gender = 0; gender < kGenders; ++gender) {
        grammar::CellRef cell;
        if (GenderOn(options, gender) &&
            grammar::AdjectiveCell(pattern, grammaticalCase, gender * 2 + plural, cell))
          TryCell(state, cell, {CaseDigit(grammaticalCase), kCaseLabels[plural][gender]});
      }
    }
  }
}

void MatchVerb(SearchState& state) {
  const SearchOptions& options = state.Options;
  if (!options.Verbs()) return;
  for (bool plural : {false, true}) {
    if (!NumberOn(options, plural)) continue;
    for (int gender = 0; gender < kGenders; ++gender)
      if (GenderOn(options, gender))
        TryCell(state, grammar::VerbCell(gender, plural), {0, kVerbLabels[plural][gender]});
  }
}

void MatchUninflected(SearchState& state) {
  if (!state.Options.UninflectedWords()) return;
  state.Ending.clear();
  TryForm(state, {});
}

void StartAttempt(SearchState& state) {
  state.TargetKey = {state.TypedKey, {}};
  state.CandidateKey = {state.StemKey, state.EndingKey};
}

bool IsVowelKey(char ch) { return ch == 'A' || ch == 'E' || ch == 'I' || ch == 'O' || ch == 'U'; }

std::string HitText(const FormLabel& label, const KeyView& key, std::size_t letters) {
  std::string text;
  if (label.CaseDigit) text += label.CaseDigit;
  text += label.Text;
  text += '(';
  for (std::size_t i = letters; i-- > 0;) text += key.FromEnd(i);
  text += ')';
  return text;
}

}  // namespace

void MatchRecord(SearchState& state) {
  state.ResultColumn = 0;
  state.EntryStarted = false;
  state.Ending.clear();
  switch (state.CurrentRecord.Class) {
    case dictionary::Noun: MatchNoun(state); break;
    case dictionary::Verb: MatchVerb(state); break;
    case dictionary::Adjective: MatchAdjective(state); break;
    case dictionary::Uninflected: MatchUninflected(state); break;
    default: break;
  }
  if (state.EntryStarted && state.ResultLine < pages::kPageLines) ++state.ResultLine;
}

void TryForm(SearchState& state, const FormLabel& label) {
  state.EndingKey = MakeRhymeKey(state.Ending);
  StartAttempt(state);
  CompareSuffixes(state, label);
  if (state.EntryStarted || !state.Options.ChangeEndings()) return;

  // Second attempt: the form may still rhyme on the letters before a
  // final consonant that differs from the typed word's last letter.
  StartAttempt(state);
  // An empty candidate cannot reach LetterCount characters anyway.
  if (state.CandidateKey.size() == 0 || IsVowelKey(state.CandidateKey.FromEnd(0))) return;
  state.TargetKey.DropLast();
  state.CandidateKey.DropLast();
  CompareSuffixes(state, label);
}

void CompareSuffixes(SearchState& state, const FormLabel& label) {
  if (state.CandidateKey.size() < state.LetterCount) return;
  SuffixesEqual(state, label);
}

bool SuffixesEqual(SearchState& state, const FormLabel& label) {
  const KeyView& candidate = state.CandidateKey;
  const KeyView& target = state.TargetKey;
  const std::size_t needed = std::min<std::size_t>(state.LetterCount, target.size());
  const std::size_t longest = std::min(candidate.size(), target.size());
  // The common ending is counted in full, since a hit shows all of it.
  std::size_t common = 0;
  while (common < longest && candidate.FromEnd(common) == target.FromEnd(common)) ++common;
  if (common < needed) return false;
  pages::AddHit(state, HitText(label, target, common));
  return true;
}

}  // namespace search

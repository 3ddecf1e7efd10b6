// SPDX-License-Identifier: GPL-2.0-or-later
#include "search/form_matching.hpp"

#include <algorithm>

#include "search/rhyme_key.hpp"
#include "search/sound_key.hpp"

namespace search {

namespace {

void StartAttempt(MatchState& state) {
  state.TargetKey = {state.TypedKey, {}};
  state.CandidateKey = {state.StemKey, state.EndingKey};
}

// The sound key of a form takes the place of the ending's key, and the
// stem's key is left empty.
void UseFormSoundKey(MatchState& state) {
  MakeFormSoundKey(std::string_view(state.CurrentRecord.Word).substr(0, kMaxStemKey), state.Ending, state.EndingKey);
  state.StemKey.clear();
}

}  // namespace

bool MatchRecord(MatchState& state, HitSink& sink) {
  state.EntryStarted = false;
  state.Ending.clear();
  ForEachAllowedForm(state.Request.Options, state.CurrentRecord.Class, state.CurrentRecord.Pattern,
                     [&](const AllowedForm& form) {
                       state.Ending.assign(FormEnding(state.Tables, form));
                       TryForm(state, sink, form);
                     });
  return !state.EntryStarted || sink.EndEntry();
}

void TryForm(MatchState& state, HitSink& sink, const AllowedForm& form) {
  if (state.Request.SoundKeys) [[unlikely]] UseFormSoundKey(state);
  else MakeRhymeKey(state.Ending, state.EndingKey);
  StartAttempt(state);
  CompareSuffixes(state, sink, form);
  if (state.EntryStarted || !state.Request.Options.ChangeEndings()) return;

  // Second attempt: the form may still rhyme on the letters before a
  // final consonant that differs from the typed word's last letter.
  StartAttempt(state);
  // An empty candidate cannot reach LetterCount characters anyway.
  if (state.CandidateKey.size() == 0 || IsVowelKey(state.CandidateKey.FromEnd(0))) return;
  state.TargetKey.DropLast();
  state.CandidateKey.DropLast();
  CompareSuffixes(state, sink, form);
}

void CompareSuffixes(MatchState& state, HitSink& sink, const AllowedForm& form) {
  if (state.CandidateKey.size() < state.Request.LetterCount) return;
  SuffixesEqual(state, sink, form);
}

bool SuffixesEqual(MatchState& state, HitSink& sink, const AllowedForm& form) {
  const KeyView& candidate = state.CandidateKey;
  const KeyView& target = state.TargetKey;
  const std::size_t needed = std::min<std::size_t>(state.Request.LetterCount, target.size());
  // A rhyme needs a letter that agrees: a one-letter typed word has
  // nothing left to compare in the second attempt.
  if (needed == 0) return false;
  const std::size_t longest = std::min(candidate.size(), target.size());
  // The common ending is counted in full, since a hit shows all of it.
  std::size_t common = 0;
  while (common < longest && candidate.FromEnd(common) == target.FromEnd(common)) ++common;
  if (common < needed) return false;
  // The typed key is never split, so its last letters are one view.
  const std::string_view typed = target.Front;
  const dictionary::WordRecord& record = state.CurrentRecord;
  const FormHit hit{record.Word, record.Class, record.Pattern, state.FileName, form.Label,
                    form.HasCell ? &form.Cell : nullptr, state.Ending, typed.substr(typed.size() - common)};
  sink.Hit(hit);
  state.EntryStarted = true;
  return true;
}

}  // namespace search

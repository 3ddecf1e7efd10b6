// SPDX-License-Identifier: GPL-2.0-or-later
#include "find/form_sink.hpp"

#include "grammar/syllables.hpp"
#include "grammar/written_form.hpp"
#include "search/search_state.hpp"
#include "search/sound_key.hpp"

namespace find {

void FormSink::Hit(search::SearchState& state, const search::FormHit& hit) {
  const dictionary::WordRecord& record = state.CurrentRecord;
  FoundForm form;
  form.Form = grammar::WrittenForm(record.Word, hit.Ending);
  form.Rank = commonWords_.Rank(form.Form);
  if (commonOnly_ && form.Rank == commonWords_.Unlisted()) return;
  form.Word = record.Word;
  form.Class = record.Class;
  form.Pattern = record.Pattern;
  form.File = state.FileName;
  if (hit.Label.CaseDigit) form.Label += hit.Label.CaseDigit;
  form.Label += hit.Label.Text;
  form.Matched = state.SoundKeys ? search::SoundKeyText(hit.Letters) : std::string(hit.Letters);
  form.MatchedLetters = static_cast<std::uint8_t>(hit.Letters.size());
  form.Syllables = grammar::CountSyllables(form.Form);
  selector_.Add(std::move(form));
}

void SoundLettersSink::Hit(search::SearchState& state, const search::FormHit& hit) {
  const std::string shown = search::SoundKeyText(hit.Letters);
  search::FormHit shownHit = hit;
  shownHit.Letters = shown;
  next_.Hit(state, shownHit);
}

}  // namespace find

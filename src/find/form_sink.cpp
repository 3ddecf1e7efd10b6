// SPDX-License-Identifier: GPL-2.0-or-later
#include "find/form_sink.hpp"

#include "dictionary/word_record.hpp"
#include "find/rhyme_query.hpp"
#include "grammar/syllables.hpp"
#include "rhyme/pronunciation.hpp"
#include "search/sound_key.hpp"

namespace find {

void FormSink::Hit(const search::FormHit& hit) {
  // An uninflected record has one form: its facts are asked once.
  if (context_.LeaveOutVerbs && context_.Facts && hit.Class == dictionary::Uninflected) {
    const auto facts = context_.Facts->Of(hit.Word, hit.Class, hit.Pattern);
    if (facts && facts->Pos == dictionary::PartOfSpeech::Verb) return;
  }
  FoundForm form;
  form.Form = hit.Written();
  // How the form sounds is asked first: a form that does not rhyme by ear
  // is dropped here when the receiver has no use for it.
  // A record makes one written form for several cells (krásná for four
  // of an adjective's), one after another: it is heard and ranked once.
  const bool again = !last_.Form.empty() && last_.Form == form.Form;
  if (!again) {
    last_.Form = form.Form;
    last_.Rank = commonWords_.Rank(form.Form);
    if (context_.Rhyme) last_.Kind = context_.Rhyme->Classify(form.Form, sounds_);
  }
  if (context_.Rhyme) {
    form.Kind = last_.Kind;
    if (form.Kind == rhyme::RhymeKind::None && !receiver_.WantsNonRhymes()) return;
  }
  form.Rank = last_.Rank;
  if (commonOnly_ && form.Rank == commonWords_.Unlisted()) return;
  form.Word = hit.Word;
  form.Class = hit.Class;
  form.Pattern = hit.Pattern;
  form.File = hit.File;
  if (hit.Label.CaseDigit) form.Label += hit.Label.CaseDigit;
  form.Label += hit.Label.Text;
  form.Matched = soundKeys_ ? search::SoundKeyText(hit.Letters) : std::string(hit.Letters);
  form.MatchedLetters = static_cast<std::uint8_t>(hit.Letters.size());
  form.Syllables = grammar::CountSyllables(form.Form);
  if (context_.Rhyme) {
    form.AgreeingSounds = context_.Rhyme->Agreeing(sounds_);
    if (context_.Rhyme->HasPartners()) form.Poets = context_.Rhyme->Poets(rhyme::LowerCase(form.Form));
  }
  receiver_.Add(std::move(form));
}

void SoundLettersSink::Hit(const search::FormHit& hit) {
  const std::string shown = search::SoundKeyText(hit.Letters);
  search::FormHit shownHit = hit;
  shownHit.Letters = shown;
  next_.Hit(shownHit);
}

}  // namespace find

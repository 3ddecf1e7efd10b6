// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The sinks of rymbar-find's own outputs: FormSink turns every rhyming
// form into a FoundForm (its written form, syllables and rank) for the
// selection; SoundLettersSink shows a sound key's letters on the page.

#include <cstdint>
#include <string>

#include "dictionary/common_words.hpp"
#include "dictionary/word_facts.hpp"
#include "find/found_form.hpp"
#include "search/hit_sink.hpp"

namespace find {

class RhymeQuery;

// What FormSink adds to each form besides its text, syllables and rank.
struct FormContext {
  // How the form rhymes by ear and how often poets rhymed it with the
  // typed word, when given.
  const RhymeQuery* Rhyme = nullptr;
  // Verb forms that the word facts know among the uninflected records are
  // left out too when verbs are.
  const dictionary::WordFacts* Facts = nullptr;
  bool LeaveOutVerbs = false;
};

class FormSink : public search::HitSink {
 public:
  // soundKeys: the hits' letters are a sound key's, shown as such;
  // commonOnly: only the forms that the list of common words holds.
  FormSink(FormReceiver& receiver, const dictionary::CommonWords& commonWords, bool soundKeys,
           bool commonOnly = false, FormContext context = {})
      : receiver_(receiver), commonWords_(commonWords), soundKeys_(soundKeys), commonOnly_(commonOnly),
        context_(context) {}
  void Hit(const search::FormHit& hit) override;
  bool EndEntry() override { return !receiver_.Done(); }

 private:
  FormReceiver& receiver_;
  const dictionary::CommonWords& commonWords_;
  const bool soundKeys_;
  const bool commonOnly_;
  FormContext context_;
  std::string sounds_;  // the sounds of last_.Form
  struct {
    std::string Form;
    std::uint32_t Rank = 0;
    rhyme::RhymeKind Kind = rhyme::RhymeKind::None;
  } last_;  // the form made last, as heard and ranked
};

// Hands every hit on with its letters as shown (the sound key's one
// letter for ch as "CH"), so the page reads as usual.
class SoundLettersSink : public search::HitSink {
 public:
  explicit SoundLettersSink(search::HitSink& next) : next_(next) {}
  void Hit(const search::FormHit& hit) override;
  bool EndEntry() override { return next_.EndEntry(); }

 private:
  search::HitSink& next_;
};

}  // namespace find

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The sinks of rymbar-find's own outputs: FormSink turns every rhyming
// form into a FoundForm (its written form, syllables and rank) for the
// selection; SoundLettersSink shows a sound key's letters on the page.

#include "dictionary/common_words.hpp"
#include "find/hit_selection.hpp"
#include "search/hit_sink.hpp"

namespace find {

class FormSink : public search::HitSink {
 public:
  // soundKeys: the hits' letters are a sound key's, shown as such;
  // commonOnly: only the forms that the list of common words holds.
  FormSink(HitSelector& selector, const dictionary::CommonWords& commonWords, bool soundKeys, bool commonOnly = false)
      : selector_(selector), commonWords_(commonWords), soundKeys_(soundKeys), commonOnly_(commonOnly) {}
  void Hit(const search::FormHit& hit) override;
  bool EndEntry() override { return !selector_.Done(); }

 private:
  HitSelector& selector_;
  const dictionary::CommonWords& commonWords_;
  const bool soundKeys_;
  const bool commonOnly_;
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

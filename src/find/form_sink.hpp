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
  FormSink(HitSelector& selector, const dictionary::CommonWords& commonWords, bool commonOnly = false)
      : selector_(selector), commonWords_(commonWords), commonOnly_(commonOnly) {}
  void Hit(search::SearchState& state, const search::FormHit& hit) override;
  bool Full(const search::SearchState&) const override { return selector_.Done(); }

 private:
  HitSelector& selector_;
  const dictionary::CommonWords& commonWords_;
  const bool commonOnly_;
};

// Hands every hit on with its letters as shown (the sound key's one
// letter for ch as "CH"), so the page reads as usual.
class SoundLettersSink : public search::HitSink {
 public:
  explicit SoundLettersSink(search::HitSink& next) : next_(next) {}
  void Hit(search::SearchState& state, const search::FormHit& hit) override;
  void EndEntry(search::SearchState& state) override { next_.EndEntry(state); }
  bool Full(const search::SearchState& state) const override { return next_.Full(state); }

 private:
  search::HitSink& next_;
};

}  // namespace find

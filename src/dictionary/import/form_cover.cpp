// SPDX-License-Identifier: GPL-2.0-or-later
#include "dictionary/import/form_cover.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "grammar/written_form.hpp"
#include "platform/cp852.hpp"

namespace dictionary::importer {

namespace {

// The stems from which this ending writes the form: the form without the
// ending, or that with its d, t, n softened (kotě is koť + e; dě is d + ě
// and ď + ě alike). Only the first letter of an ending changes in writing.
std::vector<std::string> StemsWriting(std::string_view form, std::string_view ending) {
  std::vector<std::string> stems;
  // The form must be longer than the ending, so the stem is never empty and plain.back() below is
  // valid. Only the ending from its second letter on is compared, since WrittenForm decides about
  // the first; the min keeps substr in range for an empty ending.
  if (form.size() <= ending.size() || !form.ends_with(ending.substr(std::min<std::size_t>(1, ending.size()))))
    return stems;
  std::string plain(form.substr(0, form.size() - ending.size()));
  if (grammar::WrittenForm(plain, ending) == form) stems.push_back(plain);
  // The two consonant tables run in parallel: the position found in the hard one picks the soft
  // partner. Both stems may be returned for one form, which is why the first was copied and not
  // moved.
  const auto hard = grammar::kHardConsonants.find(plain.back());
  if (hard != std::string_view::npos) {
    plain.back() = grammar::kSoftConsonants[hard];
    if (grammar::WrittenForm(plain, ending) == form) stems.push_back(std::move(plain));
  }
  return stems;
}

int ClassOrder(WordClass wordClass) { return wordClass == Adjective ? 0 : wordClass == Noun ? 1 : 2; }

}  // namespace

// Keeps a reference to the tables, which must outlive this object, as Cover builds forms from them
// again. endings_ refers to shapes by their index in shapes_, so that order must stay fixed once
// the loop below has run.
FormCover::FormCover(const grammar::GrammarBlock& tables) : tables_(tables) {
  for (std::uint8_t pattern = 0; pattern < grammar::kAdjectivePatterns; ++pattern)
    shapes_.push_back({Adjective, pattern});
  for (std::uint8_t pattern = 0; pattern < grammar::kNounPatterns; ++pattern) shapes_.push_back({Noun, pattern});
  shapes_.push_back({Verb, 0});
  // The endings of a shape are its forms built on an empty stem.
  std::map<std::string, std::vector<std::size_t>> byEnding;
  for (std::size_t s = 0; s < shapes_.size(); ++s) {
    // A shape may use one ending in several places; the set lists the shape once per ending, so
    // that Cover does not propose the same stem twice for it.
    std::set<std::string> endings;
    for (std::string& ending : RecordForms(tables_, {"", shapes_[s].Class, shapes_[s].Pattern}))
      endings.insert(std::move(ending));
    for (const std::string& ending : endings) byEnding[ending].push_back(s);
  }
  endings_.assign(byEnding.begin(), byEnding.end());
}

std::vector<WordRecord> FormCover::Cover(const std::vector<std::string>& forms, const AcceptsForm& accepts,
                                         const CoverRates& rates) const {
  std::unordered_map<std::string, std::size_t> index;
  for (std::size_t i = 0; i < forms.size(); ++i) index.emplace(forms[i], i);

  // Each candidate record with the entry's forms that it makes: every form
  // proposes the stem that each ending of each shape leaves of it.
  std::map<std::pair<std::string, std::size_t>, std::vector<std::size_t>> proposed;
  for (std::size_t i = 0; i < forms.size(); ++i)
    for (const auto& [ending, shapes] : endings_)
      for (std::string& stem : StemsWriting(forms[i], ending))
        for (const std::size_t shape : shapes) proposed[{stem, shape}].push_back(i);

  struct Candidate {
    WordRecord Record;
    std::vector<std::size_t> Makes;  // indices into forms
    std::size_t Wrong;
  };
  std::unordered_map<std::string, bool> verdicts;
  std::vector<Candidate> candidates;
  for (auto& [key, makes] : proposed) {
    // One form can reach the same stem and shape through two endings that are written alike, so
    // repeated indices go before the forms are counted.
    std::sort(makes.begin(), makes.end());
    makes.erase(std::unique(makes.begin(), makes.end()), makes.end());
    // Forms not yet covered can never outnumber all that a record makes, so this candidate could
    // not be taken later; dropping it here saves building and spell-checking its forms.
    if (makes.size() < rates.MinForms) continue;
    const Shape& shape = shapes_[key.second];
    WordRecord record{key.first, shape.Class, shape.Pattern};
    if (!IsStorableWord(record.Word)) continue;
    std::vector<std::string> made = RecordForms(tables_, record);
    std::sort(made.begin(), made.end());
    made.erase(std::unique(made.begin(), made.end()), made.end());
    // Rounds down: with 25 percent, 10 distinct forms allow 2 wrong ones, and 3 forms allow none.
    const std::size_t allowed = made.size() * static_cast<std::size_t>(rates.MaxWrongPercent) / 100;
    std::size_t wrong = 0;
    for (const std::string& form : made) {
      if (index.count(form)) continue;
      // Candidates share many forms, so each verdict is kept and accepts is asked at most once per
      // form in a call of Cover.
      auto [it, fresh] = verdicts.try_emplace(form, false);
      if (fresh) it->second = accepts(form);
      // Stopping early leaves the count too low, but only for a candidate that is refused anyway;
      // the Wrong of a kept one is exact.
      if (!it->second && ++wrong > allowed) break;
    }
    if (wrong <= allowed) candidates.push_back({std::move(record), std::move(makes), wrong});
  }

  std::vector<WordRecord> records;
  std::vector<bool> covered(forms.size(), false);
  // Counted anew in every round, because each record taken covers forms that other candidates make
  // too.
  auto fresh = [&](const Candidate& c) {
    return static_cast<std::size_t>(std::count_if(c.Makes.begin(), c.Makes.end(), [&](std::size_t i) { return !covered[i]; }));
  };
  // Stem and shape together are unique among the candidates, so this key never ties and the choice
  // is the same on every run. The tuple refers to the stem in place and is valid only while the
  // candidate stays put.
  auto order = [](const Candidate& c) { return std::make_tuple(c.Wrong, ClassOrder(static_cast<WordClass>(c.Record.Class)), c.Record.Pattern, std::cref(c.Record.Word)); };
  while (!candidates.empty()) {
    std::size_t best = 0, bestFresh = fresh(candidates[0]);
    for (std::size_t c = 1; c < candidates.size(); ++c) {
      const std::size_t n = fresh(candidates[c]);
      if (n > bestFresh || (n == bestFresh && order(candidates[c]) < order(candidates[best]))) {
        best = c;
        bestFresh = n;
      }
    }
    // The best candidate adds too little, and covering more can only lower the others, so none can
    // qualify any more. With MinForms 3 and ten forms, if the first record makes eight and the
    // next best adds two, the loop ends and those two go to the uninflected records.
    if (bestFresh < rates.MinForms) break;
    for (const std::size_t i : candidates[best].Makes) covered[i] = true;
    records.push_back(std::move(candidates[best].Record));
    candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(best));
  }
  // The rest follow in the order of forms; one that cannot be stored gives no record.
  for (std::size_t i = 0; i < forms.size(); ++i)
    if (!covered[i] && IsStorableWord(forms[i])) records.push_back({forms[i], Uninflected, 0});
  return records;
}

}  // namespace dictionary::importer

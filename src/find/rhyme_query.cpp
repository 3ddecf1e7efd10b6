// SPDX-License-Identifier: GPL-2.0-or-later
#include "find/rhyme_query.hpp"

#include <algorithm>

#include "platform/cp852.hpp"
#include "rhyme/pronunciation.hpp"

namespace find {

// Measures candidate forms against one typed word, by sound and by what poets rhymed. The
// constructor does the shared work once: it lower-cases and pronounces the word, cuts out its
// rhyme and counts its partners' partners. Classify hands back a form's sounds, which Agreeing and
// MatchedText can then take.
RhymeQuery::RhymeQuery(std::string_view typedWord, const rhyme::VerseEvidence& evidence)
    : typed_(rhyme::LowerCase(typedWord)), sounds_(rhyme::Pronounce(typed_)) {
  rhyme_ = sounds_.substr(rhyme::RhymeStart(sounds_, rhyme::RhymeVowel::AutoVowel));
  lastSyllable_ = sounds_.substr(rhyme::RhymeStart(sounds_, rhyme::RhymeVowel::LastVowel));
  // A rhyme that already starts at the last vowel would only be tested twice; empty turns the
  // second test off.
  if (lastSyllable_.size() >= rhyme_.size()) lastSyllable_.clear();
  syllables_ = rhyme::CountNuclei(sounds_);
  twoSyllables_ = std::max(rhyme_.size(), sounds_.size() - rhyme::RhymeStart(sounds_, rhyme::RhymeVowel::NextToLastVowel));
  partners_ = evidence.Partners(typed_);
  const std::string typed = platform::Cp852ToUtf8(typed_);
  if (partners_.empty() || typed.find_first_of("\t\n") != std::string::npos) return;
  evidence.ForEachPartner(typed, [&](std::string_view partner, std::uint32_t) {
    evidence.ForEachPartner(partner, [&](std::string_view other, std::uint32_t) {
      // If two of the typed word's partners both rhymed with a form, that form counts 2. The typed
      // word is its partners' partner too, so it is left out.
      if (other != typed) ++sharedPartners_[other];
    });
  });
}

rhyme::RhymeKind RhymeQuery::Classify(std::string_view form, std::string& sounds) const {
  // Only the form's end can rhyme: its sounds from a few letters before the
  // typed word's length from the end are those of the whole form there.
  const std::size_t keep = typed_.size() + 4;
  // For a five-letter word only a form's last nine letters are pronounced, so the sounds may lack
  // a longer form's beginning.
  sounds = rhyme::Pronounce(form.size() > keep ? form.substr(form.size() - keep) : form);
  const rhyme::RhymeKind kind = rhyme::CompareRhyme(rhyme_, sounds);
  if (kind != rhyme::RhymeKind::None || lastSyllable_.empty()) return kind;
  return rhyme::CompareRhyme(lastSyllable_, sounds) == rhyme::RhymeKind::Perfect ? rhyme::RhymeKind::LastSyllable
                                                                                  : rhyme::RhymeKind::None;
}

std::uint8_t RhymeQuery::Agreeing(std::string_view formSounds) const {
  // Capped before the cast, as 256 would otherwise wrap to 0.
  return static_cast<std::uint8_t>(std::min<std::size_t>(rhyme::AgreeingSounds(sounds_, formSounds), 255));
}

std::string RhymeQuery::MatchedText(std::string_view formSounds) const {
  std::size_t n = std::min(rhyme_.size(), formSounds.size());
  // Repeats Classify's fallback, so a form that rhymes only in its last syllable shows just that
  // part.
  if (!lastSyllable_.empty() && rhyme::CompareRhyme(rhyme_, formSounds) == rhyme::RhymeKind::None)
    n = std::min(lastSyllable_.size(), formSounds.size());
  return rhyme::SoundText(formSounds.substr(formSounds.size() - n));
}

std::uint32_t RhymeQuery::SharedPartners(std::string_view lowerForm) const {
  if (sharedPartners_.empty()) return 0;
  // These keys are UTF-8, unlike those of partners_, so the form is converted before the lookup.
  const auto found = sharedPartners_.find(platform::Cp852ToUtf8(lowerForm));
  return found == sharedPartners_.end() ? 0 : found->second;
}

std::uint32_t RhymeQuery::Poets(const std::string& lowerForm) const {
  if (partners_.empty()) return 0;
  const auto found = partners_.find(lowerForm);
  return found == partners_.end() ? 0 : found->second;
}

}  // namespace find

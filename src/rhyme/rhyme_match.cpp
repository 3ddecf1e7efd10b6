// SPDX-License-Identifier: GPL-2.0-or-later
#include "rhyme/rhyme_match.hpp"

#include "rhyme/pronunciation.hpp"

namespace rhyme {

std::string_view RhymeKindName(RhymeKind kind) {
  switch (kind) {
    case RhymeKind::Length: return "length";
    case RhymeKind::Voicing: return "voicing";
    case RhymeKind::Consonant: return "consonant";
    case RhymeKind::Perfect:
    case RhymeKind::None: break;
  }
  return "";
}

std::size_t RhymeStart(std::string_view sounds, RhymeVowel vowel) {
  const std::size_t size = sounds.size();
  if (size <= 2) return 0;
  std::size_t last = size, previous = size;
  for (std::size_t i = size; i-- > 0;) {
    if (!IsNucleusSound(sounds[i])) continue;
    if (last == size) last = i;
    else {
      previous = i;
      break;
    }
  }
  if (last == size) return size - 2;
  const bool endsInVowel = last + 1 == size;
  std::size_t start = last;
  if (previous != size && (vowel == RhymeVowel::NextToLastVowel || (vowel == RhymeVowel::AutoVowel && endsInVowel)))
    start = previous;
  return start + 1 == size ? start - 1 : start;
}

RhymeKind CompareRhyme(std::string_view rhyme, std::string_view candidate) {
  if (rhyme.empty() || candidate.size() < rhyme.size()) return RhymeKind::None;
  const std::string_view tail = candidate.substr(candidate.size() - rhyme.size());
  int length = 0, voicing = 0, consonant = 0;
  for (std::size_t i = 0; i < rhyme.size(); ++i) {
    const char a = rhyme[i], b = tail[i];
    if (a == b) continue;
    const bool nucleusA = IsNucleusSound(a), nucleusB = IsNucleusSound(b);
    if (nucleusA && nucleusB && Shortened(a) == Shortened(b)) ++length;
    else if (nucleusA || nucleusB) return RhymeKind::None;
    else if (Voiceless(a) == Voiceless(b)) ++voicing;
    else ++consonant;
  }
  const int kinds = (length > 0) + (voicing > 0) + (consonant > 0);
  if (kinds == 0) return RhymeKind::Perfect;
  if (kinds > 1 || consonant > 1) return RhymeKind::None;
  return length ? RhymeKind::Length : voicing ? RhymeKind::Voicing : RhymeKind::Consonant;
}

std::size_t AgreeingSounds(std::string_view a, std::string_view b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[a.size() - 1 - n] == b[b.size() - 1 - n]) ++n;
  return n;
}

}  // namespace rhyme

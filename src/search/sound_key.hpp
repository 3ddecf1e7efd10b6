// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The sound key: the rhyme key of a text changed so that letters spoken
// alike compare alike, for rhymes that sound the same where the spelling
// differs (led / let, sníh / smích). Code page 852 in, key letters out.
//
// On top of the rhyme key (capitals, no diacritics): I and Y are one
// letter; CH is one letter (kSoundCh), distinct from H; a voiced
// consonant at the end of a word, or before a voiceless one, becomes its
// voiceless pair (B P, D T, G K, H CH, V F, Z S; Ď, Ž are D, Z already),
// right to left, so a whole cluster follows its last consonant (hvozd:
// HVOST); a doubled consonant is one (panna: PANA). The key may be
// shorter than the text. Voiceless consonants before voiced ones (kde)
// and the softening of d, t, n before i and ě are left as written.

#include <string>
#include <string_view>

namespace search {

// One byte for ch: a rhyme key never holds a lower-case ASCII letter.
inline constexpr char kSoundCh = 'h';

// Replaces key with the sound key of text; reuses key's storage.
void MakeSoundKey(std::string_view text, std::string& key);
std::string MakeSoundKey(std::string_view text);
// The sound key of the form written from a stem and an ending: made of the
// whole form, since its letters depend on their neighbours across the join.
void MakeFormSoundKey(std::string_view stem, std::string_view ending, std::string& key);

// Key letters as they are shown: kSoundCh as "CH", every other as itself.
std::string SoundKeyText(std::string_view key);

}  // namespace search

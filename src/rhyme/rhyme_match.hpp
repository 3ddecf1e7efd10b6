// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Whether two words rhyme by ear: the rhyme of a word runs from one of its
// vowels to its end (rhyme/pronunciation.hpp gives the sounds), and a
// candidate rhymes when its final sounds agree with it, perfectly or near.

#include <cstdint>
#include <string_view>

namespace rhyme {

// Perfect: every sound agrees. The near kinds differ in one way only:
// Length, vowels of one quality but another length (láska / maska);
// Voicing, consonants of one voicing pair (koza / kosa); Consonant, one
// consonant differs (noc / jenom). None: no rhyme.
enum class RhymeKind : std::uint8_t { Perfect, Length, Voicing, Consonant, None };

// "" for Perfect and None; "length", "voicing", "consonant".
std::string_view RhymeKindName(RhymeKind kind);

// Which vowel a rhyme runs from. LastVowel: the last syllable's.
// AutoVowel: the last syllable's for a word that ends in a consonant, the
// next-to-last syllable's for a longer word that ends in a vowel (láska:
// áska, noc: oc, život: ot) -- the rule that keeps most of the partners
// poets used (README, rymbar-find).
enum class RhymeVowel : std::uint8_t { LastVowel, AutoVowel, NextToLastVowel };

// The index of the sound at which the rhyme of sounds begins. A rhyme is
// at least two sounds long (moře from its last vowel: ře), the whole word
// when it is shorter, and a word without a vowel rhymes on its last two.
std::size_t RhymeStart(std::string_view sounds, RhymeVowel vowel);

// Compares a rhyme (the query's sounds from its RhymeStart on) with the
// same number of final sounds of a candidate. A vowel (or syllabic r or l)
// of the rhyme never meets a consonant, so smrt does not rhyme with sport.
RhymeKind CompareRhyme(std::string_view rhyme, std::string_view candidate);

// How many final sounds agree exactly.
std::size_t AgreeingSounds(std::string_view a, std::string_view b);

}  // namespace rhyme

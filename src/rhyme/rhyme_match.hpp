// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Whether two words rhyme by ear: the rhyme of a word runs from one of its
// vowels to its end (rhyme/pronunciation.hpp gives the sounds), and a
// candidate rhymes when its final sounds agree with it, perfectly or near.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rhyme {

// Perfect: every sound agrees. The near kinds differ in one way only:
// Length, vowels of one quality but another length (láska / maska);
// Voicing, consonants of one voicing pair (koza / kosa); Consonant, one
// consonant differs (noc / jenom). LastSyllable: only the sounds from the
// last syllable's vowel agree, where the rhyme runs from an earlier one
// (hvězdami / mi). None: no rhyme.
enum class RhymeKind : std::uint8_t { Perfect, Length, Voicing, Consonant, LastSyllable, None };

// "" for Perfect and None; "length", "voicing", "consonant", "last-syllable".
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

// How many final letters of the written word its rhyme spans from the
// vowel chosen (AutoVowel: láska 4, moře 3, noc 2, zpívat 2), at least 2
// and at most 30; the letter count of a search that looks for the rhyme.
// A diphthong counts from its first letter, ch as two letters.
int RhymeLetterCount(std::string_view cp852Word, RhymeVowel vowel);

// The other spellings of the word's last `letters` letters that sound the
// same, i for y and í for ý and back (křídla: křýdla; síly: sily, síli,
// sili), and a last consonant of a voicing pair as its pair (svět: svěd,
// řád: řát): a search by letters finds the rhymes of every spelling only
// when it looks for each. At most the last three i and y are varied.
std::vector<std::string> SoundAlikeSpellings(std::string_view cp852Word, int letters);

// Compares a rhyme (the query's sounds from its RhymeStart on) with the
// same number of final sounds of a candidate. A vowel (or syllabic r or l)
// of the rhyme never meets a consonant, so smrt does not rhyme with sport.
RhymeKind CompareRhyme(std::string_view rhyme, std::string_view candidate);

// How many final sounds agree exactly.
std::size_t AgreeingSounds(std::string_view a, std::string_view b);

}  // namespace rhyme

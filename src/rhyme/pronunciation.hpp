// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// How a Czech written form is spoken, sound by sound, for comparing
// rhymes by ear: one byte a sound (the codes below), code page 852 in.
//
// What the model hears: ě as je after b, p, v, f, as ňe after m and as a
// soft d, t, n followed by e; d, t, n before i and í soft; i and y one
// sound, í and ý one; ou, au and eu one sound each; ch one sound; ř its
// own sound; r and l between consonants, or after one at the end, the
// nucleus of a syllable (vlk, bratr) and a sound of their own; a voiced
// consonant at the end of a word, or before a voiceless one, voiceless,
// and a voiceless one before a voiced one (not before v) voiced; a
// doubled consonant one; vowel length kept. Left as written: prefix
// boundaries (na|učit is read with au), soft d, t, n of loanwords
// (diplom is read ďiplom), the voiceless ř of tři.

#include <string>
#include <string_view>

namespace rhyme {

// The sounds, one byte each. Short vowels a e i o u, long A E I O U;
// diphthongs; syllabic r and l; consonants by their plain letter where
// Czech writes one, the others by a capital.
namespace sound {
inline constexpr char kOu = '1', kAu = '2', kEu = '3';
inline constexpr char kSyllabicR = 'R', kSyllabicL = 'L';
inline constexpr char kCh = 'x', kCCaron = 'C', kDCaron = 'D', kNCaron = 'N', kRCaron = 'W', kSCaron = 'S',
                      kTCaron = 'T', kZCaron = 'Z', kDz = 'G', kDzCaron = 'J';
// A letter the model does not know (a byte of another language).
inline constexpr char kOther = '?';
}  // namespace sound

// The text in small letters (ASCII and the Czech letters of code page 852).
std::string LowerCase(std::string_view cp852);

// The sounds of a text; words of the text follow each other without a
// mark, each spoken on its own (a word's end devoices its last consonant).
std::string Pronounce(std::string_view cp852);

bool IsVowelSound(char s);    // a e i o u, long or short, and the diphthongs
bool IsNucleusSound(char s);  // a vowel or a syllabic r or l
bool IsLongVowelSound(char s);
// The short vowel of a long one, every other sound itself.
char Shortened(char s);
// The voiceless pair of a voiced consonant (b p, d t, ď ť, g k, v f, z s,
// ž š, h ch, dz c, dž č), every other sound itself.
char Voiceless(char s);
// The sounds as capitals (code page 852), as a rhyme's agreeing part is
// shown: ch as CH, ou as OU, soft d as Ď.
std::string SoundText(std::string_view sounds);
// How many syllables the sounds make: one a nucleus.
int CountNuclei(std::string_view sounds);

}  // namespace rhyme

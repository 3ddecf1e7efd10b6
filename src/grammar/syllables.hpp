// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The number of syllables of a written Czech form, for fitting rhymes to
// a metre. Code page 852.
//
// Counted are the syllable nuclei: every vowel (a á e é ě i í o ó u ú ů y
// ý) is one, except that the u of ou, au and eu joins the vowel before it;
// r and l are one where they stand between two consonants or after a
// consonant at the end of the word (vlk 1, Brno 2, bratr 2, nesl 2). Case
// does not matter; a character that is no Czech letter (a digit, a space,
// a hyphen) ends the word for r and l.
//
// Known limits, as the spelling alone cannot tell: a prefix that meets a
// root on a vowel is read as a diphthong (na|učit, po|uka and ne|uvěřitelný
// count one short); r and l that open a word before a consonant are not
// counted (rtuť 1); m and n are never nuclei (sedm 1).

#include <string_view>

namespace grammar {

int CountSyllables(std::string_view form);

}  // namespace grammar

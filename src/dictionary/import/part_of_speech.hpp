// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The part of speech of a Hunspell entry and of each form its rules make.
// The Czech dictionary has no part-of-speech field, but its flags tell
// verbs (conjugation and participle rules), adjectives (declension in -ý,
// -í; comparatives) and nouns (the declension rules) apart; entries
// without such flags are sorted by small lists of the closed classes
// (pronouns, prepositions, conjunctions ...) and of the commonest words
// whose forms the dictionary lists one by one, and by their shape.

#include <string_view>

#include "dictionary/import/affix_rules.hpp"
#include "dictionary/word_facts.hpp"

namespace dictionary::importer {

PartOfSpeech EntryPartOfSpeech(std::u32string_view word, std::u32string_view flags);

// The word whose form an entry is: the entry itself, or for the forms that
// the dictionary lists as entries of their own (mě, dne, jsem) their word
// (já, den, být).
std::u32string EntryLemma(std::u32string_view word);

// A form of an entry of that part of speech, made by these rules: a verb's
// participles in -ící/-vší are adjectives, an adjective's forms in -ě and
// -eji adverbs and in -ost nouns, a noun's possessives in -ův/-in adjectives.
PartOfSpeech FormPartOfSpeech(PartOfSpeech entry, const FormOrigin& origin);

// Whether the form's prefix makes another word: "ne" and "nejne" do (for a
// poet šťastný and nešťastný are two words), the superlative's "nej" does
// not (nejšťastnější is a form of šťastný), nor do the numerals' "jedna",
// "dva" ... in front of tens.
bool IsNegated(const FormOrigin& origin);

}  // namespace dictionary::importer

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A word's family for the rhyme list: the same word with a prefix
// (zpívat: zazpívat, nedozpívat), or as the end of a compound (svět:
// antisvět, hvězda: pornohvězda), and the other way round. A poet wants
// rhymes, not the word again. Code page 852, lower case.

#include <string_view>

namespace rhyme {

// True when other is word, or one of the two is the other after a front
// made of Czech prefixes (za, do, pře, roz, ne, ...) or of the first part
// of a compound (porno, anti, mega, půl, ...), or, for a word of five
// letters or more, after any front of two letters or more (dvojhvězda).
// Words of fewer than three letters have no family, and a lone one-letter
// prefix (s, z, v, u, o) makes family only of words of five letters or
// more: svět and vět, umění and mění, stát and majestát are strangers.
// Without prefixes, a front of prefixes alone makes no family: a noun or
// an adverb with a prefix is mostly a word of its own (doba / ozdoba,
// moc / nemoc), where a verb or an adjective is the same word again.
bool InFamily(std::string_view word, std::string_view other, bool prefixes = true);

}  // namespace rhyme

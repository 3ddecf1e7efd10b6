// SPDX-License-Identifier: GPL-2.0-or-later
#include "rhyme/word_family.hpp"

#include <gtest/gtest.h>

#include "platform/cp852.hpp"

namespace rhyme {
namespace {

// Checks when InFamily takes one word as built on the other by a prefix or a compound front, as
// opposed to two words that merely end alike. Pairs are tried with the longer word on either side.
TEST(WordFamilyTest, PrefixesAndCompoundsBothWays) {
  struct Case {
    std::string_view word, other;
    bool family;
  } cases[] = {
      {"zpívat", "zazpívat", true}, {"zpívat", "nedozpívat", true}, {"zazpívat", "zpívat", true},
      {"svět", "antisvět", true}, {"svět", "megasvět", true}, {"hvězda", "pornohvězda", true},
      {"noc", "půlnoc", true}, {"moře", "pomoře", true}, {"hvězda", "hvězda", true},
      {"sdělit", "dělit", true}, {"hlas", "souhlas", true}, {"hvězda", "dvojhvězda", true},
      {"svět", "nedosvět", true},
      // Rhymes, not family: another word, a front that is no prefix, a short word.
      {"svět", "květ", false}, {"sen", "jasen", false}, {"den", "sen", false},
      {"svět", "vět", false}, {"umění", "mění", false}, {"ne", "ne", false},
      {"stát", "majestát", false}, {"den", "hleden", false},
  };
  for (const Case& c : cases) {
    const std::string word = *platform::Utf8ToCp852(c.word), other = *platform::Utf8ToCp852(c.other);
    // A shared ending is not enough: "majestát" ends in "stát" but has no accepted front. Even the
    // same word twice is refused when it is as short as "ne", while "hvězda" with itself passes.
    EXPECT_EQ(InFamily(word, other), c.family) << c.word << " / " << c.other;
  }
}

// Nouns and adverbs: a prefix makes a word of its own, a compound's front
// still the same word.
TEST(WordFamilyTest, WithoutPrefixesOnlyCompoundsAndLongEnds) {
  struct Case {
    std::string_view word, other;
    bool family;
  } cases[] = {
      {"doba", "ozdoba", false}, {"moc", "nemoc", false}, {"dno", "nadno", false},
      {"svět", "antisvět", true}, {"noc", "půlnoc", true}, {"hvězda", "pornohvězda", true},
      {"hvězda", "dvojhvězda", true}, {"vláda", "nadvláda", true}, {"svět", "svět", true},
  };
  for (const Case& c : cases) {
    const std::string word = *platform::Utf8ToCp852(c.word), other = *platform::Utf8ToCp852(c.other);
    EXPECT_EQ(InFamily(word, other, false), c.family) << c.word << " / " << c.other;
    EXPECT_TRUE(InFamily(word, other)) << c.word << " / " << c.other;
  }
}

}  // namespace
}  // namespace rhyme

// SPDX-License-Identifier: GPL-2.0-or-later
#include "grammar/syllables.hpp"

#include <gtest/gtest.h>

#include "platform/cp852.hpp"

namespace grammar {
namespace {

TEST(SyllablesTest, CountsVowelsDiphthongsAndSyllabicLiquids) {
  struct Case {
    std::string_view form;
    int syllables;
  } cases[] = {
      // r and l between consonants, or after a consonant at the end.
      {"vlk", 1}, {"krk", 1}, {"Brno", 2}, {"bratr", 2}, {"nesl", 2}, {"čtvrt"_cp, 1},
      {"srdce", 2}, {"vrlý"_cp, 2}, {"kapr", 2},
      // Not between consonants: no nucleus.
      {"pro", 1}, {"mlýn"_cp, 1}, {"hrad", 1}, {"dvakrát"_cp, 2}, {"orel", 2},
      // Diphthongs, and vowels side by side that are not one.
      {"mouka", 2}, {"auto", 2}, {"eunuch", 2}, {"poezie", 4}, {"neon", 2},
      // Long vowels, ů and ě; case does not matter.
      {"růže"_cp, 2}, {"město"_cp, 2}, {"KŮŇ"_cp, 1}, {"PÍSEŇ"_cp, 2},
      // Nothing to count, and non-letters ending a word.
      {"", 0}, {"k", 0}, {"psst", 0}, {"vlk-vlk", 2}, {"krk 2", 1},
      // The known limits: a prefix boundary, a leading r, a final m.
      {"naučit"_cp, 2}, {"rtuť"_cp, 1}, {"sedm", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(CountSyllables(c.form), c.syllables) << platform::Cp852ToUtf8(c.form);
}

}  // namespace
}  // namespace grammar

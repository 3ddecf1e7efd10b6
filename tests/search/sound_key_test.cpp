// SPDX-License-Identifier: GPL-2.0-or-later
#include "search/sound_key.hpp"

#include <gtest/gtest.h>

#include "platform/cp852.hpp"

namespace search {
namespace {

TEST(SoundKeyTest, SpokenAlikeIsKeyedAlike) {
  struct Case {
    std::string_view text, shown;
  } cases[] = {
      // The rhyme key underneath: capitals without diacritics.
      {"", ""}, {"kůň"_cp, "KUN"}, {"Žena"_cp, "ZENA"},
      // i, í, y, ý are one letter.
      {"býti"_cp, "BITI"}, {"mýt"_cp, "MIT"}, {"myš"_cp, "MIS"},
      // ch is one letter, distinct from h; a lone c stays c.
      {"smích"_cp, "SMICH"}, {"chrám"_cp, "CHRAM"}, {"hrad", "HRAT"}, {"noc", "NOC"},
      // Voiced at the end of the word: every pair.
      {"led", "LET"}, {"dub", "DUP"}, {"sníh"_cp, "SNICH"}, {"bůh"_cp, "BUCH"},
      {"krev", "KREF"}, {"vůz"_cp, "VUS"}, {"muž"_cp, "MUS"}, {"loď"_cp, "LOT"}, {"pytlig", "PITLIK"},
      // Voiced before voiceless inside the word; before a vowel or a
      // voiced one it stays.
      {"lehký"_cp, "LECHKI"}, {"sladký"_cp, "SLATKI"}, {"vše"_cp, "FSE"}, {"obchod", "OPCHOT"},
      {"hrady", "HRADI"}, {"lodě"_cp, "LODE"}, {"zdar", "ZDAR"},
      // A cluster follows its last consonant; a word ends at a non-letter.
      {"hvozd", "HVOST"}, {"led led", "LET LET"}, {"led-", "LET-"}, {"lež2"_cp, "LES2"},
      // Voiceless before voiced is left as written.
      {"kde", "KDE"},
      // Doubled consonants are one, doubled vowels are not; also after devoicing.
      {"panna", "PANA"}, {"vana", "VANA"}, {"měkký"_cp, "MEKI"}, {"podtitul", "POTITUL"},
      {"zoo", "ZOO"}, {"cch", "CCH"},
  };
  for (const Case& c : cases) EXPECT_EQ(SoundKeyText(MakeSoundKey(c.text)), c.shown) << platform::Cp852ToUtf8(c.text);
}

TEST(SoundKeyTest, ChIsOneLetterOfTheKey) {
  EXPECT_EQ(MakeSoundKey("smích"_cp).size(), 4u);
  EXPECT_EQ(MakeSoundKey("smích"_cp).back(), kSoundCh);
  // Distinct from h before a vowel; the same at the end, where h is devoiced.
  EXPECT_NE(MakeSoundKey("duchy"), MakeSoundKey("duhy"));
  EXPECT_EQ(MakeSoundKey("duch"), MakeSoundKey("duh"));
  // The buffer form leaves nothing of an earlier key behind.
  std::string key = "ZZZZZZZZZZ";
  MakeSoundKey("led", key);
  EXPECT_EQ(key, "LET");
}

}  // namespace
}  // namespace search

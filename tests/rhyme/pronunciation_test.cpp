// SPDX-License-Identifier: GPL-2.0-or-later
#include "rhyme/pronunciation.hpp"

#include <gtest/gtest.h>

#include "platform/cp852.hpp"

namespace rhyme {
namespace {

std::string Spoken(std::string_view utf8) {
  return platform::Cp852ToUtf8(SoundText(Pronounce(*platform::Utf8ToCp852(utf8))));
}

TEST(PronunciationTest, SpeaksTheWrittenForm) {
  struct Case {
    std::string_view written, spoken;
  } cases[] = {
      // ě after b, p, v, f and m, and soft d, t, n before ě, i, í.
      {"věc", "VJEC"}, {"pěna", "PJENA"}, {"město", "MŇESTO"}, {"děti", "ĎEŤI"}, {"nic", "ŇIC"},
      {"sníh", "SŇÍCH"}, {"dýka", "DÍKA"}, {"ten", "TEN"},
      // i and y, í and ý alike; length kept; ů is ú.
      {"ryba", "RIBA"}, {"mýlit", "MÍLIT"}, {"dům", "DÚM"}, {"láska", "LÁSKA"},
      // ch and ř are sounds of their own; capitals are read as small letters.
      {"chlad", "CHLAT"}, {"řeka", "ŘEKA"}, {"PÍSEŇ", "PÍSEŇ"},
      // Final devoicing and assimilation, right to left through a cluster.
      {"hvozd", "HVOST"}, {"led", "LET"}, {"lež", "LEŠ"}, {"kde", "GDE"}, {"vši", "FŠI"},
      {"kavka", "KAFKA"}, {"shoda", "ZHODA"}, {"kvas", "KVAS"}, {"srdce", "SRTCE"},
      // Doubled consonants, also those assimilation makes.
      {"panna", "PANA"}, {"odtud", "OTUT"},
      // A j between i and the vowel after it; not between two i's.
      {"historie", "HISTORIJE"}, {"rádio", "RÁĎIJO"}, {"Marie", "MARIJE"}, {"piáno", "PIJÁNO"},
      {"žije", "ŽIJE"}, {"dynastií", "DINASŤIÍ"},
      // Letters of loanwords; words of a text each end on their own.
      {"taxi", "TAKSI"}, {"watt", "VAT"}, {"hrad hrad", "HRATHRAT"}, {"-ová", "OVÁ"}, {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Spoken(c.written), c.spoken) << c.written;
}

TEST(PronunciationTest, DiphthongsAndSyllabicLiquidsAreNuclei) {
  struct Case {
    std::string_view written;
    int nuclei;
  } cases[] = {
      {"mouka", 2}, {"auto", 2}, {"eunuch", 2}, {"vlk", 1}, {"krk", 1}, {"bratr", 2},
      {"Brno", 2}, {"vrlý", 2}, {"smrt", 1}, {"sport", 1}, {"mlýn", 1}, {"psst", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CountNuclei(Pronounce(*platform::Utf8ToCp852(c.written))), c.nuclei) << c.written;
  // The r of smrt is a nucleus, the r of sport is not: they never sound alike.
  EXPECT_NE(Pronounce("smrt").substr(2), Pronounce("sport").substr(3));
  EXPECT_EQ(Pronounce("mouka").size(), 4u);
}

TEST(PronunciationTest, PairsOfLengthAndVoicing) {
  const std::string a = Pronounce("á"_cp), shortA = Pronounce("a");
  EXPECT_TRUE(IsLongVowelSound(a[0]));
  EXPECT_EQ(Shortened(a[0]), shortA[0]);
  EXPECT_EQ(Voiceless(Pronounce("zoo")[0]), Pronounce("so")[0]);
  EXPECT_EQ(Voiceless(Pronounce("hora")[0]), Pronounce("chora")[0]);
  EXPECT_EQ(Voiceless(Pronounce("řeka"_cp)[0]), Pronounce("řeka"_cp)[0]);
}

}  // namespace
}  // namespace rhyme

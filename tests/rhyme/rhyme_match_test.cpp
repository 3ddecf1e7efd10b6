// SPDX-License-Identifier: GPL-2.0-or-later
#include "rhyme/rhyme_match.hpp"

#include <gtest/gtest.h>

#include "platform/cp852.hpp"
#include "rhyme/pronunciation.hpp"

namespace rhyme {
namespace {

// The conversion's result is dereferenced unchecked, so each word passed in must be expressible in
// code page 852.
std::string Sounds(std::string_view utf8) { return Pronounce(*platform::Utf8ToCp852(utf8)); }

// RhymeStart returns an index into the sound string, where a diphthong is one byte, so the cut
// cannot split it. For "touha" the sounds are T, OU, H, A, and the automatic rule cuts before OU,
// giving "OUHA".
std::string RhymeOf(std::string_view utf8, RhymeVowel vowel) {
  const std::string sounds = Sounds(utf8);
  return platform::Cp852ToUtf8(SoundText(sounds.substr(RhymeStart(sounds, vowel))));
}

TEST(RhymeMatchTest, TheRhymeRunsFromTheChosenVowel) {
  struct Case {
    std::string_view word, last, autoVowel;
  } cases[] = {
      // Ending in a vowel: the next-to-last syllable's vowel for the word's own rule.
      {"láska", "KA", "ÁSKA"}, {"moře", "ŘE", "OŘE"}, {"letí", "ŤÍ", "EŤÍ"}, {"srdce", "CE", "RTCE"},
      {"touha", "HA", "OUHA"},
      // Ending in a consonant: the last syllable's.
      {"noc", "OC", "OC"}, {"zpívat", "AT", "AT"}, {"život", "OT", "OT"}, {"smrt", "RT", "RT"},
      // One syllable ending in a vowel; short words; no vowel at all.
      {"se", "SE", "SE"}, {"a", "A", "A"}, {"psst", "ST", "ST"},
  };
  for (const Case& c : cases) {
    // A word ending in a vowel keeps the consonant before it ("KA", not "A"), while one ending in
    // a consonant starts at the vowel itself ("OC"). A syllabic r counts as the vowel in "smrt".
    // With no nucleus at all, "psst" falls back to its last two sounds, the doubled s being one.
    EXPECT_EQ(RhymeOf(c.word, RhymeVowel::LastVowel), c.last) << c.word;
    EXPECT_EQ(RhymeOf(c.word, RhymeVowel::AutoVowel), c.autoVowel) << c.word;
  }
  // Asked for outright, the next-to-last vowel is used even before a final consonant, where the
  // automatic rule gives "OT".
  EXPECT_EQ(RhymeOf("život", RhymeVowel::NextToLastVowel), "IVOT");
}

TEST(RhymeMatchTest, LettersOfTheRhymeInTheWrittenWord) {
  struct Case {
    std::string_view word;
    // Counts of written letters, not sounds: the rhyme of "touha" is three sounds but four
    // letters. The count is never below 2 here, so for "a" it exceeds the word's length, and a
    // caller must not subtract it from the length unchecked.
    int autoLetters, lastLetters;
  } cases[] = {
      {"láska", 4, 2}, {"moře", 3, 2}, {"noc", 2, 2}, {"zpívat", 2, 2}, {"svět", 2, 2},
      {"touha", 4, 2}, {"srdce", 4, 2}, {"smrt", 2, 2}, {"ouha", 4, 2}, {"KRÁSNÁ", 4, 2},
      {"a", 2, 2}, {"psst", 2, 2}, {"nejkrásnějšího", 3, 2},
  };
  for (const Case& c : cases) {
    const std::string word = *platform::Utf8ToCp852(c.word);
    EXPECT_EQ(RhymeLetterCount(word, RhymeVowel::AutoVowel), c.autoLetters) << c.word;
    EXPECT_EQ(RhymeLetterCount(word, RhymeVowel::LastVowel), c.lastLetters) << c.word;
  }
}

TEST(RhymeMatchTest, PerfectAndNearRhymes) {
  struct Case {
    std::string_view query, candidate;
    RhymeKind kind;
  } cases[] = {
      {"láska", "páska", RhymeKind::Perfect}, {"svět", "květ", RhymeKind::Perfect},
      {"led", "let", RhymeKind::Perfect}, {"smrt", "vrt", RhymeKind::Perfect},
      {"duše", "tuše", RhymeKind::Perfect}, {"zpívat", "dát", RhymeKind::Length},
      {"láska", "maska", RhymeKind::Length}, {"koza", "kosa", RhymeKind::Voicing},
      {"noc", "jenom", RhymeKind::Consonant}, {"noc", "proč", RhymeKind::Consonant},
      // Two differences, or a vowel that differs, are no rhyme.
      {"noc", "únos", RhymeKind::Consonant}, {"noc", "nůž", RhymeKind::None}, {"láska", "matka", RhymeKind::None},
      {"moře", "které", RhymeKind::None}, {"smrt", "sport", RhymeKind::None},
      {"hvězda", "brázda", RhymeKind::None}, {"noc", "c", RhymeKind::None},
  };
  for (const Case& c : cases) {
    const std::string query = Sounds(c.query);
    // Only the query is cut to its rhyme. The candidate goes in whole and is matched from its end,
    // so one shorter than the rhyme, such as "c" against "OC", gives None.
    const std::string rhyme = query.substr(RhymeStart(query, RhymeVowel::AutoVowel));
    // Both sides are compared as sounds: "led" already ends in T, so it rhymes perfectly with
    // "let". "koza" and "kosa" differ in one voiced pair, while "láska" and "matka" differ in
    // length and in a consonant, which is one difference too many.
    EXPECT_EQ(CompareRhyme(rhyme, Sounds(c.candidate)), c.kind) << c.query << " / " << c.candidate;
  }
  EXPECT_EQ(RhymeKindName(RhymeKind::Perfect), "");
  EXPECT_EQ(RhymeKindName(RhymeKind::Voicing), "voicing");
  // Counted back from the end up to the first difference: Á, S, K, A agree and L against P stops
  // the count.
  EXPECT_EQ(AgreeingSounds(Sounds("láska"), Sounds("páska")), 4u);
  EXPECT_EQ(AgreeingSounds(Sounds("noc"), Sounds("pes")), 0u);
}

TEST(RhymeMatchTest, SpellingsThatSoundAlike) {
  auto spellings = [](std::string_view word, int letters) {
    std::string all;
    // The number limits the changes to that many letters at the word's end. The word itself is not
    // among the results, and the joined string also fixes their order.
    for (const std::string& s : SoundAlikeSpellings(*platform::Utf8ToCp852(word), letters))
      all += platform::Cp852ToUtf8(s) + " ";
    return all;
  };
  EXPECT_EQ(spellings("křídla", 4), "křýdla ");
  // Two letters with one alternative each give 2 x 2 spellings, less the word itself: three. With
  // a limit of 1 only the final y may change.
  EXPECT_EQ(spellings("síly", 3), "síli sýly sýli ");
  EXPECT_EQ(spellings("síly", 1), "síli ");
  EXPECT_EQ(spellings("noc", 2), "");
  EXPECT_EQ(spellings("BYLI", 2), "BYLY ");
  EXPECT_EQ(spellings("svět", 2), "svěd ");
  EXPECT_EQ(spellings("byt", 2), "bit byd bid ");
  // One sound, other letters: a last h for ch and back, the j after i.
  EXPECT_EQ(spellings("duch", 3), "duh ");
  EXPECT_EQ(spellings("dluh", 2), "dluch ");
  EXPECT_EQ(spellings("historie", 2), "historye historije ");
  // The i that allows the j to be dropped lies outside the two letters, yet it still counts as
  // context.
  EXPECT_EQ(spellings("pije", 2), "pie ");
  EXPECT_EQ(spellings("h", 1), "");
}

}  // namespace
}  // namespace rhyme

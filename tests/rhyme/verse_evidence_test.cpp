// SPDX-License-Identifier: GPL-2.0-or-later
#include "rhyme/verse_evidence.hpp"

#include <gtest/gtest.h>

#include "platform/cp852.hpp"

namespace rhyme {
namespace {

TEST(VerseEvidenceTest, CountsAndPartnersBothWays) {
  // The first text holds a form, its line ends and its rhyme ends; the second holds two forms and
  // their count. The later "svět" line with a count of "x" must not disturb the good one before
  // it, and the CR after 700 must not spoil that number.
  const VerseEvidence evidence = VerseEvidence::Parse(
      "# comment\tlines\tare skipped\nsvět\t1452\t1279\nkvět\t800\t700\r\npět\t9\t3\nbad line\n"
      "svět\tx\t1\n",
      "# form\tform\ttimes\nkvět\tsvět\t450\npět\tsvět\t2\nsvět\tneznámé\t7\nkvět\tpět\tmany\n");
  ASSERT_FALSE(evidence.Empty());
  EXPECT_EQ(evidence.Counts("svět"_cp).LineEnds, 1452u);
  EXPECT_EQ(evidence.Counts("květ"_cp).RhymeEnds, 700u);
  // This form occurs only in the pairs, and pairs add nothing to the counts, so it reads as zero.
  EXPECT_EQ(evidence.Counts("neznámé"_cp).LineEnds, 0u);

  const auto partners = evidence.Partners("svět"_cp);
  // "svět" stands second in two of the pairs and first in the third; all three must be found from
  // it.
  EXPECT_EQ(partners.size(), 3u);
  EXPECT_EQ(partners.at(std::string("květ"_cp)), 450u);
  EXPECT_EQ(partners.at(std::string("pět"_cp)), 2u);
  EXPECT_EQ(partners.at(std::string("neznámé"_cp)), 7u);
  // A pair with a bad count is passed over; pairs count both ways.
  EXPECT_EQ(evidence.Partners("květ"_cp).size(), 1u);
  EXPECT_EQ(evidence.Partners("květ"_cp).at(std::string("svět"_cp)), 450u);
  EXPECT_EQ(evidence.Counts("svět"_cp).RhymeEnds, 1279u);
  EXPECT_TRUE(evidence.Partners("jinam"_cp).empty());
}

// The same pairs one way (an older file), both ways in order (as shipped),
// and both ways under the header but out of order (edited by hand) give
// the same partners.
TEST(VerseEvidenceTest, PairsFoundWhateverTheirOrderInTheFile) {
  const std::string oneWay = "# form\tform\ttimes\nkvět\tsvět\t450\npět\tsvět\t2\nlet\tpět\t5\n";
  // The header line announces that each pair is listed from both sides. The lines are ordered by
  // their first form only: under "pět", "svět" comes before "let".
  const std::string both = std::string(kBothWaysLine) +
                           "\nkvět\tsvět\t450\nlet\tpět\t5\npět\tsvět\t2\npět\tlet\t5\nsvět\tkvět\t450\n"
                           "svět\tpět\t2\n";
  // "svět" comes first here although it sorts last, so a search that relied on the order could
  // miss forms that are present.
  const std::string disordered = std::string(kBothWaysLine) +
                                 "\nsvět\tkvět\t450\nkvět\tsvět\t450\nlet\tpět\t5\npět\tsvět\t2\n";
  for (const std::string& rhymes : {oneWay, both, disordered}) {
    SCOPED_TRACE(rhymes);
    // The counts are left empty, so partners must be found without them.
    const VerseEvidence evidence = VerseEvidence::Parse("", rhymes);
    const auto svet = evidence.Partners("svět"_cp);
    EXPECT_EQ(svet.at(std::string("květ"_cp)), 450u);
    EXPECT_EQ(evidence.Partners("květ"_cp).at(std::string("svět"_cp)), 450u);
    EXPECT_EQ(evidence.Partners("let"_cp).at(std::string("pět"_cp)), 5u);
    // "a" sorts before the first form of each text and "žár" after the last, so these lookups run
    // off either end of the list.
    EXPECT_TRUE(evidence.Partners("a"_cp).empty());
    EXPECT_TRUE(evidence.Partners("žár"_cp).empty());
  }
  // One partner comes from each side of a pair, "svět" and "let". Listing the pairs both ways must
  // not count them twice. The disordered text is not checked for this, as it has only one line
  // starting with "pět".
  EXPECT_EQ(VerseEvidence::Parse("", oneWay).Partners("pět"_cp).size(), 2u);
  EXPECT_EQ(VerseEvidence::Parse("", both).Partners("pět"_cp).size(), 2u);
}

TEST(VerseEvidenceTest, MissingFilesKnowNothing) {
  // A directory that does not exist gives empty evidence instead of an exception, and lookups in
  // it still work.
  const VerseEvidence evidence = VerseEvidence::Load("/nonexistent-directory");
  EXPECT_TRUE(evidence.Empty());
  EXPECT_TRUE(evidence.Partners("svět"_cp).empty());
}

TEST(VerseEvidenceTest, TheShippedFilesLoad) {
  // The path is joined from string literals at compile time, so this test reads the real data in
  // the source tree and depends on its contents.
  const VerseEvidence evidence = VerseEvidence::Load(RYMBAR_SOURCE_DIR "/data");
  EXPECT_GT(evidence.Counts("svět"_cp).RhymeEnds, 1000u);
  EXPECT_GT(evidence.Partners("láska"_cp).count(std::string("páska"_cp)), 0u);
}

}  // namespace
}  // namespace rhyme

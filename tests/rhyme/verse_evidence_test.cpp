// SPDX-License-Identifier: GPL-2.0-or-later
#include "rhyme/verse_evidence.hpp"

#include <gtest/gtest.h>

#include "platform/cp852.hpp"

namespace rhyme {
namespace {

// Checks the verse statistics read from two tab-separated tables: one gives a word's line ends and
// rhyme ends, the other two forms and their number of times. Parse is fed text with comments, a
// CRLF ending and malformed lines, and Load reads from a directory.
TEST(VerseEvidenceTest, CountsAndPartnersBothWays) {
  const VerseEvidence evidence = VerseEvidence::Parse(
      "# comment\tlines\tare skipped\nsvět\t1452\t1279\nkvět\t800\t700\r\npět\t9\t3\nbad line\n"
      "svět\tx\t1\n",
      "# form\tform\ttimes\nkvět\tsvět\t450\npět\tsvět\t2\nsvět\tneznámé\t7\nkvět\tpět\tmany\n");
  ASSERT_FALSE(evidence.Empty());
  EXPECT_EQ(evidence.Counts("svět"_cp).LineEnds, 1452u);
  EXPECT_EQ(evidence.Counts("květ"_cp).RhymeEnds, 700u);
  EXPECT_EQ(evidence.Counts("neznámé"_cp).LineEnds, 0u);

  // "svět" stands second in two pair lines and first in one, so 3 partners show that the order
  // does not matter.
  const auto partners = evidence.Partners("svět"_cp);
  EXPECT_EQ(partners.size(), 3u);
  EXPECT_EQ(partners.at(std::string("květ"_cp)), 450u);
  EXPECT_EQ(partners.at(std::string("pět"_cp)), 2u);
  EXPECT_EQ(partners.at(std::string("neznámé"_cp)), 7u);
  // A pair with a bad count is passed over; pairs count both ways.
  EXPECT_EQ(evidence.Partners("květ"_cp).size(), 1u);
  EXPECT_EQ(evidence.Partners("květ"_cp).at(std::string("svět"_cp)), 450u);
  // The later "svět" line with a bad count leaves the earlier one standing.
  EXPECT_EQ(evidence.Counts("svět"_cp).RhymeEnds, 1279u);
  EXPECT_TRUE(evidence.Partners("jinam"_cp).empty());
}

TEST(VerseEvidenceTest, MissingFilesKnowNothing) {
  const VerseEvidence evidence = VerseEvidence::Load("/nonexistent-directory");
  EXPECT_TRUE(evidence.Empty());
  EXPECT_TRUE(evidence.Partners("svět"_cp).empty());
}

TEST(VerseEvidenceTest, TheShippedFilesLoad) {
  const VerseEvidence evidence = VerseEvidence::Load(RYMBAR_SOURCE_DIR "/data");
  // These are lower bounds, so the exact counts in the data may change.
  EXPECT_GT(evidence.Counts("svět"_cp).RhymeEnds, 1000u);
  EXPECT_GT(evidence.Partners("láska"_cp).count(std::string("páska"_cp)), 0u);
}

}  // namespace
}  // namespace rhyme

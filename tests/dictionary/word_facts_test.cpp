// SPDX-License-Identifier: GPL-2.0-or-later
#include "dictionary/word_facts.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_directory.hpp"

namespace dictionary {
namespace {

// A directory without side data (one the user made) knows nothing, and
// says so for every question alike.
TEST(WordFactsTest, ADirectoryWithoutSideDataKnowsNothing) {
  TempDirectory dir;
  std::filesystem::create_directory(dir.path() / "SLOVA");
  std::ofstream(dir.path() / "SLOVA" / "a.txt") << "abc,4,0\r\n";
  for (const WordFacts& facts : {WordFacts(), WordFacts::Load(dir.path()), WordFacts::Load(dir.path() / "none")}) {
    EXPECT_TRUE(facts.Empty());
    EXPECT_FALSE(facts.Of("abc", 4, 0));
    EXPECT_EQ(facts.Lemma(0), "");
    EXPECT_TRUE(facts.IsRealForm("matk"));
  }
}

}  // namespace
}  // namespace dictionary

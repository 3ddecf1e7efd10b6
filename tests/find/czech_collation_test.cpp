// SPDX-License-Identifier: GPL-2.0-or-later
#include "find/czech_collation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace find {
namespace {

TEST(CzechCollationTest, SortsInCzechAlphabeticalOrder) {
  const CzechCollation collation;
  ASSERT_TRUE(collation.Ready());
  // ch after h, č after c, ř after r, š after s, ž after z; á, é, í only
  // break ties; case after letters.
  const std::vector<std::string> ordered = {"cesta", "cop",  "čas",  "dům", "had",   "hrad", "chata",
                                            "chlap", "ihned", "rak", "ryba", "řeka", "sad",  "šat",
                                            "zima", "žena"};
  std::vector<std::string> shuffled(ordered.rbegin(), ordered.rend());
  std::rotate(shuffled.begin(), shuffled.begin() + 5, shuffled.end());
  std::stable_sort(shuffled.begin(), shuffled.end(), [&](const std::string& a, const std::string& b) {
    return collation.SortKey(a) < collation.SortKey(b);
  });
  EXPECT_EQ(shuffled, ordered);

  EXPECT_LT(collation.SortKey("kos"), collation.SortKey("kós"));
  EXPECT_LT(collation.SortKey("kós"), collation.SortKey("kost"));
  EXPECT_LT(collation.SortKey("pes"), collation.SortKey("Pes"));
  EXPECT_LT(collation.SortKey(""), collation.SortKey("a"));
  // A key of more than the first buffer's size is whole.
  EXPECT_LT(collation.SortKey(std::string(200, 'a')), collation.SortKey(std::string(200, 'a') + "b"));
}

}  // namespace
}  // namespace find

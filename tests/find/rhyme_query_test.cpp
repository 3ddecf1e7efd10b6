// SPDX-License-Identifier: GPL-2.0-or-later
#include "find/rhyme_query.hpp"

#include <gtest/gtest.h>

#include "platform/cp852.hpp"

namespace find {
namespace {

// svět's partners květ and let; what else poets rhymed with them.
TEST(RhymeQueryTest, PartnersAndTheirPartners) {
  const rhyme::VerseEvidence verse = rhyme::VerseEvidence::Parse(
      "", "svět\tkvět\t450\nlet\tsvět\t175\nkvět\tpět\t9\nlet\tpět\t3\nkvět\tzpět\t2\nzpět\tjed\t1\n");
  const RhymeQuery svet("svět"_cp, verse);
  EXPECT_EQ(svet.Poets(std::string("květ"_cp)), 450u);
  EXPECT_EQ(svet.Poets(std::string("pět"_cp)), 0u);
  struct Case {
    std::string_view form;
    std::uint32_t shared;
  } cases[] = {
      {"pět", 2},   // with květ and with let
      {"zpět", 1},  // with květ
      {"jed", 0},   // a partner's partner's partner
      {"svět", 0},  // the word itself
      {"květ", 0},  // květ and let were never rhymed together
      {"nic", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(svet.SharedPartners(*platform::Utf8ToCp852(c.form)), c.shared) << c.form;
  // A word no poet rhymed has no partners' partners either.
  EXPECT_EQ(RhymeQuery("hrad", verse).SharedPartners("pět"), 0u);
}

}  // namespace
}  // namespace find

// SPDX-License-Identifier: GPL-2.0-or-later
#include "grammar/written_form.hpp"

#include <gtest/gtest.h>

#include "platform/cp852.hpp"

namespace grammar {
namespace {

// Checks WrittenForm against a table of CP852 stems and endings. A final ď, ť or ň loses its hook
// before e, i or í (loď + e gives lodě) but keeps it before a; an ending ě turns into e after l
// and stays after n, t, b or a vowel.
TEST(WrittenFormTest, JoinsStemAndEndingAsCzechWritesThem) {
  struct Case {
    std::string_view stem, ending, written;
  } cases[] = {
      {"loď"_cp, "e", "lodě"_cp},      {"dlaň"_cp, "i", "dlani"_cp},    {"koť"_cp, "ete", "kotěte"_cp},
      {"koť"_cp, "ata", "koťata"_cp},  {"dlaň"_cp, "í"_cp, "dlaní"_cp}, {"loď"_cp, "", "loď"_cp},
      {"škol"_cp, "ě"_cp, "škole"_cp}, {"žen"_cp, "ě"_cp, "ženě"_cp},   {"měst"_cp, "ě"_cp, "městě"_cp},
      {"hrab"_cp, "ě"_cp, "hrabě"_cp}, {"ide", "ě"_cp, "ideě"_cp},      {"hrad", "u", "hradu"},
      {"IDE", "ě"_cp, "IDEě"_cp},      {"ŠKOL"_cp, "ě"_cp, "ŠKOLe"_cp},  // a vowel in either case
  };
  // The compared strings hold CP852 bytes, so the label is converted to UTF-8 for a readable
  // failure report.
  for (const Case& c : cases)
    EXPECT_EQ(WrittenForm(c.stem, c.ending), c.written) << platform::Cp852ToUtf8(c.written);
}

}  // namespace
}  // namespace grammar

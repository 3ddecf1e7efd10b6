#include "platform/cp852.hpp"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(Cp852, EveryHighByteSurvivesTheRoundTripThroughUtf8) {
  for (int byte = 128; byte < 256; ++byte) {
    const std::string cp852(1, static_cast<char>(byte));
    const std::string utf8 = Cp852ToUtf8(cp852);
    EXPECT_TRUE(IsNonAsciiUtf8(utf8)) << byte;
    EXPECT_EQ(Utf8ToCp852(utf8), cp852) << byte;
    EXPECT_EQ(UnicodeToCp852(Cp852ToUnicode(static_cast<unsigned char>(byte))), byte);
  }
}

TEST(Cp852, LiteralSuffixSpellsProgramTextsInTheCodePage) {
  EXPECT_EQ("Nápověda"_cp, std::string_view("N\xA0pov\xD8" "da"));
  EXPECT_EQ("ěščřžýáíéúůóďňť"_cp,
            std::string_view("\xD8\xE7\x9F\xFD\xA7\xEC\xA0\xA1\x82\xA3\x85\xA2\xD4\xE5\x9C"));
  EXPECT_EQ("▒═║╔╗╚╝▀▄"_cp, std::string_view("\xB1\xCD\xBA\xC9\xBB\xC8\xBC\xDF\xDC"));
  EXPECT_EQ(""_cp, std::string_view());
}

TEST(Cp852, Utf8ToCp852RefusesMalformedTextAndMissingCharacters) {
  for (const char* bad : {"\xC3", "a\xC3(", "\xE2\x82", "\xC0\xAF", "\xED\xA0\x80", "\xFF",
                          "cena 5 \xE2\x82\xAC"}) {
    EXPECT_EQ(Utf8ToCp852(bad), std::nullopt) << bad;
  }
}

TEST(Cp852, LineToCp852TakesEitherEncoding) {
  struct Case {
    std::string line;
    bool usable;
    std::string expected;
  };
  const Case cases[] = {
      {"kocka,1,3", true, "kocka,1,3"},
      {"kočka,1,3", true, "ko\x9Fka,1,3"},
      {"ko\x9Fka,1,3", true, "ko\x9Fka,1,3"},  // already code page 852
      {"\xD8\xE7", true, "\xD8\xE7"},          // not valid UTF-8, so taken as it is
      {"naïve€,4", false, ""},                 // UTF-8, but € has no code
      {"", true, ""},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    EXPECT_EQ(LineToCp852(line), c.usable) << c.line;
    if (c.usable) {
      EXPECT_EQ(line, c.expected) << c.line;
    }
  }
}

TEST(Cp852, GlyphsShowTheHardwareFontPictures) {
  struct Case {
    unsigned char byte;
    char32_t glyph;
  };
  const Case cases[] = {
      {0, U' '},    {1, U'☺'},   {7, U'•'},   {13, U'♪'},  {31, U'▼'}, {32, U' '},
      {'A', U'A'},  {127, U'⌂'}, {177, U'▒'}, {205, U'═'}, {216, U'ě'}, {255, 0x00A0},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp852Glyph(c.byte), c.glyph) << int(c.byte);
}

}  // namespace
}  // namespace platform

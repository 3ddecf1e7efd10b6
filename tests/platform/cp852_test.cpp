// SPDX-License-Identifier: GPL-2.0-or-later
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

TEST(Cp852, LineIsUtf8OnlyWhenEveryCharacterItSpellsIsInTheCodePage) {
  struct Case {
    std::string line;
    std::string expected;
  };
  const Case cases[] = {
      {"kocka,1,3", "kocka,1,3"},
      {"kočka,1,3", "ko\x9Fka,1,3"},
      {"ko\x9Fka,1,3", "ko\x9Fka,1,3"},  // already code page 852
      {"\xD8\xE7", "\xD8\xE7"},          // not valid UTF-8, so taken as it is
      // Code page 852 that is also valid UTF-8, of characters the code page lacks.
      {"v\xD8\xA7,1,8", "v\xD8\xA7,1,8"},                  // věž: D8 A7 is U+0627
      {"\xD4\xA0" "bel,4,0", "\xD4\xA0" "bel,4,0"},        // ďábel
      {"t\xD8\xA7k,3,1", "t\xD8\xA7k,3,1"},                // těžk
      {"b\xD8\xA7" "ec,1,0", "b\xD8\xA7" "ec,1,0"},        // běžec
      {"naïve€,4", "naïve€,4"},  // UTF-8 with a character the code page lacks: byte for byte
      {"", ""},
  };
  for (const Case& c : cases) {
    std::string line = c.line;
    LineToCp852(line);
    EXPECT_EQ(line, c.expected) << c.line;
    EXPECT_EQ(ReadsAsUtf8(c.line), line != c.line) << c.line;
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

TEST(Cp852, ScreenTextHoldsNoControlByte) {
  EXPECT_EQ(Cp852ToScreenUtf8("\x1b[2J k\x9f\x07\x7f\x0a"), "←[2J kč•⌂◙");
  std::string every;
  for (int byte = 0; byte < 256; ++byte) every += static_cast<char>(byte);
  const std::string shown = Cp852ToScreenUtf8(every);
  for (unsigned char ch : shown) EXPECT_TRUE(ch >= 32 && ch != 127) << int(ch);
  EXPECT_EQ(Cp852ToScreenUtf8("Žluťoučký kůň"_cp), Cp852ToUtf8("Žluťoučký kůň"_cp));
}

TEST(Cp852, Utf8ShownKeepsItsCharactersAndPicturesItsControls) {
  struct Case {
    std::string_view text, shown;
  } cases[] = {
      {"--letters \x1b[2J", "--letters ←[2J"},
      {"kůň 日本 \t\x07\x7f\n", "kůň 日本 ○•⌂◙"},
      // C1 controls (CSI as U+009B), a lone high byte read as code page 852,
      // a sequence cut short.
      {"a\xc2\x9b" "1m", "a\xef\xbf\xbd" "1m"},
      {"\x9b" "b", "Ťb"},
      {"\xc5", "┼"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToScreenUtf8(c.text), c.shown) << c.text;
  std::string every;
  for (int byte = 0; byte < 256; ++byte) every += static_cast<char>(byte);
  for (unsigned char ch : Utf8ToScreenUtf8(every)) EXPECT_TRUE(ch >= 32 && ch != 127) << int(ch);
}

// Runs of printable ASCII go through 8 bytes at a time: every byte at
// every place of such a run reads as it does alone.
TEST(Cp852, EveryByteShowsAsItsGlyphWithinAsciiRuns) {
  for (int byte = 0; byte < 256; ++byte) {
    std::string alone;
    AppendUtf8(alone, byte >= 32 && byte < 127 ? char32_t(byte) : Cp852Glyph(static_cast<unsigned char>(byte)));
    for (std::size_t at = 0; at < 17; ++at) {
      std::string text(17, 'a');
      text[at] = static_cast<char>(byte);
      std::string expected(at, 'a');
      expected += alone + std::string(16 - at, 'a');
      std::string shown = "x";
      AppendScreenUtf8(shown, text);
      EXPECT_EQ(shown, "x" + expected) << byte << " at " << at;
    }
  }
}

}  // namespace
}  // namespace platform

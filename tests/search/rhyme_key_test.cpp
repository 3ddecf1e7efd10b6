// SPDX-License-Identifier: GPL-2.0-or-later
#include "search/rhyme_key.hpp"

#include <gtest/gtest.h>

#include <map>

#include "platform/cp852.hpp"

namespace {

// Walks the whole byte range rather than just the listed codes, so a byte that is neither a small
// ASCII letter nor in the map must come out unchanged; an extra mapping in the table fails as
// surely as a missing one.
TEST(RhymeKeyTest, TableMapsExactlyTheCzechAccentsAndSmallLetters) {
  // The accented letters by their code page 852 codes.
  const std::map<int, char> accented = {
      {0xA0, 'A'}, {0xB5, 'A'}, {0x9F, 'C'}, {0xAC, 'C'}, {0xD4, 'D'}, {0xD2, 'D'},
      {0x82, 'E'}, {0x90, 'E'}, {0xD8, 'E'}, {0xB7, 'E'}, {0xA1, 'I'}, {0xD6, 'I'},
      {0xE5, 'N'}, {0xD5, 'N'}, {0xA2, 'O'}, {0xE0, 'O'}, {0xFD, 'R'}, {0xFC, 'R'},
      {0xE7, 'S'}, {0xE6, 'S'}, {0x9C, 'T'}, {0x9B, 'T'}, {0xA3, 'U'}, {0xE9, 'U'},
      {0x85, 'U'}, {0xDE, 'U'}, {0xEC, 'Y'}, {0xED, 'Y'}, {0xA7, 'Z'}, {0xA6, 'Z'},
  };
  for (int byte = 0; byte < 256; ++byte) {
    int expected = byte;
    // ASCII capitals lie 32 below the small letters: 'a' is 97 and becomes 65, 'A'.
    if (byte >= 'a' && byte <= 'z') expected = byte - 32;
    if (auto found = accented.find(byte); found != accented.end()) expected = found->second;
    EXPECT_EQ(search::kRhymeKeyTable[byte], expected) << "byte " << byte;
  }
}

TEST(RhymeKeyTest, KeysOfTexts) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"Žluťoučký kůň", "ZLUTOUCKY KUN"},
      {"Píseň", "PISEN"},
      {"ÄBC", "ÄBC"},
      {"äbc", "äBC"},
      {"x1-Y", "X1-Y"},
      {"dům", "DUM"},
      {"LĚK", "LEK"},
  };
  for (auto [text, key] : cases) {
    // Keys are built from code page 852 bytes, so the text is converted on the way in and the key
    // converted back for comparison.
    const std::string cp852 = platform::Utf8ToCp852(text).value();
    EXPECT_EQ(platform::Cp852ToUtf8(search::MakeRhymeKey(cp852)), key) << text;
  }
  // Control bytes and bytes without a letter keep their place and value.
  const std::string odd("\0\r\xFF\x1A", 4);
  EXPECT_EQ(search::MakeRhymeKey(odd), odd);
}

}  // namespace

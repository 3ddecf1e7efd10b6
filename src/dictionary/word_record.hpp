// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The dictionary: text files in "SLOVA", one record per line as
// word "," class "," pattern. The search parses every line with
// ParseWordRecord; the add-word dialog stores new words with
// AppendWordRecord in the file named after the word's first character.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace dictionary {

inline constexpr char kDictionaryDirectory[] = "SLOVA";

enum WordClass : std::uint8_t { ClassNone = 0, Noun = 1, Verb = 2, Adjective = 3, Uninflected = 4 };

struct WordRecord {
  std::string Word;  // code page 852, as in the line, spaces included
  std::uint8_t Class = ClassNone;
  std::uint8_t Pattern = 0;  // NounPattern 0..13 for nouns, AdjectivePattern 0..3 for adjectives
};

// The name of a record's pattern as the result page shows it: empty for a
// verb, an uninflected word, or a pattern out of its class's range.
std::string_view PatternName(std::uint8_t wordClass, std::uint8_t pattern);

// Cuts the first field (up to the first comma) off the front of rest.
std::string_view NextField(std::string_view& rest);
// A field as a whole number >= 0 (invalid or negative text gives 0).
std::uint32_t FieldToNumber(std::string_view text);
// False for a line that holds no record (empty, or exactly one space).
bool ParseWordRecord(std::string_view line, WordRecord& record);
// The same, with the word left in the line: for the scan, which copies
// the word only of the records it matches.
struct WordFields {
  std::string_view Word;
  std::uint8_t Class = ClassNone;
  std::uint8_t Pattern = 0;
};
bool ParseWordFields(std::string_view line, WordFields& fields);

// The end of nearly every line, "," digit "," and one or two digits, read
// backwards: the word is the WordLength bytes before it, unless the word
// holds a comma itself (the caller's to rule out). ClassDigit and Pattern
// are as written, before ParseWordFields clamps them.
struct UsualTail {
  std::size_t WordLength = 0;
  std::uint8_t ClassDigit = 0;
  std::uint8_t Pattern = 0;
};
inline bool ReadUsualTail(std::string_view line, UsualTail& tail) {
  auto digit = [&](std::size_t i) { return static_cast<unsigned>(line[i] - '0'); };
  const std::size_t n = line.size();
  if (n >= 8) {
    // The last 8 bytes at once, byte k of the word being line[n - 8 + k]:
    // commas where they must be, and digits (0x30..0x39: a high nibble of 3
    // that adding 6 to the low one leaves at 3).
    std::uint64_t w;
    std::memcpy(&w, line.data() + n - 8, 8);
    constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ull, kThree = 0x3030303030303030ull, kSix = 0x0606060606060606ull;
    auto shaped = [&](std::uint64_t commas, std::uint64_t digits) {
      return (w & (commas | (digits & kHigh))) == ((commas & 0x2C2C2C2C2C2C2C2Cull) | (digits & kThree)) &&
             ((w + (digits & kSix)) & digits & kHigh) == (digits & kThree);
    };
    auto byte = [&](int k) { return static_cast<unsigned>((w >> (8 * k)) & 0xFF) - '0'; };
    if (shaped(0x00FF00FF00000000ull, 0xFF00FF0000000000ull)) {  // ",D,D"
      tail.WordLength = n - 4;
      tail.ClassDigit = static_cast<std::uint8_t>(byte(5));
      tail.Pattern = static_cast<std::uint8_t>(byte(7));
      return true;
    }
    if (shaped(0x0000FF00FF000000ull, 0xFFFF00FF00000000ull)) {  // ",D,DD"
      tail.WordLength = n - 5;
      tail.ClassDigit = static_cast<std::uint8_t>(byte(4));
      tail.Pattern = static_cast<std::uint8_t>(byte(6) * 10 + byte(7));
      return true;
    }
    return false;
  }
  std::size_t patternDigits;
  if (n >= 4 && line[n - 2] == ',' && digit(n - 1) <= 9) patternDigits = 1;
  else if (n >= 5 && line[n - 3] == ',' && digit(n - 2) <= 9 && digit(n - 1) <= 9) patternDigits = 2;
  else return false;
  const std::size_t classComma = n - patternDigits - 3;
  if (line[classComma] != ',' || digit(classComma + 1) > 9) return false;
  tail.WordLength = classComma;
  tail.ClassDigit = static_cast<std::uint8_t>(digit(classComma + 1));
  tail.Pattern = static_cast<std::uint8_t>(patternDigits == 1 ? digit(n - 1) : digit(n - 2) * 10 + digit(n - 1));
  return true;
}

// "SLOVA/" + first character (in UTF-8) + ".txt"; empty when the first
// character cannot begin a name that the search reads ("/", ".", control codes).
std::string DictionaryFileName(std::string_view word);
// True when the word can stand as a record's first field: it has a file
// (DictionaryFileName), and no comma, which would end the field, nor a
// control character, which no line of the dictionary holds in a word.
bool IsStorableWord(std::string_view word);
// The line of a new record, without its line end.
std::string FormatWordRecord(std::string_view word, std::uint8_t wordClass, std::uint8_t pattern);
// Appends the record with CR LF to the word's file, in UTF-8 when the file
// already holds UTF-8 text, else in code page 852, under the file's lock,
// so records that several processes add at once all land whole. The record
// goes before the first end mark (byte 26), where the search still reads
// it: end marks at the very end give way to it, lines after a mark stay
// behind it. False for a word that is not storable and when the line was
// not stored whole; the file then keeps what it held.
bool AppendWordRecord(std::string_view word, std::uint8_t wordClass, std::uint8_t pattern);

}  // namespace dictionary

// SPDX-License-Identifier: GPL-2.0-or-later
#include "dictionary/word_record.hpp"

#include "grammar/grammar_tables.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/byte_scan.hpp"

namespace dictionary {

std::string_view PatternName(std::uint8_t wordClass, std::uint8_t pattern) {
  if (wordClass == Noun && pattern < grammar::kNounPatterns) return grammar::kNounPatternNames[pattern];
  if (wordClass == Adjective && pattern < grammar::kAdjectivePatterns)
    return grammar::kAdjectivePatternNames[pattern];
  return {};
}

namespace {

constexpr std::uint8_t kHighestNounPattern = grammar::kNounPatterns - 1;
constexpr std::uint8_t kHighestAdjectivePattern = grammar::kAdjectivePatterns - 1;

int DigitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hex) return -1;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string_view NextField(std::string_view& rest) {
  // Fields are short: a plain loop beats a library search here.
  const char* comma = std::find(rest.data(), rest.data() + rest.size(), ',');
  const auto length = static_cast<std::size_t>(comma - rest.data());
  std::string_view field = rest.substr(0, length);
  rest.remove_prefix(length == rest.size() ? length : length + 1);
  return field;
}

std::uint32_t FieldToNumber(std::string_view text) {
  // Nearly every field the search reads: one or two decimal digits.
  auto digit = [&](std::size_t i) { return static_cast<unsigned>(text[i] - '0'); };
  if (text.size() == 1 && digit(0) <= 9) return digit(0);
  if (text.size() == 2 && digit(0) <= 9 && digit(1) <= 9) return digit(0) * 10 + digit(1);
  std::size_t pos = 0;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
  const bool hex = pos < text.size() && text[pos] == '$';
  if (hex) ++pos;
  if (pos == text.size()) return 0;
  // The magnitude may reach 2^31 only for a negative number, which gives 0 anyway.
  constexpr std::uint64_t kLimit = std::uint64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  const unsigned base = hex ? 16 : 10;
  std::uint64_t value = 0;
  for (; pos < text.size(); ++pos) {
    const int digit = DigitValue(text[pos], hex);
    if (digit < 0) return 0;
    value = value * base + static_cast<unsigned>(digit);
    if (value > kLimit) return 0;
  }
  if (negative || value == kLimit) return 0;
  return static_cast<std::uint32_t>(value);
}

namespace {

// The shape of nearly every line, "word,D,D" or "word,D,DD" with no other
// comma, read from its end: the search reads every line on every Enter.
bool ParseCommonShape(std::string_view line, WordFields& fields) {
  UsualTail tail;
  if (!ReadUsualTail(line, tail) || platform::HoldsByte(line, tail.WordLength, ',')) return false;
  fields.Word = line.substr(0, tail.WordLength);
  fields.Class = tail.ClassDigit;
  fields.Pattern = tail.Pattern;
  return true;
}

}  // namespace

bool ParseWordFields(std::string_view line, WordFields& fields) {
  if (line.empty() || line == " ") return false;
  std::uint32_t wordClass, pattern;
  if (ParseCommonShape(line, fields)) {
    wordClass = fields.Class;
    pattern = fields.Pattern;
  } else {
    std::string_view rest = line;
    fields.Word = NextField(rest);
    wordClass = FieldToNumber(NextField(rest));
    pattern = FieldToNumber(NextField(rest));
  }
  if (wordClass > Uninflected) wordClass = Uninflected;
  if ((wordClass == Noun && pattern > kHighestNounPattern) ||
      (wordClass == Adjective && pattern > kHighestAdjectivePattern)) {
    wordClass = Uninflected;
    pattern = 0;
  }
  fields.Class = static_cast<std::uint8_t>(wordClass);
  // Verbs and uninflected words carry the pattern byte unused, as read.
  fields.Pattern = static_cast<std::uint8_t>(pattern);
  return true;
}

bool ParseWordRecord(std::string_view line, WordRecord& record) {
  WordFields fields;
  if (!ParseWordFields(line, fields)) return false;
  record.Word.assign(fields.Word);
  record.Class = fields.Class;
  record.Pattern = fields.Pattern;
  return true;
}

}  // namespace dictionary

#include "dictionary/word_record.hpp"

#include <cstdint>
#include <limits>

namespace dictionary {

namespace {

constexpr std::uint8_t kHighestNounPattern = 13;
constexpr std::uint8_t kHighestAdjectivePattern = 3;

int DigitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hex) return -1;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string_view NextField(std::string_view& rest) {
  const auto comma = rest.find(',');
  std::string_view field = rest.substr(0, comma);
  rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
  return field;
}

std::uint32_t FieldToNumber(std::string_view text) {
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

bool ParseWordFields(std::string_view line, WordFields& fields) {
  if (line.empty() || line == " ") return false;
  std::string_view rest = line;
  fields.Word = NextField(rest);
  std::uint32_t wordClass = FieldToNumber(NextField(rest));
  std::uint32_t pattern = FieldToNumber(NextField(rest));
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

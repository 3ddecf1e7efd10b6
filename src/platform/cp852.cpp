// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/cp852.hpp"

#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace platform {

namespace {

// Converts UTF-8 to code page 852 and back, and either of them to text for the screen. Two tables,
// each built on first use and only read afterwards, carry the work: a reverse map for text coming
// in and the ready UTF-8 of each byte for text going out. The decoding loops lean on DecodeUtf8,
// which moves pos past a good sequence but leaves it on a bad one, so each loop must return or
// step on by itself.
constexpr std::array<char32_t, 32> kControlGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// The reverse of kCp852High, derived once from it.
const std::unordered_map<char32_t, unsigned char>& ReverseTable() {
  static const auto table = [] {
    std::unordered_map<char32_t, unsigned char> t;
    // U+011B stands at index 88 and so maps to byte 216.
    for (std::size_t i = 0; i < kCp852High.size(); ++i) t.emplace(kCp852High[i], 128 + i);
    return t;
  }();
  return table;
}

}  // namespace

char32_t Cp852Glyph(unsigned char byte) {
  if (byte < 32) return kControlGlyphs[byte];
  if (byte == 127) return 0x2302;
  return Cp852ToUnicode(byte);
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // U+011B gives C4 9B: 0x11B >> 6 is 4, and the low six bits are 0x1B.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::optional<std::string> Utf8ToCp852(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  const auto& reverse = ReverseTable();
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    auto c = DecodeUtf8(utf8, pos);
    if (!c) return std::nullopt;
    // The reverse map holds the upper half only, so ASCII has to be taken here.
    if (*c < 128) {
      out += static_cast<char>(*c);
      continue;
    }
    auto found = reverse.find(*c);
    if (found == reverse.end()) return std::nullopt;
    out += static_cast<char>(found->second);
  }
  return out;
}

std::optional<std::u32string> Utf8ToUtf32(std::string_view utf8) {
  std::u32string out;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const auto c = DecodeUtf8(utf8, pos);
    if (!c) return std::nullopt;
    out += *c;
  }
  return out;
}

std::string Cp852ToUtf8(std::string_view cp852) {
  std::string out;
  out.reserve(cp852.size() * 2);
  for (char ch : cp852) AppendUtf8(out, Cp852ToUnicode(static_cast<unsigned char>(ch)));
  return out;
}

void AppendScreenUtf8(std::string& out, std::string_view cp852) {
  // Every byte's UTF-8 (at most 3 bytes: the glyphs are all below U+10000)
  // and its length, made once: result pages print millions of letters.
  struct Encoded {
    char Bytes[3];
    std::uint8_t Length;
  };
  static const auto table = [] {
    std::array<Encoded, 256> encoded{};
    for (int byte = 0; byte < 256; ++byte) {
      std::string utf8;
      if (byte >= 32 && byte < 127) utf8 += static_cast<char>(byte);
      else AppendUtf8(utf8, Cp852Glyph(static_cast<unsigned char>(byte)));
      std::copy(utf8.begin(), utf8.end(), encoded[byte].Bytes);
      encoded[byte].Length = static_cast<std::uint8_t>(utf8.size());
    }
    return encoded;
  }();
  const std::size_t start = out.size();
  // Room for the worst case, three bytes for each one read. It lets the loop copy three bytes
  // every time: the unused ones are overwritten by the next character or cut off at the end. cp852
  // must not point into out, whose buffer may move here.
  out.resize(start + 3 * cp852.size());
  char* to = out.data() + start;
  const char* from = cp852.data();
  const char* const end = from + cp852.size();
  while (from != end) {
    // Eight printable ASCII bytes (32..126), most of a page line, at once.
    if (end - from >= 8) {
      std::uint64_t word;
      std::memcpy(&word, from, 8);
      constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
      // The high bit comes up for a byte below 0x20: 0x07 - 0x20 wraps to 0xE7, while 0x41 - 0x20
      // is 0x21. A borrow can mark a higher byte falsely, but only when a lower one is truly
      // marked, so the test for zero stays exact.
      const std::uint64_t control = (word - 0x20 * kOnes) & ~word;
      const std::uint64_t del = ((word ^ 0x7F * kOnes) - kOnes) & ~(word ^ 0x7F * kOnes);
      if (((word | control | del) & kHigh) == 0) {
        std::memcpy(to, from, 8);
        to += 8;
        from += 8;
        continue;
      }
    }
    const Encoded& encoded = table[static_cast<unsigned char>(*from++)];
    std::memcpy(to, encoded.Bytes, 3);
    to += encoded.Length;
  }
  out.resize(static_cast<std::size_t>(to - out.data()));
}

std::string Cp852ToScreenUtf8(std::string_view cp852) {
  std::string out;
  out.reserve(cp852.size() * 2);
  AppendScreenUtf8(out, cp852);
  return out;
}

std::string Utf8ToScreenUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const std::optional<char32_t> c = DecodeUtf8(text, pos);
    if (!c || *c < 0x80) {
      // A bad sequence leaves pos where it was; without this step the loop would not end. Only one
      // byte is given up, and the next is tried as UTF-8 again.
      if (!c) ++pos;
      AppendScreenUtf8(out, text.substr(start, 1));
    } else if (*c < 0xA0) {
      AppendUtf8(out, 0xFFFD);
    } else {
      out += text.substr(start, pos - start);
    }
  }
  return out;
}

bool IsNonAsciiUtf8(std::string_view bytes) {
  bool nonAscii = false;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    if (static_cast<unsigned char>(bytes[pos]) < 0x80) { ++pos; continue; }
    if (!DecodeUtf8(bytes, pos)) return false;
    nonAscii = true;
  }
  // Still false for empty or purely ASCII input.
  return nonAscii;
}

bool ReadsAsUtf8(std::string_view bytes) {
  const auto& reverse = ReverseTable();
  bool nonAscii = false;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    if (static_cast<unsigned char>(bytes[pos]) < 0x80) { ++pos; continue; }
    const auto c = DecodeUtf8(bytes, pos);
    if (!c || !reverse.contains(*c)) return false;
    nonAscii = true;
  }
  return nonAscii;
}

void LineToCp852(std::string& line) {
  // ReadsAsUtf8 has looked up each non-ASCII character in the same map, so the conversion always
  // yields a value here.
  if (ReadsAsUtf8(line)) line = *Utf8ToCp852(line);
}

}  // namespace platform

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Code page 852 is the program's inner encoding: one byte per character.
// Everything that crosses an edge (terminal, command line, file names,
// files written by today's editors) is UTF-8 and passes through here.

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Unicode of the bytes 128..255; bytes 0..127 are ASCII.
inline constexpr std::array<char32_t, 128> kCp852High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7,
    0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106,
    0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A,
    0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E,
    0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A,
    0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE,
    0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161,
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4,
    0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0,
};

constexpr char32_t Cp852ToUnicode(unsigned char byte) {
  return byte < 128 ? char32_t{byte} : kCp852High[byte - 128];
}

// The code page 852 byte of a Unicode character, if the code page has it.
constexpr std::optional<unsigned char> UnicodeToCp852(char32_t c) {
  if (c < 128) return static_cast<unsigned char>(c);
  for (std::size_t i = 0; i < kCp852High.size(); ++i)
    if (kCp852High[i] == c) return static_cast<unsigned char>(128 + i);
  return std::nullopt;
}

// What the PC's hardware font shows for a byte: the control codes 0..31
// and 127 have pictures of their own (7 is the bullet of a radio button).
char32_t Cp852Glyph(unsigned char byte);

// Decodes one UTF-8 sequence at text[pos]; advances pos. Nothing on
// malformed input (pos is then unchanged).
constexpr std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (pos >= text.size()) return std::nullopt;
  unsigned char lead = byte(pos);
  std::size_t extra;
  char32_t c;
  if (lead < 0x80) { ++pos; return lead; }
  else if ((lead & 0xE0) == 0xC0) { extra = 1; c = lead & 0x1F; }
  else if ((lead & 0xF0) == 0xE0) { extra = 2; c = lead & 0x0F; }
  else if ((lead & 0xF8) == 0xF0) { extra = 3; c = lead & 0x07; }
  else return std::nullopt;
  if (pos + extra >= text.size()) return std::nullopt;
  for (std::size_t i = 1; i <= extra; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (byte(pos + i) & 0x3F);
  }
  const char32_t smallest = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
  if (c < smallest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  pos += extra + 1;
  return c;
}

// UTF-8 to code page 852; nothing when the text is not UTF-8 or holds a
// character that the code page lacks.
std::optional<std::string> Utf8ToCp852(std::string_view utf8);
std::string Cp852ToUtf8(std::string_view cp852);
// As the text screen shows the bytes: a control code (0..31, 127) becomes
// its picture, so the result holds no byte below 32 nor 127 and is safe
// to print on any terminal.
std::string Cp852ToScreenUtf8(std::string_view cp852);
void AppendScreenUtf8(std::string& out, std::string_view cp852);
// A text meant as UTF-8 (a command-line argument, a path, a message that
// holds them), made as safe to print: its characters kept, a control code
// shown as the text screen's picture for it (a C1 control, which some
// terminals obey too, as U+FFFD), and a byte that is not UTF-8 read as
// code page 852.
std::string Utf8ToScreenUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t c);
// UTF-8 to Unicode characters; nothing when the text is not UTF-8.
std::optional<std::u32string> Utf8ToUtf32(std::string_view utf8);

// A line of a text file that users may have written in either encoding.
// It is UTF-8 only when it is valid UTF-8, holds a byte above 127, and
// every character it spells exists in code page 852; anything else is code
// page 852 already and stays byte for byte (věž in code page 852, the bytes
// 76 D8 A7, is also valid UTF-8, but of a letter the code page lacks).
void LineToCp852(std::string& line);

// True when LineToCp852 would decode these bytes as UTF-8.
bool ReadsAsUtf8(std::string_view bytes);

// True when the bytes are valid UTF-8 and contain a non-ASCII character.
bool IsNonAsciiUtf8(std::string_view bytes);

// Compile-time conversion of the program's own texts: "Nápověda"_cp is
// the code page 852 spelling of a UTF-8 source literal.
template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  constexpr Utf8Literal(const char (&s)[N]) { std::copy_n(s, N, bytes); }
  constexpr std::string_view view() const { return {bytes, N - 1}; }
};

template <Utf8Literal S>
constexpr auto MakeCp852Literal() {
  constexpr std::size_t length = [] {
    std::size_t pos = 0, count = 0;
    while (pos < S.view().size()) {
      if (!DecodeUtf8(S.view(), pos)) throw "invalid UTF-8 in a program text";
      ++count;
    }
    return count;
  }();
  std::array<char, length> out{};
  std::size_t pos = 0;
  for (std::size_t i = 0; i < length; ++i) {
    auto code = UnicodeToCp852(*DecodeUtf8(S.view(), pos));
    if (!code) throw "a program text holds a character that code page 852 lacks";
    out[i] = static_cast<char>(*code);
  }
  return out;
}

template <Utf8Literal S>
inline constexpr auto kCp852Literal = MakeCp852Literal<S>();
template <Utf8Literal S>
inline constexpr std::string_view kCp852View{kCp852Literal<S>.data(), kCp852Literal<S>.size()};

}  // namespace platform

// A reference to a view that lives as long as the program: a string made
// from "..."_cp then refers to that view, not to the literal's call, which
// clang 14 cannot print in its notes on constant evaluation (it crashes).
// The same crash meets a "..."_cp inside a braced list of two or more
// strings, or of cases holding strings: name such a string first, or make
// the list one of string_views.
template <platform::Utf8Literal S>
constexpr const std::string_view& operator""_cp() {
  return platform::kCp852View<S>;
}

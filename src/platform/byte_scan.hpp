// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Looking at 8 bytes at once, for the loops that read every line of the
// dictionary on every search.

#include <cstdint>
#include <cstring>
#include <string_view>

namespace platform {

inline constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;
inline constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// The high bit of each byte of word that equals ch; the lowest set bit is
// exact (bits above it may be set falsely).
constexpr std::uint64_t BytesEqual(std::uint64_t word, unsigned char ch) {
  const std::uint64_t diff = word ^ (kEveryByte * ch);
  return (diff - kEveryByte) & ~diff & kHighBits;
}

// The 8 bytes at p, the first in the lowest byte.
inline std::uint64_t Load8(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

// The low `count` bytes (0..8) of a word.
constexpr std::uint64_t LowBytes(std::uint64_t word, std::size_t count) {
  return count >= 8 ? word : word & ((std::uint64_t{1} << (8 * count)) - 1);
}

// Whether ch stands among the first `count` bytes of text (count <= size).
inline bool HoldsByte(std::string_view text, std::size_t count, unsigned char ch) {
  if (text.size() < 8) {
    bool found = false;
    for (std::size_t i = 0; i < count; ++i) found |= static_cast<unsigned char>(text[i]) == ch;
    return found;
  }
  // The first 8 bytes and the last 8 before count (they may overlap), and
  // any in between: whole words that stay inside the text. Bits of a false
  // match above a true one do not matter: any will do.
  const std::size_t head = count < 8 ? count : 8;
  std::uint64_t found = BytesEqual(Load8(text.data()), ch) & LowBytes(~std::uint64_t{0}, head);
  if (count > 8) {
    found |= BytesEqual(Load8(text.data() + count - 8), ch);
    for (std::size_t i = 8; i + 8 < count; i += 8) found |= BytesEqual(Load8(text.data() + i), ch);
  }
  return found != 0;
}

}  // namespace platform

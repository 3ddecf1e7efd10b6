// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The dictionary scan's way through a file: whole blocks of lines, so
// that a loop over a block can pass over most lines without a call or a
// copy. The lines are those of TextFileReader, blank ones aside.

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/files.hpp"

namespace platform {

inline constexpr std::size_t kLineBlockSize = std::size_t{1} << 18;

// Reads a text file a block at a time. Every block is a run of whole
// lines, each ending with CR or LF (a CR LF pair ends one line); the file
// read block after block holds, line by line, the lines of TextFileReader
// (the byte-order mark left out, nothing after an end mark, an LF
// added after a last line that has none), except that a line may be
// longer than 255 bytes: the caller cuts it. A line longer than the
// buffer is handed out as its first 255 bytes. Memory: one buffer.
class LineBlockReader {
 public:
  // capacity: the largest block, at least 512 bytes.
  explicit LineBlockReader(std::size_t capacity = kLineBlockSize);
  LineBlockReader(const LineBlockReader&) = delete;
  LineBlockReader& operator=(const LineBlockReader&) = delete;
  ~LineBlockReader();

  bool Open(const std::string& path);
  // False when nothing is left; a read error counts as the end. The block
  // is valid until the next call.
  bool NextBlock(std::string_view& block);
  void Close();

 private:
  std::size_t Read(char* into, std::size_t size);
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  int fd_ = -1;
  bool ended_ = true, atStart_ = false, skipping_ = false;
  // The start of a line that the block handed out last did not finish.
  std::size_t restFrom_ = 0, restSize_ = 0;
};

namespace line_blocks_detail {

struct Masks {
  std::uint64_t Lf, Cr, Counted;
};

// Bit i of each mask for byte i of the 64 at p.
inline Masks Masks64(const char* p, char counted) {
  Masks masks{0, 0, 0};
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), hit = _mm_set1_epi8(counted);
  for (int i = 0; i < 4; ++i) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    auto bits = [&](__m128i equal) {
      return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(equal))) << (16 * i);
    };
    masks.Lf |= bits(_mm_cmpeq_epi8(v, lf));
    masks.Cr |= bits(_mm_cmpeq_epi8(v, cr));
    masks.Counted |= bits(_mm_cmpeq_epi8(v, hit));
  }
#else
  for (int i = 0; i < 64; ++i) {
    masks.Lf |= std::uint64_t{p[i] == '\n'} << i;
    masks.Cr |= std::uint64_t{p[i] == '\r'} << i;
    masks.Counted |= std::uint64_t{p[i] == counted} << i;
  }
#endif
  return masks;
}

}  // namespace line_blocks_detail

// Calls visit(begin, end, first) for every line of a block as
// LineBlockReader hands it out, blank lines included: the line's bytes
// are [begin, end), first points at the first of them that equals
// `counted` (a byte other than 0, CR and LF), or is end when none does.
// Stops early, and returns false, when visit returns false.
template <class Visit>
bool ForEachLine(std::string_view block, char counted, Visit&& visit) {
  const char* const data = block.data();
  const std::size_t size = block.size();
  const char* lineStart = data;
  const char* first = nullptr;  // of the current line, when a chunk before held it
  std::uint64_t crBefore = 0;   // the chunk before ended with CR
  for (std::size_t base = 0; base < size; base += 64) {
    const char* const chunk = data + base;
    line_blocks_detail::Masks masks;
    if (size - base >= 64) {
      masks = line_blocks_detail::Masks64(chunk, counted);
    } else {
      // The last bytes: zeros after them end no line and count nothing.
      char tail[64] = {};
      std::memcpy(tail, chunk, size - base);
      masks = line_blocks_detail::Masks64(tail, counted);
    }
    // An LF right after a CR ends nothing: the pair is one line end.
    std::uint64_t ends = masks.Cr | (masks.Lf & ~((masks.Cr << 1) | crBefore));
    crBefore = masks.Cr >> 63;
    // The counted bytes from the current line's start on.
    std::uint64_t hits = masks.Counted;
    while (ends != 0) {
      const int bit = std::countr_zero(ends);
      const char* const end = chunk + bit;
      // With bit 63 set no search is for nothing, and an end there comes
      // no later than it.
      const char* const here = chunk + std::countr_zero(hits | std::uint64_t{1} << 63);
      const char* const firstOfLine = first ? first : here < end ? here : end;
      const char* begin = lineStart;
      // The LF of a CR LF pair that ended the line before.
      begin += (*begin == '\n') & (begin != end);
      lineStart = end + 1;
      first = nullptr;
      hits &= ~((std::uint64_t{2} << bit) - 1);
      ends &= ends - 1;
      if (!visit(begin, end, firstOfLine)) return false;
    }
    if (!first && hits != 0) first = chunk + std::countr_zero(hits);
  }
  return true;
}

}  // namespace platform

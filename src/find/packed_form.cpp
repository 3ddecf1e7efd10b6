// SPDX-License-Identifier: GPL-2.0-or-later
#include "find/packed_form.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

namespace find::packed {

// Turns a FoundForm into compact bytes and back, and builds key fields whose plain byte order is
// the wanted sort order. Writers append to a string and readers take their bytes off the front of
// the caller's view, so fields must be read in exactly the order they were written. FormPacker
// also keeps a table of file names shared by the forms it packs, so a form's file number means
// something only to the instance that packed it.
void PutNumber(std::string& out, std::uint64_t value) {
  while (value >= 0x80) {
    // 300 goes out as 0xAC 0x02: its low seven bits, 0x2C, with the top bit set to say more
    // follows, then 300 >> 7 = 2.
    out += static_cast<char>((value & 0x7F) | 0x80);
    value >>= 7;
  }
  out += static_cast<char>(value);
}

std::uint64_t GetNumber(std::string_view& in) {
  std::uint64_t value = 0;
  // At most ten bytes are read, at shifts 0 to 63; shifting a 64-bit value by 64 or more would be
  // undefined.
  for (int shift = 0; !in.empty() && shift < 64; shift += 7) {
    const auto byte = static_cast<unsigned char>(in.front());
    in.remove_prefix(1);
    value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if (!(byte & 0x80)) break;
  }
  return value;
}

void PutText(std::string& out, std::string_view text) {
  PutNumber(out, text.size());
  out += text;
}

std::string_view GetText(std::string_view& in) {
  const std::size_t length = std::min<std::uint64_t>(GetNumber(in), in.size());
  // A view into the caller's bytes, not a copy, so it lasts only as long as they do.
  const std::string_view text = in.substr(0, length);
  in.remove_prefix(length);
  return text;
}

void PutOrdered(std::string& out, std::uint64_t value, int bytes) {
  // 300 in two bytes gives 0x01 0x2C. Bits above the given width are dropped, so the width must
  // hold the largest value or the order breaks.
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void PutDescendingScore(std::string& out, double score) {
  if (score == 0) score = 0;  // -0 equals 0, so it sorts as 0 does
  const auto bits = std::bit_cast<std::uint64_t>(score);
  // Ascending: a negative number's bits all flipped, a positive one's
  // sign bit set; descending is that inverted.
  const std::uint64_t ascending = (bits >> 63) ? ~bits : bits | (std::uint64_t{1} << 63);
  // 2.0 is written as 0x3FFF... and 1.0 as 0x400F..., so the higher score sorts first.
  PutOrdered(out, ~ascending, 8);
}

void PutDouble(std::string& out, double value) {
  char bytes[sizeof(double)];
  // The machine's own byte order is kept, which GetDouble reverses but which is no use in a sort
  // key.
  std::memcpy(bytes, &value, sizeof bytes);
  out.append(bytes, sizeof bytes);
}

double GetDouble(std::string_view& in) {
  double value = 0;
  if (in.size() < sizeof value) {
    in = {};
    return value;
  }
  std::memcpy(&value, in.data(), sizeof value);
  in.remove_prefix(sizeof value);
  return value;
}

void FormPacker::Pack(const FoundForm& form, std::string& out) {
  // Every field, so that a field added to FoundForm fails to build here
  // until it is packed too.
  const auto& [text, word, wordClass, pattern, file, label, matched, matchedLetters, syllables, rank, wordRank,
               kind, agreeing, poets, verseOnly] = form;
  auto number = fileNumbers_.find(file);
  if (number == fileNumbers_.end()) {
    // The size is taken before push_back, so the number is the index the name is about to get in
    // files_.
    number = fileNumbers_.emplace(file, static_cast<std::uint32_t>(files_.size())).first;
    files_.push_back(file);
  }
  // These six single bytes come first because Unpack checks for them together and reads them by
  // position.
  out += static_cast<char>(wordClass);
  out += static_cast<char>(pattern);
  out += static_cast<char>(matchedLetters);
  out += static_cast<char>(kind);
  out += static_cast<char>(agreeing);
  out += static_cast<char>(verseOnly ? 1 : 0);
  PutNumber(out, poets);
  // A count of syllables is never negative; zigzag keeps any int whole.
  PutNumber(out, syllables >= 0 ? 2 * static_cast<std::uint64_t>(syllables)
                                : 2 * static_cast<std::uint64_t>(-static_cast<std::int64_t>(syllables)) - 1);
  PutNumber(out, rank);
  PutNumber(out, wordRank);
  PutNumber(out, number->second);
  PutText(out, text);
  PutText(out, word);
  PutText(out, label);
  PutText(out, matched);
}

void FormPacker::Unpack(std::string_view& in, FoundForm& form) const {
  if (in.size() < 6) {
    in = {};
    form = FoundForm{};
    return;
  }
  form.Class = static_cast<std::uint8_t>(in[0]);
  form.Pattern = static_cast<std::uint8_t>(in[1]);
  form.MatchedLetters = static_cast<std::uint8_t>(in[2]);
  form.Kind = static_cast<rhyme::RhymeKind>(in[3]);
  form.AgreeingSounds = static_cast<std::uint8_t>(in[4]);
  form.VerseOnly = in[5] != 0;
  in.remove_prefix(6);
  form.Poets = static_cast<std::uint32_t>(GetNumber(in));
  const std::uint64_t syllables = GetNumber(in);
  // Odd numbers stand for negatives: -3 was packed as 5, and (5 + 1) / 2 gives the 3 back.
  form.Syllables = (syllables & 1) ? static_cast<int>(-static_cast<std::int64_t>((syllables + 1) / 2))
                                   : static_cast<int>(syllables / 2);
  form.Rank = static_cast<std::uint32_t>(GetNumber(in));
  form.WordRank = static_cast<std::uint32_t>(GetNumber(in));
  const std::uint64_t file = GetNumber(in);
  // A number outside the table gives an empty name instead of an index past the end.
  form.File = file < files_.size() ? files_[file] : std::string();
  form.Form = GetText(in);
  form.Word = GetText(in);
  form.Label = GetText(in);
  form.Matched = GetText(in);
}

}  // namespace find::packed

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A FoundForm as compact bytes, for the records that the rhyme ranking
// holds in SpilledRuns, and the byte fields its order keys are made of.
// A dictionary file's name goes by number: the packer that packed a form
// unpacks it.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "find/found_form.hpp"

namespace find::packed {

// A number in 7 bits a byte, low first.
void PutNumber(std::string& out, std::uint64_t value);
std::uint64_t GetNumber(std::string_view& in);
// A text led by its length: no text's bytes start another's.
void PutText(std::string& out, std::string_view text);
std::string_view GetText(std::string_view& in);
// Big-endian in `bytes` bytes, so that the bytes compare as the numbers do.
void PutOrdered(std::string& out, std::uint64_t value, int bytes);
// Eight bytes that compare as the scores descend: the higher score's
// bytes first, equal scores (0 and -0 too) the same bytes.
void PutDescendingScore(std::string& out, double score);
// A double as its eight bytes, unchanged.
void PutDouble(std::string& out, double value);
double GetDouble(std::string_view& in);

class FormPacker {
 public:
  // Appends the form's fields.
  void Pack(const FoundForm& form, std::string& out);
  // The form packed at the front of `in`, which moves past it.
  void Unpack(std::string_view& in, FoundForm& form) const;

 private:
  std::vector<std::string> files_;
  std::unordered_map<std::string, std::uint32_t> fileNumbers_;
};

}  // namespace find::packed

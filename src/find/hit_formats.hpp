// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// rymbar-find's outputs besides the result page: the written forms one a
// line, TSV, or JSON. Every text is written as UTF-8 the way the text
// screen shows it, so no output holds a control byte (a tab in a word
// shows as its picture and never splits a TSV column).

#include <memory>
#include <optional>
#include <ostream>
#include <string_view>

#include "find/found_form.hpp"

namespace find {

enum class HitFormat { Page, Words, Tsv, Json };

std::optional<HitFormat> ParseHitFormat(std::string_view name);

// Takes the forms in the order they are to be listed, already selected:
// the words format writes every form it is given (the selection makes the
// forms distinct before it cuts the list to its limit).
class HitWriter {
 public:
  virtual ~HitWriter() = default;
  virtual void Write(const FoundForm& form) = 0;
  // Closes the output (the JSON array); nothing may be written after.
  virtual void Finish() {}
};

// Not for HitFormat::Page, which the result writer makes.
std::unique_ptr<HitWriter> MakeHitWriter(HitFormat format, std::ostream& out);

// The columns of TSV and the keys of JSON, in their order.
inline constexpr std::string_view kHitFields[] = {"form",    "word",      "class", "pattern", "file",  "label",
                                                  "matched", "syllables", "rank",  "near",    "poets"};

}  // namespace find

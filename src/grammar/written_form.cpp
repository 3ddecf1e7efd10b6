// SPDX-License-Identifier: GPL-2.0-or-later
#include "grammar/written_form.hpp"

#include "grammar/czech_letters.hpp"
#include "platform/cp852.hpp"

namespace grammar {

namespace {

// Joins a stem and an ending by adjusting only the two letters that meet, the stem's last and the
// ending's first.
constexpr char kECaron = "ě"_cp[0];
constexpr char kIAcute = "í"_cp[0];
// Consonants after which ě is written as such (it softens them).
constexpr std::string_view kBeforeECaron = "bpvfmdtn";

bool IsFrontVowel(char c) { return c == 'e' || c == kECaron || c == 'i' || c == kIAcute; }

}  // namespace

std::string WrittenForm(std::string_view stem, std::string_view ending) {
  std::string form(stem);
  // With either part empty no letters meet, and back() and front() below need one each.
  if (stem.empty() || ending.empty()) return form.append(ending);
  char first = ending.front();
  const auto soft = kSoftConsonants.find(form.back());
  if (soft != std::string_view::npos && IsFrontVowel(first)) {
    form.back() = kHardConsonants[soft];
    // So "ď" and "e" give "dě", while "ď" and "i" give "di".
    if (first == 'e') first = kECaron;
  } else if (first == kECaron && kBeforeECaron.find(form.back()) == std::string_view::npos &&
             !IsVowelLetter(form.back())) {
    // For example "s" and "ě" give "se", but "b" and "ě" stay "bě".
    first = 'e';
  }
  form += first;
  return form.append(ending.substr(1));
}

}  // namespace grammar

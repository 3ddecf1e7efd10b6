// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The affix rules of a Hunspell .aff file and the forms they make of a
// .dic entry, as Hunspell's own expansion does: suffixes, prefixes,
// prefixes on suffixed forms where both allow it, and a second suffix
// from a suffix's continuation class. Texts are UTF-32 so that a
// condition such as [^á] is a set of letters, and a flag is one letter.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace dictionary::importer {

// Which rules made a form: the flag and added text of its suffix, of the
// second suffix from that suffix's continuation class, and of its prefix
// (flag 0: none).
struct FormOrigin {
  char32_t Suffix = 0;
  std::u32string SuffixAdd;
  std::u32string SuffixContinuation;
  char32_t Second = 0;
  std::u32string SecondAdd;
  char32_t Prefix = 0;
  std::u32string PrefixAdd;
};

struct ExpandedForm {
  std::u32string Form;
  FormOrigin Origin;
};

class AffixRules {
 public:
  // Nothing when the file cannot be read, is not UTF-8 ("SET UTF-8") or
  // has flags other than single letters ("FLAG long", "FLAG num").
  static std::optional<AffixRules> Read(const std::string& path);
  static std::optional<AffixRules> Parse(const std::string& text);

  // The entry first, then every form its flags give, each once, in an
  // order that depends only on the rules and the entry.
  std::vector<std::u32string> Expand(const std::u32string& word, const std::u32string& flags) const;
  // The same forms in the same order, each with the rules that made it
  // first (the entry itself: no rules).
  std::vector<ExpandedForm> ExpandWithOrigins(const std::u32string& word, const std::u32string& flags) const;

  // The flag that marks an entry as a forbidden word, if the file names one.
  std::optional<char32_t> ForbiddenFlag() const { return forbidden_; }

 private:
  struct Condition {
    bool any = false;
    bool negated = false;
    std::u32string letters;
    bool Matches(char32_t c) const;
  };
  struct Rule {
    bool prefix = false;
    bool cross = false;
    std::u32string strip, add, continuation;
    std::vector<Condition> condition;
    // The form, or nothing when the rule does not apply to the word.
    std::optional<std::u32string> Apply(const std::u32string& word) const;
  };
  std::unordered_map<char32_t, std::vector<Rule>> rules_;
  std::optional<char32_t> forbidden_;
};

}  // namespace dictionary::importer

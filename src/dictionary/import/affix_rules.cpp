// SPDX-License-Identifier: GPL-2.0-or-later
#include "dictionary/import/affix_rules.hpp"

#include <sstream>
#include <unordered_set>

#include "platform/cp852.hpp"
#include "platform/files.hpp"

namespace dictionary::importer {

namespace {

// "0" stands for nothing in the strip and add fields.
std::u32string Field(const std::u32string& text) { return text == U"0" ? std::u32string() : text; }

// Splits a line at whitespace. A word that begins with '#' ends the line as a comment, while a '#'
// inside a word stays: "SFX A 0 y . # note" gives five words.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) {
    if (word.front() == '#') break;
    words.push_back(word);
  }
  return words;
}

}  // namespace

// The comparison with negated turns the set test round. For [^á] the letter á gives true != true,
// no match, and b gives false != true, a match.
bool AffixRules::Condition::Matches(char32_t c) const {
  if (any) return true;
  return (letters.find(c) != std::u32string::npos) != negated;
}

// With strip "a", add "y" and the condition "a", a suffix rule turns "žena" into "ženy": the last
// letter passes the condition, equals strip, and is replaced. A word no longer than strip is
// refused.
std::optional<std::u32string> AffixRules::Rule::Apply(const std::u32string& word) const {
  // Hunspell strips less than the whole word and tests the condition on
  // the word's end (a suffix) or beginning (a prefix) before stripping.
  if (word.size() <= strip.size() || word.size() < condition.size()) return std::nullopt;
  // The length test above keeps this subtraction from wrapping below zero.
  const std::size_t start = prefix ? 0 : word.size() - condition.size();
  for (std::size_t i = 0; i < condition.size(); ++i)
    if (!condition[i].Matches(word[start + i])) return std::nullopt;
  if (prefix) {
    // The condition may be just "." and say nothing of the letters to strip, so they are compared
    // on their own.
    if (word.compare(0, strip.size(), strip) != 0) return std::nullopt;
    return add + word.substr(strip.size());
  }
  if (word.compare(word.size() - strip.size(), strip.size(), strip) != 0) return std::nullopt;
  return word.substr(0, word.size() - strip.size()) + add;
}

std::optional<AffixRules> AffixRules::Read(const std::string& path) {
  // Through the guard for special files; an affix file is a few hundred
  // kilobytes, so one far larger is none.
  constexpr std::size_t kLargestAffixFile = std::size_t{64} << 20;
  const std::optional<std::string> text = platform::ReadWholeFile(path, kLargestAffixFile);
  if (!text || text->size() > kLargestAffixFile) return std::nullopt;
  return Parse(*text);
}

// Reads the text in one pass and skips the directives it has no use for. A rule line with a
// malformed field rejects the entire text, but a PFX or SFX line whose flag is not exactly one
// character is only passed over.
std::optional<AffixRules> AffixRules::Parse(const std::string& text) {
  AffixRules rules;
  bool utf8 = false;
  std::istringstream in(text);
  // The header of each flag's block says whether it combines with the
  // other kind; its rule lines follow.
  std::unordered_map<std::string, bool> crossOf;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    if (words[0] == "SET" && words.size() >= 2) {
      utf8 = words[1] == "UTF-8";
    } else if (words[0] == "FLAG" && words.size() >= 2 && words[1] != "UTF-8") {
      // Flags of two letters or numbers would be read as letters.
      return std::nullopt;
    } else if (words[0] == "FORBIDDENWORD" && words.size() >= 2) {
      const auto flag = platform::Utf8ToUtf32(words[1]);
      if (flag && !flag->empty()) rules.forbidden_ = flag->front();
    } else if ((words[0] == "PFX" || words[0] == "SFX") && words.size() >= 4) {
      const auto flag = platform::Utf8ToUtf32(words[1]);
      if (!flag || flag->size() != 1) continue;
      const std::string key = words[0] + words[1];
      // A header and a short rule may both have four words; the Y or N followed by a number tells
      // them apart. "SFX A Y 3" is a header, "SFX A 0 y" a rule without a condition.
      if (words.size() == 4 && (words[2] == "Y" || words[2] == "N") &&
          words[3].find_first_not_of("0123456789") == std::string::npos) {
        crossOf[key] = words[2] == "Y";
        continue;
      }
      const auto strip = platform::Utf8ToUtf32(words[2]);
      const auto addField = platform::Utf8ToUtf32(words[3]);
      // A rule without a condition field gets ".", which matches one letter whatever it is.
      const auto condition = platform::Utf8ToUtf32(words.size() >= 5 ? words[4] : ".");
      if (!strip || !addField || !condition) return std::nullopt;
      Rule rule;
      rule.prefix = words[0] == "PFX";
      // The header must come before its rules: without one the lookup gives false, and the rule
      // does not combine. The key includes PFX or SFX, so both kinds may use the same flag letter.
      rule.cross = crossOf[key];
      rule.strip = Field(*strip);
      // "y/BC" adds "y" and continues with the flags B and C; "0/B" adds nothing. Without a slash
      // the position is npos and substr takes the entire field.
      const std::size_t slash = addField->find(U'/');
      rule.add = Field(addField->substr(0, slash));
      if (slash != std::u32string::npos) rule.continuation = addField->substr(slash + 1);
      // Each element stands for one letter of the word, so "[^aá]b" becomes two elements and Apply
      // can take the condition's size as a number of letters.
      for (std::size_t i = 0; i < condition->size(); ++i) {
        Condition element;
        const char32_t c = (*condition)[i];
        if (c == U'.') {
          element.any = true;
        } else if (c == U'[') {
          const std::size_t close = condition->find(U']', i);
          if (close == std::u32string::npos) return std::nullopt;
          std::size_t first = i + 1;
          if (first < close && (*condition)[first] == U'^') {
            element.negated = true;
            ++first;
          }
          element.letters = condition->substr(first, close - first);
          // Moves to the closing bracket; the loop's own increment then steps past it.
          i = close;
        } else {
          element.letters = std::u32string(1, c);
        }
        rule.condition.push_back(std::move(element));
      }
      rules.rules_[flag->front()].push_back(std::move(rule));
    }
  }
  // Judged after the last line, so SET may stand anywhere in the text.
  if (!utf8) return std::nullopt;
  return rules;
}

std::vector<std::u32string> AffixRules::Expand(const std::u32string& word, const std::u32string& flags) const {
  std::vector<std::u32string> forms;
  for (ExpandedForm& form : ExpandWithOrigins(word, flags)) forms.push_back(std::move(form.Form));
  return forms;
}

// Builds the forms in two passes over the flags: suffixes with their continuations first, then
// prefixes on the bare word and on the collected suffixed forms. The order follows the flags and
// the rule lines, not the hash maps, which serve only for lookup.
std::vector<ExpandedForm> AffixRules::ExpandWithOrigins(const std::u32string& word, const std::u32string& flags) const {
  std::vector<ExpandedForm> forms{{word, {}}};
  std::unordered_set<std::u32string> seen{word};
  auto keep = [&](std::u32string form, const FormOrigin& origin) {
    // The first origin of a form wins; a later rule that makes the same form is dropped here.
    // insert copies the form, so it can still be moved afterwards.
    if (seen.insert(form).second) forms.push_back({std::move(form), origin});
  };
  auto rulesOf = [&](char32_t flag) -> const std::vector<Rule>* {
    const auto it = rules_.find(flag);
    return it == rules_.end() ? nullptr : &it->second;
  };

  // Suffixed forms that a prefix may still go in front of.
  std::vector<ExpandedForm> crossing;
  for (const char32_t flag : flags) {
    const auto* suffixes = rulesOf(flag);
    if (!suffixes) continue;
    for (const Rule& suffix : *suffixes) {
      if (suffix.prefix) continue;
      const auto once = suffix.Apply(word);
      if (!once) continue;
      FormOrigin origin;
      origin.Suffix = flag;
      origin.SuffixAdd = suffix.add;
      origin.SuffixContinuation = suffix.continuation;
      keep(*once, origin);
      // Added even when keep dropped the form as a repeat: the earlier origin may come from a rule
      // that does not combine with prefixes.
      if (suffix.cross) crossing.push_back({*once, origin});
      // The continuation class: a second suffix on the suffixed form, or a
      // prefix before it.
      for (const char32_t next : suffix.continuation) {
        // Continuation goes one level deep. The flags in the second rule's own continuation are
        // not followed, so rules that name each other cannot loop.
        const auto* more = rulesOf(next);
        if (!more) continue;
        for (const Rule& rule : *more) {
          const auto twice = rule.Apply(*once);
          if (!twice) continue;
          FormOrigin further = origin;
          if (rule.prefix) {
            further.Prefix = next;
            further.PrefixAdd = rule.add;
          } else {
            further.Second = next;
            further.SecondAdd = rule.add;
          }
          keep(*twice, further);
          // A prefix may go before a doubly suffixed form only when both suffixes combine.
          if (!rule.prefix && suffix.cross && rule.cross) crossing.push_back({*twice, further});
        }
      }
    }
  }
  // Runs after the suffix pass because crossing must be complete before a prefix is tried on it.
  for (const char32_t flag : flags) {
    const auto* prefixes = rulesOf(flag);
    if (!prefixes) continue;
    for (const Rule& prefix : *prefixes) {
      if (!prefix.prefix) continue;
      FormOrigin origin;
      origin.Prefix = flag;
      origin.PrefixAdd = prefix.add;
      if (const auto form = prefix.Apply(word)) keep(*form, origin);
      if (!prefix.cross) continue;
      // The prefix is tested against the suffixed form, not the bare word, so its condition sees
      // the letters as they now stand.
      for (const ExpandedForm& suffixed : crossing)
        if (const auto form = prefix.Apply(suffixed.Form)) {
          FormOrigin both = suffixed.Origin;
          both.Prefix = flag;
          both.PrefixAdd = prefix.add;
          keep(*form, both);
        }
    }
  }
  return forms;
}

}  // namespace dictionary::importer

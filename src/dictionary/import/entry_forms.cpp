// SPDX-License-Identifier: GPL-2.0-or-later
#include "dictionary/import/entry_forms.hpp"

#include <algorithm>
#include <map>

#include "dictionary/word_record.hpp"
#include "platform/cp852.hpp"

namespace dictionary::importer {

namespace {

// Capital letters of the scripts that code page 852 covers: ASCII, the
// Latin-1 capitals and Latin Extended-A, where capitals and small letters
// alternate (Ā ā ... Ĺ ĺ ... Ÿ Ź ź ...).
bool IsCapital(char32_t c) {
  // The ranges are split where the alternation breaks: 0x138 and 0x149 are small letters with no
  // capital beside them, so the parity of the capitals turns after each. 0x178 is Ÿ, whose small
  // letter lies in Latin-1, and from 0x179 on the capitals are odd.
  if (c >= 'A' && c <= 'Z') return true;
  // 0xD7 is the multiplication sign, the one code in this range that is no letter.
  if (c >= 0xC0 && c <= 0xDE) return c != 0xD7;
  if (c >= 0x100 && c <= 0x137) return c % 2 == 0;
  if (c >= 0x139 && c <= 0x148) return c % 2 == 1;
  if (c >= 0x14A && c <= 0x177) return c % 2 == 0;
  if (c >= 0x178 && c <= 0x17E) return c == 0x178 || c % 2 == 1;
  return false;
}

bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// All or nothing: a single character without a code page 852 byte gives no text, never a shortened
// one.
std::optional<std::string> ToCp852(const std::u32string& text) {
  std::string out;
  for (const char32_t c : text) {
    const auto byte = platform::UnicodeToCp852(c);
    if (!byte) return std::nullopt;
    out += static_cast<char>(*byte);
  }
  return out;
}

}  // namespace

Entry ClassifyEntry(const std::string& utf8Word, bool includeNames) {
  std::size_t pos = 0;
  const auto first = platform::DecodeUtf8(utf8Word, pos);
  // The capital is tested first, so a name of several words counts as a proper name. With
  // includeNames set, only the storage test below can leave a word out.
  if (!includeNames) {
    if (first && IsCapital(*first)) return {{}, LeftOut::ProperName};
    // Bytes from 0x80 up belong to multi-byte UTF-8 characters and pass as letters, so a digit,
    // space, hyphen or apostrophe is what fails here.
    if (!std::all_of(utf8Word.begin(), utf8Word.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80 || IsAsciiLetter(c); }))
      return {{}, LeftOut::NotSingleWord};
  }
  auto word = platform::Utf8ToCp852(utf8Word);
  if (!word || !IsStorableWord(*word)) return {{}, LeftOut::NotStorable};
  return {std::move(*word), std::nullopt};
}

SourceSelection SelectEntries(const std::vector<DicEntry>& dic, const AffixRules& rules, bool includeNames) {
  SourceSelection selection;
  std::map<std::u32string, std::u32string> flagsByWord;
  for (const DicEntry& line : dic) {
    const auto flags = platform::Utf8ToUtf32(line.Flags);
    // This comes before ClassifyEntry, so a forbidden word with a capital counts as forbidden and
    // not as a name. Another line may still bring the same word into Entries;
    // ConfirmedFormsWithOrigins then drops that form.
    if (rules.ForbiddenFlag() && flags && flags->find(*rules.ForbiddenFlag()) != std::u32string::npos) {
      if (const auto word = platform::Utf8ToUtf32(line.Word)) selection.Forbidden.insert(*word);
      ++selection.ForbiddenWords;
      continue;
    }
    const Entry classified = ClassifyEntry(line.Word, includeNames);
    if (classified.Reason) {
      switch (*classified.Reason) {
        case LeftOut::ProperName: ++selection.ProperNames; break;
        case LeftOut::NotSingleWord: ++selection.NotSingleWords; break;
        case LeftOut::NotStorable: ++selection.NotStorable; break;
      }
      continue;
    }
    // ClassifyEntry took the word, so it is UTF-8.
    const auto [it, fresh] = flagsByWord.try_emplace(*platform::Utf8ToUtf32(line.Word));
    if (!fresh) ++selection.Repeated;
    // A repeated word gathers the flags of all its lines: flags "AC" and then "BA" become "ACBA"
    // here and "ABC" after the sort and unique below.
    if (flags) it->second += *flags;
  }
  // The map hands the words out by code point, so the order of Entries does not depend on the
  // order of the file's lines.
  for (auto& [word, flags] : flagsByWord) {
    std::sort(flags.begin(), flags.end());
    flags.erase(std::unique(flags.begin(), flags.end()), flags.end());
    selection.Entries.push_back({word, std::move(flags)});
  }
  return selection;
}

std::vector<std::string> ConfirmedForms(const SourceEntry& entry, const AffixRules& rules,
                                        const std::unordered_set<std::u32string>& forbidden, Speller& speller) {
  std::vector<std::string> forms;
  for (ConfirmedForm& form : ConfirmedFormsWithOrigins(entry, rules, forbidden, speller))
    forms.push_back(std::move(form.Form));
  return forms;
}

std::vector<ConfirmedForm> ConfirmedFormsWithOrigins(const SourceEntry& entry, const AffixRules& rules,
                                                     const std::unordered_set<std::u32string>& forbidden,
                                                     Speller& speller) {
  std::vector<ConfirmedForm> forms;
  for (ExpandedForm& expanded : rules.ExpandWithOrigins(entry.Word, entry.Flags)) {
    // Looked up as UTF-32, before conversion, because the forbidden set holds the words in that
    // encoding.
    if (forbidden.count(expanded.Form)) continue;
    auto written = ToCp852(expanded.Form);
    // The speller takes code page 852, so a form that cannot be written in it is dropped without
    // being asked about.
    if (written && speller.Accepts(*written)) forms.push_back({std::move(*written), std::move(expanded.Origin)});
  }
  return forms;
}

}  // namespace dictionary::importer

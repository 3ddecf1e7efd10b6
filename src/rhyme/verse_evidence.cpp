// SPDX-License-Identifier: GPL-2.0-or-later
#include "rhyme/verse_evidence.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

#include "platform/cp852.hpp"

namespace rhyme {

namespace {

// Loads two tab-separated tables and looks word forms up in them. Load reads the files and hands
// their text to Parse, which indexes the first table by form for Counts and keeps the second as
// plain text that Partners searches on each call. Forms arrive in code page 852 and are compared
// as UTF-8; partners go back out in code page 852. A file that cannot be opened reads as empty, so
// lookups in it simply find nothing.
std::string ReadText(const std::filesystem::path& path) {
  std::string text;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return text;
  char buffer[1 << 16];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
  std::fclose(file);
  return text;
}

std::optional<std::uint32_t> Number(std::string_view text) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole field must be a number that fits 32 bits: an empty field, 12x or -1 gives nothing.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The fields are views into the searched text and must not outlive it. Third runs to the line's
// end, further tabs included, so a row with a fourth field fails in Number.
struct Row {
  std::string_view First, Second, Third;
};

// The line that holds text[at], split at its first two tabs; nothing for a
// comment or a line of fewer fields.
std::optional<Row> RowAround(std::string_view text, std::size_t at) {
  // Searching from at - 1 makes a newline at at itself belong to the line it ends.
  const std::size_t begin = at == 0 ? 0 : text.rfind('\n', at - 1) + 1;  // npos + 1 is 0
  const std::size_t end = std::min(text.find('\n', at), text.size());
  std::string_view line = text.substr(begin, end - begin);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty() || line.front() == '#') return std::nullopt;
  const std::size_t tab1 = line.find('\t');
  // A missing first tab is passed on as npos, so the one test below covers both tabs.
  const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
  if (tab2 == std::string_view::npos) return std::nullopt;
  return Row{line.substr(0, tab1), line.substr(tab1 + 1, tab2 - tab1 - 1), line.substr(tab2 + 1)};
}

}  // namespace

VerseEvidence VerseEvidence::Load(const std::filesystem::path& dir) {
  return Parse(ReadText(dir / kVerseWordsFile), ReadText(dir / kVerseRhymesFile));
}

VerseEvidence VerseEvidence::Parse(std::string words, std::string rhymes) {
  VerseEvidence evidence;
  evidence.words_ = std::move(words);
  evidence.rhymes_ = std::move(rhymes);
  const std::string_view text = evidence.words_;
  evidence.counts_.reserve(std::count(text.begin(), text.end(), '\n') + 1);
  // The min keeps npos from wrapping to 0 when the last line has no newline; at then becomes size
  // + 1 and the loop ends.
  for (std::size_t at = 0; at < text.size(); at = std::min(text.find('\n', at), text.size()) + 1) {
    const std::optional<Row> row = RowAround(text, at);
    if (!row || row->First.empty()) continue;
    const auto lines = Number(row->Second), rhymed = Number(row->Third);
    // When a form comes twice, emplace keeps the first row.
    if (lines && rhymed) evidence.counts_.emplace(row->First, VerseCounts{*lines, *rhymed});
  }
  return evidence;
}

VerseCounts VerseEvidence::Counts(std::string_view form) const {
  if (counts_.empty()) return {};
  const auto found = counts_.find(platform::Cp852ToUtf8(form));
  return found == counts_.end() ? VerseCounts{} : found->second;
}

std::unordered_map<std::string, std::uint32_t> VerseEvidence::Partners(std::string_view form) const {
  std::unordered_map<std::string, std::uint32_t> partners;
  const std::string utf8 = platform::Cp852ToUtf8(form);
  // A form with a tab or newline could match across fields or lines, so it has no partners.
  if (utf8.empty() || utf8.find_first_of("\t\n") != std::string::npos) return partners;
  const std::string_view text = rhymes_;
  const std::string needle = "\t" + utf8 + "\t";
  // As the second form: "\tform\t"; as the first: at a line's start.
  auto take = [&](const Row& row, std::string_view partner) {
    const auto count = Number(row.Third);
    const auto cp852 = platform::Utf8ToCp852(partner);
    // Partners that code page 852 cannot write are left out, and so is the form itself. The first
    // count stays, so when a pair stands in both orders, the row with the form second wins, being
    // searched first.
    if (count && cp852 && !cp852->empty() && partner != utf8) partners.emplace(*cp852, *count);
  };
  for (std::size_t at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + 1)) {
    const std::optional<Row> row = RowAround(text, at);
    // The needle can also match further along a line with more tabs, so the field itself is
    // checked.
    if (row && row->Second == utf8) take(*row, row->First);
  }
  const std::string_view first = std::string_view(needle).substr(1);
  // The first line has no newline before it, so the search below would miss it.
  if (text.starts_with(first))
    if (const auto row = RowAround(text, 0); row && row->First == utf8) take(*row, row->Second);
  const std::string lineStart = "\n" + std::string(first);
  // at is the newline that ends the line before; at + 1 lies in the line wanted.
  for (std::size_t at = text.find(lineStart); at != std::string_view::npos; at = text.find(lineStart, at + 1))
    if (const auto row = RowAround(text, at + 1); row && row->First == utf8) take(*row, row->Second);
  return partners;
}

}  // namespace rhyme

// SPDX-License-Identifier: GPL-2.0-or-later
#include "rhyme/verse_evidence.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/cp852.hpp"

namespace rhyme {

namespace {

// The bytes come back unchanged, carriage returns included, which is why RowAround strips them. A
// file that cannot be opened gives an empty text, and Parse makes an evidence without entries from
// that.
std::string ReadText(const std::filesystem::path& path) {
  std::string text;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return text;
  char buffer[1 << 16];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
  std::fclose(file);
  return text;
}

// The whole field has to be one decimal number that fits 32 bits: "12" gives 12, while "", "12x",
// "-1" and "4294967296" give nothing.
std::optional<std::uint32_t> Number(std::string_view text) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The fields are views into the text given to RowAround, so they last only as long as that text
// stays alive and unchanged.
struct Row {
  std::string_view First, Second, Third;
};

// The line that holds text[at], split at its first two tabs; nothing for a
// comment or a line of fewer fields.
std::optional<Row> RowAround(std::string_view text, std::size_t at) {
  // Without the test for 0, at - 1 would wrap round and rfind would search from the end of the
  // text.
  const std::size_t begin = at == 0 ? 0 : text.rfind('\n', at - 1) + 1;  // npos + 1 is 0
  const std::size_t end = std::min(text.find('\n', at), text.size());
  std::string_view line = text.substr(begin, end - begin);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty() || line.front() == '#') return std::nullopt;
  const std::size_t tab1 = line.find('\t');
  const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
  if (tab2 == std::string_view::npos) return std::nullopt;
  // For "noc\tmoc\t12" the tabs are at 3 and 7, giving "noc", "moc" and "12". Third runs to the
  // line's end, so a fourth field ends up in it and makes Number refuse the row.
  return Row{line.substr(0, tab1), line.substr(tab1 + 1, tab2 - tab1 - 1), line.substr(tab2 + 1)};
}

}  // namespace

VerseEvidence VerseEvidence::Load(const std::filesystem::path& dir) {
  return Parse(ReadText(dir / kVerseWordsFile), ReadText(dir / kVerseRhymesFile));
}

namespace {

// Every pair of the text both ways, in the byte order of the first form,
// under the header that says so.
std::string BothWays(std::string_view text) {
  std::vector<std::string> lines;
  // A last line without a newline moves at to one past the size, which ends the loop.
  for (std::size_t at = 0; at < text.size(); at = std::min(text.find('\n', at), text.size()) + 1) {
    const std::optional<Row> row = RowAround(text, at);
    if (!row || row->First.empty() || row->Second.empty() || !Number(row->Third)) continue;
    const std::string times(row->Third);
    lines.push_back(std::string(row->First) + '\t' + std::string(row->Second) + '\t' + times);
    lines.push_back(std::string(row->Second) + '\t' + std::string(row->First) + '\t' + times);
  }
  const auto first = [](const std::string& line) { return std::string_view(line).substr(0, line.find('\t')); };
  // Only the first forms are compared, by unsigned bytes as in Parse and FirstPairOf. Lines with
  // equal first forms keep the order in which they were added.
  std::stable_sort(lines.begin(), lines.end(),
                   [&](const std::string& a, const std::string& b) { return first(a) < first(b); });
  std::string both = std::string(kBothWaysLine) + '\n';
  for (const std::string& line : lines) both += line + '\n';
  return both;
}

// The header counts on whichever line it stands, but only when it fills that line; the same words
// inside a longer line are passed over.
bool SaysBothWays(std::string_view text) {
  const std::string_view line = kBothWaysLine;
  for (std::size_t at = text.find(line); at != std::string_view::npos; at = text.find(line, at + 1)) {
    const std::size_t end = at + line.size();
    if ((at == 0 || text[at - 1] == '\n') && (end == text.size() || text[end] == '\n' || text[end] == '\r'))
      return true;
  }
  return false;
}

}  // namespace

VerseEvidence VerseEvidence::Parse(std::string words, std::string rhymes) {
  VerseEvidence evidence;
  // The text moves into its final member before the index is built, because the keys of counts_
  // are views into words_.
  evidence.words_ = std::move(words);
  evidence.rhymes_ = SaysBothWays(rhymes) ? std::move(rhymes) : BothWays(rhymes);
  const std::string_view text = evidence.words_;
  evidence.counts_.reserve(std::count(text.begin(), text.end(), '\n') + 1);
  for (std::size_t at = 0; at < text.size(); at = std::min(text.find('\n', at), text.size()) + 1) {
    const std::optional<Row> row = RowAround(text, at);
    if (!row || row->First.empty()) continue;
    const auto lines = Number(row->Second), rhymed = Number(row->Third);
    // When a form has several valid rows, emplace keeps the counts of the first.
    if (lines && rhymed) evidence.counts_.emplace(row->First, VerseCounts{*lines, *rhymed});
  }
  // The halving below needs the pairs in order; a file that says so but is
  // not (edited by hand) is put in order.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Offsets from the first attempt mean nothing once rhymes_ has been rebuilt, so the second
    // starts from an empty index.
    evidence.pairLines_.clear();
    const std::string_view pairs = evidence.rhymes_;
    bool ordered = true;
    std::string_view last;
    for (std::size_t at = 0; at < pairs.size(); at = std::min(pairs.find('\n', at), pairs.size()) + 1) {
      const std::optional<Row> row = RowAround(pairs, at);
      if (!row || row->First.empty() || row->Second.empty() || !Number(row->Third)) continue;
      // Equal neighbours are in order, since a form has one line for each partner.
      if (row->First < last) ordered = false;
      last = row->First;
      // Offsets are kept in 32 bits, so rhymes_ must stay below 4 GiB.
      evidence.pairLines_.push_back(static_cast<std::uint32_t>(at));
    }
    if (ordered || attempt == 1) break;
    evidence.rhymes_ = BothWays(evidence.rhymes_);
  }
  return evidence;
}

// Here line is an index into pairLines_, not an offset in the text.
std::optional<VerseEvidence::Pair> VerseEvidence::PairAt(std::size_t line) const {
  const std::optional<Row> row = RowAround(rhymes_, pairLines_[line]);
  if (!row) return std::nullopt;
  return Pair{row->First, row->Second, Number(row->Third).value_or(0)};
}

// Returns the first index whose form is not less than utf8Form, or the size when there is none.
// With moc, noc, noc, pes and a search for noc, high drops to 2, then 1, low rises to 1, and the
// result is 1, where ForEachPartner starts walking.
std::size_t VerseEvidence::FirstPairOf(std::string_view utf8Form) const {
  std::size_t low = 0, high = pairLines_.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const std::optional<Pair> pair = PairAt(middle);
    if (pair && pair->First < utf8Form)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

VerseCounts VerseEvidence::Counts(std::string_view form) const {
  if (counts_.empty()) return {};
  // The keys are UTF-8, so the form is converted before the lookup; an unknown form gets zero
  // counts.
  const auto found = counts_.find(platform::Cp852ToUtf8(form));
  return found == counts_.end() ? VerseCounts{} : found->second;
}

std::unordered_map<std::string, std::uint32_t> VerseEvidence::Partners(std::string_view form) const {
  std::unordered_map<std::string, std::uint32_t> partners;
  const std::string utf8 = platform::Cp852ToUtf8(form);
  // A stored form is never empty and holds no tab or newline, so such a query cannot match.
  if (utf8.empty() || utf8.find_first_of("\t\n") != std::string::npos) return partners;
  ForEachPartner(utf8, [&](std::string_view partner, std::uint32_t times) {
    const auto cp852 = platform::Utf8ToCp852(partner);
    // A partner that cannot be written in code page 852 is left out, and one met again keeps its
    // first count.
    if (cp852 && !cp852->empty()) partners.emplace(*cp852, times);
  });
  return partners;
}

}  // namespace rhyme

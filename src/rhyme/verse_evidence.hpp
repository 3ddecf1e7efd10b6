// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What Czech poets did with a word form at the end of a line: how often
// they ended a line with it (and a rhyming line), and which forms they
// rhymed it with, how often. Read from data/verse-words.txt and
// data/verse-rhymes.txt (UTF-8; made by scripts/make-verse-evidence),
// whose pairs stand both ways in the byte order of their first form, so
// that a form's partners are found by halving; a pairs file without the
// line that says so (an older or a hand-made one) is put in that order as
// it is read. Forms in code page 852, lower case. Immutable after Load;
// safe to share between threads.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rhyme {

inline constexpr char kVerseWordsFile[] = "verse-words.txt";
inline constexpr char kVerseRhymesFile[] = "verse-rhymes.txt";
// The header line of a pairs file that holds each pair both ways, in order.
inline constexpr char kBothWaysLine[] = "# each pair both ways, in the byte order of the first form";

struct VerseCounts {
  std::uint32_t LineEnds = 0;    // times a line ended with the form
  std::uint32_t RhymeEnds = 0;   // of those, times the line rhymed
};

class VerseEvidence {
 public:
  // Knows nothing.
  VerseEvidence() = default;
  // Its index views its own texts: moved, never copied.
  VerseEvidence(VerseEvidence&&) = default;
  VerseEvidence& operator=(VerseEvidence&&) = default;
  VerseEvidence(const VerseEvidence&) = delete;
  VerseEvidence& operator=(const VerseEvidence&) = delete;

  // From the two files in dir; an evidence that knows nothing when they
  // are missing (a user's own directory). Lines that do not parse are
  // passed over.
  static VerseEvidence Load(const std::filesystem::path& dir);
  // From the files' texts.
  static VerseEvidence Parse(std::string words, std::string rhymes);

  bool Empty() const { return counts_.empty(); }
  VerseCounts Counts(std::string_view form) const;
  // The forms rhymed with form (code page 852), each with how often.
  std::unordered_map<std::string, std::uint32_t> Partners(std::string_view form) const;
  // The same for a UTF-8 form, as views into the evidence's own text.
  template <typename Each>  // void(std::string_view utf8Partner, std::uint32_t times)
  void ForEachPartner(std::string_view utf8Form, Each each) const;

 private:
  struct Pair {
    std::string_view First, Second;
    std::uint32_t Times;
  };
  std::size_t FirstPairOf(std::string_view utf8Form) const;
  std::optional<Pair> PairAt(std::size_t line) const;

  // The texts as read (the pairs both ways), UTF-8; the index views the
  // forms of words_, pairLines_ the starts of the pairs' lines in rhymes_.
  std::string words_, rhymes_;
  std::unordered_map<std::string_view, VerseCounts> counts_;
  std::vector<std::uint32_t> pairLines_;
};

template <typename Each>
void VerseEvidence::ForEachPartner(std::string_view utf8Form, Each each) const {
  for (std::size_t line = FirstPairOf(utf8Form); line < pairLines_.size(); ++line) {
    const std::optional<Pair> pair = PairAt(line);
    if (!pair || pair->First != utf8Form) break;
    if (pair->Second != utf8Form) each(pair->Second, pair->Times);
  }
}

}  // namespace rhyme

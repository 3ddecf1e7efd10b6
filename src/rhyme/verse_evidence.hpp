// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What Czech poets did with a word form at the end of a line: how often
// they ended a line with it (and a rhyming line), and which forms they
// rhymed it with, how often. Read from data/verse-words.txt and
// data/verse-rhymes.txt (UTF-8; made by scripts/make-verse-evidence).
// Forms in code page 852, lower case. Immutable after Load; safe to share
// between threads.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace rhyme {

inline constexpr char kVerseWordsFile[] = "verse-words.txt";
inline constexpr char kVerseRhymesFile[] = "verse-rhymes.txt";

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
  // The forms rhymed with form (code page 852), each with how often. The
  // pairs are looked up in their text, about a millisecond a form: once a
  // query, not once a hit.
  std::unordered_map<std::string, std::uint32_t> Partners(std::string_view form) const;

 private:
  // The texts as read, UTF-8; the index views the forms of words_.
  std::string words_, rhymes_;
  std::unordered_map<std::string_view, VerseCounts> counts_;
};

}  // namespace rhyme

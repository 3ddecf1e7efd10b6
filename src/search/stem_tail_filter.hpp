// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The fast path of the scan. For one search the typed key, the letter
// count, the options and the ending tables are fixed, so each ending cell
// either decides the comparison on its own or leaves only the last few
// letters of the stem to look at. The filter works that out once per
// search, for every word class and pattern, as a short list of stem tails
// that can rhyme; a record then costs a few byte compares of its word's
// tail. It passes a record exactly when matching would find a hit in it,
// and a passed record is still matched in full, so the result is the one
// the plain scan gives.
//
// It holds for the rhyme key only, which maps every character on its own
// (the key of a word's tail is the tail of its key). A search that
// compares on another key scans on the exact path instead.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "dictionary/word_record.hpp"
#include "search/match_state.hpp"

namespace search {

class StemTailFilter {
 public:
  // Reads TypedKey (already made), the request and the tables.
  explicit StemTailFilter(const MatchState& state);

  // False only when no form of the record can rhyme.
  bool MayRhyme(const dictionary::WordFields& record) const;
  // False when no form of a record of this class and pattern whose word
  // (of at least one letter) ends in `last` can rhyme.
  bool MayEndIn(const dictionary::WordFields& record, char last) const {
    const int group = Group(record.Class, record.Pattern);
    return group >= 0 && byLast_[group][static_cast<unsigned char>(last)] != 0;
  }
  // The same before the line is parsed or decoded, for a line of the usual
  // tail (dictionary::ReadUsualTail) whose word of 2..kMaxStemKey bytes
  // holds no comma: false only when no form can rhyme, whether the line
  // turns out to be UTF-8 or code page 852. Looks at the word's last two
  // bytes as read: the second attempt's bare stems need both.
  bool MayEndInLine(std::uint8_t classDigit, std::uint8_t pattern, std::string_view word) const {
    const LineRow& row = lineRows_[lineGroup_[classDigit * 100u + pattern]];
    const unsigned last = row.Last[static_cast<unsigned char>(word[word.size() - 1])];
    const unsigned before = row.SecondLast[static_cast<unsigned char>(word[word.size() - 2])];
    return ((last & kLastAgrees) | (last & before & (kLastEndsStem | kUtf8Continues))) != 0;
  }

 private:
  // The stem key S rhymes through some form when it has at least MinStem
  // characters and the TailLength characters that end Skip characters
  // before its end are Tail; with ConsonantLast its last character must
  // also not be the key of a vowel.
  struct Condition {
    std::uint8_t MinStem = 0;
    std::uint8_t Skip = 0;
    bool ConsonantLast = false;
    std::uint8_t TailLength = 0;
    std::array<char, kMaxTypedWord> Tail{};

    bool operator==(const Condition&) const = default;
    bool Covers(const Condition& other) const;
  };
  // Nouns by pattern 0..13, adjectives by pattern 0..3, verbs, uninflected words.
  static constexpr int kGroups = grammar::kNounPatterns + grammar::kAdjectivePatterns + 2;
  static int Group(std::uint8_t wordClass, std::uint8_t pattern);
  void Add(int group, const Condition& condition);
  void MakeLineTables();

  std::array<std::vector<Condition>, kGroups> groups_;
  // By a word's last byte, and for the second attempt's bare stems by the
  // byte before it: whether any condition of the group could hold. Most
  // records fail here, on a lookup or two.
  static constexpr std::uint8_t kLastAgrees = 1, kLastEndsStem = 2;
  std::array<std::array<std::uint8_t, 256>, kGroups> byLast_{};
  std::array<std::array<bool, 256>, kGroups> bySecondLast_{};
  std::array<bool, kGroups> emptyWordMay_{};
  // By class digit and pattern as written: the group after the clamps, plus
  // one (row 0: no forms). Per row, by the word's last byte as read: the
  // bits of byLast_, and kUtf8Continues when a letter whose UTF-8 ends in
  // the byte may end the word; by the byte before it: kLastEndsStem when
  // it, or a letter whose UTF-8 ends in it, may come before the last letter
  // of a bare stem, and kUtf8Continues when it is no ASCII (so the last
  // byte may continue a letter).
  static constexpr std::uint8_t kUtf8Continues = 4;
  struct LineRow {
    std::array<std::uint8_t, 256> Last{};
    std::array<std::uint8_t, 256> SecondLast{};
  };
  std::array<std::uint8_t, 1000> lineGroup_{};
  std::array<LineRow, kGroups + 1> lineRows_{};
};

}  // namespace search

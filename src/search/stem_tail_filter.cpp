// SPDX-License-Identifier: GPL-2.0-or-later
#include "search/stem_tail_filter.hpp"

#include <algorithm>
#include <string>

#include "platform/cp852.hpp"
#include "search/form_matching.hpp"
#include "search/rhyme_key.hpp"

namespace search {

namespace {

// An ending longer than the required length gives a negative difference; without the clamp, 2 - 3
// would be stored as 255 and refuse nearly every stem.
std::uint8_t AtLeastZero(int value) { return static_cast<std::uint8_t>(std::max(value, 0)); }

}  // namespace

// Nouns take groups 0..13 and adjectives 14..17, by pattern; verbs and uninflected words have one
// group each, whatever the pattern. The pattern is not checked here, so it must be within its
// class. An unknown class gives -1, which callers must test before indexing.
int StemTailFilter::Group(std::uint8_t wordClass, std::uint8_t pattern) {
  switch (wordClass) {
    case dictionary::Noun: return pattern;
    case dictionary::Adjective: return grammar::kNounPatterns + pattern;
    case dictionary::Verb: return kGroups - 2;
    case dictionary::Uninflected: return kGroups - 1;
    default: return -1;
  }
}

// True when every stem that meets other also meets this condition. Skip must be equal, since it
// fixes the place the tail is measured from; the rest may only be looser.
bool StemTailFilter::Condition::Covers(const Condition& other) const {
  if (Skip != other.Skip || MinStem > other.MinStem || (ConsonantLast && !other.ConsonantLast) ||
      TailLength > other.TailLength)
    return false;
  // The shorter tail must be the end of the longer one: "A" covers "KA", compared from index 1.
  return std::equal(Tail.begin(), Tail.begin() + TailLength,
                    other.Tail.begin() + (other.TailLength - TailLength));
}

// Keeps each group free of conditions that another one covers, so MayRhyme has fewer to try. An
// equal condition counts as covered and is not added twice.
void StemTailFilter::Add(int group, const Condition& condition) {
  std::vector<Condition>& conditions = groups_[group];
  for (const Condition& held : conditions)
    if (held.Covers(condition)) return;
  std::erase_if(conditions, [&](const Condition& held) { return condition.Covers(held); });
  conditions.push_back(condition);
}

// Turns each allowed form into a condition on the stem, then derives the byte tables from the
// finished conditions, and the line tables from those. TypedKey must be set beforehand; an empty
// one yields no conditions.
StemTailFilter::StemTailFilter(const MatchState& state) {
  const std::string_view typed = state.TypedKey;
  const int letters = state.Request.LetterCount;
  const int t = static_cast<int>(typed.size());

  // The form stem + ending agrees with `target` in its last n characters
  // (n = min(letters, target's length) >= 1) and has at least `letters`
  // characters: as a condition on the stem.
  auto attempt = [&](int group, std::string_view ending, std::string_view target, int minLength) {
    const int n = std::min<int>(letters, static_cast<int>(target.size()));
    if (n == 0) return;
    const std::string_view agree = target.substr(target.size() - n);
    const int e = static_cast<int>(ending.size());
    Condition condition;
    condition.MinStem = AtLeastZero(minLength - e);
    // The ending alone holds all n letters, so it decides: for "MI", the ending "AMI" suits any
    // stem of MinStem characters and "ACH" none.
    if (e >= n) {
      if (ending.substr(e - n) != agree) return;
    } else {
      // The ending must be the end of the agreeing letters, and the stem supplies the others. For
      // "LOUKA" with 3 letters, the ending "A" leaves the tail "UK" and a MinStem of 2.
      if (ending != agree.substr(n - e)) return;
      condition.TailLength = static_cast<std::uint8_t>(n - e);
      std::copy_n(agree.begin(), n - e, condition.Tail.begin());
    }
    Add(group, condition);
  };

  auto addForms = [&](std::uint8_t wordClass, std::uint8_t pattern) {
    const int group = Group(wordClass, pattern);
    ForEachAllowedForm(state.Request.Options, wordClass, pattern, [&](const AllowedForm& form) {
      const std::string ending = MakeRhymeKey(FormEnding(state.Tables, form));
      attempt(group, ending, typed, letters);
      // The second attempt drops the last letter of both keys, after a
      // final letter that is not a vowel's key.
      if (!state.Request.Options.ChangeEndings() || t < 2) return;
      const std::string_view target = typed.substr(0, t - 1);
      if (!ending.empty()) {
        // For "HRADEM" with 2 letters, the ending "EM" is tried as "E" against "HRADE", which
        // leaves the tail "D". An ending in a vowel gets no second attempt.
        if (!IsVowelKey(ending.back()))
          attempt(group, std::string_view(ending).substr(0, ending.size() - 1), target, letters);
        return;
      }
      // The bare stem: its own last letter is the one dropped.
      const int n = std::min(letters, t - 1);
      Condition condition;
      // One letter more than asked, because the last is dropped. For "LES" with 2 letters the tail
      // is "LE", and "CHLEB" meets it: five characters, a final B, and "LE" before it.
      condition.MinStem = static_cast<std::uint8_t>(letters + 1);
      condition.Skip = 1;
      condition.ConsonantLast = true;
      condition.TailLength = static_cast<std::uint8_t>(n);
      std::copy_n(target.end() - n, n, condition.Tail.begin());
      Add(group, condition);
    });
  };
  for (std::uint8_t pattern = 0; pattern < grammar::kNounPatterns; ++pattern) addForms(dictionary::Noun, pattern);
  for (std::uint8_t pattern = 0; pattern < grammar::kAdjectivePatterns; ++pattern)
    addForms(dictionary::Adjective, pattern);
  addForms(dictionary::Verb, 0);
  addForms(dictionary::Uninflected, 0);

  for (int group = 0; group < kGroups; ++group) {
    for (const Condition& condition : groups_[group]) {
      // An empty word has no letters to offer, so it passes only where an ending meets the whole
      // demand by itself.
      if (condition.MinStem == 0 && condition.TailLength == 0 && condition.Skip == 0)
        emptyWordMay_[group] = true;
      // Indexed by the raw byte, so that a lookup needs no key conversion: a, A, á and Á are all
      // marked for a tail ending in A.
      for (int byte = 0; byte < 256; ++byte) {
        const char key = RhymeKeyChar(static_cast<char>(byte));
        if (condition.Skip == 0) {
          if (condition.TailLength == 0 || key == condition.Tail[condition.TailLength - 1])
            byLast_[group][byte] |= kLastAgrees;
        } else {
          // With Skip 1 the last letter need only be no vowel; the tail's end is looked for one
          // place earlier.
          if (!IsVowelKey(key)) byLast_[group][byte] |= kLastEndsStem;
          if (condition.TailLength == 0 || key == condition.Tail[condition.TailLength - 1])
            bySecondLast_[group][byte] = true;
        }
      }
    }
  }
  MakeLineTables();
}

void StemTailFilter::MakeLineTables() {
  for (std::uint8_t classDigit = 0; classDigit <= 9; ++classDigit)
    for (std::uint8_t pattern = 0; pattern <= 99; ++pattern) {
      // The clamps are ParseWordFields' own.
      const char line[] = {'x', ',', static_cast<char>('0' + classDigit), ',', static_cast<char>('0' + pattern / 10),
                           static_cast<char>('0' + pattern % 10)};
      dictionary::WordFields fields;
      dictionary::ParseWordFields(std::string_view(line, sizeof line), fields);
      // Group's -1 becomes 0, so row 0 means no group and group g has row g + 1. Class digit 2
      // with pattern 13 is at index 213.
      lineGroup_[classDigit * 100u + pattern] = static_cast<std::uint8_t>(Group(fields.Class, fields.Pattern) + 1);
    }
  // The last byte of each letter's UTF-8 (the byte itself for ASCII).
  static const auto kUtf8Last = [] {
    std::array<unsigned char, 256> last{};
    for (int byte = 0; byte < 256; ++byte)
      last[byte] = static_cast<unsigned char>(platform::Cp852ToUtf8(std::string(1, static_cast<char>(byte))).back());
    return last;
  }();
  for (int group = 0; group < kGroups; ++group) {
    LineRow& row = lineRows_[group + 1];
    for (int byte = 0; byte < 256; ++byte) {
      const unsigned char utf8 = kUtf8Last[byte];
      // One index serves both encodings, hence the OR: 0xA1 is í in code page 852 and also the
      // last byte of á in UTF-8.
      row.Last[byte] |= byLast_[group][byte];
      // The last UTF-8 byte does not settle the letter, as á and š both end in 0xA1, so it gets a
      // mark of its own instead of kLastAgrees.
      if (byte >= 0x80 && byLast_[group][byte] != 0) row.Last[utf8] |= kUtf8Continues;
      if (bySecondLast_[group][byte]) {
        row.SecondLast[byte] |= kLastEndsStem;
        row.SecondLast[utf8] |= kLastEndsStem;
      }
      // Set whatever the conditions say: in UTF-8, a high byte in this place may be the first byte
      // of the last letter.
      if (byte >= 0x80) row.SecondLast[byte] |= kUtf8Continues;
    }
  }
}

bool StemTailFilter::MayRhyme(const dictionary::WordFields& record) const {
  const int group = Group(record.Class, record.Pattern);
  if (group < 0) return false;
  // Cut to the length StemKey is held to, so the tail is that of the first 40 characters.
  const std::string_view word = record.Word.substr(0, kMaxStemKey);
  const std::size_t s = word.size();
  if (s == 0) {
    if (!emptyWordMay_[group]) return false;
  } else {
    const std::uint8_t last = byLast_[group][static_cast<unsigned char>(word[s - 1])];
    const bool secondLast = s >= 2 && bySecondLast_[group][static_cast<unsigned char>(word[s - 2])];
    // A quick refusal from the last two bytes. The marks of several conditions are merged in the
    // tables, so a word that gets through must still meet one condition in full.
    if (!(last & kLastAgrees) && !((last & kLastEndsStem) && secondLast)) return false;
  }
  for (const Condition& condition : groups_[group]) {
    // This also keeps tail inside the word: MinStem is at least Skip + TailLength in every
    // condition the constructor makes.
    if (s < condition.MinStem) continue;
    const char* tail = word.data() + (s - condition.Skip - condition.TailLength);
    bool agrees = true;
    for (std::size_t i = 0; agrees && i < condition.TailLength; ++i)
      agrees = RhymeKeyChar(tail[i]) == condition.Tail[i];
    if (agrees && condition.ConsonantLast) agrees = !IsVowelKey(RhymeKeyChar(word[s - 1]));
    if (agrees) return true;
  }
  return false;
}

}  // namespace search

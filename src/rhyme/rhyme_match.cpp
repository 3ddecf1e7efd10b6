// SPDX-License-Identifier: GPL-2.0-or-later
#include "rhyme/rhyme_match.hpp"

#include <algorithm>

#include "grammar/czech_letters.hpp"
#include "platform/cp852.hpp"
#include "rhyme/pronunciation.hpp"

namespace rhyme {

// Finds where a word's rhyme begins, lists other spellings that may sound the same, and grades how
// closely two endings agree. RhymeLetterCount and SoundAlikeSpellings work on written letters,
// while RhymeStart and CompareRhyme work on the codes that Pronounce yields; the two forms must
// not be mixed, since a capital letter means something else in each. A letter count from
// RhymeLetterCount fits the letters parameter of SoundAlikeSpellings, and a tail cut at RhymeStart
// fits the first parameter of CompareRhyme. The functions keep no state.
std::string_view RhymeKindName(RhymeKind kind) {
  switch (kind) {
    case RhymeKind::Length: return "length";
    case RhymeKind::Voicing: return "voicing";
    case RhymeKind::Consonant: return "consonant";
    case RhymeKind::LastSyllable: return "last-syllable";
    case RhymeKind::Perfect:
    case RhymeKind::None: break;
  }
  return "";
}

// Scans back for the last two nuclei. With AutoVowel, voda ends in its nucleus, so the rhyme
// starts at the earlier one (oda), while hrad, heard as hrat, starts at its last (at).
std::size_t RhymeStart(std::string_view sounds, RhymeVowel vowel) {
  const std::size_t size = sounds.size();
  if (size <= 2) return 0;
  std::size_t last = size, previous = size;
  for (std::size_t i = size; i-- > 0;) {
    if (!IsNucleusSound(sounds[i])) continue;
    if (last == size) last = i;
    else {
      previous = i;
      break;
    }
  }
  // Without a nucleus the last two sounds serve as the rhyme.
  if (last == size) return size - 2;
  const bool endsInVowel = last + 1 == size;
  std::size_t start = last;
  if (previous != size && (vowel == RhymeVowel::NextToLastVowel || (vowel == RhymeVowel::AutoVowel && endsInVowel)))
    start = previous;
  // A rhyme is at least two sounds, so a lone final vowel takes the sound before it: dní, heard as
  // dNI, gives NI. The size is above 2 here, so the subtraction cannot wrap.
  return start + 1 == size ? start - 1 : start;
}

// The same choice made on letters, as a count from the word's end: louka with AutoVowel gives 4
// (ouka). The result stays within 2 and 30, so for an empty or one-letter word it is larger than
// the word.
int RhymeLetterCount(std::string_view word, RhymeVowel vowel) {
  auto isVowel = [&](std::size_t i) { return i < word.size() && grammar::IsVowelLetter(word[i]); };
  auto isLetter = [&](std::size_t i) {
    if (i >= word.size()) return false;
    const char ch = word[i];
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || static_cast<unsigned char>(ch) >= 128;
  };
  auto isConsonant = [&](std::size_t i) { return isLetter(i) && !isVowel(i); };
  // The first letters of the nuclei, from the end: a vowel (the first of a
  // diphthong's two), or r or l after a consonant and before one or the end.
  std::size_t nuclei[2] = {std::string_view::npos, std::string_view::npos};
  int found = 0;
  for (std::size_t i = word.size(); i-- > 0 && found < 2;) {
    // Setting this bit makes ASCII capitals small; bytes from 128 up stay there and so cannot pass
    // for r, l or u.
    const char ch = static_cast<char>(word[i] | 0x20);
    const bool liquid = (ch == 'r' || ch == 'l') && i > 0 && isConsonant(i - 1) && !isVowel(i + 1);
    if (!isVowel(i) && !liquid) continue;
    const bool secondOfDiphthong = (ch == 'u' || ch == 'U') && i > 0 &&
                                   std::string_view("oaeOAE").find(word[i - 1]) != std::string_view::npos;
    // Steps back to the diphthong's first letter, so that its two vowels fill one place in nuclei.
    if (secondOfDiphthong) --i;
    nuclei[found++] = i;
  }
  std::size_t start = word.size() >= 2 ? word.size() - 2 : 0;
  if (found > 0) {
    const bool endsInVowel = isVowel(word.size() - 1);
    const bool earlier = found == 2 && (vowel == RhymeVowel::NextToLastVowel ||
                                        (vowel == RhymeVowel::AutoVowel && endsInVowel));
    start = std::min(start, earlier ? nuclei[1] : nuclei[0]);
  }
  return static_cast<int>(std::clamp<std::size_t>(word.size() - start, 2, 30));
}

// The given word itself is not among the results of the loops. For myš with 2 letters they yield
// miš, myž and miž.
std::vector<std::string> SoundAlikeSpellings(std::string_view word, int letters) {
  constexpr std::string_view kFrom = "iyíýIYÍÝ"_cp, kTo = "yiýíYIÝÍ"_cp;
  std::vector<std::size_t> places;
  const std::size_t first = word.size() > static_cast<std::size_t>(letters) ? word.size() - letters : 0;
  // At most three places, nearest the end first, keep the variants to 8, or 16 with the voicing
  // pair.
  for (std::size_t i = word.size(); i-- > first && places.size() < 3;)
    if (kFrom.find(word[i]) != std::string_view::npos) places.push_back(i);
  // Voicing pairs of a last consonant, both ways, as one letter each (ch has none).
  constexpr std::string_view kVoiced = "bdďgvzžBDĎGVZŽ"_cp, kVoiceless = "ptťkfsšPTŤKFSŠ"_cp;
  std::optional<char> pair;
  if (!word.empty()) {
    if (const auto at = kVoiced.find(word.back()); at != std::string_view::npos) pair = kVoiceless[at];
    else if (const auto at2 = kVoiceless.find(word.back()); at2 != std::string_view::npos) pair = kVoiced[at2];
  }
  std::vector<std::string> spellings;
  for (int voicing = 0; voicing <= (pair ? 1 : 0); ++voicing) {
    for (unsigned mask = 0; mask < (1u << places.size()); ++mask) {
      // This combination changes nothing and would repeat the word.
      if (mask == 0 && voicing == 0) continue;
      std::string other(word);
      if (voicing) other.back() = *pair;
      for (std::size_t k = 0; k < places.size(); ++k)
        if (mask & (1u << k)) other[places[k]] = kTo[kFrom.find(other[places[k]])];
      spellings.push_back(std::move(other));
    }
  }
  // Spellings of one sound that differ in their letters: a last h and ch
  // (dluh / duch), and the j heard between i and a vowel (historie / pije).
  const auto lower = [&](std::size_t fromEnd) {
    // Past the word's start this gives a zero character, which matches none of the letters tested
    // below.
    return fromEnd < word.size() ? static_cast<char>(word[word.size() - 1 - fromEnd] | 0x20) : '\0';
  };
  const std::string_view stem = word.substr(0, word.size() - std::min<std::size_t>(word.size(), 2));
  if (lower(0) == 'h' && lower(1) == 'c') spellings.push_back(std::string(stem) + "h");
  else if (lower(0) == 'h' && word.size() >= 2) spellings.push_back(std::string(word.substr(0, word.size() - 1)) + "ch");
  constexpr std::string_view kI = "iyíýIYÍÝ"_cp, kAfterI = "aeouáéóúAEOUÁÉÓÚ"_cp;
  // Has no bounds check of its own, so the size tests below must come first in their conditions.
  const auto at = [&](std::size_t fromEnd) { return word[word.size() - 1 - fromEnd]; };
  // A j is added or taken out, never both: historie gives historije, pije gives pie. The i/y swaps
  // are not combined with this.
  if (word.size() >= 2 && kAfterI.find(at(0)) != std::string_view::npos && kI.find(at(1)) != std::string_view::npos)
    spellings.push_back(std::string(word.substr(0, word.size() - 1)) + "j" + at(0));
  else if (word.size() >= 3 && kAfterI.find(at(0)) != std::string_view::npos && lower(1) == 'j' &&
           kI.find(at(2)) != std::string_view::npos)
    spellings.push_back(std::string(word.substr(0, word.size() - 2)) + at(0));
  return spellings;
}

// Compares the rhyme with an equally long tail of the candidate, sound by sound. Against oda, Oda
// is Length, ota is Voicing and oma is Consonant; LastSyllable is not decided here.
RhymeKind CompareRhyme(std::string_view rhyme, std::string_view candidate) {
  if (rhyme.empty() || candidate.size() < rhyme.size()) return RhymeKind::None;
  const std::string_view tail = candidate.substr(candidate.size() - rhyme.size());
  int length = 0, voicing = 0, consonant = 0;
  for (std::size_t i = 0; i < rhyme.size(); ++i) {
    const char a = rhyme[i], b = tail[i];
    if (a == b) continue;
    const bool nucleusA = IsNucleusSound(a), nucleusB = IsNucleusSound(b);
    if (nucleusA && nucleusB && Shortened(a) == Shortened(b)) ++length;
    else if (nucleusA || nucleusB) return RhymeKind::None;
    else if (Voiceless(a) == Voiceless(b)) ++voicing;
    else ++consonant;
  }
  const int kinds = (length > 0) + (voicing > 0) + (consonant > 0);
  if (kinds == 0) return RhymeKind::Perfect;
  // One kind of difference is allowed. Length or voicing may differ in several places, a consonant
  // in one; Ota against oda differs in both length and voicing and is None.
  if (kinds > 1 || consonant > 1) return RhymeKind::None;
  return length ? RhymeKind::Length : voicing ? RhymeKind::Voicing : RhymeKind::Consonant;
}

// Counts equal sounds from the end until the first difference or the start of the shorter string;
// long and short vowels count as different.
std::size_t AgreeingSounds(std::string_view a, std::string_view b) {
  std::size_t n = 0;
  while (n < a.size() && n < b.size() && a[a.size() - 1 - n] == b[b.size() - 1 - n]) ++n;
  return n;
}

}  // namespace rhyme
